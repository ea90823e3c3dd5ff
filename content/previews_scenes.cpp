// The scene previews: what each scene shows, in drawing order, for each model where it matters.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "previews_parts.hpp"

namespace content {
namespace {

using Layers = std::vector<Layer>;

// Builds a list of named compositions whose layers are listed in drawing order, later ones on top.
// The hand-written spa scenes come first, then whatever the makeup step adds, then one composition
// for a catalogue that can be read from disk. The spa previews start from a fresh base list for a
// model, so extending one preview leaves the others as they were. Image names are put together
// from model names and numbers at run time, so a misspelt stem still compiles.
const char* const models[] = {"hazel", "ruby", "ivy"};

void append(Layers& to, const std::string& scene, const std::vector<std::string>& images) {
    for (const std::string& image : images)
        to.push_back({scene, image});
}

// Numbered image names have no leading zeros: the stem "ruby_eyebrow_hair_" with 7 gives
// "ruby_eyebrow_hair_7".
std::string n(const std::string& stem, int i) {
    return stem + std::to_string(i);
}

// ------------------------------------------------------------------ spa

const std::vector<std::vector<std::string>>& spa_sets() {
    static const std::vector<std::string> hose{"hose_table_reflection", "hose_table"};
    // A row's position is its set number less one, and the order within a row is the drawing
    // order, so a reflection stands before the object it belongs to.
    static const std::vector<std::vector<std::string>> sets{
        {"cleanser_table", "cleanser_cloth_reflection", "cleanser_cloth", hose[0], hose[1]},
        {"exfoliator_table", "exfoliator_cloth_reflection", "exfoliator_cloth", hose[0], hose[1]},
        {"tweezers_table_reflection", "tweezers_table", "eye_strip_plate_table",
         "eye_strip_right_table", "eye_strip_left_table"},
        {"gel_table", "gel_cloth_reflection", "gel_cloth", hose[0], hose[1]},
        {"mist_table_reflection", "mist_table", "cucumber_plate_table", "cucumber_right_eye_table",
         "cucumber_left_eye_table"},
        {"powder_table", "powder_cloth_reflection", "powder_cloth"},
    };
    return sets;
}

Layers spa_model(const std::string& m, int eyelids, bool issues) {
    Layers l;
    append(l, "spa", {"background", "model_" + m, m + "_eyelids_" + std::to_string(eyelids)});
    if (issues) {
        for (int i = 1; i <= 40; ++i)
            l.push_back({"spa", n(m + "_eyebrow_hair_", i)});
        append(l, "spa", {"eye_puffy_right", "eye_puffy_left", "dirt", "freckles"});
    }
    return l;
}

void add_spa(std::vector<Composition>& out) {
    for (const char* m : models) {
        for (int set = 1; set <= 6; ++set) {
            Layers l = spa_model(m, 1, true);
            // The table goes in after the whole model and before the set's tools, so that the
            // tools lie on top of it. Set numbers start at 1 for the name, hence the step down to
            // row 0.
            l.push_back({"makeup", "table"});
            append(l, "spa", spa_sets()[static_cast<std::size_t>(set - 1)]);
            out.push_back({std::string("spa_") + m + "_set" + std::to_string(set), l});
        }
    }
    // Treatments on the face.
    Layers foam = spa_model("hazel", 5, true);
    foam.push_back({"spa", "cleanser_mask"});
    foam.push_back({"spa", "hose", 1, -60, -200, 0});
    out.push_back({"spa_hazel_foam", foam});
    Layers strips = spa_model("ruby", 5, true);
    append(strips, "spa", {"eye_strip_right", "eye_strip_left", "exfoliator_mask"});
    strips.push_back({"spa", "exfoliator_mask", 0.0});
    out.push_back({"spa_ruby_strips", strips});
    Layers cucumbers = spa_model("ivy", 5, false);
    append(cucumbers, "spa", {"gel_mask", "eye_right_cucumber", "eye_left_cucumber", "mist"});
    out.push_back({"spa_ivy_cucumbers", cucumbers});
    Layers blink = spa_model("ivy", 3, true);
    blink.push_back({"spa", "tweezers_open", 1, 130, -300, 35});
    out.push_back({"spa_ivy_tweezers", blink});
}

// ------------------------------------------------------------------ generic

// Every record of a catalogue in its own order.
void add_all(std::vector<Composition>& out, const std::string& out_dir, const std::string& scene) {
    std::ifstream in(out_dir + "/json/" + scene + ".json");
    if (!in)
        return;
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below, so a broken file is skipped just like an absent one. The ordered variant keeps
    // the keys in file order; plain json would sort them and so change the drawing order.
    const auto table = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!table.is_object())
        return;
    Composition c{scene + "_all", {}};
    for (const auto& item : table.items())
        c.layers.push_back({scene, item.key()});
    out.push_back(std::move(c));
}

}  // namespace

void add_makeup_previews(std::vector<Composition>& out);

std::vector<Composition> preview_compositions(const std::string& out_dir) {
    std::vector<Composition> out;
    add_spa(out);
    add_makeup_previews(out);
    for (const char* scene : {"home", "dressup", "show"})
        add_all(out, out_dir, scene);
    return out;
}

}  // namespace content
