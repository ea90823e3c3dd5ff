/*
 * A platform without native windows: alerts, the text field, opened pages, rating popups and saved
 * photos are kept in memory, where they can be read back. Alerts form a queue whose front is the
 * open one, and answering it brings up the next. A change to the open alert or the text field
 * calls native_ui_changed, while recorded requests are just added to lists of limited length.
 */
#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/files.hpp"
#include "engine/headless.hpp"
#include "files.hpp"

namespace engine {
namespace {

constexpr const char* headless_device_id = "00000000-0000-4000-8000-000000000000";

// Keeps the latest recorded_requests entries: one more pushes out the oldest.
template <class T>
void remember(std::vector<T>& record, T entry) {
    record.push_back(std::move(entry));
    if (record.size() > HeadlessPlatform::recorded_requests)
        record.erase(record.begin());
}

}  // namespace

std::string real_platform_name() {
    return SDL_GetPlatform();
}

HeadlessPlatform::HeadlessPlatform(SystemInfo info) : info_(std::move(info)) {
    if (info_.device_id.empty())
        info_.device_id = headless_device_id;
    if (info_.platform.empty())
        info_.platform = real_platform_name();
}

void HeadlessPlatform::show_alert(AlertRequest request, std::function<void(int)> on_answer) {
    alerts_.push_back({std::move(request), std::move(on_answer)});
    // Later alerts wait behind the open one, so nothing visible changes for them.
    if (alerts_.size() == 1)
        native_ui_changed();
}

const AlertRequest* HeadlessPlatform::open_alert() const {
    return alerts_.empty() ? nullptr : &alerts_.front().request;
}

bool HeadlessPlatform::answer_alert(int button) {
    // Buttons count from 1, so an alert with two accepts 1 and 2. The test for less than 1 comes
    // before the cast, which would turn a negative number into a huge one.
    if (alerts_.empty() || button < 1 || size_t(button) > alerts_.front().request.buttons.size())
        return false;
    // The callback is taken out and the alert removed before it runs, so it can show another alert
    // or look at the open one without meeting the alert just answered.
    auto on_answer = std::move(alerts_.front().on_answer);
    alerts_.pop_front();
    native_ui_changed();
    if (on_answer)
        on_answer(button);
    return true;
}

void HeadlessPlatform::show_text_field(TextFieldRequest request) {
    text_field_ = request;
    text_.clear();
    native_ui_changed();
}

void HeadlessPlatform::hide_text_field() {
    if (!text_field_)
        return;
    text_field_.reset();
    text_.clear();
    native_ui_changed();
}

void HeadlessPlatform::set_text_field_text(std::string text) {
    // The text is kept even without a field, but there is then nothing on screen to change.
    text_ = std::move(text);
    if (text_field_)
        native_ui_changed();
}

void HeadlessPlatform::open_url(const std::string& url) {
    remember(opened_urls_, url);
}

void HeadlessPlatform::show_rating_popup(const RatingRequest& request) {
    remember(rating_popups_, request);
}

std::string HeadlessPlatform::photo_stem(const std::string& file_path) const {
    // Without a usable app name the photo is named after its file: "/tmp/shot.png" gives "shot".
    const std::string app = platform_files::file_name_part(info_.app_name);
    return app.empty() ? std::filesystem::path(file_path).stem().string() : app;
}

bool HeadlessPlatform::save_to_photo_library(const std::string& file_path) {
    // The file must open, but it is not copied; the library records just a name.
    if (!open_regular_file(file_path))
        return false;
    const std::string stem = photo_stem(file_path);
    const std::string extension = std::filesystem::path(file_path).extension().string();
    // Numbers go on from the last one given, so that no name comes back once it is forgotten.
    int& last = photo_numbers_[stem + extension];
    std::string name;
    // Different stems can lead to one name: "a" with number 2 and "a-2" with number 1 both give
    // "a-2.png". The loop moves on until the name is not in the library.
    while (name.empty() || std::ranges::count(photo_library_, name))
        name = platform_files::numbered_name(stem, extension, ++last);
    record_photo(std::move(name));
    return true;
}

void HeadlessPlatform::record_photo(std::string name) {
    remember(photo_library_, std::move(name));
}

// Null when the engine runs on another kind of platform.
HeadlessPlatform* headless_platform(Engine& engine) {
    return dynamic_cast<HeadlessPlatform*>(&engine.platform());
}

}  // namespace engine
