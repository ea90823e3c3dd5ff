// Makeup scene previews: each desk page with a made-up model and the side menu open.
#include <string>
#include <vector>

#include "content/previews/compositions.hpp"

namespace content {
namespace {

using Layers = std::vector<Layer>;

// Builds numbered record names: num("eyeliner_makeup_", 3, "_right") gives
// "eyeliner_makeup_3_right".
std::string num(const std::string& stem, int i, const std::string& tail = "") {
    return stem + std::to_string(i) + tail;
}

// The name completes the body_ and head_ record names; hair and contacts are the numbers of the
// pictures this model wears on all her previews.
struct Model {
    const char* name;
    int hair, contacts;
};

// Builds the model from the background up; later layers cover earlier ones, so the order of the
// list matters. One look number picks nearly all the makeup, while the hair and contacts come from
// the model.
Layers made_up(const Model& m, int look) {
    const std::string s = std::to_string(look);
    Layers l{{"makeup", "background"},
             {"makeup", std::string("body_") + m.name},
             {"makeup", std::string("head_") + m.name}};
    // The lashes wrap around four colours and four types, with the type two steps ahead of the
    // colour: look 1 gives colour 1 and type 3, look 4 gives colour 4 and type 2, look 7 gives
    // colour 3 and type 1. Lips, earrings and crown run one or two numbers ahead of the look, so
    // for looks 1 to 7 the crowns are 3 to 9.
    const std::vector<std::string> layers{
        "blush_makeup_" + s + "_right",
        "blush_makeup_" + s + "_left",
        num("contacts_makeup_", m.contacts),
        "eye_shadow_makeup_" + s + "_right",
        "eye_shadow_makeup_" + s + "_left",
        num("eyeliner_makeup_", look, "_right"),
        num("eyeliner_makeup_", look, "_left"),
        "eyelashes_makeup_color_" + std::to_string((look - 1) % 4 + 1) + "_type_" +
            std::to_string((look + 1) % 4 + 1) + "_right",
        "eyelashes_makeup_color_" + std::to_string((look - 1) % 4 + 1) + "_type_" +
            std::to_string((look + 1) % 4 + 1) + "_left",
        num("lips_makeup_", look + 1),
        num("necklace_makeup_", look),
        num("hair_makeup_", m.hair),
        num("earrings_makeup_", look + 1),
        num("crown_makeup_", look + 2),
    };
    for (const std::string& name : layers)
        l.push_back({"makeup", name});
    // The gems start from their own records and are moved left and up by these offsets, in frame
    // units, to land on the model.
    l.push_back({"makeup", "gem_accessory_2", 1, -100, -120});
    l.push_back({"makeup", "gem_accessory_5", 1, -215, -105});
    return l;
}

// Lists what lies on the desk for one page, table first so that the rest is drawn on top of it.
// Pages 2 to 5 also get the makeup remover; any number outside 1 to 6 falls to the default, which
// serves page 7.
Layers page(int p) {
    Layers l{{"makeup", "table"}};
    const Layers remover{{"makeup", "makeup_remover_bottle"}, {"makeup", "makeup_remover"}};
    if (p >= 2 && p <= 5)
        l.insert(l.end(), remover.begin(), remover.end());
    switch (p) {
        case 1:
            l.push_back({"makeup", "hair_comb_table"});
            l.push_back({"makeup", "contacts_container_table"});
            break;
        case 2:
            for (int i = 1; i <= 8; ++i) {
                l.push_back({"makeup", num("eyeliner_table_reflection_", i)});
                l.push_back({"makeup", num("eyeliner_table_", i)});
            }
            l.push_back({"makeup", "eyeliner_table_tube"});
            break;
        case 3:
            l.push_back({"makeup", "eyeshadow_box_table"});
            // Brush and reflection take the same 10 degree turn, each about its own centre.
            l.push_back({"makeup", "eyeshadow_brush_table_reflection", 1, 0, 0, 10});
            l.push_back({"makeup", "eyeshadow_brush_table", 1, 0, 0, 10});
            l.push_back({"makeup", "blush_table"});
            l.push_back({"makeup", "blush_table_cloth_reflection"});
            l.push_back({"makeup", "blush_table_cloth"});
            break;
        case 4:
            for (int t = 1; t <= 4; ++t) {
                // One reflection record serves all four open mascaras: it moves 30 units right per
                // type, by 0, 30, 60 and 90, while the mascaras themselves have a record each.
                l.push_back({"makeup", "mascara_table_open_reflection", 1, 30.0 * (t - 1), -2});
                l.push_back({"makeup", "mascara_table_color_2_type_" + std::to_string(t)});
            }
            for (int c = 1; c <= 4; ++c)
                l.push_back({"makeup", num("mascara_table_closed_", c)});
            break;
        case 5:
            for (int i = 1; i <= 10; ++i) {
                l.push_back({"makeup", num("lipstick_table_", i)});
                // Again a single reflection record, stepped 27 units per lipstick, so the tenth is
                // 243 units right of the first.
                l.push_back({"makeup", "lipstick_table_reflection", 1, 27.0 * (i - 1)});
            }
            break;
        case 6:
            l.push_back({"makeup", "necklace_table"});
            l.push_back({"makeup", "earing_box_table"});
            break;
        default:
            l.push_back({"makeup", "gem_box_table"});
            l.push_back({"makeup", "crown_table"});
            break;
    }
    return l;
}

// The open side menu with the first three items of a category, in the phone's column.
Layers side_menu(const std::string& category, int first) {
    // The items keep the size of their own records and are spread from there, 110 units apart, at
    // -105, 5 and 115. With first = 7 the menu shows items 7, 8 and 9.
    Layers l{{"makeup", "accessory_menu_frame"}};
    for (int k = 0; k < 3; ++k)
        l.push_back({"makeup", num(category + "_accessory_", first + k), 1, 8.5, -105.0 + 110 * k});
    return l;
}

}  // namespace

// Adds seven page previews and then one start preview per model. The names must stay distinct, as
// each becomes a file name.
void add_makeup_previews(std::vector<Composition>& out) {
    const Model models[] = {{"hazel", 21, 4}, {"ruby", 15, 1}, {"ivy", 7, 2}};
    const char* categories[] = {"hair",  "eye_shadow", "blush",   "contacts",
                                "crown", "necklace",   "earrings"};
    // Models rotate over the pages: hazel gets 1, 4 and 7, ruby 2 and 5, ivy 3 and 6. The page
    // number also serves as the look and as the first menu item, and it indexes categories, so a
    // new page needs an entry there too.
    for (int p = 1; p <= 7; ++p) {
        const Model& m = models[(p - 1) % 3];
        Layers l = made_up(m, p);
        const Layers desk = page(p);
        l.insert(l.end(), desk.begin(), desk.end());
        const Layers menu = side_menu(categories[p - 1], p);
        l.insert(l.end(), menu.begin(), menu.end());
        out.push_back({"makeup_" + std::string(m.name) + "_page" + std::to_string(p), l});
    }
    // The start previews show the first desk page before any makeup: just the contacts and hair,
    // with no menu.
    for (const Model& m : models) {
        Layers bare{{"makeup", "background"},
                    {"makeup", std::string("body_") + m.name},
                    {"makeup", std::string("head_") + m.name},
                    {"makeup", num("contacts_makeup_", m.contacts)},
                    {"makeup", num("hair_makeup_", m.hair)}};
        const Layers desk = page(1);
        bare.insert(bare.end(), desk.begin(), desk.end());
        out.push_back({"makeup_" + std::string(m.name) + "_start", bare});
    }
}

}  // namespace content
