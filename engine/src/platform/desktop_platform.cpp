/*
 * Gives the headless platform a visible side on the desktop: alerts and the text field are shown
 * through a NativeLayer, touches are offered to them before the game, and addresses go to the
 * system's handler. The layer exists only after attach; until then touches are left to the game
 * and nothing is shown. One editor holds the field's text, and edits go into it first and are then
 * handed to the base class. A touch inside the field turns editing on, and typed text, editing
 * keys and compositions are ignored while it is off.
 */
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "engine/audio_backends.hpp"
#include "engine/desktop.hpp"
#include "engine/files.hpp"
#include "engine/http_curl.hpp"
#include "files.hpp"
#include "native_layer.hpp"
#include "store_page.hpp"
#include "system_open.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string local_date_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    // The buffer starts empty, so a failed conversion gives an empty string.
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

}  // namespace

DesktopPlatform::DesktopPlatform(SystemInfo info, std::string photo_dir)
    : HeadlessPlatform(std::move(info)),
      on_open_url(system_open::open_with_system_handler),
      photo_dir_(std::move(photo_dir)) {}

DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::attach(Engine& engine) {
    // Attaching the same engine again keeps its layer; another engine gets a new one.
    if (engine_ == &engine && layer_)
        return;
    engine_ = &engine;
    layer_ = std::make_unique<NativeLayer>(engine);
    // Shows an alert or a field that was opened before the layer existed.
    native_ui_changed();
}

void DesktopPlatform::log(const std::string& line) const {
    if (engine_)
        engine_->console().print(line);
}

void DesktopPlatform::open_url(const std::string& url) {
    HeadlessPlatform::open_url(url);
    // The address is checked before the handler is called, so a handler put in on_open_url is held
    // to the same schemes.
    if (!system_open::openable_url(url)) {
        log("open_url: not an http, https or mailto address, not opened");
        return;
    }
    if (!on_open_url || !on_open_url(url))
        log("open_url: the system's handler could not be started");
}

void DesktopPlatform::show_rating_popup(const RatingRequest& request) {
    HeadlessPlatform::show_rating_popup(request);
    const std::string page = store_page::url(request, info().package_name);
    if (page.empty()) {
        log("rating popup: no store page for this build");
        return;
    }
    open_url(page);
}

bool DesktopPlatform::save_to_photo_library(const std::string& file_path) {
    // "Princess Makeover 2024-05-01 16.30.05.jpeg": a name the user can tell apart and sort.
    std::string stem = photo_stem(file_path);
    if (!platform_files::file_name_part(info().app_name).empty()) {
        stem += ' ';
        stem += local_date_time();
    }
    const auto name = platform_files::copy_to_new_file(file_path, photo_dir_, stem,
                                                       fs::path(file_path).extension().string());
    // An empty name means the copy failed, and then no photo is recorded.
    if (name.empty()) {
        log("save_to_photo_library: cannot copy " + file_path);
        return false;
    }
    record_photo(name);
    return true;
}

void DesktopPlatform::show_text_field(TextFieldRequest request) {
    // Emptied before the base class opens the new field, so text from the previous one does not
    // carry over.
    editor_.set_text({});
    editing_ = false;  // a new field waits for a touch, as a native one does
    if (layer_)
        layer_->reset_field();
    HeadlessPlatform::show_text_field(request);
}

void DesktopPlatform::hide_text_field() {
    editor_.set_text({});
    HeadlessPlatform::hide_text_field();
}

void DesktopPlatform::set_text_field_text(std::string text) {
    editor_.set_text(std::move(text));
    // The argument has been moved from, so the text is read back from the editor.
    HeadlessPlatform::set_text_field_text(editor_.text());
}

void DesktopPlatform::edited() {
    // Names the base version on purpose: the override above would load the same text into the
    // editor again.
    HeadlessPlatform::set_text_field_text(editor_.text());
}

