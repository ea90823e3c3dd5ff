/*
 * Shows the engine's frame in a resizable SDL window, scaled to fit and centred between black
 * bars. On each present the damaged parts of the frame are turned into window areas, drawn with
 * cairo and sent to the display; a resize or lost content makes that the whole window.
 * pixel_width_ and pixel_height_ follow the size of SDL's surface, and frame_rect derives the
 * frame's place from them, so drawing and the coordinate mappings agree. If the constructor fails,
 * ok turns false and present draws nothing. The Screen is kept by reference and must outlive the
 * window.
 */
#include "desktop_window.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Framebuffer formats that cairo draws into as they are (RGB888 is 0x00RRGGBB, cairo's RGB24).
cairo_format_t cairo_format_of(const SDL_Surface& surface) {
    switch (surface.format->format) {
        case SDL_PIXELFORMAT_RGB888:
            return CAIRO_FORMAT_RGB24;
        case SDL_PIXELFORMAT_ARGB8888:
            return CAIRO_FORMAT_ARGB32;
        default:
            // Tells present to draw into the scratch surface and let SDL convert.
            return CAIRO_FORMAT_INVALID;
    }
}

}  // namespace

WindowSize initial_window_size(int frame_width, int frame_height, int usable_width,
                               int usable_height) {
    const int fw = std::max(1, frame_width), fh = std::max(1, frame_height);
    // Without a known area the frame's own size is used.
    if (usable_width <= 0 || usable_height <= 0)
        return {fw, fh};
    // A 720 x 1280 frame in an area of 1920 x 1040 gets a fit of min(1, 2.67, 0.8125), hence 585 x
    // 1040. The small amount added below keeps a product that lands just under a whole number from
    // losing a pixel.
    const double fit = std::min({1.0, double(usable_width) / fw, double(usable_height) / fh});
    // Whole pixels that stay inside the area (a fit of 1 keeps the frame's own size exactly).
    return {std::clamp(int(fw * fit + 1e-9), 1, usable_width),
            std::clamp(int(fh * fit + 1e-9), 1, usable_height)};
}

// The window opens at the largest size of the frame's shape that the display's usable area (less
// the window's own borders, when known) holds; nothing of a former run is remembered.
void DesktopWindow::fit_to_display() {
    // SDL answers -1 when it cannot tell the display; the first one is used then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    const int room_w = usable.w - left - right, room_h = usable.h - top - bottom;
    const WindowSize size =
        initial_window_size(screen_.pixel_width, screen_.pixel_height, room_w, room_h);
    SDL_SetWindowSize(window_, size.width, size.height);
    // SDL places the inner area, so the left and top borders are added before centring. With a
    // usable 1920 x 1080 at the origin and only a 30-pixel title bar, a 720 x 1280 frame opens at
    // 590 x 1050, at x = 665 and y = 30.
    SDL_SetWindowPosition(window_, usable.x + left + (room_w - size.width) / 2,
                          usable.y + top + (room_h - size.height) / 2);
}

DesktopWindow::DesktopWindow(const Screen& screen, const std::string& title) : screen_(screen) {
    // The window's framebuffer is filled by the engine's renderer: a GPU context in between would
    // only copy the whole window again at every frame. The environment may still ask for one.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Created hidden and shown only after fit_to_display, so the user does not see it jump to its
    // final size and place.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, screen.pixel_width), std::max(1, screen.pixel_height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    fit_to_display();
    SDL_ShowWindow(window_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        // The window exists here but ok is false, and the destructor still destroys it.
        error_ = SDL_GetError();
        return;
    }
    pixel_width_ = std::max(1, surface->w);  // touches may come before the first present
    pixel_height_ = std::max(1, surface->h);
}

DesktopWindow::~DesktopWindow() {
    // Only the scratch surface is freed by hand; the framebuffer in surface_ goes with the window.
    if (scratch_)
        SDL_FreeSurface(scratch_);
    if (window_)
        SDL_DestroyWindow(window_);
}

