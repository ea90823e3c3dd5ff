/*
 * Empties display groups, finds objects in them and turns hexadecimal colour text into engine
 * colours. Colour text passes from from_web_color through hex_pair to hex_digit, and a -1 from the
 * lowest step ends as white.
 */
#include <cctype>

#include "engine/engine.hpp"
#include "game/lib/render.hpp"

namespace makeover {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char l = char(std::tolower(static_cast<unsigned char>(c)));
    return l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
}

// Value of the two hexadecimal digits at `at`, or -1.
int hex_pair(const std::string& text, size_t at) {
    const int high = hex_digit(text[at]), low = hex_digit(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

void Render::clear_display_group(engine::Group* group) {
    if (!group)
        return;
    if (auto* awaited = group->data<AwaitedImage>())
        ++awaited->asked;
    // Child 0 is destroyed each time because the rest move down; a rising index would skip every
    // second one.
    for (size_t n = group->child_count(); n > 0; --n)
        group->destroy_child(group->child_at(0));
}

// Looks at direct children only; when several share the name, the last one wins.
engine::DisplayObject* Render::find_object(const engine::Group& group,
                                           const std::string& file_name) {
    engine::DisplayObject* found = nullptr;
    for (size_t i = 0; i < group.child_count(); ++i)
        if (group.child_at(i)->file_name == file_name)
            found = group.child_at(i);
    return found;
}

std::vector<engine::DisplayObject*> Render::get_child_objects(const engine::Group& group) {
    return engine::descendants(group);
}

std::vector<engine::DisplayObject*> Render::get_all_stage_objects() const {
    return engine::descendants(stage_);
}

// Expects bare digits: "ff800040" gives 255, 128, 0 and alpha 64, while "#ff8000" is white because
// its first pair fails. Only a length of exactly 8 supplies alpha.
engine::Color Render::from_web_color(const std::optional<std::string>& text) {
    const std::string t = text.value_or("");
    const engine::Color white{1, 1, 1, 1};
    if (t.size() < 6)
        return white;
    int parts[4] = {0, 0, 0, 255};
    const int count = t.size() == 8 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        parts[i] = hex_pair(t, 2 * size_t(i));
        // Text that is not a colour falls back like a short one.
        if (parts[i] < 0)
            return white;
    }
    return {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
}

}  // namespace makeover
