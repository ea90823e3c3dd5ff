// Paint canvases: a catalogued colour picture revealed stamp by stamp through a brush mask into
// an off-screen canvas, erased with a clear-blended circle, saved to and restored from files.
// No stroke history exists: the strokes live only in the canvas's pixels.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/events.hpp"
#include "engine/handle.hpp"

#include "game/lib/table.hpp"

namespace engine {
class Assets;
class Console;
class Renderer;
class Timers;
}  // namespace engine

namespace makeover {

class BuildIdentity;
class CatalogueRegistry;
class PaintedImage;
class Render;

enum class PaintMode { paint, erase };

// The off-screen canvas itself, carrying the paint state.
class PaintCanvas : public engine::Canvas {
  public:
    PaintCanvas(PaintedImage& module, double width, double height);

    std::string image_scene_name;
    std::string image_name;
    std::string image_name_hybernate;
    std::string image_name_hybernate_suffixed;
    engine::Handle<engine::Image> image;  // the stamping image
    Table image_info;
    std::string brush_image_name;
    double eraser_radius = 0;
    engine::Handle<engine::Circle> eraser;
    PaintMode mode = PaintMode::paint;
    std::string transparency_mask_file_name;
    engine::Handle<engine::Circle> debug_circle;

    // The brush mask currently set on the stamping image (none after change_image_tmp).
    const engine::Mask* paint_mask() const;

    void paint(double x, double y);
    void erase(double x, double y);
    void set_paint();
    void set_erase();
    void change_image(const std::string& scene, const std::string& name, bool reset = false);
    void change_image_tmp(const std::string& scene, const std::string& name,
                          const std::string& file_name);
    void save(const std::string& file_name, bool refresh = false);
    void serialize();
    void deserialize();
    void deserialize_delayed();
    void paint_debug_circle(double x, double y);

  private:
    friend class PaintedImage;
    engine::Point offset_of(double x, double y) const;
    void set_brush_mask(engine::Image& picture);
    void fit_to(double width, double height);
    void destroy_stamping_image();
    void drop_all_but_eraser();
    void keep_own_objects_only();
    PaintedImage& module_;
};

class PaintedImage {
  public:
    static constexpr double deserialize_delay_ms = 1000;
    static constexpr double debug_circle_radius = 20;

    PaintedImage(Render& render, CatalogueRegistry& catalogues, const BuildIdentity& identity,
                 engine::Assets& assets, engine::Renderer& renderer, engine::Timers& timers,
                 engine::Stage& stage, const engine::Console& console);

    bool debug = false;
    std::map<std::string, engine::Handle<PaintCanvas>> all_painted_images;

    // Registered, not inserted into any group; null (with a console line) for a missing picture.
    std::unique_ptr<PaintCanvas> new_painted_image(const std::string& scene,
                                                   const std::string& name,
                                                   const std::string& brush_file_name,
                                                   double eraser_radius);
    // Starts decoding what a canvas of `name` is made of (its picture, its brush and its
    // transparency mask) and keeps it while held: for a canvas the scene may soon make, so that
    // making it waits for no decode.
    [[nodiscard]] std::vector<engine::PictureHold> hold_canvas(const std::string& scene,
                                                               const std::string& name,
                                                               const std::string& brush_file_name);
    void register_image(PaintCanvas& canvas);
    void unregister_image(PaintCanvas& canvas);
    void suspend_all();
    void resume_all();
    // The file a canvas is written to on suspend, in the temporary directory.
    static std::string suspend_file_name(const std::string& canvas_name,
                                         const std::string& image_suffix);
    void apply_transparency_mask(PaintCanvas& canvas, const std::string& name);
    // The app's suspend and resume: every canvas written out and read back, on Android only.
    void on_system_event(const engine::SystemEvent& event);

  private:
    friend class PaintCanvas;
    const Table* paint_mask_table(const std::string& table_name);
    // The transparency mask's file for a canvas of `name` (in the folder of the scene's paint mask
    // table); empty when the canvas has none.
    std::string transparency_mask_key(const std::string& scene, const std::string& name);
    Render& render_;
    CatalogueRegistry& catalogues_;
    const BuildIdentity& identity_;
    engine::Assets& assets_;
    engine::Renderer& renderer_;
    engine::Timers& timers_;
    engine::Stage& stage_;
    const engine::Console& console_;
    std::set<std::string> missing_tables_;
};

}  // namespace makeover