SDL_Rect DesktopWindow::frame_rect() const {
    const int ow = pixel_width_, oh = pixel_height_;
    // The smaller ratio makes the whole frame fit. In a 1080 x 1080 window a 720 x 1280 frame has
    // scale 0.84375, so it is 608 x 1080 with its left edge at 236. Sizes of at least 1 keep the
    // divisions in to_content defined.
    const double scale =
        std::min(double(ow) / screen_.pixel_width, double(oh) / screen_.pixel_height);
    const int w = std::max(1, int(std::lround(screen_.pixel_width * scale)));
    const int h = std::max(1, int(std::lround(screen_.pixel_height * scale)));
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

SDL_Rect DesktopWindow::window_area(const PixelRect& damaged, const SDL_Rect& frame_area) const {
    const double sx = double(frame_area.w) / screen_.pixel_width,
                 sy = double(frame_area.h) / screen_.pixel_height;
    // Rounded outwards with 2 pixels to spare, because the bilinear filter mixes neighbouring
    // pixels. At scale 0.5 and a frame edge of 140, damage from 101 to 111 covers 190.5 to 195.5
    // and becomes 188 to 198. An area outside the window ends up with no size.
    const int x0 = std::max(0, int(std::floor(frame_area.x + damaged.x * sx)) - 2);
    const int y0 = std::max(0, int(std::floor(frame_area.y + damaged.y * sy)) - 2);
    const int x1 =
        std::min(pixel_width_, int(std::ceil(frame_area.x + (damaged.x + damaged.w) * sx)) + 2);
    const int y1 =
        std::min(pixel_height_, int(std::ceil(frame_area.y + (damaged.y + damaged.h) * sy)) + 2);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The areas are cleared to black (the letterbox bars) and the frame is scaled into them.
void DesktopWindow::draw(const Raster& frame, SDL_Surface* target,
                         const std::vector<SDL_Rect>& areas) {
    // Cairo draws straight into the target's memory without a copy, so the pixels must stay valid
    // and locked until the surface is destroyed.
    cairo_surface_t* out = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(target->pixels), cairo_format_of(*target), target->w, target->h,
        target->pitch);
    // Cairo's call takes a writable pointer, but the frame serves only as a source and is not
    // written.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(frame.data()));
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        data, CAIRO_FORMAT_ARGB32, frame.width(), frame.height(), frame.stride());
    cairo_t* cr = cairo_create(out);
    for (const SDL_Rect& a : areas)
        cairo_rectangle(cr, a.x, a.y, a.w, a.h);
    // All areas form one clip, so pixels outside them keep what they showed before.
    cairo_clip(cr);
    // Replaces pixels instead of blending with the old content.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const SDL_Rect dst = frame_rect();
    cairo_rectangle(cr, dst.x, dst.y, dst.w, dst.h);
    // Clips add up: the frame is drawn only where it meets the damaged areas, and the bars stay
    // black.
    cairo_clip(cr);
    cairo_translate(cr, dst.x, dst.y);
    cairo_scale(cr, double(dst.w) / frame.width(), double(dst.h) / frame.height());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Repeats the edge pixels, so the filter does not mix transparency into the frame's border.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    // Finishes pending drawing before SDL reads the pixels.
    cairo_surface_flush(out);
    cairo_surface_destroy(out);
}

