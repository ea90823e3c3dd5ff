#include "native_layer.hpp"

#include <algorithm>

namespace engine {
namespace {

constexpr double panel_padding = 18;
constexpr double button_height = 40;
constexpr double button_gap = 10;
constexpr double field_padding = 6;

Text::Style text_style(double size, double wrap_width = 0, bool bold = false) {
    Text::Style style;
    style.font = bold ? "DejaVu Sans Bold" : "DejaVu Sans";
    style.size = size;
    style.wrap_width = wrap_width;
    style.color = {0.1f, 0.1f, 0.12f, 1};
    return style;
}

// Drops leading characters (whole UTF-8 sequences) until the text fits `width`.
std::unique_ptr<Text> fitted_text(std::string text, const Text::Style& style, double width) {
    auto shown = std::make_unique<Text>(text, style);
    while (!text.empty() && shown->width() > width) {
        size_t cut = 1;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
            ++cut;
        text.erase(0, cut);
        shown->set_text(text);
    }
    return shown;
}

}  // namespace

NativeLayer::~NativeLayer() {
    if (Group* g = group_.get(); g && g->parent())
        g->parent()->destroy_child(g);
}

void NativeLayer::show(const AlertRequest* alert, const std::optional<Field>& field) {
    if (Group* old = group_.get(); old && old->parent())
        old->parent()->destroy_child(old);
    group_.reset();
    buttons_.clear();
    field_box_ = {};
    if (!alert && !field)
        return;
    Group* layer = engine_.stage().add<Group>();
    group_ = layer->handle_as<Group>();
    if (field)
        add_field(*layer, *field);
    if (alert)
        add_alert(*layer, *alert);
}

void NativeLayer::add_field(Group& layer, const Field& field) {
    const auto& r = field.request;
    auto* box = layer.add<Rect>(r.width, r.height, 4);
    box->set_position(r.x, r.y);
    box->set_fill_color({1, 1, 1, 1});
    box->set_stroke(1, field.editing ? Color{0.2f, 0.45f, 0.9f, 1} : Color{0.6f, 0.6f, 0.6f, 1});
    field_box_ = box->content_bounds();
    const double inner = std::max(0.0, r.width - 2 * field_padding);
    auto text = fitted_text(field.text + (field.editing ? "|" : ""),
                            text_style(std::max(1.0, r.font_size)), inner);
    text->set_anchor(0, 0.5);
    text->set_position(r.x - r.width / 2 + field_padding, r.y);
    layer.insert(std::move(text));
}

void NativeLayer::add_alert(Group& layer, const AlertRequest& alert) {
    const Screen& screen = engine_.screen();
    const double w = screen.actual_content_width(), h = screen.actual_content_height();
    auto* cover = layer.add<Rect>(w, h);
    cover->set_position(screen.screen_origin_x() + w / 2, screen.screen_origin_y() + h / 2);
    cover->set_fill_color({0, 0, 0, 0.45f});

    const double panel_w = std::min(320.0, w - 40);
    const double inner_w = panel_w - 2 * panel_padding;
    auto title = std::make_unique<Text>(alert.title, text_style(18, inner_w, true));
    auto message = std::make_unique<Text>(alert.message, text_style(14, inner_w));
    const double panel_h = 4 * panel_padding + title->height() + message->height() + button_height;
    const double cx = screen.content_width / 2, top = screen.content_height / 2 - panel_h / 2;

    auto* panel = layer.add<Rect>(panel_w, panel_h, 12);
    panel->set_position(cx, top + panel_h / 2);
    panel->set_fill_color({0.97f, 0.97f, 0.98f, 1});
    title->set_position(cx, top + panel_padding + title->height() / 2);
    message->set_position(cx, top + 2 * panel_padding + title->height() + message->height() / 2);
    layer.insert(std::move(title));
    layer.insert(std::move(message));

    const size_t count = std::max<size_t>(1, alert.buttons.size());
    const double button_w = (inner_w - button_gap * double(count - 1)) / double(count);
    const double by = top + panel_h - panel_padding - button_height / 2;
    for (size_t i = 0; i < alert.buttons.size(); ++i) {
        const double bx = cx - inner_w / 2 + button_w / 2 + double(i) * (button_w + button_gap);
        auto* button = layer.add<Rect>(button_w, button_height, 8);
        button->set_position(bx, by);
        button->set_fill_color({0.85f, 0.9f, 1, 1});
        buttons_.push_back(button->content_bounds());
        auto* label = layer.add<Text>(alert.buttons[i], text_style(15, 0, true));
        label->set_position(bx, by);
    }
}

int NativeLayer::button_at(Point p) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].contains(p))
            return int(i) + 1;
    return 0;
}

bool NativeLayer::in_text_field(Point p) const {
    return field_box_.contains(p);
}

void NativeLayer::keep_on_top() {
    Group* g = group_.get();
    if (g && g->parent() && g->parent()->index_of(g) + 1 != g->parent()->child_count())
        g->to_front();
}

}  // namespace engine
