/*
 * Fills the desk's pages with tools the player can pick up: removers, pencils, brushes, mascaras
 * and lipsticks. Each is made by add_tool, which returns a group holding the picture, a collision
 * rectangle and a MakeupTool record; the drawing method then fills in the fields its kind needs,
 * such as a number, a colour or the reflection that goes with it. Touches on a tool go to
 * MakeupTools. Mascara has a further step: a tap on a closed one replaces the set of open ones.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/makeup/makeup.hpp"
#include "game/scenes/makeup/tools.hpp"
#include "game/scenes/scene_objects.hpp"

namespace makeover {

namespace {

// The loops below count from 1 up to these values and build picture names from the number, so the
// catalogue needs a picture for each number in the range.
constexpr int pencil_count = 8;
constexpr int mascara_colors = 4;
constexpr int mascara_types = 4;
constexpr int lipstick_count = 10;
constexpr double brush_rotation = 10;
constexpr double open_reflection_rise = 2;

// For example, numbered("lipstick_table_", 3) gives "lipstick_table_3".
std::string numbered(const std::string& stem, int n) {
    return stem + std::to_string(n);
}

// Colour 2 and type 3 give "mascara_table_color_2_type_3", which serves as both the catalogue name
// and the tool group's key.
std::string mascara_name(int color, int type) {
    return "mascara_table_color_" + std::to_string(color) + "_type_" + std::to_string(type);
}

}  // namespace

// The result is not null and carries a MakeupTool, which is why callers use its data unchecked. A
// missing picture leaves a group without an image, and a missing record puts the group at the
// origin.
engine::Group* Makeup::add_tool(engine::Group& page, const std::string& picture,
                                const std::string& rect_row, MakeupToolKind kind) {
    auto group = std::make_unique<engine::Group>();
    group->key = picture;
    const engine::Point at =
        ctx_.render.record_centre(catalogues::makeup, picture).value_or(engine::Point{});
    group->set_position(at.x, at.y);
    if (auto image = ctx_.render.new_image(catalogues::makeup, picture)) {
        // The group stands at the recorded centre and the image at the group's own origin, so
        // moving or turning the group takes the picture and the collision rectangle along
        // together.
        image->set_position(0, 0);
        group->insert(std::move(image));
    }
    auto& fields = group->attach<MakeupTool>();
    fields.tool = kind;
    if (auto rect = ctx_.game_config.draw_collision_rect(rect_row))
        fields.collision_rect = group->insert(std::move(rect))->handle();
    // The handler looks the group up through a handle on each event; if it has gone, the touch is
    // answered with true and nothing else happens.
    auto handle = group->handle();
    group->on_touch = [this, handle](const engine::TouchEvent& e) {
        engine::DisplayObject* self = handle.get();
        return self ? tool_touch(*self, e) : true;
    };
    return page.insert(std::move(group));
}

void Makeup::draw_makeup_remover(engine::Group& page, const std::string& page_name) {
    add_picture(page, "makeup_remover_bottle");
    engine::Group* remover =
        add_tool(page, "makeup_remover", "makeup_remover", MakeupToolKind::makeup_remover);
    // The same remover picture is used on several pages, so each copy notes the page it was drawn
    // for.
    remover->data<MakeupTool>()->item_name = page_name;
}

void Makeup::draw_pencils(engine::Group& page) {
    for (int i = 1; i <= pencil_count; ++i) {
        // Drawn before its pencil, so that it lies behind it. The handle may be empty when the
        // picture is missing.
        auto reflection = handle_of(add_picture(page, numbered("eyeliner_table_reflection_", i)));
        engine::Group* pencil =
            add_tool(page, numbered("eyeliner_table_", i), "eyeliner", MakeupToolKind::eyeliner);
        auto& fields = *pencil->data<MakeupTool>();
        fields.eyeliner_number = i;
        fields.reflection = reflection;
    }
}

void Makeup::draw_eyeshadow_blush(engine::Group& page) {
    add_tray(page, "eyeshadow_box_table", "eye_shadow_touch", false);
    engine::DisplayObject* brush_reflection = add_picture(page, "eyeshadow_brush_table_reflection");
    if (brush_reflection)
        brush_reflection->set_rotation(brush_rotation);
    engine::Group* brush =
        add_tool(page, "eyeshadow_brush_table", "eyeshadow", MakeupToolKind::eyeshadow_brush);
    // Turned by the same 10 degrees as its reflection, so that the two stay parallel.
    brush->set_rotation(brush_rotation);
    brush->data<MakeupTool>()->reflection = handle_of(brush_reflection);

    add_tray(page, "blush_table", "blush_touch", false);
    auto cloth_reflection = handle_of(add_picture(page, "blush_table_cloth_reflection"));
    engine::Group* applicator =
        add_tool(page, "blush_table_cloth", "blush", MakeupToolKind::blush_applicator);
    applicator->data<MakeupTool>()->reflection = cloth_reflection;
}

// The group for the open mascaras is added first, so it lies behind the closed ones, and each
// closed one keeps a handle to it. The page starts with the open set of colour 1.
void Makeup::draw_mascaras(engine::Group& page) {
    auto* open_group = page.add<engine::Group>();
    open_group->key = "open_mascara";
    open_mascara_group = open_group->handle_as<engine::Group>();
    for (int c = 1; c <= mascara_colors; ++c) {
        auto* closed = page.add<engine::Group>();
        const std::string picture = numbered("mascara_table_closed_", c);
        closed->key = picture;
        const engine::Point at =
            ctx_.render.record_centre(catalogues::makeup, picture).value_or(engine::Point{});
        closed->set_position(at.x, at.y);
        if (auto image = ctx_.render.new_image(catalogues::makeup, picture)) {
            image->set_position(0, 0);
            closed->insert(std::move(image));
        }
        auto& fields = closed->attach<ClosedMascara>();
        fields.color_num = c;
        fields.open_mascara_group = open_mascara_group;
        auto handle = closed->handle();
        closed->on_tap = [this, handle](const engine::TapEvent& e) {
            engine::DisplayObject* self = handle.get();
            return self ? closed_mascara_tap(*self, e) : false;
        };
    }
    show_open_mascara_set(*open_group, 1);
}

// Does nothing when the object has no ClosedMascara data or the open group has gone.
void Makeup::get_open_mascara_set_for_color(engine::DisplayObject& closed_mascara) {
    auto* fields = closed_mascara.data<ClosedMascara>();
    engine::Group* open_group = fields ? fields->open_mascara_group.get() : nullptr;
    if (open_group)
        show_open_mascara_set(*open_group, fields->color_num);
}

void Makeup::show_open_mascara_set(engine::Group& open_group, int color) {
    // A mascara of the old set may still be on its way back to the desk.
    ctx_.tweens.cancel_all_under(open_group);
    // Removing child 0 moves the others down by one, so the loop takes the first child until none
    // is left.
    while (open_group.child_count() > 0)
        open_group.destroy_child(open_group.child_at(0));
    auto set = std::make_unique<engine::Group>();
    set->key = numbered("open_mascara_color_", color);
    for (int t = 1; t <= mascara_types; ++t)
        draw_open_mascara(*set, color, t);
    open_group.insert(std::move(set));
}

// All open mascaras use the same reflection picture, so each copy is moved to its wand's recorded
// x. It keeps its own y less 2: recorded at 600, it would stand at 598. It is added before the
// wand and so lies behind it.
void Makeup::draw_open_mascara(engine::Group& set, int color, int type) {
    const std::string picture = mascara_name(color, type);
    engine::DisplayObject* reflection = add_picture(set, "mascara_table_open_reflection");
    if (reflection)
        reflection->set_position(
            ctx_.render.record_centre(catalogues::makeup, picture).value_or(engine::Point{}).x,
            reflection->y() - open_reflection_rise);
    engine::Group* wand = add_tool(set, picture, "mascara", MakeupToolKind::open_mascara);
    auto& fields = *wand->data<MakeupTool>();
    fields.color_num = color;
    fields.type_num = type;
    fields.reflection = handle_of(reflection);
}

// The set is rebuilt even when its colour is already the one shown, which puts new mascaras at
// their places on the desk.
bool Makeup::closed_mascara_tap(engine::DisplayObject& closed_mascara, const engine::TapEvent&) {
    get_open_mascara_set_for_color(closed_mascara);
    ctx_.audio_library.play_audio("deskitem_selected", true);
    return false;
}

void Makeup::draw_lipsticks(engine::Group& page) {
    for (int i = 1; i <= lipstick_count; ++i) {
        engine::Group* lipstick =
            add_tool(page, numbered("lipstick_table_", i), "lipstick", MakeupToolKind::lipstick);
        auto& fields = *lipstick->data<MakeupTool>();
        fields.lipstick_num = i;
        if (engine::DisplayObject* reflection = add_picture(page, "lipstick_table_reflection")) {
            // One reflection picture serves all ten lipsticks: each copy is shifted to its
            // lipstick's x and keeps its recorded y.
            reflection->set_x(lipstick->x());
            fields.reflection = reflection->handle();
        }
    }
}

// A new MakeupTools handles each event, so the state of a drag cannot be kept in that object.
bool Makeup::tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e) {
    return MakeupTools(ctx_, *this).tool_touch(tool, e);
}

}  // namespace makeover
