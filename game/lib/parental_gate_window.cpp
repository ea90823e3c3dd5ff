// The gate's window on the dialog frame: the title, the question, what a wrong answer is told, the
// entry and the keypad of three columns (the nine first digits of the shuffled order, then
// delete, the tenth digit, OK).
#include "game/lib/dialogs.hpp"
#include "game/lib/parental_gate.hpp"
#include "game/lib/touch_size.hpp"

namespace makeover {

namespace {

constexpr engine::Color white{1, 1, 1, 1};
constexpr engine::Color ink{0.11f, 0.17f, 0.36f, 1};
constexpr engine::Color key_border{0.85f, 0.85f, 0.85f, 1};
constexpr engine::Color delete_face{0.88f, 0.9f, 0.94f, 1};
constexpr engine::Color ok_face{0.29f, 0.69f, 0.36f, 1};
constexpr engine::Color feedback_color{1, 0.83f, 0.36f, 1};  // sunshine on the frame's blue

constexpr double title_y = -192, title_size = 26;
constexpr double question_y = -150, question_size = 19, question_width = 330;
constexpr double feedback_y = -119, feedback_size = 16;
constexpr double entry_y = -80, entry_width = 150, entry_height = 46, entry_size = 28;
constexpr double key_width = 100, key_height = 56, key_gap_x = 12, key_gap_y = 8;
constexpr double keypad_top = -46, key_radius = 8, digit_size = 26, word_size = 18;

// The key's place on the keypad: the digit keys fill the rows in reading order, the tenth
// between delete and OK.
engine::Point key_centre(size_t place) {
    // Places follow the session's numbering, cells follow the screen. Place 9, the tenth digit,
    // goes to cell 10: column 1, row 3, so x is 0 and y is -54 + 28 + 3 * 64 = 166. Delete, place
    // 10, goes to cell 9 at x = -112, and OK keeps cell 11 at x = 112.
    size_t cell = place;
    if (place == 9)
        cell = 10;
    else if (place == GateSession::delete_key)
        cell = 9;
    const double column = double(cell % 3), row = double(cell / 3);
    return {(column - 1) * (key_width + key_gap_x),
            keypad_top + key_height / 2 + row * (key_height + key_gap_y)};
}

std::unique_ptr<engine::Text> centred_text(const std::string& text, double size, double width,
                                           engine::Color color, bool bold) {
    return Dialogs::embossed_text(text, size, width, color, bold, engine::TextAlign::center);
}

}  // namespace

std::unique_ptr<engine::Group> ParentalGate::draw_gate() {
    auto layer = std::make_unique<engine::Group>();
    layer->key = "parental_gate";
    auto& dialogs = dialogs_;
    engine::Group* window = dialogs.put_window(*layer, dialogs.draw_window({}));
    // Closes the gate alone, not the dialog beneath it.
    if (engine::DisplayObject* circle = Dialogs::close_circle(*window))
        circle->on_tap = [this](const engine::TapEvent&) {
            close_tapped();
            return true;
        };
    engine::Group* content = Dialogs::content_group(*window);
    auto* title_text = content->insert(centred_text(title, title_size, 0, white, true));
    title_text->set_position(0, title_y);
    auto* question = content->insert(centred_text("", question_size, question_width, white, false));
    question->set_position(0, question_y);
    question->key = "gate_question";
    question_text_ = question->handle_as<engine::Text>();
    auto* told =
        content->insert(centred_text("", feedback_size, question_width, feedback_color, true));
    told->set_position(0, feedback_y);
    told->key = "gate_feedback";
    feedback_text_ = told->handle_as<engine::Text>();
    auto* box = content->add<engine::Rect>(entry_width, entry_height, key_radius);
    box->set_position(0, entry_y);
    box->set_fill_color(white);
    box->set_stroke(2, key_border);
    auto* entry = content->insert(centred_text("", entry_size, 0, ink, true));
    entry->set_position(0, entry_y);
    entry->key = "gate_entry";
    entry_text_ = entry->handle_as<engine::Text>();
    content->insert(draw_keypad());
    return layer;
}

std::unique_ptr<engine::Group> ParentalGate::draw_keypad() {
    auto keypad = std::make_unique<engine::Group>();
    // Dereferenced without a test: open must have created the session.
    const auto& digits = session_->keypad();
    // Each key gets its place as well as its label, because the session turns a place back into a
    // digit itself.
    for (size_t place = 0; place < digits.size(); ++place)
        keypad->insert(draw_key(std::to_string(digits[place]), place));
    keypad->insert(draw_key("Delete", GateSession::delete_key));
    keypad->insert(draw_key("OK", GateSession::ok_key));
    return keypad;
}

std::unique_ptr<engine::Group> ParentalGate::draw_key(const std::string& label, size_t place) {
    const bool digit = place < GateSession::delete_key;
    const bool ok = place == GateSession::ok_key;
    auto key = std::make_unique<engine::Group>();
    key->key = digit ? "gate_key_" + label : ok ? "gate_ok" : "gate_delete";
    const engine::Point at = key_centre(place);
    key->set_position(at.x, at.y);
    auto* face = key->add<engine::Rect>(key_width, key_height, key_radius);
    face->set_fill_color(digit ? white : ok ? ok_face : delete_face);
    face->set_stroke(2, key_border);
    key->insert(
        centred_text(label, digit || ok ? digit_size : word_size, 0, ok ? white : ink, true));
    make_touchable(*key);
    key->on_tap = [this, place](const engine::TapEvent&) {
        press_key(place);
        return true;
    };
    return key;
}

}  // namespace makeover
