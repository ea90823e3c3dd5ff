// The editing state of a single-line text field: UTF-8 text with a caret and a selection, both
// byte offsets on character boundaries, and the composition an input method shows at the caret
// until it commits it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class EditKey { backspace, delete_forward, left, right, home, end, select_all };

class LineEditor {
  public:
    // Longer than any address or name typed by hand; keeps a huge paste from stalling the field.
    static constexpr size_t max_bytes = 1024;

    const std::string& text() const { return text_; }
    // Replaces the text; the caret goes to its end.
    void set_text(std::string text);

    size_t caret() const { return caret_; }
    size_t selection_start() const { return std::min(anchor_, caret_); }
    size_t selection_end() const { return std::max(anchor_, caret_); }
    bool has_selection() const { return anchor_ != caret_; }
    std::string selected_text() const;

    // Typed or pasted text replaces the selection. A single-line field takes line breaks and tabs
    // as blanks and drops other control characters; what would pass max_bytes is cut at a
    // character boundary.
    void insert(std::string_view typed);
    void key(EditKey key, bool extend_selection = false);
    // Moves the caret to a byte offset (snapped back to a character boundary).
    void place_caret(size_t index, bool extend_selection = false);

    // The input method's text still being composed, and its cursor in bytes from its start.
    const std::string& composition() const { return composition_; }
    size_t composition_cursor() const { return composition_cursor_; }
    // `cursor` counts characters, as input methods report it.
    void set_composition(std::string text, size_t cursor);

  private:
    void erase_selection();
    std::string text_;
    size_t caret_ = 0, anchor_ = 0;
    std::string composition_;
    size_t composition_cursor_ = 0;
};

}  // namespace engine
