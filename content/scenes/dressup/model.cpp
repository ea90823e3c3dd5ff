// The dress-up background, the three bodies and the records the head image is drawn at.
#include <string>

#include "content/scenes/dressup/parts.hpp"

namespace content::dressup {

void add_model(Catalogue& c) {
    c.add({"background.png", paint_dressup_background});
    for (const model::Look& look : model::looks()) {
        const std::string name(look.name);
        c.add(model::head_record("body_" + name + ".png", dressup_head, model::body_box,
                                 [&look](cairo_t* cr) { model::draw_body(cr, look); }));
    }
    // The head image comes from the makeup scene; only the record is read.
    for (const model::Look& look : model::looks())
        c.place("head_" + std::string(look.name) + ".png");
}

// Each makeup picture keeps its place relative to the head, scaled by the heads' ratio; the
// layout holds those places.
void add_placements(Catalogue& c) {
    for (int n = 1; n <= model::hair_style_count; ++n)
        c.place("hair_makeup_" + std::to_string(n) + ".png");
    for (int n = 1; n <= model::necklace_style_count; ++n)
        c.place("necklace_makeup_" + std::to_string(n) + ".png");
    for (int n = 1; n <= model::earrings_style_count; ++n)
        c.place("earrings_makeup_" + std::to_string(n) + ".png");
    for (int n = 1; n <= model::crown_style_count; ++n)
        c.place("crown_makeup_" + std::to_string(n) + ".png");
}

}  // namespace content::dressup
