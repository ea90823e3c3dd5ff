/*
 * Builds an on/off button from two images in one group and swaps them at each tap. create attaches
 * the state to the group, and the other methods find it there, so a group that create has not seen
 * cannot be switched. The group owns the images, while the state keeps handles to them.
 */
#include "game/lib/img_button.hpp"

#include "engine/engine.hpp"
#include "game/lib/touch_size.hpp"

namespace makeover {

namespace {

// Both images carry the same tap handler, so hit testing is switched together with visibility. A
// null image, one that was not made or has gone, is skipped.
void show(engine::Image* image, bool shown) {
    if (!image)
        return;
    image->set_hit_testable(shown);
    image->set_alpha(shown ? 1 : 0);
}

}  // namespace

ImgButton::ImgButton(engine::Assets& assets, const engine::Console& console)
    : assets_(assets), console_(console) {}

void ImgButton::create(engine::Group& group, const std::string& on_path,
                       const std::string& off_path, double width, double height, OnChange on_change,
                       bool initially_enabled) {
    auto& assets = assets_;
    auto on_image = assets.new_image(on_path, width, height);
    auto off_image = assets.new_image(off_path, width, height);
    auto& state = group.attach<ImgButtonState>();
    if (on_image)
        state.img_enabled = on_image->handle_as<engine::Image>();
    if (off_image)
        state.img_disabled = off_image->handle_as<engine::Image>();
    state.is_enabled = initially_enabled;

    console_.print(
        (initially_enabled ? "button new init - enabled " : "button new init - disabled ") +
        on_path);
    show(on_image.get(), initially_enabled);
    show(off_image.get(), !initially_enabled);
    // The state and its handles are already set, so the action may read or switch the button, but
    // the images are not in the group yet.
    if (on_change)
        on_change(group);

    // The group is held by handle and looked up at each tap, but `this` is a plain pointer: the
    // ImgButton must outlive its buttons.
    auto tap = [this, button = group.handle_as<engine::Group>(),
                on_change](const engine::TapEvent&) {
        engine::Group* g = button.get();
        if (!g)
            return true;
        // The state flips before the action runs, so the action reads the new one.
        if (is_enabled(*g))
            set_disabled(*g);
        else
            set_enabled(*g);
        if (on_change)
            on_change(*g);
        return true;
    };
    for (auto* image : {on_image.get(), off_image.get()})
        if (image) {
            image->on_tap = tap;
            make_touchable(*image);
        }
    if (on_image)
        group.insert(std::move(on_image));
    if (off_image)
        group.insert(std::move(off_image));
}

void ImgButton::show_state(engine::Group& button, bool enabled) {
    auto* state = button.data<ImgButtonState>();
    if (!state)
        return;
    show(state->img_enabled.get(), enabled);
    show(state->img_disabled.get(), !enabled);
    state->is_enabled = enabled;
}

void ImgButton::set_enabled(engine::Group& button) {
    console_.print("button - enabled ");
    show_state(button, true);
}

void ImgButton::set_disabled(engine::Group& button) {
    console_.print("button - disabled ");
    show_state(button, false);
}

// A group without button state counts as off.
bool ImgButton::is_enabled(const engine::Group& button) {
    auto* state = button.data<ImgButtonState>();
    return state && state->is_enabled;
}

}  // namespace makeover
