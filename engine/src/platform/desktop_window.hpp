// The SDL window that shows the frame buffer letterboxed, and the mapping of window points
// to content units.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/geometry.hpp"
#include "engine/raster.hpp"
#include "engine/screen.hpp"

namespace engine {

class DesktopWindow {
  public:
    DesktopWindow(const Screen& screen, const std::string& title);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    uint32_t id() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    void present(const Raster& frame);
    // A point in window coordinates (SDL's mouse units) in content units.
    Point to_content(double window_x, double window_y) const;
    // A touch-screen point (0..1 of the window) in content units.
    Point finger_to_content(double fx, double fy) const;
    // A box in content units in window coordinates (where the input method shows its choices).
    SDL_Rect content_to_window(const Bounds& box) const;

  private:
    SDL_Rect frame_rect() const;  // where the frame is drawn, in renderer output pixels
    const Screen& screen_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace engine
