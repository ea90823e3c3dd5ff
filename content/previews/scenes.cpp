// The scene previews: what each scene shows, in drawing order, for each model where it matters.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/previews/compositions.hpp"

namespace content {
namespace {

using Layers = std::vector<Layer>;

const char* const models[] = {"hazel", "ruby", "ivy"};

// Adds plain layers, fully opaque and without offset or rotation, in the order given; the last
// image ends up on top.
void append(Layers& to, const std::string& scene, const std::vector<std::string>& images) {
    for (const std::string& image : images)
        to.push_back({scene, image});
}

std::string n(const std::string& stem, int i) {
    return stem + std::to_string(i);
}

// ------------------------------------------------------------------ spa

const std::vector<std::vector<std::string>>& spa_sets() {
    // Three of the sets end with the same hose, its reflection first so that the hose covers it.
    // Being static, both lists are built once, on the first call.
    static const std::vector<std::string> hose{"hose_table_reflection", "hose_table"};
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

// The face that the spa previews start from. The eyelids number picks one of the model's eyelid
// pictures; issues adds forty separate eyebrow hairs, puffy eyes, dirt and freckles on top, so
// treatments must be appended after this call to cover them.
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
    // Gives 18 compositions, six sets for each of three models, named like "spa_ruby_set4". The 6
    // must match the number of entries in spa_sets, which is indexed from 0 with set - 1. The
    // table is borrowed from the makeup catalogue.
    for (const char* m : models) {
        for (int set = 1; set <= 6; ++set) {
            Layers l = spa_model(m, 1, true);
            l.push_back({"makeup", "table"});
            append(l, "spa", spa_sets()[static_cast<std::size_t>(set - 1)]);
            out.push_back({std::string("spa_") + m + "_set" + std::to_string(set), l});
        }
    }
    // Treatments on the face.
    Layers foam = spa_model("hazel", 5, true);
    foam.push_back({"spa", "cleanser_mask"});
    // The hose keeps its record's size but is moved 60 units left and 200 up.
    foam.push_back({"spa", "hose", 1, -60, -200, 0});
    out.push_back({"spa_hazel_foam", foam});
    Layers strips = spa_model("ruby", 5, true);
    append(strips, "spa", {"eye_strip_right", "eye_strip_left", "exfoliator_mask"});
    strips.push_back({"spa", "exfoliator_mask", 0.0});
    out.push_back({"spa_ruby_strips", strips});
    // Without the issues, so the mask and cucumbers lie on a clear face.
    Layers cucumbers = spa_model("ivy", 5, false);
    append(cucumbers, "spa", {"gel_mask", "eye_right_cucumber", "eye_left_cucumber", "mist"});
    out.push_back({"spa_ivy_cucumbers", cucumbers});
    Layers blink = spa_model("ivy", 3, true);
    // Turned 35 degrees, which is clockwise on screen because cairo's y axis points down.
    blink.push_back({"spa", "tweezers_open", 1, 130, -300, 35});
    out.push_back({"spa_ivy_tweezers", blink});
}

// ------------------------------------------------------------------ dress-up

// The dressed model: dress-up pictures at their records, the made-up head and the makeup
// scene's hair and jewellery at the dress-up placement records.
void add_dressup(std::vector<Composition>& out) {
    // The hair number matches the one the model wears in the makeup previews; look selects the
    // clothes and jewellery.
    struct Outfit {
        const char* model;
        int hair, look;
    };
    for (const Outfit o : {Outfit{"hazel", 21, 1}, Outfit{"ruby", 15, 2}, Outfit{"ivy", 7, 3}}) {
        const std::string m = o.model;
        const int k = o.look;
        Layers l{{"dressup", "background"}, {"dressup", "body_" + m}};
        Layer head{"makeup", "head_" + m};
        // The picture comes from the makeup catalogue, while centre and size come from the
        // dress-up record of the same name. The makeup record's own position belongs to another
        // scene's composition and would put the head in the wrong place.
        head.place_scene = "dressup";
        head.place_image = "head_" + m;
        l.push_back(head);
        // Dresses run two numbers ahead of the look, so looks 1 to 3 wear dresses 3 to 5.
        append(l, "dressup",
               {n("creature_makeup_", k), n("shoes_makeup_", k), n("dress_makeup_", k + 2),
                n("cape_makeup_", k), n("wand_makeup_", k)});
        // Does for hair and jewellery what was done for the head. It pushes straight onto l, so
        // the calls below also set the drawing order: the power goes over the necklace but under
        // the hair.
        auto placed = [&](const std::string& name) {
            Layer p{"makeup", name};
            p.place_scene = "dressup";
            p.place_image = name;
            l.push_back(p);
        };
        placed(n("necklace_makeup_", k));
        l.push_back({"dressup", n("power_makeup_", k)});
        placed(n("hair_makeup_", o.hair));
        placed(n("earrings_makeup_", k));
        placed(n("crown_makeup_", k));
        append(l, "dressup",
               {"icon_dresses", "icon_capes", "icon_creature", "icon_shoes", "icon_wands",
                "icon_powers", "icon_crowns"});
        out.push_back({"dressup_" + m, l});
    }
}

// ------------------------------------------------------------------ generic

// Every record of a catalogue in its own order.
void add_all(std::vector<Composition>& out, const std::string& out_dir, const std::string& scene) {
    // A catalogue that is missing or does not parse to an object adds no composition and raises no
    // error.
    std::ifstream in(out_dir + "/json/" + scene + ".json");
    if (!in)
        return;
    // The ordered type keeps the file's key order, which becomes the drawing order; a plain json
    // would sort the keys.
    const auto table = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!table.is_object())
        return;
    Composition c{scene + "_all", {}};
    // Some records only mark a place and have no picture. Leaving them out here spares draw_layer
    // a message for each one.
    for (const auto& item : table.items())
        if (std::filesystem::exists(out_dir + "/images/" + scene + "/" + item.key()))
            c.layers.push_back({scene, item.key()});
    out.push_back(std::move(c));
}

}  // namespace

// Defined in makeup.cpp and declared only here, so a change to its signature has to be made in
// both places or the link fails.
void add_makeup_previews(std::vector<Composition>& out);

// The generated catalogues and pictures must already be under out_dir, because add_all reads them
// while building its lists. The other builders use fixed names that are looked up only when the
// layers are drawn.
std::vector<Composition> preview_compositions(const std::string& out_dir) {
    std::vector<Composition> out;
    add_spa(out);
    add_makeup_previews(out);
    add_dressup(out);
    for (const char* scene : {"home", "show"})
        add_all(out, out_dir, scene);
    return out;
}

}  // namespace content
