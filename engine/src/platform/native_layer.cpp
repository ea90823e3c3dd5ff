/*
 * Draws an alert and a text field as ordinary display objects in one group on the stage, and
 * answers which button or text position lies under a point. Every show() throws the old group away
 * and builds a new one, storing the button boxes, the field's box and a measured copy of the text;
 * button_at(), in_text_field() and text_index_at() read only this stored state, so they describe
 * the last show(). The scroll offset alone is carried from one show() to the next, until
 * reset_field() clears it. keep_on_top() has to be called when other objects may have been added
 * to the stage later.
 */
#include "native_layer.hpp"

#include <algorithm>

#include "engine/utf8.hpp"

namespace engine {
namespace {

constexpr double panel_padding = 18;
constexpr double button_height = 40;
constexpr double button_gap = 10;
constexpr double field_padding = 6;
constexpr double caret_width = 1.5;
constexpr Color selection_color{0.72f, 0.83f, 1, 1};
constexpr Color placeholder_color{0.6f, 0.6f, 0.63f, 1};

Text::Style text_style(double size, double wrap_width = 0, bool bold = false) {
    Text::Style style;
    style.font = bold ? "DejaVu Sans Bold" : "DejaVu Sans";
    style.size = size;
    style.wrap_width = wrap_width;
    style.color = {0.1f, 0.1f, 0.12f, 1};
    return style;
}

}  // namespace

// The stage's tree owns the group and this class has only a handle, so the group is destroyed
// through its parent, and only if it still has one.
NativeLayer::~NativeLayer() {
    if (Group* g = group_.get(); g && g->parent())
        g->parent()->destroy_child(g);
}

void NativeLayer::show(const AlertRequest* alert, const std::optional<Field>& field) {
    if (Group* old = group_.get(); old && old->parent())
        old->parent()->destroy_child(old);
    // Clearing all of this makes the hit tests answer 0 or false when nothing is shown. `scroll_`
    // is left alone so that a rebuild after a keystroke does not make the text jump.
    group_.reset();
    buttons_.clear();
    field_box_ = {};
    shown_text_.reset();
    if (!alert && !field)
        return;
    Group* layer = engine_.stage().add<Group>();
    group_ = layer->handle_as<Group>();
    // The field goes in first, so that the alert's cover dims it as well.
    if (field)
        add_field(*layer, *field);
    if (alert)
        add_alert(*layer, *alert);
}

// The request's x and y are the centre of the field. Offsets here are bytes into `shown`, which
// differs from the editor's text while a composition is open.
void NativeLayer::add_field(Group& layer, const Field& field) {
    const auto& r = field.request;
    auto* box = layer.add<Rect>(r.width, r.height, 4);
    box->set_position(r.x, r.y);
    box->set_fill_color({1, 1, 1, 1});
    box->set_stroke(1, field.editing ? Color{0.2f, 0.45f, 0.9f, 1} : Color{0.6f, 0.6f, 0.6f, 1});
    field_box_ = box->content_bounds();

    // The text as shown: the composition stands at the caret until it is committed.
    const LineEditor& editor = field.editor;
    std::string shown = editor.text();
    // With the text "helo", the caret at 3 and the composition "l", `shown` is "hello". `caret_`
    // stays 3, where the composition starts, and the visible caret stands at `caret_at`, further
    // on by the cursor within the composition.
    shown.insert(editor.caret(), editor.composition());
    caret_ = editor.caret();
    composition_bytes_ = editor.composition().size();
    const size_t caret_at = caret_ + editor.composition_cursor();
    const auto style = text_style(std::max(1.0, r.font_size));
    shown_text_ = std::make_unique<Text>(shown, style);
    const Text& measure = *shown_text_;
    auto x_of = [&measure](size_t index) { return measure.caret_x(index); };

    // Scroll so that the caret is in view and no room is left empty after the text's end.
    const double inner = std::max(0.0, r.width - 2 * field_padding);
    // The text may have become shorter or different since the last show(), so the old offset is
    // first brought back to the caret and to the start of a character.
    scroll_ = utf8::character_start(shown, std::min(scroll_, caret_at));
    const double end_x = x_of(shown.size());
    // Too little text is left to fill the field. With 100 units of room and a text 250 wide, the
    // view starts near x 150; a text that fits starts at 0. It never starts beyond the caret.
    if (end_x - x_of(scroll_) < inner)
        scroll_ = std::min(caret_at, end_x > inner ? measure.index_at(end_x - inner) : size_t(0));
    // The caret is past the right edge: drop whole characters on the left until it fits, at the
    // latest when the view starts at the caret.
    while (scroll_ < caret_at && x_of(caret_at) - x_of(scroll_) > inner)
        scroll_ = utf8::next_boundary(shown, scroll_);
    scroll_x_ = x_of(scroll_);
    size_t end = std::max(scroll_, measure.index_at(scroll_x_ + inner));
    // The index found may lie just past the edge, in which case the last character would stick out
    // of the field, so it is dropped.
    if (end > scroll_ && x_of(end) - scroll_x_ > inner)
        end = utf8::previous_boundary(shown, end);
    text_left_ = r.x - r.width / 2 + field_padding;

    // A band of the shown text between two offsets, cut to the part in view.
    const double line_height = style.size * 1.25;
    // Offsets outside the view are moved to its edges; a band that is wholly outside, or empty,
    // shrinks to nothing and is not drawn.
    auto band = [&](size_t from, size_t to, double height, double y, Color color) {
        from = std::clamp(from, scroll_, end);
        to = std::clamp(to, scroll_, end);
        if (to <= from)
            return;
        const double left = x_of(from) - scroll_x_, right = x_of(to) - scroll_x_;
        auto* rect = layer.add<Rect>(right - left, height);
        rect->set_anchor(0, 0.5);
        rect->set_position(text_left_ + left, y);
        rect->set_fill_color(color);
    };
    if (editor.has_selection()) {
        // The selection is given in the editor's text, without the composition. With the caret at
        // 3 and a composition of 2 bytes, offset 1 stays 1 and offset 5 becomes 7; text_index_at()
        // does the reverse.
        auto in_shown = [this](size_t i) { return i < caret_ ? i : i + composition_bytes_; };
        // Added before the text so that it lies behind the letters.
        band(in_shown(editor.selection_start()), in_shown(editor.selection_end()), line_height, r.y,
             selection_color);
    }
    // Only the part in view is drawn, since nothing clips the text to the box. `shown_text_` keeps
    // the whole for measuring.
    auto text = std::make_unique<Text>(shown.substr(scroll_, end - scroll_), style);
    text->set_anchor(0, 0.5);
    text->set_position(text_left_, r.y);
    layer.insert(std::move(text));
    if (shown.empty() && !r.placeholder.empty()) {
        Text::Style hint = style;
        hint.color = placeholder_color;
        auto* placeholder = layer.add<Text>(r.placeholder, hint);
        placeholder->set_anchor(0, 0.5);
        placeholder->set_position(text_left_, r.y);
    }
    // A line one unit high that underlines the composition; without one the band is empty.
    band(caret_, caret_ + composition_bytes_, 1, r.y + style.size * 0.6, style.color);
    if (field.editing && caret_at >= scroll_ && caret_at <= end) {
        auto* caret = layer.add<Rect>(caret_width, line_height);
        caret->set_position(text_left_ + x_of(caret_at) - scroll_x_, r.y);
        caret->set_fill_color(style.color);
    }
}

void NativeLayer::add_alert(Group& layer, const AlertRequest& alert) {
    const Screen& screen = engine_.screen();
    const double w = screen.actual_content_width(), h = screen.actual_content_height();
    auto* cover = layer.add<Rect>(w, h);
    cover->set_position(screen.screen_origin_x() + w / 2, screen.screen_origin_y() + h / 2);
    cover->set_fill_color({0, 0, 0, 0.45f});

    // At most 320 wide, and at least 20 units are left free on either side: a screen 300 wide
    // gives 260.
    const double panel_w = std::min(320.0, w - 40);
    const double inner_w = panel_w - 2 * panel_padding;
    // Both texts are made before the panel because their wrapped heights decide its height, but
    // are inserted after it so that they lie on top.
    auto title = std::make_unique<Text>(alert.title, text_style(18, inner_w, true));
    auto message = std::make_unique<Text>(alert.message, text_style(14, inner_w));
    // The four paddings are above the title, between title and message, above the buttons and
    // below them.
    const double panel_h = 4 * panel_padding + title->height() + message->height() + button_height;
    const double cx = screen.content_width / 2, top = screen.content_height / 2 - panel_h / 2;

    auto* panel = layer.add<Rect>(panel_w, panel_h, 12);
    panel->set_position(cx, top + panel_h / 2);
    panel->set_fill_color({0.97f, 0.97f, 0.98f, 1});
    title->set_position(cx, top + panel_padding + title->height() / 2);
    message->set_position(cx, top + 2 * panel_padding + title->height() + message->height() / 2);
    layer.insert(std::move(title));
    layer.insert(std::move(message));

    // At least 1, or `count - 1` would wrap round to a huge number and the division would be by
    // zero.
    const size_t count = std::max<size_t>(1, alert.buttons.size());
    // A panel of 320 has 284 inside; two buttons with one gap of 10 are (284 - 10) / 2 = 137 wide
    // each, with centres 73.5 to the left and right of the middle.
    const double button_w = (inner_w - button_gap * double(count - 1)) / double(count);
    const double by = top + panel_h - panel_padding - button_height / 2;
    for (size_t i = 0; i < alert.buttons.size(); ++i) {
        const double bx = cx - inner_w / 2 + button_w / 2 + double(i) * (button_w + button_gap);
        auto* button = layer.add<Rect>(button_w, button_height, 8);
        button->set_position(bx, by);
        button->set_fill_color({0.85f, 0.9f, 1, 1});
        // Kept in the order of the alert's buttons, because button_at() makes the button's number
        // from the position in this list.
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

// Does not consider an open alert, so a caller that treats the alert as modal has to check for
// that first.
bool NativeLayer::in_text_field(Point p) const {
    return field_box_.contains(p);
}

size_t NativeLayer::text_index_at(Point p) const {
    if (!shown_text_)
        return 0;
    // From screen to text: with the left edge at 66 and 30 units scrolled away, a point at x 100
    // is 64 into the whole text.
    const size_t at = shown_text_->index_at(p.x - text_left_ + scroll_x_);
    if (at <= caret_)
        return at;
    // Takes the composition out again. With `caret_` 3 and 2 bytes composed, 7 becomes 5, and 4,
    // inside the composition, becomes the caret's own place 3.
    return at >= caret_ + composition_bytes_ ? at - composition_bytes_ : caret_;
}

void NativeLayer::keep_on_top() {
    Group* g = group_.get();
    // The last child is the front one; a group already there, or no longer on the stage, is left
    // as it is.
    if (g && g->parent() && g->parent()->index_of(g) + 1 != g->parent()->child_count())
        g->to_front();
}

}  // namespace engine
