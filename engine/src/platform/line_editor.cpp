/*
 * Edits one line of UTF-8 text by moving two byte offsets, a caret and an anchor, whose span is
 * the selection. Typed text and the erasing keys go through the removal of the selection first, so
 * replacing and deleting share one path. The input-method composition sits in its own string with
 * its own cursor and leaves the text unchanged here.
 */
#include "engine/line_editor.hpp"

#include <algorithm>

#include "engine/utf8.hpp"

namespace engine {
namespace {

// The offset of the `count`-th character boundary of `text` (its end when there are fewer).
size_t boundary_after(std::string_view text, size_t count) {
    size_t at = 0;
    for (; count > 0 && at < text.size(); --count)
        at = utf8::next_boundary(text, at);
    return at;
}

// What a single-line field keeps of typed or pasted text.
std::string single_line(std::string_view text) {
    std::string kept;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes from 0x80 up belong to multi-byte characters; as signed chars they would be
        // negative and fail the test against 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        // The CR is skipped and the LF after it becomes the space: "a\r\nb" gives "a b", while
        // "a\n\nb" keeps two spaces.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;  // CR LF is one line break
        if (c == '\r' || c == '\n' || c == '\t')
            kept += ' ';
        else if (c >= 0x20 && c != 0x7f)
            kept += char(c);
    }
    return kept;
}

}  // namespace

void LineEditor::set_text(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
    set_composition({}, 0);
}

std::string LineEditor::selected_text() const {
    return text_.substr(selection_start(), selection_end() - selection_start());
}

// Without a selection this erases zero bytes and the caret stays, so callers need not check first.
void LineEditor::erase_selection() {
    const size_t start = selection_start();
    text_.erase(start, selection_end() - start);
    caret_ = anchor_ = start;
}

void LineEditor::insert(std::string_view typed) {
    erase_selection();
    const std::string kept = single_line(typed);
    // The room is measured after the selection is gone, so replaced bytes can be used again. The
    // inner min keeps the unsigned subtraction from wrapping when the text already exceeds the
    // limit.
    const auto fits = utf8::whole_characters(kept, max_bytes - std::min(max_bytes, text_.size()));
    text_.insert(caret_, fits);
    caret_ = anchor_ = caret_ + fits.size();
}

void LineEditor::place_caret(size_t index, bool extend_selection) {
    caret_ = utf8::character_start(text_, index);
    if (!extend_selection)
        anchor_ = caret_;
}

void LineEditor::key(EditKey key, bool extend) {
    switch (key) {
        case EditKey::backspace:
        case EditKey::delete_forward:
            // With nothing selected, the anchor steps over one neighbouring character, which turns
            // it into the selection erased below.
            if (!has_selection())
                anchor_ = key == EditKey::backspace ? utf8::previous_boundary(text_, caret_)
                                                    : utf8::next_boundary(text_, caret_);
            erase_selection();
            return;
        case EditKey::left:
            // Without shift a selection collapses to its start, as in every text field.
            place_caret(has_selection() && !extend ? selection_start()
                                                   : utf8::previous_boundary(text_, caret_),
                        extend);
            return;
        case EditKey::right:
            place_caret(
                has_selection() && !extend ? selection_end() : utf8::next_boundary(text_, caret_),
                extend);
            return;
        case EditKey::home:
            place_caret(0, extend);
            return;
        case EditKey::end:
            place_caret(text_.size(), extend);
            return;
        case EditKey::select_all:
            anchor_ = 0;
            caret_ = text_.size();
            return;
    }
}

void LineEditor::set_composition(std::string text, size_t cursor) {
    composition_ = single_line(text);
    // The cursor arrives as a count of characters and is stored in bytes: 1 in "éa" becomes 2. A
    // count past the end stops at the end.
    composition_cursor_ = boundary_after(composition_, cursor);
}

}  // namespace engine
