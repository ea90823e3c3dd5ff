/*
 * Builds the JSON snapshot that Driver::dump_state returns: scene names, clock, screen, display
 * tree, native UI and the requests the platform recorded. Each helper turns one piece of state
 * into a JSON value and changes nothing in the engine itself. The ordered JSON type keeps keys in
 * the order they are inserted, so dumps of similar states line up in a text comparison. An absent
 * name, alert or text field and empty bounds are written as null, which keeps their keys present.
 * When the sections are in place, on_dump is handed the same object before it is returned.
 */
#include <cmath>

#include "engine/driver.hpp"
#include "files.hpp"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Three decimals keep dumps readable and free of floating-point noise.
double rounded(double v) {
    // 1.23456 becomes 1234.56, rounds to 1235 and comes back as 1.235.
    const double r = std::round(v * 1000) / 1000;
    // Rounding -0.0004 gives negative zero, which compares equal to 0 but would print as -0.0.
    // Returning a plain 0.0 keeps the sign out of the dump.
    return r == 0 ? 0.0 : r;
}

const char* kind_name(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::group:
            return "group";
        case ObjectKind::image:
            return "image";
        case ObjectKind::rect:
            return "rect";
        case ObjectKind::rounded_rect:
            return "rounded_rect";
        case ObjectKind::circle:
            return "circle";
        case ObjectKind::text:
            return "text";
        case ObjectKind::canvas:
            return "canvas";
        case ObjectKind::emitter:
            return "emitter";
        case ObjectKind::custom:
            return "custom";
    }
    // Reached for a value outside the listed kinds. With no default case above, a compiler that
    // checks enum switches can point out a kind added later.
    return "custom";
}

Json name_or_null(const std::string& name) {
    return name.empty() ? Json(nullptr) : Json(name);
}

// Calls itself for each child of a group, so the node holds the whole subtree, with children in
// child_at order. The recursion goes as deep as the groups are nested.
Json display_node(const DisplayObject& object) {
    Json node;
    node["kind"] = kind_name(object.kind());
    // An object without a key is identified by its file name instead, and by null when both are
    // empty.
    node["key"] = name_or_null(object.key.empty() ? object.file_name : object.key);
    node["x"] = rounded(object.x());
    node["y"] = rounded(object.y());
    node["rotation"] = rounded(object.rotation());
    node["x_scale"] = rounded(object.x_scale());
    node["y_scale"] = rounded(object.y_scale());
    node["alpha"] = rounded(object.alpha());
    node["visible"] = object.visible();
    // Written as [x_min, y_min, x_max, y_max], or null when there is no area to describe.
    const Bounds b = object.content_bounds();
    node["bounds"] =
        b.empty()
            ? Json(nullptr)
            : Json::array({rounded(b.x_min), rounded(b.y_min), rounded(b.x_max), rounded(b.y_max)});
    // The casts go by the object's class and not by kind(), so a class derived from Text or Group
    // gets its extra key whatever kind it reports.
    if (auto* text = dynamic_cast<const Text*>(&object))
        node["text"] = text->text();
    if (auto* group = dynamic_cast<const Group*>(&object)) {
        Json children = Json::array();
        for (size_t i = 0; i < group->child_count(); ++i)
            children.push_back(display_node(*group->child_at(i)));
        // An empty group still gets an empty array, which tells it apart from an object that
        // cannot have children.
        node["children"] = std::move(children);
    }
    return node;
}

Json content_section(const Screen& screen) {
    // A braced list whose items are all pairs starting with a string becomes a JSON object, not an
    // array. The sections below rely on the same rule.
    return {{"width", screen.content_width},
            {"height", screen.content_height},
            {"actual_width", rounded(screen.actual_content_width())},
            {"actual_height", rounded(screen.actual_content_height())},
            {"pixel_scale", rounded(screen.pixel_scale())},
            {"image_suffix", screen.image_suffix()}};
}

Json alert_section(const HeadlessPlatform& platform) {
    const AlertRequest* alert = platform.open_alert();
    if (!alert)
        return nullptr;
    return {{"title", alert->title}, {"message", alert->message}, {"buttons", alert->buttons}};
}

Json text_field_section(const HeadlessPlatform& platform) {
    // The request describes the field itself, while the text typed into it is kept apart and asked
    // for separately below.
    const auto& field = platform.text_field();
    if (!field)
        return nullptr;
    return {{"x", rounded(field->x)},
            {"y", rounded(field->y)},
            {"width", rounded(field->width)},
            {"height", rounded(field->height)},
            {"font_size", rounded(field->font_size)},
            {"email_keyboard", field->email_keyboard},
            {"placeholder", field->placeholder},
            {"text", platform.text_field_text()}};
}

Json store_popups_section(const HeadlessPlatform& platform) {
    Json popups = Json::array();
    for (const auto& p : platform.rating_popups())
        popups.push_back({{"apple_id", p.apple_id},
                          {"nook_ean", p.nook_ean},
                          {"android_stores", p.android_stores},
                          {"store", p.store}});
    return popups;
}

Json spread_section(const FrameStats::Spread& s) {
    return {{"p50", rounded(s.p50)},
            {"p95", rounded(s.p95)},
            {"p99", rounded(s.p99)},
            {"max", rounded(s.max)}};
}

Json frame_stats_section(const FrameStats& stats) {
    const FrameStats::Summary s = stats.summary();
    Json slow = Json::array();
    for (const auto& f : stats.slow_frames())
        slow.push_back({{"frame", f.frame},
                        {"step_ms", rounded(f.step_ms)},
                        {"render_ms", rounded(f.render_ms)},
                        {"on_screen", f.on_screen}});
    return {{"frames", s.frames},
            {"render_ms", spread_section(s.render_ms)},
            {"step_ms", spread_section(s.step_ms)},
            {"over_budget", s.over_budget},
            {"peak_picture_bytes", s.peak_picture_bytes},
            {"slow_frames", std::move(slow)}};
}

}  // namespace

nlohmann::ordered_json Driver::dump_state() {
    Json state;
    state["scene"] = name_or_null(engine_.scenes().current_name());
    state["overlay"] = name_or_null(engine_.scenes().overlay_name());
    state["time_ms"] = rounded(engine_.now());
    state["content"] = content_section(engine_.screen());
    // These placeholders fix the place and type of their keys before on_dump sees them, as an
    // ordered object keeps a key where it was first inserted.
    state["identity"] = Json::object();
    state["state"] = Json::object();
    state["display"] = display_node(engine_.stage());
    state["sounds"] = Json::array();
    state["analytics"] = Json::array();
    state["alert"] = alert_section(platform_);
    state["text_field"] = text_field_section(platform_);
    state["opened_urls"] = platform_.opened_urls();
    state["store_popups"] = store_popups_section(platform_);
    state["photo_library"] = platform_.photo_library();
    // The list is sorted and relative to the directory, so it depends neither on the file system's
    // order nor on where the directory lies.
    state["temp_files"] = platform_files::list_files(engine_.assets().temp_dir());
    // Unlike the sections above, this key is left out altogether when frames are not drawn.
    if (draw_frames_)
        state["frame_stats"] = frame_stats_section(frame_stats_);
    if (on_dump)
        engine_.guarded([&] { on_dump(state); });
    return state;
}

}  // namespace engine
