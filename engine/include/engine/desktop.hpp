// The desktop back end on SDL2: a resizable window showing the frame letterboxed, mouse and
// touch screens as touches, native dialogs drawn by the engine above the stage.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/driver.hpp"
#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/line_editor.hpp"

namespace engine {

struct DesktopPaths {
    std::string temp_dir;   // the user's cache directory (XDG) / app folder
    std::string photo_dir;  // the user's pictures directory (XDG) / app folder
};

// Folders named `app_folder` under $XDG_CACHE_HOME (else ~/.cache) and the user's pictures
// folder ($XDG_PICTURES_DIR, else the XDG user-dirs entry, else ~/Pictures).
DesktopPaths default_desktop_paths(const std::string& app_folder);
// The file in `dir` that keeps the desktop's device id.
inline constexpr const char* device_id_file_name = "device_id";
// The device id kept in `dir`; a random UUID is created and kept there the first time.
std::string desktop_device_id(const std::string& dir);
std::string random_uuid();

class NativeLayer;

// Keeps the headless back end's records (the driver can run a script in a window) and shows
// alerts and the text field in a layer above the stage.
class DesktopPlatform : public HeadlessPlatform {
  public:
    DesktopPlatform(SystemInfo info, std::string photo_dir);
    ~DesktopPlatform() override;

    // Draws the native layer on this engine's stage; call once the engine exists (again: no-op).
    void attach(Engine& engine);

    void open_url(const std::string& url) override;
    // The Nook store's popup opens the store's page of the EAN in the browser; other stores have
    // no popup on this system.
    void show_rating_popup(const RatingRequest& request) override;
    bool save_to_photo_library(const std::string& file_path) override;
    void show_text_field(TextFieldRequest request) override;
    void hide_text_field() override;
    void set_text_field_text(std::string text) override;

    // Opens http, https and mailto addresses; the default runs the system's handler.
    std::function<bool(const std::string& url)> on_open_url;

    // Window side. A touch the native layer takes (alerts are modal; the text field takes
    // touches that begin on it and places its caret, a drag selecting) answers true and must
    // not reach the stage.
    bool take_touch(TouchPhase phase, double x, double y);
    bool editing() const { return editing_; }
    void stop_editing();
    // Typed, committed or pasted text, at the caret in place of the selection.
    void type_text(const std::string& utf8);
    void erase_last_character() { edit_key(EditKey::backspace); }
    void edit_key(EditKey key, bool extend_selection = false);
    // The input method's text being composed (empty: none), its cursor in characters.
    void set_composition(const std::string& utf8, size_t cursor);
    bool composing() const { return !editor_.composition().empty(); }
    std::string selected_text() const { return editor_.selected_text(); }
    const LineEditor& editor() const { return editor_; }
    // The open field's box in content units (empty when there is none).
    Bounds text_field_bounds() const;
    // Keeps the layer above everything inserted into the stage since it was shown.
    void before_frame();

  protected:
    void native_ui_changed() override;

  private:
    void log(const std::string& line) const;
    // Hands the editor's text to the game's side and redraws the field.
    void edited();
    std::string photo_dir_;
    Engine* engine_ = nullptr;
    std::unique_ptr<NativeLayer> layer_;
    LineEditor editor_;
    bool editing_ = false;
    bool touch_taken_ = false;
    bool selecting_ = false;  // a touch that began on the field is dragging a selection
    int pressed_button_ = 0;
};

// DesktopPlatform (device id kept in paths.temp_dir when info has none), SDL2_mixer audio and
// curl HTTP.
EngineServices make_desktop_services(SystemInfo info, const DesktopPaths& paths);
DesktopPlatform* desktop_platform(Engine& engine);

struct DesktopRunOptions {
    std::string title = "Game";
    int max_frames = 0;  // 0: until the app exits or the window closes
    // Called before every frame with its number (from 0); tests post SDL events from here.
    std::function<void(int frame)> on_frame;
    // Called once each frame is shown in the window (benchmarks time the first).
    std::function<void(int frame)> on_presented;
};

// Opens the window (the largest of the frame's shape the display holds, at most the frame's own
// size; resizable, letterboxed) and runs the engine at 60 frames per second until the app asks
// to exit or the window is closed (exit is dispatched first). Between frames the process sleeps
// in SDL's event wait; only the parts of the frame that changed are drawn into the window, and
// nothing when nothing did. With a driver, `script` drives the run instead of the user and the
// run ends with it. Answers the process's exit status.
int run_desktop(Engine& engine, DesktopPlatform& platform, const DesktopRunOptions& options,
                Driver* driver = nullptr, const std::string& script = {});

}  // namespace engine
