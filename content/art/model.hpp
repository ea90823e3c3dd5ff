// The three girls and everything that goes on them, drawn from one head geometry.
//
// Coordinates: "head units". The head box is 200 wide x 240 tall with (0,0) at its top-left and
// y growing downward; the face oval is centred at (100, 130), the eyes at (70, 128) (the model's
// right, the viewer's left) and (130, 128), the lips at (100, 185), the neck top at (100, 228).
// Every draw_* function below draws in head units; to make a picture, map the part's region
// (the Box constants) onto the picture with paint_region(). A picture of region R of a head at
// origin (hx, hy) and scale s (units per head unit) lines up with it when its layout record has
// its centre at (hx + s * R.center_x(), hy + s * R.center_y()) and size (s * R.w, s * R.h),
// widened to whole units (picture_box()).
// Hair, crown, necklace and earring styles are numbered from 1, as in the catalogue names.
#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "content/art/drawing.hpp"
#include "content/catalogue.hpp"

namespace content::model {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    constexpr double center_x() const { return x + w / 2; }
    constexpr double center_y() const { return y + h / 2; }
};

// Regions in head units.
inline constexpr Box head_box{0, 0, 200, 240};
inline constexpr Box face_box{25, 40, 150, 180};
inline constexpr Box right_eye_box{50, 115, 40, 26};
inline constexpr Box left_eye_box{110, 115, 40, 26};
inline constexpr Box right_brow_box{50, 99, 40, 10};
inline constexpr Box left_brow_box{110, 99, 40, 10};
inline constexpr Box lips_box{77, 174, 46, 22};
inline constexpr Box right_cheek_box{40, 152, 36, 26};
inline constexpr Box left_cheek_box{124, 152, 36, 26};
inline constexpr Box hair_box{-45, -40, 290, 390};
inline constexpr Box crown_box{40, -20, 120, 65};  // its bottom at head y 45
inline constexpr Box necklace_box{48, 212, 104, 84};
inline constexpr Box earrings_box{6, 146, 188, 52};
// The figure below the head: neck to feet (dress-up body), centred under the head.
inline constexpr Box body_box{-60, 190, 320, 660};

enum class Detail { beauty_mark, rosy_cheeks, dimples };

struct Look {
    std::string_view name;
    art::Rgb skin, iris, brow, lips;
    int default_hair = 1;
    Detail detail = Detail::beauty_mark;
};

// "hazel", "ruby", "ivy" in that order.
const std::array<Look, 3>& looks();
// The look of a model by name; hazel's for an unknown name.
const Look& look(std::string_view name);

inline constexpr int hair_style_count = 24;
inline constexpr int crown_style_count = 10;
inline constexpr int necklace_style_count = 10;
inline constexpr int earrings_style_count = 10;
art::Rgb hair_color(int style);

struct HeadOptions {
    bool eyes = true;  // iris, pupil and lash line
    bool brows = true;
};

// The bare head (no hair): neck stub, ears, face, eyes, brows, nose, lips, cheeks.
void draw_head(cairo_t* cr, const Look& look, const HeadOptions& options = {});
// Eyelids over both eyes: frame 1 = eyes open (lids only at the top edge) .. 5 = closed.
void draw_eyelids(cairo_t* cr, const Look& look, int frame);
// The face oval (path only).
void face_oval_path(cairo_t* cr);
// The lips (path only).
void lips_path(cairo_t* cr);
// Eye almond of one eye (path only); `right` is the model's right eye.
void eye_path(cairo_t* cr, bool right);
// The pupil and its two catch-lights, over an iris centred at (cx, cy + 1).
void draw_pupil(cairo_t* cr, double cx, double cy);
// The soft shade the upper lid casts over an eye, within the current clip.
void shade_under_lid(cairo_t* cr, const Box& eye);
// Where hair style `style` starts to cover the face at x: the fringe's lower edge (head units).
double hairline_y(int style, double x);
// Hair style `style` (1..hair_style_count), within hair_box, leaving the face open.
void draw_hair(cairo_t* cr, int style);
void draw_crown(cairo_t* cr, int style);     // within crown_box
void draw_necklace(cairo_t* cr, int style);  // within necklace_box
void draw_earrings(cairo_t* cr, int style);  // within earrings_box, one at each ear lobe
// The figure from the neck down in a plain leotard, within body_box.
void draw_body(cairo_t* cr, const Look& look);

// Where a head is drawn in a layout: the head box's (0,0) at (ox, oy), `scale` units per head unit.
struct HeadFrame {
    double ox = 0, oy = 0, scale = 1;
};

// The layout box of a picture showing head-unit region `region` of a head drawn at `frame`,
// widened to whole units so that every variant has exact pixel sizes.
struct PictureBox {
    double left = 0, top = 0, width = 0, height = 0;
    double center_x() const { return left + width / 2; }
    double center_y() const { return top + height / 2; }
};
PictureBox picture_box(const HeadFrame& frame, const Box& region);
// Maps a picture's own coordinates ((0,0) at the box's top-left) to head units, so that what is
// drawn lines up with the head at `frame`.
void enter_head_units(cairo_t* cr, const HeadFrame& frame, const PictureBox& box);

// Paints head-unit region `region` of a head at `frame` with `draw` (head units): the picture box
// of the region fills the picture, stretched when the layout gives the record another size.
Painter head_painter(const HeadFrame& frame, const Box& region, std::function<void(cairo_t*)> draw);
// A catalogue record ("<key>" with its extension) painted by head_painter().
Record head_record(const std::string& key, const HeadFrame& frame, const Box& region,
                   std::function<void(cairo_t*)> draw);

// Runs `draw` (which draws in head units) so that head-unit region `region` fills (0,0)-(w,h).
void paint_region(cairo_t* cr, const Box& region, double w, double h,
                  const std::function<void(cairo_t*)>& draw);

}  // namespace content::model