Bounds DesktopPlatform::text_field_bounds() const {
    const auto& field = text_field();
    if (!field)
        return {};
    // The field's x and y are its centre: x 360 with width 200 spans 260 to 460.
    return Bounds::of(field->x - field->width / 2, field->y - field->height / 2,
                      field->x + field->width / 2, field->y + field->height / 2);
}

void DesktopPlatform::native_ui_changed() {
    if (!text_field_open())
        editing_ = false;
    if (!layer_)
        return;
    std::optional<NativeLayer::Field> field;
    if (text_field())
        field = NativeLayer::Field{*text_field(), editor_, editing_};
    layer_->show(open_alert(), field);
}

// Answers true when the touch belongs to the native layer and the game must not get it. An open
// alert takes every touch; otherwise the place where the touch began decides for all its later
// phases.
bool DesktopPlatform::take_touch(TouchPhase phase, double x, double y) {
    if (!layer_)
        return false;
    const Point p{x, y};
    if (alert_open()) {
        if (phase == TouchPhase::began)
            pressed_button_ = layer_->button_at(p);
        // A button counts only when press and release are both on it; 0 stands for no button.
        if (phase == TouchPhase::ended && pressed_button_ &&
            pressed_button_ == layer_->button_at(p)) {
            const int button = pressed_button_;
            pressed_button_ = 0;
            engine_->guarded([&] { answer_alert(button); });
        }
        // A touch that began on the alert stays taken if the alert closes while it is held, so the
        // game does not get the tail of it.
        touch_taken_ = phase == TouchPhase::began || (touch_taken_ && phase == TouchPhase::moved);
        return true;
    }
    if (phase == TouchPhase::began) {
        touch_taken_ = text_field_open() && layer_->in_text_field(p);
        selecting_ = touch_taken_;
        const bool was_editing = editing_;
        editing_ = touch_taken_;
        if (touch_taken_)
            editor_.place_caret(layer_->text_index_at(p));
        else
            editor_.set_composition({}, 0);
        // A touch outside the field needs an update only if it ended editing.
        if (touch_taken_ || was_editing)
            native_ui_changed();
    } else if (selecting_ && phase == TouchPhase::moved) {
        editor_.place_caret(layer_->text_index_at(p), true);
        native_ui_changed();
    }
    // Read before the flags are cleared, so the closing phase is still reported as taken.
    const bool taken = touch_taken_;
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled)
        touch_taken_ = selecting_ = false;
    return taken;
}

void DesktopPlatform::stop_editing() {
    if (!editing_)
        return;
    editing_ = false;
    editor_.set_composition({}, 0);
    native_ui_changed();
}

void DesktopPlatform::type_text(const std::string& utf8) {
    if (!editing_)
        return;
    editor_.set_composition({}, 0);  // committed text replaces what was being composed
    editor_.insert(utf8);
    edited();
}

void DesktopPlatform::edit_key(EditKey key, bool extend_selection) {
    if (!editing_)
        return;
    editor_.key(key, extend_selection);
    edited();
}

void DesktopPlatform::set_composition(const std::string& utf8, size_t cursor) {
    if (!editing_)
        return;
    editor_.set_composition(utf8, cursor);
    native_ui_changed();
}

void DesktopPlatform::before_frame() {
    if (layer_)
        layer_->keep_on_top();
}

EngineServices make_desktop_services(SystemInfo info, const DesktopPaths& paths) {
    // An id supplied by the caller is kept, and then the id file is neither read nor written.
    if (info.device_id.empty())
        info.device_id = desktop_device_id(paths.temp_dir);
    EngineServices services;
    services.platform = std::make_unique<DesktopPlatform>(std::move(info), paths.photo_dir);
    services.audio = make_sdl_audio();
    services.http = make_curl_http();
    return services;
}

// Null when the engine runs on some other platform.
DesktopPlatform* desktop_platform(Engine& engine) {
    return dynamic_cast<DesktopPlatform*>(&engine.platform());
}

}  // namespace engine
