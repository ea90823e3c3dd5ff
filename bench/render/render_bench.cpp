// Frame costs at 1080 x 1920 on one seeded display list: this renderer against plain cairo and
// SDL2's software renderer drawing the same pictures, and against its anchor, pixman compositing
// the renderer's own device-resolution copies of them straight into a frame that comes out bit
// for bit the same (the floor the renderer's walking, culling and cairo calls add to); plus
// partial frames (a tray item's pulse among them), canvas stamps and one copy of the frame's memory
// as the machine's yardstick. What the machine allows several threads: the anchor and the frame
// copy split in the renderer's bands over 1, 2 and 4 threads, the calling thread's included, beside
// the renderer's own.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "../../engine/src/display/band_pool.hpp"
#include "../../engine/src/display/picture_cache.hpp"
#include "engine/display.hpp"
#include "engine/raster.hpp"
#include "engine/renderer.hpp"

namespace {

using namespace engine;

constexpr int frame_w = 1080, frame_h = 1920;
const Screen screen{frame_w, frame_h, 360, 640};  // three device pixels per unit

// A disc with a soft edge, `size` pixels across, straight colour premultiplied by alpha.
std::shared_ptr<Raster> soft_disc(int size, Color c, bool grey_mask = false) {
    // With grey_mask the colour argument is ignored and the pixel is opaque grey, so the softness
    // lies in the brightness instead of the alpha. Callers making a mask can therefore pass an
    // empty colour.
    auto r = std::make_shared<Raster>(size, size);
    const double radius = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel's centre to the disc's centre, as a fraction of the radius:
            // 0 in the middle, 1 at the rim, above 1 in the corners.
            const double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius) / radius;
            // Fully opaque up to d = 0.75, then falling in a straight line to 0 at the rim: d =
            // 0.9 gives 0.1 * 4 = 0.4. The clamp keeps corners, where 1 - d is negative, at 0.
            const double a = std::clamp((1 - d) * 4, 0.0, 1.0);
            // Multiplying by `a` is the premultiplication: a channel of 0.5 at alpha 0.4 is stored
            // as 51, not 128. Storing more than the alpha would break the premultiplied format
            // cairo expects.
            const auto ch = [&](float v) { return uint32_t(std::lround(v * a * 255)); };
            r->data()[y * size + x] = grey_mask ? 0xff000000u | ch(1) << 16 | ch(1) << 8 | ch(1)
                                                : uint32_t(std::lround(a * 255)) << 24 |
                                                      ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
        }
    return r;
}

std::shared_ptr<Raster> background() {
    auto r = std::make_shared<Raster>(frame_w, frame_h);
    // Red rises from left to right and green from top to bottom, with blue fixed and alpha full.
    // At x = 540 red is 540 * 255 / 1080 = 127, and the last column gives 254, so no channel
    // spills into its neighbour.
    for (int y = 0; y < frame_h; ++y)
        for (int x = 0; x < frame_w; ++x)
            r->data()[y * frame_w + x] = 0xff000000u | uint32_t(x * 255 / frame_w) << 16 |
                                         uint32_t(y * 255 / frame_h) << 8 | 0x80;
    return r;
}

// One entry of the shared display list. x and y are the picture's centre, rotation is in degrees,
// and a size of 0 marks the background, which each drawing loop stretches over the whole frame.
struct Picture {
    std::shared_ptr<Raster> raster;
    double x, y, size, rotation, scale;  // device pixels
};

// The seeded list: the background, then 149 soft discs of 40 to 300 pixels, a third of them
// rotated and scaled.
std::vector<Picture> seeded_pictures() {
    // The fixed seed gives all the benchmarks the same list. Each call of unit(random) moves the
    // sequence on, so adding, removing or reordering one changes every picture after it.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<std::shared_ptr<Raster>> sources;
    for (int i = 0; i < 8; ++i)
        sources.push_back(soft_disc(320, {float(unit(random)), float(unit(random)), 0.5f, 1}));
    std::vector<Picture> list{{background(), frame_w / 2.0, frame_h / 2.0, 0, 0, 1}};
    for (int i = 0; i < 149; ++i) {
        // Values in a braced initialiser are evaluated left to right, so x, y and size take their
        // random numbers in that order. Ordinary function arguments would not promise this.
        Picture p{sources[i % sources.size()],
                  unit(random) * frame_w,
                  unit(random) * frame_h,
                  std::round(40 + unit(random) * 260),
                  0,
                  1};
        // i = 0, 3, ... 147 makes 50 of the 149 discs. Their rotation is below 360 degrees and
        // their scale between 0.7 and 1.3, while the other discs stay upright at scale 1.
        if (i % 3 == 0) {
            p.rotation = unit(random) * 360;
            p.scale = 0.7 + unit(random) * 0.6;
        }
        list.push_back(p);
    }
    return list;
}

