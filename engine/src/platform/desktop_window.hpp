// The SDL window that shows the frame buffer letterboxed, and the mapping of window points
// to content units. The frame goes into the window's own framebuffer (no GPU context), scaled
// where it is damaged, and only those parts are sent to the display.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/raster.hpp"
#include "engine/renderer.hpp"
#include "engine/screen.hpp"

namespace engine {

struct WindowSize {
    int width = 0, height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The largest window of the frame's shape (9:16 for the default 720 x 1280) that fits an area
// of `usable_width` x `usable_height`, never larger than the frame itself.
WindowSize initial_window_size(int frame_width, int frame_height, int usable_width,
                               int usable_height);

class DesktopWindow {
  public:
    DesktopWindow(const Screen& screen, const std::string& title);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool ok() const { return window_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }
    uint32_t id() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    // Draws the parts of the frame in `damage` into the window and sends those parts to the
    // display; the whole window when it needs it (shown, exposed, resized). Does nothing when
    // there is neither. Answers whether it drew.
    bool present(const Raster& frame, const std::vector<PixelRect>& damage);
    // The window's content was lost or its size changed: the next present draws it whole.
    void needs_redraw() { redraw_ = true; }
    // A point in window coordinates (SDL's mouse units) in content units.
    Point to_content(double window_x, double window_y) const;
    // A touch-screen point (0..1 of the window) in content units.
    Point finger_to_content(double fx, double fy) const;
    // A box in content units in window coordinates (where the input method shows its choices).
    SDL_Rect content_to_window(const Bounds& box) const;

  private:
    SDL_Rect frame_rect() const;  // where the frame is drawn, in window pixels
    // The window pixels a damaged frame rectangle reaches once scaled (the filter included).
    SDL_Rect window_area(const PixelRect& damaged, const SDL_Rect& frame_area) const;
    void draw(const Raster& frame, SDL_Surface* target, const std::vector<SDL_Rect>& areas);
    void fit_to_display();
    const Screen& screen_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window's framebuffer (owned by SDL)
    SDL_Surface* scratch_ = nullptr;  // drawn into first when the framebuffer's format differs
    int pixel_width_ = 1, pixel_height_ = 1;
    bool redraw_ = true;
};

}  // namespace engine
