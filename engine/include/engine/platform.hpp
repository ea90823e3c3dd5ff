// Platform services with a desktop (SDL2) and a headless back end.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct SystemInfo {
    std::string package_name;  // Android package name; empty elsewhere
    std::string target_store;  // the store the build was made for
    std::string version;
    std::string device_id;
    std::string platform;  // "Android", "iOS", "Linux", ...
    std::string app_name;
};

struct AlertRequest {
    std::string title, message;
    std::vector<std::string> buttons;
};

struct TextFieldRequest {
    double x = 0, y = 0, width = 0, height = 0;  // content units, centre
    double font_size = 16;
    bool email_keyboard = false;
    // Shown in grey while the field is empty, as a hint of what to type.
    std::string placeholder;
};

struct RatingRequest {
    std::string apple_id, nook_ean;
    std::vector<std::string> android_stores;
    // The store the build is for ("apple", "google", "amazon", "nook", "none", ...); a system
    // without the store's app opens the store's web page instead.
    std::string store;
};

class Platform {
  public:
    virtual ~Platform() = default;
    virtual const SystemInfo& info() const = 0;

    // Answers the 1-based index of the pressed button through on_answer; never blocks.
    virtual void show_alert(AlertRequest request, std::function<void(int)> on_answer) = 0;
    virtual bool alert_open() const = 0;

    // One native single-line text field at a time.
    virtual void show_text_field(TextFieldRequest request) = 0;
    virtual void hide_text_field() = 0;
    virtual bool text_field_open() const = 0;
    virtual std::string text_field_text() const = 0;
    virtual void set_text_field_text(std::string text) = 0;

    virtual void open_url(const std::string& url) = 0;
    virtual void show_rating_popup(const RatingRequest& request) = 0;
    // Copies a picture file into the device's photo library as a new photo (never replacing an
    // earlier one); false on failure.
    [[nodiscard]] virtual bool save_to_photo_library(const std::string& file_path) = 0;
    virtual void request_exit() = 0;
    virtual bool exit_requested() const = 0;
};

}  // namespace engine