void build_stage(Group& stage, const std::vector<Picture>& list) {
    const double s = screen.pixel_scale();
    for (const Picture& p : list) {
        const bool back = p.size == 0;
        auto* image = stage.add<Image>(p.raster, back ? screen.content_width : p.size / s,
                                       back ? screen.content_height : p.size / s);
        image->set_position(p.x / s, p.y / s);
        image->set_rotation(p.rotation);
        image->set_scale(p.scale, p.scale);
    }
}

// Full redraws of `stage` drawn in bands by 1, 2 or 4 threads (the event thread's included),
// pictures put down with pixman straight or all through cairo.
void full_redraws(benchmark::State& state, Stage& stage, bool straight) {
    Renderer renderer(screen);
    renderer.set_band_threads(int(state.range(0)));
    renderer.set_straight_compositing(straight);
    renderer.render(stage);
    renderer.invalidate_all();
    renderer.render(stage);  // rotated pictures are prepared once they hold still
    for (auto _ : state) {
        renderer.invalidate_all();
        renderer.render(stage);
        benchmark::DoNotOptimize(renderer.frame().data());
    }
}

void BM_Renderer_FullRedraw(benchmark::State& state) {
    Stage stage;
    build_stage(stage, seeded_pictures());
    full_redraws(state, stage, true);
}

void BM_Renderer_FullRedrawThroughCairo(benchmark::State& state) {
    Stage stage;
    build_stage(stage, seeded_pictures());
    full_redraws(state, stage, false);
}

// A scene fading in: the same pictures in a group at half its alpha, over a black screen.
void BM_Renderer_FadedRedraw(benchmark::State& state) {
    Stage stage;
    auto* view = stage.add<Group>();
    view->set_alpha(0.5);
    build_stage(*view, seeded_pictures());
    full_redraws(state, stage, true);
}

// The pictures as the renderer puts them down: each one's device copy (made by the renderer's own
// cache) and where it lands.
struct Composited {
    pixman_image_t* image;
    int x, y;
};

std::vector<Composited> composited_pictures(const Stage& stage, detail::PictureCache& cache) {
    const double s = screen.pixel_scale();
    const Affine content_to_device = Affine::scaling(s, s);
    std::vector<Composited> out;
    for (size_t i = 0; i < stage.child_count(); ++i) {
        const auto& image = static_cast<const Image&>(*stage.child_at(i));
        const auto& raster = image.raster();
        const Bounds lb = image.local_bounds();
        const Affine to_device =
            content_to_device * image.world_transform() * Affine::translation(lb.x_min, lb.y_min) *
            Affine::scaling(lb.width() / raster->width(), lb.height() / raster->height());
        const Affine linear = detail::linear_part(to_device);
        cairo_surface_t* surface = nullptr;
        double x = 0, y = 0;
        if (detail::shown_pixel_for_pixel(linear, raster->width(), raster->height())) {
            surface = detail::wrap_raster(*raster).release();
            x = std::round(to_device.tx), y = std::round(to_device.ty);
        } else {
            // Unrotated copies land on the nearest whole pixel, rotated ones keep their fraction.
            const bool aligned = detail::is_axis_aligned(linear);
            x = aligned ? std::round(to_device.tx) : std::floor(to_device.tx);
            y = aligned ? std::round(to_device.ty) : std::floor(to_device.ty);
            const Point phase = aligned ? Point{} : Point{to_device.tx - x, to_device.ty - y};
            const detail::Prepared copy = cache.picture(raster, linear, {}, phase);
            surface = cairo_surface_reference(copy.surface);
            x += copy.ox, y += copy.oy;
        }
        cairo_surface_flush(surface);
        out.push_back({pixman_image_create_bits(
                           PIXMAN_a8r8g8b8, cairo_image_surface_get_width(surface),
                           cairo_image_surface_get_height(surface),
                           reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)),
                           cairo_image_surface_get_stride(surface)),
                       int(x), int(y)});
        pixman_image_set_destroy_function(
            out.back().image,
            [](pixman_image_t*, void* data) {
                cairo_surface_destroy(static_cast<cairo_surface_t*>(data));
            },
            surface);
    }
    return out;
}

