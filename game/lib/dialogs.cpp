/*
 * Passes the scene events of an overlay on to its dialog module, and builds, places and closes the
 * framed window. draw_window makes a window, put_window gives it to the view, and content_group
 * finds the group to be filled. Each window carries a DialogWindow record; a tap on the close
 * circle reads the callback from it and goes through close_dialog. The module's lifeline runs from
 * create to destroy, so an action wrapped for one showing cannot act in the next.
 */
#include "game/lib/dialogs.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/render.hpp"

namespace makeover {

namespace {

constexpr const char* regular_font = "DejaVu Sans";
constexpr const char* bold_font = "DejaVu Sans Bold";
// Shared by draw_window, which puts it on the circle, and close_circle, which searches for it.
constexpr const char* close_circle_key = "dialog_close";

}  // namespace

void DialogScene::create(engine::Group& view, const engine::SceneParams& params) {
    // The lifeline must exist before the module's create runs: while_shown would otherwise watch
    // an empty weak pointer, and actions wrapped there would never run.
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
    // Ended before the module tears down, so that wrapped actions are already dead if its destroy
    // sets one off.
    module_.showing_.reset();
    module_.destroy(view);
}

Dialogs::Dialogs(App& app) : app_(app) {}

void Dialogs::open_dialog(const std::string& dialog_scene) {
    if (!app_.engine().scenes().show_overlay(dialog_scene, open_effect, open_time))
        app_.log("Dialog not available: " + dialog_scene);
}

void Dialogs::close_dialog(const std::function<void()>& on_dialog_closed) {
    if (on_dialog_closed) {
        auto action = on_dialog_closed;  // a copy: the callback may end the window holding it
        action();
    }
    // Reached with or without a callback, and only after the callback has returned.
    app_.engine().scenes().hide_overlay(close_effect, close_time);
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
    // Created empty between the frame and the circle; the record keeps a handle to it, which
    // content_group resolves later.
    record.sc_content_group = window->add<engine::Group>()->handle_as<engine::Group>();
    auto circle = draw_close_circle();
    circle->key = close_circle_key;
    // The frame's border is centred on its edge: its outer bounds lie half a border further out.
    const double outer_right = frame_width / 2 + frame_border_width / 2;
    const double outer_top = -frame_height / 2 - frame_border_width / 2;
    // With the sizes in the header the outer corner is at (192, -234): 380 / 2 + 4 / 2 and -464 /
    // 2 - 4 / 2. The inset of 7 puts the centre at (185, -227), so a circle of radius 12 juts out
    // past the corner.
    circle->set_position(outer_right - circle_inset, outer_top + circle_inset);
    // The tap holds a handle, not a pointer, and looks the callback up when it happens; if the
    // window or its record is gone, the dialog closes without one. Dialogs itself is captured by
    // address and must outlive its windows.
    circle->on_tap = [this, target = window->handle_as<engine::Group>()](const engine::TapEvent&) {
        const engine::Group* w = target.get();
        const auto* shown = w ? w->data<DialogWindow>() : nullptr;
        close_dialog(shown ? shown->on_dialog_closed : std::function<void()>());
        return true;
    };
    window->insert(std::move(circle));
    return window;
}

engine::Group* Dialogs::put_window(engine::Group& view, std::unique_ptr<engine::Group> window) {
    app_.effects().create_screen_cover(view);
    const auto& screen = app_.engine().screen();
    // The window's origin is its centre, so half the content size centres it without regard to the
    // frame's size.
    window->set_position(screen.content_width / 2, screen.content_height / 2);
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
    // Only left-aligned text is placed by its top-left corner; other alignments keep the engine's
    // default anchor.
    if (align == engine::TextAlign::left)
        shown->set_anchor(0, 0);
    return shown;
}

}  // namespace makeover
