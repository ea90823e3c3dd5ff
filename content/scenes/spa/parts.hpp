// The spa catalogue's parts: the model's face (head at spa_head) and the desk tool sets.
#pragma once

#include "content/art/model.hpp"
#include "content/catalogue.hpp"

namespace content::spa {

// The spa shows the model's head and shoulders at 1.3 units per head unit, face centred near
// (225, 250).
inline constexpr model::HeadFrame spa_head{95, 81, 1.3};

// The spa's face-mask colour pictures, which get a paint mask keeping them on the face.
inline constexpr const char* face_mask_pictures[] = {"cleanser_mask", "exfoliator_mask",
                                                     "gel_mask"};
inline constexpr model::Box face_mask_region{19, 34, 162, 192};

// Clips (head units) to the face oval below every girl's default fringe: where the face shows.
void clip_to_open_face(cairo_t* cr);
// An under-eye gel strip centred at (cx, cy), `s` times its face size (60 x 24).
void draw_strip(cairo_t* cr, double cx, double cy, double s);
// A cucumber slice of radius r.
void draw_cucumber(cairo_t* cr, double cx, double cy, double r);

void add_models(Catalogue& catalogue);       // model_<m>, eyelids, eyebrow hairs
void add_face_issues(Catalogue& catalogue);  // puffy eyes, strips, cucumbers, dirt, ...
void add_desk(Catalogue& catalogue);         // the six tool sets
// images/spa_paint_mask/* and json/spa_paint_mask.json, for the face masks of `catalogue`.
void write_paint_masks(const Catalogue& catalogue, const Site& site);

}  // namespace content::spa