void composite(pixman_image_t* frame, const std::vector<Composited>& pictures) {
    bool first = true;
    for (const Composited& p : pictures) {
        // The background covers the frame: copied, as the renderer copies a covering picture.
        pixman_image_composite32(first ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, p.image, nullptr, frame, 0,
                                 0, 0, 0, p.x, p.y, pixman_image_get_width(p.image),
                                 pixman_image_get_height(p.image));
        first = false;
    }
}

// The anchor's pictures and frame beside the renderer's frame of the same list.
class Anchor {
  public:
    Anchor() {
        build_stage(stage_, seeded_pictures());
        renderer_.set_band_threads(1);
        renderer_.render(stage_);
        renderer_.invalidate_all();
        renderer_.render(stage_);
        pictures_ = composited_pictures(stage_, cache_);
        frame_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, frame_w, frame_h, out_.data(), out_.stride());
    }
    ~Anchor() {
        pixman_image_unref(frame_);
        for (const Composited& p : pictures_)
            pixman_image_unref(p.image);
    }
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;
    pixman_image_t* frame() const { return frame_; }
    const std::vector<Composited>& pictures() const { return pictures_; }
    const uint32_t* pixels() const { return out_.data(); }
    int pixels_unlike_renderer() const {
        int differing = 0;
        for (int i = 0; i < frame_w * frame_h; ++i)
            differing += out_.data()[i] != renderer_.frame().data()[i];
        return differing;
    }

  private:
    Stage stage_;
    Renderer renderer_{screen};
    detail::PictureCache cache_{size_t(1) << 30};
    std::vector<Composited> pictures_;
    Raster out_{frame_w, frame_h};
    pixman_image_t* frame_ = nullptr;
};

void BM_RawPixman_FullRedraw(benchmark::State& state) {
    const Anchor anchor;
    composite(anchor.frame(), anchor.pictures());
    state.counters["pixels_unlike_renderer"] = anchor.pixels_unlike_renderer();
    for (auto _ : state) {
        composite(anchor.frame(), anchor.pictures());
        benchmark::DoNotOptimize(anchor.pixels());
    }
}

// The renderer's own band threads (the caller's included), sharing out bands of a frame.
class BandThreads {
  public:
    explicit BandThreads(int count) : pool_(shared_) { pool_.set_threads(count); }
    void run(int bands, const std::function<void(int)>& band) {
        pool_.run(bands, true, [&band](detail::Painter&, int i) { band(i); });
    }

  private:
    detail::PaintShared shared_;
    detail::BandPool pool_;
};

// The renderer's split of a full frame: bands of about 128 rows, as many for every thread.
struct Bands {
    int count, rows;
};
Bands frame_bands(int threads) {
    const int count = threads * std::max(1, int(std::lround(frame_h / (128.0 * threads))));
    return {count, (frame_h + count - 1) / count};
}

// Rows [y0, y1) of the composited frame.
void composite_rows(pixman_image_t* frame, const std::vector<Composited>& pictures, int y0,
                    int y1) {
    bool first = true;
    for (const Composited& p : pictures) {
        const int top = std::max(y0, p.y),
                  bottom = std::min(y1, p.y + pixman_image_get_height(p.image));
        if (top < bottom)
            pixman_image_composite32(first ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, p.image, nullptr,
                                     frame, 0, top - p.y, 0, 0, p.x, top,
                                     pixman_image_get_width(p.image), bottom - top);
        first = false;
    }
}

