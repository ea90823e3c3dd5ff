// The overlay's band, its buttons and the read-out of the selected object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "game/lib/render.hpp"
#include "game/lib/render_debug.hpp"

namespace makeover {

namespace {

constexpr engine::Color green{0, 0.6f, 0, 1};
constexpr engine::Color dark_red{0.4f, 0, 0, 1};
constexpr engine::Color button_border{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color info_color{0.3f, 0.2f, 0.2f, 1};
constexpr engine::Color mark_color{1, 0, 0, 1};

// One row of the button table; draw_controls turns it into a button, resolving x against the
// visible width at that moment.
struct ButtonSpec {
    const char* label;
    void (RenderDebug::*handler)();
    const char* name;   // the handler's name without "_touch": the button's key
    bool from_right;    // x counts back from the visible width
    double x, y, w, h;  // centre and size
    engine::Color color;
    double rotation = 0;  // of the label
};

// The outer columns have rows at 20, 50 and 80, which fit a band 100 high. The arrows form a cross
// around 130 from the right edge; ">" has the smaller x because it is counted from that edge. The
// down arrow is the up sign turned by 180 degrees.
const ButtonSpec buttons[] = {
    {"Top", &RenderDebug::shift_top_touch, "shift_top", false, 45, 20, 60, 20, green},
    {"Bottom", &RenderDebug::shift_bottom_touch, "shift_bottom", false, 45, 50, 60, 20, green},
    {"Reset", &RenderDebug::reset_touch, "reset", false, 45, 80, 60, 20, green},
    {"Next", &RenderDebug::next_touch, "next", true, 50, 20, 60, 20, green},
    {"Prev", &RenderDebug::prev_touch, "prev", true, 50, 50, 60, 20, green},
    {"Save", &RenderDebug::save_touch, "save", true, 50, 80, 60, 20, dark_red},
    {">", &RenderDebug::right_touch, "right", true, 110, 50, 30, 20, green},
    {"<", &RenderDebug::left_touch, "left", true, 150, 50, 30, 20, green},
    {"^", &RenderDebug::up_touch, "up", true, 130, 25, 30, 20, green},
    {"^", &RenderDebug::down_touch, "down", true, 130, 75, 30, 20, green, 180},
};

// Up to two decimals, without trailing zeros: 55.56, 50.
std::string number_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    // The format writes a point and two digits, so for ordinary values the loop stops at the point
    // at the latest: "50.00" becomes "50." and then "50", and the zeros of 100 survive.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    // A small negative such as -0.001 prints as "-0.00" and is stripped to "-0", which is shown as
    // plain 0.
    return s == "-0" ? "0" : s;
}

std::string rounded_text(double value) {
    return number_text(std::round(value));
}

}  // namespace

void RenderDebug::draw_controls() {
    const auto& screen = screen_;
    if (unplaced_controls_)
        stage_.insert(std::move(unplaced_controls_));
    engine::Group* controls = controls_.get();
    if (!controls)
        return;
    // Drawn afresh for each scene, above everything, at the current visible width.
    controls->to_front();
    Render::clear_display_group(controls);
    prior_info_group.reset();
    if (auto* mark = selection_mark_.get())
        mark->to_front();

    const double left = screen.screen_origin_x(), visible = screen.actual_content_width();
    auto* band = controls->add<engine::Rect>(visible, band_height);
    band->set_position(left + visible / 2, band_height / 2);
    band->set_fill_color({1, 1, 1, 0.5f});
    band->set_stroke(1, {0, 0, 0, 1});
    for (const ButtonSpec& b : buttons) {
        const double x = b.from_right ? left + visible - b.x : left + b.x;
        auto* button =
            create_button(*controls, b.label, b.handler, b.name, x, b.y, b.w, b.h, b.color);
        if (b.rotation != 0)
            button->child_at(1)->set_rotation(b.rotation);
    }

    if (current_object() || get_next_object()) {
        engine::DisplayObject& object = *current_object();
        draw_object_info(object);
        select_object(object);
        prior_object = object.handle();
    }
}

engine::Group* RenderDebug::create_button(engine::Group& group, const std::string& label,
                                          void (RenderDebug::*handler)(), const std::string& name,
                                          double x, double y, double width, double height,
                                          engine::Color color) {
    auto* button = group.add<engine::Group>();
    button->set_position(x, y);
    button->key = std::string(key_prefix) + name;
    auto* back = button->add<engine::Rect>(width, height, corner_radius);
    back->set_fill_color({color.r, color.g, color.b, 0.5f});
    back->set_stroke(1, button_border);
    engine::Text::Style style;
    style.size = label_size;
    button->add<engine::Text>(label, style);

    // The arrows also nudge on every move of the touch, so a drag over one nudges per move.
    const bool arrow = handler == &RenderDebug::left_touch ||
                       handler == &RenderDebug::right_touch || handler == &RenderDebug::up_touch ||
                       handler == &RenderDebug::down_touch;
    button->on_touch = [alive = engine::Handle<RenderDebug>(this, life_), handler,
                        arrow](const engine::TouchEvent& e) {
        RenderDebug* self = alive.get();
        if (!self || !e.target)
            return true;
        auto& input = self->input_;
        switch (e.phase) {
            case engine::TouchPhase::began:
                e.target->set_scale(pressed_scale, pressed_scale);
                input.set_focus(e.target);
                break;
            case engine::TouchPhase::moved:
                if (arrow)
                    (self->*handler)();
                break;
            case engine::TouchPhase::ended:
            case engine::TouchPhase::cancelled:
                e.target->set_scale(1, 1);
                input.release_focus();
                (self->*handler)();
                break;
        }
        return true;
    };
    // The tap that follows a press is the band's too: nothing beneath the button hears it.
    button->on_tap = [](const engine::TapEvent&) { return true; };
    return button;
}

namespace {

constexpr double info_gap = 5;     // between the read-out and the buttons either side of it
constexpr double column_gap = 8;   // between the read-out's two columns
constexpr double size_step = 0.5;  // of the type, when the band is too narrow for it

// The stretch of the band between its left buttons and its arrows, from the visible left edge.
std::pair<double, double> read_out_room(double visible_width) {
    double left = 0, right = visible_width;
    for (const ButtonSpec& b : buttons) {
        if (b.from_right)
            right = std::min(right, visible_width - b.x - b.w / 2);
        else
            left = std::max(left, b.x + b.w / 2);
    }
    return {left + info_gap, right - info_gap};
}

double widest(const std::vector<std::string>& texts, const engine::Text::Style& style) {
    double width = 0;
    for (const std::string& text : texts)
        width = std::max(width, engine::Text(text, style).width());
    return width;
}

}  // namespace

// The read-out: the file line, then the place's column and beside it the size's, which starts
// past the widest line next to it, whatever the values; the type shrinks only when the band is
// too narrow for both.
void RenderDebug::draw_object_info(engine::DisplayObject& object) {
    engine::Group* controls = controls_.get();
    if (!controls)
        return;
    if (auto* old = prior_info_group.get())
        controls->destroy_child(old);
    const auto* info = object.data<CatalogImage>();
    const std::string file = "file: " + (info ? info->json_image_key : std::string());
    const std::vector<std::string> place{
        "x:             " + rounded_text(object.x()),
        "y:             " + rounded_text(object.y()),
        "x perc:     " + number_text(get_percent_x(object.x())),
        "y perc:     " + number_text(get_percent_y(object.y())),
    };
    const std::vector<std::string> size{"width:  " + rounded_text(object.width()),
                                        "height: " + rounded_text(object.height())};
    const auto& screen = screen_;
    const auto [left, right] = read_out_room(screen.actual_content_width());
    const double room = right - left;

    engine::Text::Style style;
    style.font = info_font;
    style.size = info_size;
    style.align = engine::TextAlign::left;
    style.color = info_color;
    const auto columns_width = [&] {
        return widest(place, style) + column_gap + widest(size, style);
    };
    while (style.size > size_step && columns_width() > room)
        style.size -= size_step;
    engine::Text::Style file_style = style;
    while (file_style.size > size_step && widest({file}, file_style) > room)
        file_style.size -= size_step;

    auto* group = controls->add<engine::Group>();
    group->set_x(screen.screen_origin_x() + left);
    const auto put = [group](const std::string& text, const engine::Text::Style& in, double x,
                             double y) {
        auto* shown = group->add<engine::Text>(text, in);
        shown->set_anchor(0, 0.5);  // flush left at x, centred on its row
        shown->set_position(x, y);
    };
    put(file, file_style, 0, 15);
    for (size_t i = 0; i < place.size(); ++i)
        put(place[i], style, 0, 28 + 13 * double(i));
    const double size_x = widest(place, style) + column_gap;
    put(size[0], style, size_x, 41);
    put(size[1], style, size_x, 54);
    prior_info_group = group->handle_as<engine::Group>();
}

// Pictures draw no border of their own: a red outline over the selected object's box shows it.
void RenderDebug::mark_selection(engine::DisplayObject& object) {
    auto* mark = selection_mark_.get();
    if (!mark) {
        auto& stage = stage_;
        auto* outline = stage.add<engine::Rect>(1, 1);
        outline->set_fill_color({0, 0, 0, 0});
        outline->set_stroke(1, mark_color);
        selection_mark_ = outline->handle();
        mark = outline;
    }
    const engine::Bounds box = object.content_bounds();
    mark->set_visible(!box.empty());
    if (box.empty())
        return;
    mark->set_size(box.width(), box.height());
    mark->set_position(box.center_x(), box.center_y());
    mark->to_front();
}

}  // namespace makeover
