// The dress-up background, the three bodies and the records the head image is drawn at.
#include <string>

#include "content/scenes/dressup/parts.hpp"
#include "content/scenes/makeup/parts.hpp"

namespace content::dressup {

void add_model(Catalogue& c) {
    c.add({"background.png", 450, 712.5, 225, 356.25, paint_dressup_background});
    for (const model::Look& look : model::looks()) {
        const std::string name(look.name);
        c.add(model::head_record("body_" + name + ".png", dressup_head, model::body_box,
                                 [&look](cairo_t* cr) { model::draw_body(cr, look); }));
    }
    // The head image comes from the makeup scene; only the record is read.
    for (const model::Look& look : model::looks()) {
        Record head = model::head_record("head_" + std::string(look.name) + ".png", dressup_head,
                                         model::head_box, nullptr);
        head.paint = nullptr;
        c.add(std::move(head));
    }
}

void add_placements(Catalogue& c) {
    const model::PictureBox makeup_head_box =
        model::picture_box(makeup::makeup_head, model::head_box);
    const model::PictureBox head_box = model::picture_box(dressup_head, model::head_box);
    const double rx = head_box.width / makeup_head_box.width;
    const double ry = head_box.height / makeup_head_box.height;
    // Each makeup picture keeps its place relative to the head, scaled by the heads' ratio.
    const auto place = [&](const std::string& key, const model::Box& region) {
        const model::PictureBox m = model::picture_box(makeup::makeup_head, region);
        Record r;
        r.key = key;
        r.width = m.width * rx;
        r.height = m.height * ry;
        r.center_x = head_box.center_x() + (m.center_x() - makeup_head_box.center_x()) * rx;
        r.center_y = head_box.center_y() + (m.center_y() - makeup_head_box.center_y()) * ry;
        c.add(std::move(r));
    };
    for (int n = 1; n <= model::hair_style_count; ++n)
        place("hair_makeup_" + std::to_string(n) + ".png", model::hair_box);
    for (int n = 1; n <= model::necklace_style_count; ++n)
        place("necklace_makeup_" + std::to_string(n) + ".png", model::necklace_box);
    for (int n = 1; n <= model::earrings_style_count; ++n)
        place("earrings_makeup_" + std::to_string(n) + ".png", model::earrings_box);
    for (int n = 1; n <= model::crown_style_count; ++n)
        place("crown_makeup_" + std::to_string(n) + ".png", model::crown_box);
}

}  // namespace content::dressup
