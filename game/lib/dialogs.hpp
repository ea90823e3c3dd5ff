// The frame of the game's pop-up dialogs: one look and one way to open and close. Each dialog is
// a scene shown as a modal overlay above the play scene, sliding in from the left and out to the
// right, with a framed window and a round close button in the window's top-right corner.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/handle.hpp"
#include "engine/scenes.hpp"
#include "game/lib/touch_size.hpp"
#include "game/lib/while_alive.hpp"

namespace engine {
class Console;
class Tweens;
struct Screen;
}  // namespace engine

namespace makeover {

class AdsLibrary;
class Effects;

// Controls of the play screen that a dialog hides while it is open, by name (the top menu's
// group under "top_menu").
using ExternalControls = std::map<std::string, engine::Handle<engine::DisplayObject>>;

// The window a dialog is drawn in (the group draw_window answers).
struct DialogWindow : engine::ObjectData {
    // Called when the close circle is tapped, before the dialog slides away; may be empty.
    std::function<void()> on_dialog_closed;
    // The dialog's content, its origin at the window's centre.
    engine::Handle<engine::Group> sc_content_group;
};

// A dialog module's scene handlers, run by its overlay scene for each showing. Actions it hands
// to timers, tweens, hooks and alerts are wrapped in while_shown, so that they do nothing once
// that showing is over.
class DialogModule {
  public:
    virtual ~DialogModule() = default;

  protected:
    virtual void create(engine::Group& view, const engine::SceneParams& params) = 0;
    virtual void show(engine::ScenePhase, const engine::SceneParams&) {}
    virtual void hide(engine::ScenePhase) {}
    virtual void destroy(engine::Group& view) = 0;

    template <class F>
    auto while_shown(F action) const {
        return guarded_by(showing_watch(), std::move(action));
    }
    // The watch of the current showing's lifeline: it expires as the showing ends.
    std::weak_ptr<char> showing_watch() const {
        return showing_ ? showing_->watch() : std::weak_ptr<char>();
    }

  private:
    friend class DialogScene;
    std::optional<engine::Lifeline> showing_;
};

// The overlay scene of a dialog module: made for each showing, it hands the module its handlers.
class DialogScene final : public engine::Scene {
  public:
    explicit DialogScene(DialogModule& module) : module_(module) {}
    void create(engine::Group& view, const engine::SceneParams& params) override;
    void show(engine::ScenePhase phase, const engine::SceneParams& params) override;
    void hide(engine::ScenePhase phase) override;
    void destroy(engine::Group& view) override;

  private:
    DialogModule& module_;
};

class Dialogs {
  public:
    static constexpr double frame_width = 380, frame_height = 464;
    static constexpr double frame_corner_radius = 5, frame_border_width = 4;
    static constexpr const char* frame_border_color = "D8D8D8";
    static constexpr const char* frame_background_color = "6699DB";
    static constexpr const char* circle_border_color = "000000";
    static constexpr const char* circle_background_color = "E5E5E5";
    static constexpr const char* circle_text_color = "000000";
    static constexpr double circle_radius = 12, circle_border_width = 1, circle_text_size = 16;
    // From the frame's outer top-right corner to the close circle's centre, on each axis.
    static constexpr double circle_inset = 7;
    // From the window's centre up to the close circle's centre, and down to the frame's outer
    // edge, at the window's own size. The circle's touch area reaches min_touch_size / 2 higher
    // at any size.
    static constexpr double circle_reach = frame_height / 2 + frame_border_width / 2 - circle_inset;
    static constexpr double frame_reach = frame_height / 2 + frame_border_width / 2;
    // What a window keeps free above the screen's bottom edge, where a hand holds a phone.
    static constexpr double bottom_margin = 6;
    // The engine's slides move a view rightwards: in from the left, out to the right.
    static constexpr engine::SceneEffect open_effect = engine::SceneEffect::slide_right;
    static constexpr double open_time = 400;
    static constexpr engine::SceneEffect close_effect = engine::SceneEffect::slide_right;
    static constexpr double close_time = 400;
    // The note of show_confirmation: in, held, out (ms), its text size and its box's padding.
    static constexpr double confirmation_in_time = 200, confirmation_hold_time = 1600;
    static constexpr double confirmation_out_time = 600;
    static constexpr double confirmation_text_size = 20, confirmation_padding = 14;