// The anchor drawn in the renderer's bands by 1, 2 or 4 threads: how far plain compositing of
// the same bytes scales on this machine.
void BM_RawPixman_FullRedrawBanded(benchmark::State& state) {
    const Anchor anchor;
    BandThreads threads(int(state.range(0)));
    const Bands bands = frame_bands(int(state.range(0)));
    const std::function<void(int)> band = [&](int i) {
        composite_rows(anchor.frame(), anchor.pictures(), i * bands.rows,
                       std::min(frame_h, (i + 1) * bands.rows));
    };
    threads.run(bands.count, band);
    state.counters["pixels_unlike_renderer"] = anchor.pixels_unlike_renderer();
    for (auto _ : state) {
        threads.run(bands.count, band);
        benchmark::DoNotOptimize(anchor.pixels());
    }
}

void BM_PlainCairo_FullRedraw(benchmark::State& state) {
    const auto list = seeded_pictures();
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame_w, frame_h);
    cairo_t* cr = cairo_create(target);
    std::vector<cairo_surface_t*> sources;
    // These surfaces use the rasters' own pixels without copying them, so `list` has to stay alive
    // until they are destroyed. There is one per list entry, even where discs share a raster, so
    // sources[i] matches list[i].
    for (const Picture& p : list)
        sources.push_back(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(p.raster->data()), CAIRO_FORMAT_ARGB32,
            p.raster->width(), p.raster->height(), p.raster->stride()));
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        for (size_t i = 0; i < list.size(); ++i) {
            const Picture& p = list[i];
            const double w = p.size ? p.size : frame_w, h = p.size ? p.size : frame_h;
            cairo_save(cr);
            // Cairo applies the latest transform to the picture first: its centre is moved to the
            // origin, then it is scaled, turned and placed at x, y. A 150-pixel disc from a
            // 320-pixel raster is scaled by 150 / 320 = 0.46875, times its own scale.
            cairo_translate(cr, p.x, p.y);
            cairo_rotate(cr, p.rotation * M_PI / 180);
            cairo_scale(cr, p.scale * w / p.raster->width(), p.scale * h / p.raster->height());
            cairo_translate(cr, -p.raster->width() / 2.0, -p.raster->height() / 2.0);
            cairo_set_source_surface(cr, sources[i], 0, 0);
            // The filter belongs to the source pattern, and cairo_set_source_surface has just made
            // a new one, so it has to be set again after each change of source.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    for (auto* s : sources)
        cairo_surface_destroy(s);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}

// SDL wants straight alpha; the rasters are premultiplied.
SDL_Surface* straight_surface(const Raster& r) {
    // The caller owns the returned surface and must free it.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, r.width(), r.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const auto c = r.rgba(x, y);
            // The pitch is in bytes and may include padding at the end of a row, so it is divided
            // by 4 to step in pixels instead of using the width.
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        }
    return s;
}

