#include <gtest/gtest.h>

#include "engine/line_editor.hpp"

namespace engine {
namespace {

// "é" is two bytes, "ü" two, "日" three.
const std::string kWord = "a\xc3\xa9\xe6\x97\xa5z";  // a é 日 z

TEST(LineEditor, CaretMovesAndErasesWholeCharacters) {
    LineEditor e;
    e.set_text(kWord);
    EXPECT_EQ(e.caret(), kWord.size());
    e.key(EditKey::left);
    e.key(EditKey::left);  // before 日
    EXPECT_EQ(e.caret(), 3u);
    e.key(EditKey::backspace);  // é, both bytes
    EXPECT_EQ(e.text(), "a\xe6\x97\xa5z");
    e.key(EditKey::delete_forward);  // 日, all three
    EXPECT_EQ(e.text(), "az");
    e.key(EditKey::home);
    e.key(EditKey::backspace);  // nothing before the start
    e.key(EditKey::end);
    e.key(EditKey::delete_forward);  // nothing after the end
    EXPECT_EQ(e.text(), "az");
    e.place_caret(1);
    e.insert("\xc3\xbc");
    EXPECT_EQ(e.text(), "a\xc3\xbcz");
    EXPECT_EQ(e.caret(), 3u);
    e.place_caret(2);  // inside ü: snapped back to its start
    EXPECT_EQ(e.caret(), 1u);
}

TEST(LineEditor, TypingReplacesTheSelection) {
    LineEditor e;
    e.set_text("friend@example.org");
    e.key(EditKey::home);
    for (int i = 0; i < 6; ++i)
        e.key(EditKey::right, true);
    EXPECT_EQ(e.selected_text(), "friend");
    e.insert("pal");
    EXPECT_EQ(e.text(), "pal@example.org");
    e.key(EditKey::end, false);
    e.key(EditKey::left, true);
    e.key(EditKey::left, true);
    e.key(EditKey::left, true);
    EXPECT_EQ(e.selected_text(), "org");
    e.key(EditKey::left);  // collapses to the selection's start
    EXPECT_FALSE(e.has_selection());
    EXPECT_EQ(e.caret(), 12u);
    e.key(EditKey::select_all);
    e.key(EditKey::backspace);
    EXPECT_EQ(e.text(), "");
}

TEST(LineEditor, PastedTextStaysOnOneLineAndWithinTheLimit) {
    LineEditor e;
    e.insert("a@b.c\r\nsecond\tline\x01\x7f\n");
    EXPECT_EQ(e.text(), "a@b.c second line ");
    e.set_text(std::string(LineEditor::max_bytes - 1, 'x'));
    e.insert("\xc3\xa9");  // two bytes do not fit in the one left: nothing is cut in half
    EXPECT_EQ(e.text().size(), LineEditor::max_bytes - 1);
    e.insert("yz");
    EXPECT_EQ(e.text().size(), LineEditor::max_bytes);
    EXPECT_EQ(e.text().back(), 'y');
}

TEST(LineEditor, TheCompositionCursorCountsCharacters) {
    LineEditor e;
    e.set_text("ab");
    e.set_composition("\xe6\x97\xa5\xe6\x9c\xac", 1);  // 日本, cursor after 日
    EXPECT_EQ(e.composition_cursor(), 3u);
    EXPECT_EQ(e.text(), "ab");  // composed text is not the field's until committed
    e.set_composition("\xe6\x97\xa5", 9);
    EXPECT_EQ(e.composition_cursor(), 3u);
    e.set_text("new");
    EXPECT_EQ(e.composition(), "");
}

}  // namespace
}  // namespace engine
