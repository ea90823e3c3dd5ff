// The software renderer: draws the stage into a frame buffer of the screen's pixel size with
// cairo, pictures put down pixel for pixel with pixman straight. Keeps device-resolution rasters
// of pictures and redraws only what changed; a large damaged area is drawn in bands on a small
// pool of threads of its own, all done before render() returns.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/raster.hpp"
#include "engine/screen.hpp"

namespace engine {

// A rectangle of the frame, in device pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Renderer {
  public:
    explicit Renderer(const Screen& screen);
    ~Renderer();

    // Carries out pending canvas requests, then draws the frame (damaged regions only).
    void render(Stage& stage);
    // Carries out pending canvas requests under `root` without drawing a frame.
    void process_canvases(Group& root);
    const Raster& frame() const;
    // Forget the damage history: the next render draws everything.
    void invalidate_all();
    // Threads drawing the bands of a frame, the calling one included (default: up to 4).
    void set_band_threads(int count);
    int band_threads() const;
    // Whether bands put pictures down pixel for pixel with pixman straight (the default) or all
    // through cairo; the frames are the same, the switch is there to compare them.
    void set_straight_compositing(bool on);

    // A new image holding `object` as shown (mask applied) over its content bounds, at full
    // device resolution; null for an empty box.
    std::unique_ptr<Image> capture(const DisplayObject& object);
    std::unique_ptr<Image> capture_stage(const Stage& stage);
    // Pixels of `object` as shown, at device resolution (the content of a capture).
    std::shared_ptr<Raster> rasterize(const DisplayObject& object);
    [[nodiscard]] bool save_png(const DisplayObject& object, const std::string& path);
    [[nodiscard]] bool save_jpeg(const DisplayObject& object, const std::string& path,
                                 double quality);
    [[nodiscard]] bool screenshot_png(const std::string& path);

    struct Stats {
        int objects_drawn = 0;
        int put_down_straight = 0;  // of them, put down with pixman straight (per band)
        int regions = 0;
        double damaged_pixels = 0;
        std::vector<PixelRect> damage;  // the parts of the frame redrawn (none: unchanged)
    };
    const Stats& last_stats() const;
    // Wall-clock time the last render() took, in milliseconds.
    double last_render_ms() const;
    // Bytes held in the device-resolution copies of pictures and masks the renderer prepared.
    size_t prepared_bytes() const;
    // The parts of the frame redrawn since the last call, by any render: what a window showing
    // the frame must upload again (merged into one box when there are many).
    std::vector<PixelRect> take_damage();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