void BM_SdlSoftware_FullRedraw(benchmark::State& state) {
    const auto list = seeded_pictures();
    // SDL takes the scale quality from this hint when a texture is created, so it has to be set
    // before the loop below. Linear corresponds to the bilinear filter of the cairo benchmark.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, frame_w, frame_h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    for (const Picture& p : list) {
        SDL_Surface* s = straight_surface(*p.raster);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures.push_back(t);
        SDL_FreeSurface(s);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < list.size(); ++i) {
            const Picture& p = list[i];
            // The copy call has no scale argument, so the scale goes into the target size, and the
            // centre is turned into a top-left corner: 200 pixels at scale 1.2 gives 240, starting
            // 120 left of x. The null centre argument makes SDL turn the picture about the
            // rectangle's middle.
            const double w = (p.size ? p.size : frame_w) * p.scale;
            const double h = (p.size ? p.size : frame_h) * p.scale;
            const SDL_FRect dst{float(p.x - w / 2), float(p.y - h / 2), float(w), float(h)};
            SDL_RenderCopyExF(renderer, textures[i], nullptr, &dst, p.rotation, nullptr,
                              SDL_FLIP_NONE);
        }
        // SDL may queue draw commands, so the flush makes sure the drawing is carried out inside
        // the timed iteration and before the pixels are read.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(target->pixels);
    }
    for (auto* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

void BM_Renderer_OneSmallObjectMoving(benchmark::State& state) {
    const auto list = seeded_pictures();
    Stage stage;
    build_stage(stage, list);
    auto* mover = stage.add<Image>(soft_disc(120, {1, 1, 1, 1}), 40 / 3.0, 40 / 3.0);
    Renderer renderer(screen);
    renderer.render(stage);
    int step = 0;
    for (auto _ : state) {
        // The mover goes one unit, or three device pixels, to the right per frame from 60 to 259,
        // then jumps back to 60. One frame in 200 therefore has its old and new places far apart.
        mover->set_position(60 + (step % 200) * 1.0, 300);
        ++step;
        renderer.render(stage);
        benchmark::DoNotOptimize(renderer.frame().data());
    }
}

// A tapped tray item's pulse: a 140 x 140 picture under a 140 x 140 mask, its size changing every
// frame (never twice the same, as a tween's are), over the seeded list. Counter: the prepared
// copies' memory at the end.
void BM_Renderer_PulsingMaskedItem(benchmark::State& state) {
    const auto list = seeded_pictures();
    Stage stage;
    build_stage(stage, list);
    auto* item = stage.add<Image>(soft_disc(140, {1, 0.6f, 0.8f, 1}), 140 / 3.0, 140 / 3.0);
    item->set_position(180, 560);
    item->set_mask(Mask{soft_disc(140, {1, 1, 1, 1}, true), "mask"});
    item->set_mask_scale(1 / 3.0, 1 / 3.0);
    Renderer renderer(screen);
    renderer.render(stage);
    int step = 0;
    for (auto _ : state) {
        const double s = 1 + 0.15 * std::abs(std::sin(++step * 0.37));
        item->set_scale(s, s);
        renderer.render(stage);
        benchmark::DoNotOptimize(renderer.frame().data());
    }
    state.counters["prepared_MB"] = double(renderer.prepared_bytes()) / 1048576;
}

void BM_Renderer_UnchangedFrame(benchmark::State& state) {
    const auto list = seeded_pictures();
    Stage stage;
    build_stage(stage, list);
    Renderer renderer(screen);
    // The first, full frame is drawn outside the timing, so the loop measures only finding out
    // that nothing has changed.
    renderer.render(stage);
    for (auto _ : state)
        renderer.render(stage);
}

// An emitter-like object: 60 small soft dots redrawn every frame inside a 100-unit box.
class Sparkles : public CustomDrawable {
  public:
    // The 100-unit box has to hold everything draw() paints. The outermost dot sits 10 + 59 * 0.6
    // = 45.4 units from the origin and is 4 units in radius, so it reaches 49.4 of the 50
    // available. Widening the spiral needs a larger size here.
    Sparkles() : dot_(soft_disc(24, {1, 1, 0.6f, 1})) { set_size(100, 100); }
    void step() {
        ++phase_;
        mark_changed();
    }
    void draw(void* context, double alpha) const override {
        auto* cr = static_cast<cairo_t*>(context);
        // The surface borrows the raster's memory; 96 is the row length in bytes, 24 pixels of 4
        // bytes.
        cairo_surface_t* s = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(dot_->data()), CAIRO_FORMAT_ARGB32, 24, 24, 96);
        for (int i = 0; i < 60; ++i) {
            // Neighbouring dots are 0.7 radians apart on the spiral, and each step() turns the
            // whole figure by 0.05 radians.
            const double a = i * 0.7 + phase_ * 0.05;
            cairo_save(cr);
            cairo_translate(cr, std::cos(a) * (10 + i * 0.6), std::sin(a) * (10 + i * 0.6));
            // The scale of 1/3 cancels the screen's three device pixels per unit, so the 24-pixel
            // dot is drawn at its own resolution, 8 units wide. The offset of -12 below is then in
            // dot pixels and centres it.
            cairo_scale(cr, 1 / 3.0, 1 / 3.0);
            cairo_set_source_surface(cr, s, -12, -12);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
        }
        cairo_surface_destroy(s);
    }

  private:
    std::shared_ptr<Raster> dot_;
    int phase_ = 0;
};