bool DesktopWindow::present(const Raster& frame, const std::vector<PixelRect>& damage) {
    // The mappings use the screen's size, so a frame of another size would be misplaced and is
    // refused.
    if (!ok() || frame.width() != screen_.pixel_width || frame.height() != screen_.pixel_height)
        return false;
    SDL_Surface* target = SDL_GetWindowSurface(window_);  // a new one after every resize
    if (!target)
        return false;
    // A new or resized surface lacks the earlier drawing. The sizes are updated before frame_rect
    // and window_area use them.
    if (target != surface_ || target->w != pixel_width_ || target->h != pixel_height_) {
        surface_ = target;
        pixel_width_ = std::max(1, target->w);
        pixel_height_ = std::max(1, target->h);
        redraw_ = true;
    }
    if (damage.empty() && !redraw_)
        return false;
    std::vector<SDL_Rect> areas;
    if (redraw_) {
        areas.push_back({0, 0, pixel_width_, pixel_height_});
    } else {
        const SDL_Rect frame_area = frame_rect();
        for (const PixelRect& r : damage)
            if (const SDL_Rect a = window_area(r, frame_area); a.w > 0 && a.h > 0)
                areas.push_back(a);
    }
    if (cairo_format_of(*target) != CAIRO_FORMAT_INVALID) {
        SDL_LockSurface(target);
        draw(frame, target, areas);
        SDL_UnlockSurface(target);
    } else {
        // An unusual framebuffer: drawn in cairo's format, then converted by SDL.
        if (!scratch_ || scratch_->w != target->w || scratch_->h != target->h) {
            if (scratch_)
                SDL_FreeSurface(scratch_);
            // The size change that leads here has also set redraw_, so the new surface is drawn
            // whole.
            scratch_ = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
        }
        if (!scratch_)
            return false;
        draw(frame, scratch_, areas);
        for (SDL_Rect a : areas) {
            // Copies are passed because SDL writes the clipped result into the target rectangle,
            // and areas is needed unchanged below.
            SDL_Rect to = a;
            SDL_BlitSurface(scratch_, &a, target, &to);
        }
    }
    SDL_UpdateWindowSurfaceRects(window_, areas.data(), int(areas.size()));
    // Cleared only after drawing, so an earlier failure leaves the full redraw due.
    redraw_ = false;
    return true;
}

Point DesktopWindow::to_content(double window_x, double window_y) const {
    if (!window_)
        return {};
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const SDL_Rect dst = frame_rect();
    // Window units -> window pixels -> frame pixels -> content units.
    const double px =
        (window_x * pixel_width_ / std::max(1, ww) - dst.x) * screen_.pixel_width / dst.w;
    // Mouse units may be coarser than pixels. In a window of 500 x 640 units and 1000 x 1280
    // pixels, a 720 x 1280 frame starts at pixel 140; x = 250 becomes pixel 500, then frame pixel
    // 360.
    const double py =
        (window_y * pixel_height_ / std::max(1, wh) - dst.y) * screen_.pixel_height / dst.h;
    return {screen_.screen_origin_x() + px / screen_.pixel_scale(),
            screen_.screen_origin_y() + py / screen_.pixel_scale()};
}

Point DesktopWindow::finger_to_content(double fx, double fy) const {
    int ww = 1, wh = 1;
    if (window_)
        SDL_GetWindowSize(window_, &ww, &wh);
    // SDL reports fingers as fractions of the window: 0.5 of 500 units is 250, which then goes the
    // mouse's way.
    return to_content(fx * ww, fy * wh);
}

SDL_Rect DesktopWindow::content_to_window(const Bounds& box) const {
    // Without a window or a box the answer is an empty rectangle.
    if (!ok() || box.empty())
        return {0, 0, 0, 0};
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const int ow = pixel_width_, oh = pixel_height_;
    const SDL_Rect dst = frame_rect();
    // The way back of to_content: content units -> frame pixels -> window pixels -> window.
    auto window_x = [&](double x) {
        const double px = (x - screen_.screen_origin_x()) * screen_.pixel_scale();
        return (px * dst.w / screen_.pixel_width + dst.x) * ww / std::max(1, ow);
    };
    auto window_y = [&](double y) {
        const double py = (y - screen_.screen_origin_y()) * screen_.pixel_scale();
        return (py * dst.h / screen_.pixel_height + dst.y) * wh / std::max(1, oh);
    };
    // The edges are rounded, not the size, so width and height are differences of rounded edges
    // and boxes that touch still touch.
    const int x0 = int(std::lround(window_x(box.x_min))),
              y0 = int(std::lround(window_y(box.y_min)));
    const int x1 = int(std::lround(window_x(box.x_max))),
              y1 = int(std::lround(window_y(box.y_max)));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