    Dialogs(Effects& effects, AdsLibrary& ads_library, engine::Scenes& scenes, engine::Stage& stage,
            engine::Tweens& tweens, const engine::Screen& screen, const engine::Console& console);

    // Shows a dialog's scene as the modal overlay (replacing any other) with the opening slide.
    void open_dialog(const std::string& dialog_scene);
    // Runs the callback, if any, then slides the overlay out; its scene is then removed.
    void close_dialog(const std::function<void()>& on_dialog_closed);
    // A dialog over whatever is shown (the dialog open now, else the play scene): its layer goes
    // in front of the open dialog's view, or of the stage, and slides in like a dialog; it stays
    // until close_stacked_dialog, or until the dialog beneath goes. Answers the layer.
    engine::Group* stack_dialog(std::unique_ptr<engine::Group> layer);
    // Slides a stacked dialog out; it leaves the screen once it is out (it swallows touches until
    // then).
    void close_stacked_dialog(engine::Group& layer);
    // The open dialog's view (the stacked ones live in it), or null.
    engine::Group* open_dialog_view() const;
    // Whether a dialog is on screen: the open one, or one stacked over the play scene.
    bool dialog_shown() const;
    // The window, centred on its origin: the frame, an empty content group and the close circle,
    // whose tap closes the dialog with the callback given here.
    std::unique_ptr<engine::Group> draw_window(std::function<void()> on_dialog_closed);
    // What the window's close circle does: closes the dialog with the window's callback.
    void close_window(const engine::Group* window);
    std::unique_ptr<engine::Group> draw_frame();
    std::unique_ptr<engine::Group> draw_close_circle();
    // Puts a screen cover and then the window into a dialog's view, the window centred on the
    // content area, or moved down just clear of the room a banner may take at the top and then
    // up so that what hangs `below` units under its frame stays on screen; where the window and
    // what hangs below are taller than the room between the banner and the screen's bottom, the
    // window is drawn just small enough to fit (touch areas keep their size). Answers the window.
    engine::Group* put_window(engine::Group& view, std::unique_ptr<engine::Group> window,
                              double below = 0);
    // A short note over the screen that comes, stays a moment and fades by itself ("Invitation
    // sent!"); it takes no touch and replaces a note still shown.
    void show_confirmation(const std::string& text);
    // The note shown now, or null.
    engine::Group* confirmation() const { return confirmation_.get(); }
    // The window's content group (null for a group that is no window).
    static engine::Group* content_group(const engine::Group& window);
    // The window's close circle, for a dialog that closes otherwise than as an overlay.
    static engine::DisplayObject* close_circle(const engine::Group& window);
    // Embossed text left-aligned (or centred) in a box `box_width` wide (0: one line),
    // placed by its top-left corner (or its centre).
    static std::unique_ptr<engine::Text> embossed_text(
        const std::string& text, double size, double box_width, engine::Color color,
        bool bold = false, engine::TextAlign align = engine::TextAlign::left);

  private:
    void slide(engine::Group& layer, double from_x, double to_x, double time, bool remove);
    Effects& effects_;
    AdsLibrary& ads_library_;
    engine::Scenes& scenes_;
    engine::Stage& stage_;
    engine::Tweens& tweens_;
    const engine::Screen& screen_;
    const engine::Console& console_;
    engine::Handle<engine::Group> confirmation_;
    std::vector<engine::Handle<engine::Group>> stacked_;  // until they leave the screen
};

}  // namespace makeover