void BM_Renderer_EmitterFrame(benchmark::State& state) {
    const auto list = seeded_pictures();
    Stage stage;
    build_stage(stage, list);
    auto* sparkles = stage.add<Sparkles>();
    sparkles->set_position(180, 320);
    Renderer renderer(screen);
    renderer.render(stage);
    for (auto _ : state) {
        sparkles->step();
        renderer.render(stage);
        benchmark::DoNotOptimize(renderer.frame().data());
    }
}

// A brush-masked colour picture stamped into a 240 x 240-pixel canvas at a moving point.
void BM_Canvas_MaskedStamp(benchmark::State& state) {
    Stage stage;
    auto* canvas = stage.add<Canvas>(80, 80);
    canvas->set_position(180, 320);
    auto* picture =
        canvas->append(std::make_unique<Image>(soft_disc(240, {0.8f, 0.1f, 0.3f, 1}), 80, 80));
    Mask brush{soft_disc(120, {}, true), "white_brush_120@4x.png"};
    brush.x_scale = brush.y_scale = 0.25;
    picture->set_mask(brush);
    Renderer renderer(screen);
    int step = 0;
    for (auto _ : state) {
        // The fractional steps land the brush between whole pixels. x runs from -30 to 29.59 and y
        // from -20 to 10.03, and as their cycles are 60 and 40 steps long, the pair repeats after
        // 120.
        picture->set_mask_position(-30 + (step % 60) * 1.01, -20 + (step % 40) * 0.77);
        ++step;
        // The picture is put forward again and the append requested before process_canvases, which
        // is called directly so that no whole frame is drawn in the timing.
        canvas->restamp(*picture);
        canvas->request_append();
        renderer.process_canvases(stage);
    }
}

// The machine's yardstick: one copy of a 1080 x 1920 frame.
void BM_FrameCopy(benchmark::State& state) {
    Raster from(frame_w, frame_h), to(frame_w, frame_h);
    std::fill(from.data(), from.data() + size_t(frame_w) * frame_h, 0xff336699u);
    for (auto _ : state) {
        std::copy(from.data(), from.data() + size_t(frame_w) * frame_h, to.data());
        benchmark::DoNotOptimize(to.data());
        // Together with DoNotOptimize this makes the compiler treat the copied pixels as read, so
        // it cannot drop the copy as having no effect.
        benchmark::ClobberMemory();
    }
}

// The yardstick split the same way: each band's rows copied by whichever thread takes it.
void BM_FrameCopyBanded(benchmark::State& state) {
    Raster from(frame_w, frame_h), to(frame_w, frame_h);
    std::fill(from.data(), from.data() + size_t(frame_w) * frame_h, 0xff336699u);
    BandThreads threads(int(state.range(0)));
    const Bands bands = frame_bands(int(state.range(0)));
    const std::function<void(int)> band = [&](int i) {
        const size_t y0 = size_t(i) * bands.rows,
                     y1 = std::min<size_t>(frame_h, size_t(i + 1) * bands.rows);
        std::memcpy(to.data() + y0 * frame_w, from.data() + y0 * frame_w, (y1 - y0) * frame_w * 4);
    };
    for (auto _ : state) {
        threads.run(bands.count, band);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// 1, 2 and 4 threads; the CPU column is the time of every thread of the process.
void over_threads(benchmark::internal::Benchmark* b) {
    b->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->ArgName("threads")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
}

BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCopyBanded)->Apply(over_threads);
BENCHMARK(BM_Renderer_FullRedraw)->Apply(over_threads);
BENCHMARK(BM_Renderer_FullRedrawThroughCairo)->Apply(over_threads);
BENCHMARK(BM_Renderer_FadedRedraw)->Apply(over_threads);
BENCHMARK(BM_RawPixman_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPixman_FullRedrawBanded)->Apply(over_threads);
BENCHMARK(BM_PlainCairo_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlSoftware_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer_OneSmallObjectMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Renderer_PulsingMaskedItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Renderer_EmitterFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Renderer_UnchangedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Canvas_MaskedStamp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
