// Paint canvas costs on a 400 x 712 content screen at "@2x": one stamp of the 120-unit soft brush
// (the canvas's append pass, and the whole frame around it), and saving a 200 x 200-unit canvas
// to a PNG file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/engine.hpp"
#include "engine/headless.hpp"
#include "engine/raster.hpp"
#include "game/app.hpp"
#include "game/build_config.hpp"
#include "game/config.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/render.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int stamps = 1000;

void write_png(const fs::path& path, int side, bool soft_mask) {
    fs::create_directories(path.parent_path());
    engine::Raster r(side, side);
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
            const uint32_t g = uint32_t(std::lround(std::clamp(1.0 - d, 0.0, 1.0) * 255));
            // The mask: a soft white disc on black; the colour picture: opaque rose.
            r.data()[y * side + x] = soft_mask ? 0xff000000u | g << 16 | g << 8 | g : 0xffe0607au;
        }
    if (!engine::write_png(r, path.string()))
        throw std::runtime_error("cannot write " + path.string());
}

// A game on a headless engine with one 200 x 200-unit colour picture and the 120-unit brush.
struct PaintBench {
    PaintBench() {
        std::string pattern = (fs::temp_directory_path() / "paint-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        const fs::path res = dir / "res";
        fs::create_directories(res / "json");
        std::ofstream(res / "json/makeup.json")
            << R"({"layer.png": {"img_width_px": 200, "img_height_px": 200,)"
            << R"( "center_x_perc": 50, "center_y_perc": 50}})";
        write_png(res / "images/makeup/layer@2x.png", 400, false);
        write_png(res / "images/brushes/white_brush_120@2x.png", 240, true);
        fs::create_directories(dir / "tmp");

        engine::EngineOptions options;
        options.screen = makeover::Config::make_screen(800, 1424);
        options.resource_dir = (res).string();
        options.temp_dir = (dir / "tmp").string();
        engine = std::make_unique<engine::Engine>(
            std::move(options),
            engine::make_headless_services({"", "none", "1.0.0-paid", "bench", "Linux", "Bench"}));
        engine->console().set_output([](const std::string&) {});
        app = std::make_unique<makeover::App>(*engine, makeover::BuildConfig::compiled());
        app->helper_library().preload_json("makeup");
        auto& helper = app->helper_library();
        paint = std::make_unique<makeover::PaintedImage>(
            app->render(), helper.catalogues(), helper, engine->assets(), engine->renderer(),
            engine->timers(), engine->stage(), engine->console());
        canvas = engine->stage().insert(
            paint->new_painted_image("makeup", "layer", "white_brush_120.png", 15));
        engine->step_frame();
    }
    ~PaintBench() {
        paint.reset();
        app.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Points along a wavy stroke over the canvas.
    void stamp(int i) {
        const double t = i * 0.05;
        canvas->set_paint();
        canvas->paint(canvas->x() + 80 * std::sin(t), canvas->y() + 80 * std::cos(t * 0.7));
    }

    fs::path dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<makeover::App> app;
    std::unique_ptr<makeover::PaintedImage> paint;
    makeover::PaintCanvas* canvas = nullptr;
};

void per_stamp(benchmark::State& state) {
    state.counters["per_stamp"] =
        benchmark::Counter(double(state.iterations()) * stamps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The canvas's own cost of a stamp: the masked draw of the append pass.
void BM_StampAppendPass(benchmark::State& state) {
    PaintBench bench;
    for (auto _ : state)
        for (int i = 0; i < stamps; ++i) {
            bench.stamp(i);
            bench.engine->renderer().process_canvases(bench.engine->stage());
        }
    per_stamp(state);
}
BENCHMARK(BM_StampAppendPass)->Unit(benchmark::kMillisecond);

// A stamp per frame as the player paints: the append pass and the frame that shows it.
void BM_StampWithFrame(benchmark::State& state) {
    PaintBench bench;
    for (auto _ : state)
        for (int i = 0; i < stamps; ++i) {
            bench.stamp(i);
            bench.engine->step_frame();
        }
    per_stamp(state);
}
BENCHMARK(BM_StampWithFrame)->Unit(benchmark::kMillisecond);

void BM_SaveCanvasPng(benchmark::State& state) {
    PaintBench bench;
    for (int i = 0; i < 200; ++i) {
        bench.stamp(i);
        bench.engine->step_frame();
    }
    for (auto _ : state)
        bench.canvas->save("layer_save.png");
}
BENCHMARK(BM_SaveCanvasPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
