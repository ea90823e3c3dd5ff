#include "desktop_window.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The largest window of the frame's shape that fits the display, never above device size.
void initial_size(const Screen& screen, int& w, int& h) {
    w = screen.pixel_width;
    h = screen.pixel_height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    const double fit = std::min({1.0, 0.9 * usable.w / w, 0.9 * usable.h / h});
    w = std::max(1, int(w * fit));
    h = std::max(1, int(h * fit));
}

}  // namespace

DesktopWindow::DesktopWindow(const Screen& screen, const std::string& title) : screen_(screen) {
    int w = 0, h = 0;
    initial_size(screen, w, h);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // read when a texture is made
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screen.pixel_width, screen.pixel_height);
    if (!texture_) {
        error_ = SDL_GetError();
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
}

DesktopWindow::~DesktopWindow() {
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

SDL_Rect DesktopWindow::frame_rect() const {
    int ow = 1, oh = 1;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const double scale =
        std::min(double(ow) / screen_.pixel_width, double(oh) / screen_.pixel_height);
    const int w = std::max(1, int(std::lround(screen_.pixel_width * scale)));
    const int h = std::max(1, int(std::lround(screen_.pixel_height * scale)));
    return {(ow - w) / 2, (oh - h) / 2, w, h};
}

void DesktopWindow::present(const Raster& frame) {
    if (!ok())
        return;
    if (frame.width() == screen_.pixel_width && frame.height() == screen_.pixel_height)
        SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst = frame_rect();
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

Point DesktopWindow::to_content(double window_x, double window_y) const {
    if (!ok())
        return {};
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect dst = frame_rect();
    // Window units -> output pixels -> frame pixels -> content units.
    const double px = (window_x * ow / std::max(1, ww) - dst.x) * screen_.pixel_width / dst.w;
    const double py = (window_y * oh / std::max(1, wh) - dst.y) * screen_.pixel_height / dst.h;
    return {screen_.screen_origin_x() + px / screen_.pixel_scale(),
            screen_.screen_origin_y() + py / screen_.pixel_scale()};
}

Point DesktopWindow::finger_to_content(double fx, double fy) const {
    int ww = 1, wh = 1;
    if (window_)
        SDL_GetWindowSize(window_, &ww, &wh);
    return to_content(fx * ww, fy * wh);
}

SDL_Rect DesktopWindow::content_to_window(const Bounds& box) const {
    if (!ok() || box.empty())
        return {0, 0, 0, 0};
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect dst = frame_rect();
    // The way back of to_content: content units -> frame pixels -> output pixels -> window.
    auto window_x = [&](double x) {
        const double px = (x - screen_.screen_origin_x()) * screen_.pixel_scale();
        return (px * dst.w / screen_.pixel_width + dst.x) * ww / std::max(1, ow);
    };
    auto window_y = [&](double y) {
        const double py = (y - screen_.screen_origin_y()) * screen_.pixel_scale();
        return (py * dst.h / screen_.pixel_height + dst.y) * wh / std::max(1, oh);
    };
    const int x0 = int(std::lround(window_x(box.x_min))),
              y0 = int(std::lround(window_y(box.y_min)));
    const int x1 = int(std::lround(window_x(box.x_max))),
              y1 = int(std::lround(window_y(box.y_max)));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
