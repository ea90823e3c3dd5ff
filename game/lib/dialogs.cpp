/*
 * Builds the framed window a dialog is drawn in and moves dialogs on and off the screen. A dialog
 * opened by scene name goes through the engine's overlay, while a stacked one is a plain group
 * slid by a tween here and tracked by a handle that turns null once it is gone. draw_window makes
 * the window, put_window fits it into the scene's view, and a tap on the close circle runs the
 * window's callback before the overlay slides out. DialogScene relays the overlay's phases to a
 * module and keeps the lifeline its guarded actions watch.
 */
#include "game/lib/dialogs.hpp"

#include <algorithm>

#include "engine/console.hpp"
#include "engine/screen.hpp"
#include "engine/tweens.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/touch_size.hpp"

namespace makeover {

namespace {

constexpr const char* regular_font = "DejaVu Sans";
constexpr const char* bold_font = "DejaVu Sans Bold";
constexpr const char* close_circle_key = "dialog_close";
constexpr engine::Color confirmation_fill{0.5f, 0.88f, 0.77f, 1};  // mint
constexpr engine::Color confirmation_ink{0.13f, 0.42f, 0.34f, 1};

}  // namespace

void DialogScene::create(engine::Group& view, const engine::SceneParams& params) {
    // The lifeline comes first, so that an action the module guards while it creates its view
    // already has a live showing to watch.
    module_.showing_.emplace();
    module_.create(view, params);
}

void DialogScene::show(engine::ScenePhase phase, const engine::SceneParams& params) {
    module_.show(phase, params);
}

void DialogScene::hide(engine::ScenePhase phase) {
    module_.hide(phase);
}

void DialogScene::destroy(engine::Group& view) {
    // Ended before the module tears its view down, so a guarded action set off by the teardown
    // does nothing.
    module_.showing_.reset();
    module_.destroy(view);
}

Dialogs::Dialogs(Effects& effects, AdsLibrary& ads_library, engine::Scenes& scenes,
                 engine::Stage& stage, engine::Tweens& tweens, const engine::Screen& screen,
                 const engine::Console& console)
    : effects_(effects),
      ads_library_(ads_library),
      scenes_(scenes),
      stage_(stage),
      tweens_(tweens),
      screen_(screen),
      console_(console) {}

void Dialogs::open_dialog(const std::string& dialog_scene) {
    if (!scenes_.show_overlay(dialog_scene, open_effect, open_time))
        console_.print("Dialog not available: " + dialog_scene);
}

void Dialogs::close_dialog(const std::function<void()>& on_dialog_closed) {
    if (on_dialog_closed) {
        auto action = on_dialog_closed;  // a copy: the callback may end the window holding it
        action();
    }
    scenes_.hide_overlay(close_effect, close_time);
}

engine::Group* Dialogs::open_dialog_view() const {
    return scenes_.overlay_view();
}

bool Dialogs::dialog_shown() const {
    // The stacked dialogs are asked as well, since one over the play scene has no overlay beneath
    // it.
    return open_dialog_view() ||
           std::any_of(stacked_.begin(), stacked_.end(), [](const auto& h) { return h.get(); });
}

engine::Group* Dialogs::stack_dialog(std::unique_ptr<engine::Group> layer) {
    engine::Group* beneath = open_dialog_view();
    engine::Group* shown = (beneath ? *beneath : stage_).insert(std::move(layer));
    // Handles of layers that have left are dropped at the next stacking, so the list does not grow
    // with every dialog shown.
    std::erase_if(stacked_, [](const auto& h) { return !h.get(); });
    stacked_.push_back(shown->handle_as<engine::Group>());
    slide(*shown, -scenes_.slide_distance, 0, open_time, false);
    return shown;
}

void Dialogs::close_stacked_dialog(engine::Group& layer) {
    // Starts from where the layer is now, so one closed halfway through its opening slide moves on
    // without a jump.
    slide(layer, layer.x(), scenes_.slide_distance, close_time, true);
}

void Dialogs::slide(engine::Group& layer, double from_x, double to_x, double time, bool remove) {
    tweens_.cancel_all(layer);
    layer.set_position(from_x, layer.y());
    engine::TweenOptions options;
    options.time = time;
    if (remove)
        options.on_complete = [](engine::DisplayObject& o) { o.remove_self(); };
    tweens_.to(layer, {.x = to_x}, std::move(options));
}

void Dialogs::show_confirmation(const std::string& text) {
    // The old note's tweens are cancelled before it goes, so neither its fade nor the step that
    // starts the fade runs on beside the new note.
    if (engine::Group* old = confirmation_.get()) {
        tweens_.cancel_all(*old);
        old->remove_self();
    }
    auto note = std::make_unique<engine::Group>();
    note->key = "confirmation";
    note->set_in_captures(false);  // the game's pictures of itself show the play scene alone
    auto label = embossed_text(text, confirmation_text_size, 0, confirmation_ink, true,
                               engine::TextAlign::center);
    // The padding is full at each side but halved above and below: a label of 100 by 24 gets a box
    // of 128 by 38, whose corner radius of 19 rounds its ends into half circles.
    const double w = label->width() + 2 * confirmation_padding;
    const double h = label->height() + confirmation_padding;
    auto* box = note->add<engine::Rect>(w, h, h / 2);
    box->set_fill_color(confirmation_fill);
    box->set_stroke(2, confirmation_ink);
    note->insert(std::move(label));
    const auto& screen = screen_;
    note->set_position(screen.content_width / 2, screen.content_height / 2);
    note->set_alpha(0);
    engine::Group* shown = stage_.insert(std::move(note));
    confirmation_ = shown->handle_as<engine::Group>();
    engine::TweenOptions in;
    in.time = confirmation_in_time;
    // The fade-out is started by the end of the fade-in, so the note lasts 200 + 1600 + 600 = 2400
    // ms in all. The callback uses this object's tweens, so the object must outlive the fade-in.
    in.on_complete = [this](engine::DisplayObject& o) {
        engine::TweenOptions out;
        out.time = confirmation_out_time;
        out.delay = confirmation_hold_time;
        out.on_complete = [](engine::DisplayObject& faded) { faded.remove_self(); };
        tweens_.to(o, {.alpha = 0}, std::move(out));
    };
    tweens_.to(*shown, {.alpha = 1}, std::move(in));
}

std::unique_ptr<engine::Group> Dialogs::draw_frame() {
    auto group = std::make_unique<engine::Group>();
    auto* frame = group->add<engine::Rect>(frame_width, frame_height, frame_corner_radius);
    frame->set_fill_color(Render::from_web_color(frame_background_color));
    frame->set_stroke(frame_border_width, Render::from_web_color(frame_border_color));
    return group;
}

std::unique_ptr<engine::Group> Dialogs::draw_close_circle() {
    auto group = std::make_unique<engine::Group>();
    auto* circle = group->add<engine::Circle>(circle_radius);
    circle->set_fill_color(Render::from_web_color(circle_background_color));
    circle->set_stroke(circle_border_width, Render::from_web_color(circle_border_color));
    group->insert(embossed_text("X", circle_text_size, 0, Render::from_web_color(circle_text_color),
                                true, engine::TextAlign::center));
    return group;
}

std::unique_ptr<engine::Group> Dialogs::draw_window(std::function<void()> on_dialog_closed) {
    auto window = std::make_unique<engine::Group>();
    window->key = "dialog_window";
    auto& record = window->attach<DialogWindow>();
    record.on_dialog_closed = std::move(on_dialog_closed);
    window->insert(draw_frame());
    // Added between the frame and the circle, so that the content covers the frame and the close
    // circle stays in front of both.
    record.sc_content_group = window->add<engine::Group>()->handle_as<engine::Group>();
    auto circle = draw_close_circle();
    circle->key = close_circle_key;
    // The frame's border is centred on its edge: its outer bounds lie half a border further out.
    const double outer_right = frame_width / 2 + frame_border_width / 2;
    // With the header's numbers the outer edges lie at x = 192 and y = -234, so the circle's
    // centre comes to (185, -227).
    const double outer_top = -frame_height / 2 - frame_border_width / 2;
    circle->set_position(outer_right - circle_inset, outer_top + circle_inset);
    make_touchable(*circle);
    // The circle belongs to the window, so it holds only a handle to it; if that is null,
    // close_window still closes the dialog, without a callback.
    circle->on_tap = [this, target = window->handle_as<engine::Group>()](const engine::TapEvent&) {
        close_window(target.get());
        return true;
    };
    window->insert(std::move(circle));
    return window;
}

void Dialogs::close_window(const engine::Group* window) {
    const auto* shown = window ? window->data<DialogWindow>() : nullptr;
    close_dialog(shown ? shown->on_dialog_closed : std::function<void()>());
}

engine::Group* Dialogs::put_window(engine::Group& view, std::unique_ptr<engine::Group> window,
                                   double below) {
    effects_.create_screen_cover(view);
    const auto& screen = screen_;
    const double clear_top = screen.screen_origin_y() + ads_library_.get_menu_banner_distance();
    const double screen_bottom =
        screen.screen_origin_y() + screen.actual_content_height() - bottom_margin;
    const double touch_reach = min_touch_size / 2;
    const double bottom = frame_reach + below;
    // The touch area keeps its size at any scale, so its reach is taken off the room before the
    // scale is worked out. At full size the window needs 227 + 234 + `below`: with `below` 39 that
    // is 500, and a room of 450 gives a scale of 0.9.
    const double room = screen_bottom - clear_top - touch_reach;
    const double scale = std::min(1.0, room / (circle_reach + bottom));
    double y = std::max(screen.content_height / 2, clear_top + touch_reach + scale * circle_reach);
    // The bottom limit is applied last and wins. When the window is shrunk both limits meet at one
    // y, as it then fills the room exactly.
    y = std::min(y, screen_bottom - scale * bottom);
    window->set_scale(scale, scale);
    window->set_position(screen.content_width / 2, y);
    return view.insert(std::move(window));
}

engine::Group* Dialogs::content_group(const engine::Group& window) {
    const auto* record = window.data<DialogWindow>();
    return record ? record->sc_content_group.get() : nullptr;
}

engine::DisplayObject* Dialogs::close_circle(const engine::Group& window) {
    for (size_t i = 0; i < window.child_count(); ++i)
        if (window.child_at(i)->key == close_circle_key)
            return window.child_at(i);
    return nullptr;
}

std::unique_ptr<engine::Text> Dialogs::embossed_text(const std::string& text, double size,
                                                     double box_width, engine::Color color,
                                                     bool bold, engine::TextAlign align) {
    engine::Text::Style style;
    style.font = bold ? bold_font : regular_font;
    style.size = size;
    style.wrap_width = box_width;
    style.align = align;
    style.color = color;
    style.embossed = true;
    auto shown = std::make_unique<engine::Text>(text, style);
    // Only left-aligned text is hung from its top-left corner; other text keeps the anchor it was
    // made with.
    if (align == engine::TextAlign::left)
        shown->set_anchor(0, 0);
    return shown;
}

}  // namespace makeover
