#include "game/lib/painted_image.hpp"

#include <filesystem>
#include <vector>

#include "engine/engine.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/catalogue_registry.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"

namespace makeover {

namespace {

// A missing or non-numeric field gives 0, so an incomplete record puts a picture at the origin
// instead of failing.
double number(const Table& record, const char* field) {
    auto it = record.find(field);
    return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string paint_mask_table_name(const std::string& scene) {
    return scene + "_paint_mask";
}

}  // namespace

// ---- the module ----

PaintedImage::PaintedImage(Render& render, CatalogueRegistry& catalogues,
                           const BuildIdentity& identity, engine::Assets& assets,
                           engine::Renderer& renderer, engine::Timers& timers, engine::Stage& stage,
                           const engine::Console& console)
    : render_(render),
      catalogues_(catalogues),
      identity_(identity),
      assets_(assets),
      renderer_(renderer),
      timers_(timers),
      stage_(stage),
      console_(console) {}

std::string PaintedImage::suspend_file_name(const std::string& canvas_name,
                                            const std::string& image_suffix) {
    return canvas_name + "_hybernate" + image_suffix + ".png";
}

std::unique_ptr<PaintCanvas> PaintedImage::new_painted_image(const std::string& scene,
                                                             const std::string& name,
                                                             const std::string& brush_file_name,
                                                             double eraser_radius) {
    auto& render = render_;
    auto info = render.get_image_info(scene, name);
    if (!info)
        return nullptr;
    auto picture = render.new_image(scene, name);
    if (!picture)
        return nullptr;

    auto canvas = std::make_unique<PaintCanvas>(*this, picture->width(), picture->height());
    canvas->brush_image_name = render.get_mask_file_name(brush_file_name);
    canvas->set_brush_mask(*picture);

    auto eraser = std::make_unique<engine::Circle>(eraser_radius);
    eraser->set_visible(false);
    eraser->set_blend_mode(engine::BlendMode::clear);

    canvas->set_position(number(*info, "center_x"), number(*info, "center_y"));
    canvas->eraser = canvas->append(std::move(eraser))->handle_as<engine::Circle>();
    canvas->image = canvas->append(std::move(picture))->handle_as<engine::Image>();

    canvas->image_scene_name = scene;
    canvas->image_name = name;
    canvas->image_name_hybernate = suspend_file_name(name, "");
    canvas->image_name_hybernate_suffixed = suspend_file_name(name, render.image_suffix);
    canvas->image_info = std::move(*info);
    canvas->eraser_radius = eraser_radius;
    canvas->mode = PaintMode::paint;

    apply_transparency_mask(*canvas, name);
    register_image(*canvas);
    // Its first frame shows the retained group: nothing, or a picture loaded in the same frame.
    canvas->request_full_redraw();
    return canvas;
}

std::vector<engine::PictureHold> PaintedImage::hold_canvas(const std::string& scene,
                                                           const std::string& name,
                                                           const std::string& brush_file_name) {
    std::vector<engine::PictureHold> held;
    const auto keep = [&held](engine::PictureHold hold) {
        if (hold)
            held.push_back(std::move(hold));
    };
    keep(render_.hold_image(scene, name));
    keep(render_.hold_mask(catalogues::brushes, render_.get_mask_file_name(brush_file_name)));
    if (const std::string key = transparency_mask_key(scene, name); !key.empty())
        keep(render_.hold_mask(paint_mask_table_name(scene), key));
    return held;
}

void PaintedImage::register_image(PaintCanvas& canvas) {
    // A new name starts with an empty handle, and a handle whose canvas is gone tests empty too,
    // so in both cases this canvas takes the entry.
    auto& entry = all_painted_images[canvas.image_name];
    // The first live canvas under a name keeps it.
    if (!entry)
        entry = canvas.handle_as<PaintCanvas>();
}

void PaintedImage::unregister_image(PaintCanvas& canvas) {
    auto it = all_painted_images.find(canvas.image_name);
    // Only its own entry: a second canvas of the same name never takes the first one's out.
    if (it != all_painted_images.end() && (!it->second || it->second.same(&canvas)))
        all_painted_images.erase(it);
}

void PaintedImage::suspend_all() {
    // Saving works from a copy of the handles, so the loop does not depend on the map staying
    // unchanged, and a canvas that vanishes on the way is skipped.
    std::vector<engine::Handle<PaintCanvas>> live;
    for (auto& [name, canvas] : all_painted_images)
        live.push_back(canvas);
    for (auto& canvas : live)
        if (canvas)
            canvas->serialize();
}

void PaintedImage::resume_all() {
    // The map can be walked directly here, since deserialize_delayed only starts a timer.
    for (auto& [name, canvas] : all_painted_images)
        if (canvas)
            canvas->deserialize_delayed();
}

void PaintedImage::on_system_event(const engine::SystemEvent& event) {
    if (identity_.platform != "Android")
        return;
    if (event.type == engine::SystemEventType::suspend)
        suspend_all();
    else if (event.type == engine::SystemEventType::resume)
        resume_all();
}

const Table* PaintedImage::paint_mask_table(const std::string& table_name) {
    auto& helper = catalogues_;
    if (const Table* table = helper.get_scene_table(table_name))
        return table;
    if (missing_tables_.count(table_name))
        return nullptr;
    // A scene without paint masks is normal: look before loading so that nothing is logged.
    const std::filesystem::path file = std::filesystem::path(assets_.resource_dir()) /
                                       CatalogueRegistry::get_scene_key(table_name);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
        helper.preload_json(table_name);
    const Table* table = helper.get_scene_table(table_name);
    if (!table)
        missing_tables_.insert(table_name);
    return table;
}

std::string PaintedImage::transparency_mask_key(const std::string& scene, const std::string& name) {
    std::string key = name + render_.image_suffix + ".png";
    const Table* table = paint_mask_table(paint_mask_table_name(scene));
    return table && table->contains(key) ? key : std::string();
}

void PaintedImage::apply_transparency_mask(PaintCanvas& canvas, const std::string& name) {
    const std::string key = transparency_mask_key(canvas.image_scene_name, name);
    canvas.set_mask(std::nullopt);
    if (key.empty())
        return;
    auto mask = render_.new_mask(paint_mask_table_name(canvas.image_scene_name), key);
    if (!mask)
        return;
    mask->x_scale = mask->y_scale = 1.0 / render_.image_divisor;
    canvas.set_mask(std::move(mask));
    canvas.transparency_mask_file_name = key;
}

// ---- one canvas ----

PaintCanvas::PaintCanvas(PaintedImage& module, double width, double height)
    : engine::Canvas(width, height), module_(module) {}

const engine::Mask* PaintCanvas::paint_mask() const {
    const engine::Image* picture = image.get();
    return picture && picture->mask() ? &*picture->mask() : nullptr;
}

engine::Point PaintCanvas::offset_of(double x, double y) const {
    // Touch points become relative to the canvas position: with the canvas at (100, 50), a touch
    // at (130, 70) gives (30, 20).
    return {x - this->x(), y - this->y()};
}

void PaintCanvas::set_brush_mask(engine::Image& picture) {
    auto mask = module_.render_.new_mask(catalogues::brushes, brush_image_name);
    if (mask)
        mask->x_scale = mask->y_scale = 1.0 / module_.render_.image_divisor;
    picture.set_mask(std::move(mask));
}

// Resizing gives the canvas new pixels, so it is done only when the size really changes.
void PaintCanvas::fit_to(double width, double height) {
    if (width != this->width() || height != this->height())
        set_size(width, height);
}

void PaintCanvas::destroy_stamping_image() {
    // The picture is destroyed through its parent when it has one. The handle is reset in either
    // case, leaving image free for the next picture.
    if (engine::Image* picture = image.get())
        if (engine::Group* group = picture->parent())
            group->destroy_child(picture);
    image.reset();
}

// Pictures laid in by a restore would otherwise come back with every full redraw.
void PaintCanvas::drop_all_but_eraser() {
    remove_stamps_if([this](const engine::DisplayObject& stamp) { return !eraser.same(&stamp); });
}

void PaintCanvas::keep_own_objects_only() {
    // Only the current picture and the eraser survive. A picture that deserialize appended belongs
    // to neither handle, so it is removed here if still waiting.
    remove_waiting_if([this](const engine::DisplayObject& stamp) {
        return !image.same(&stamp) && !eraser.same(&stamp);
    });
    keep_waiting();
}

void PaintCanvas::paint(double x, double y) {
    if (mode != PaintMode::paint)
        return;
    engine::Image* picture = image.get();
    if (!picture)
        return;
    const engine::Point at = offset_of(x, y);
    // Only the mask moves while the picture stays in place, so each stamp reveals the part of the
    // picture under the brush.
    picture->set_mask_position(at.x, at.y);
    if (module_.debug)
        paint_debug_circle(x, y);
    restamp(*picture);
    request_append();
}

void PaintCanvas::erase(double x, double y) {
    if (mode != PaintMode::erase)
        return;
    engine::Circle* circle = eraser.get();
    if (!circle)
        return;
    const engine::Point at = offset_of(x, y);
    // Here the object itself moves, unlike in paint, and its clear blend mode removes the paint
    // beneath it.
    circle->set_position(at.x, at.y);
    restamp(*circle);
    request_append();
}

void PaintCanvas::set_erase() {
    mode = PaintMode::erase;
    if (engine::Circle* circle = eraser.get()) {
        circle->set_visible(true);
        // No append is requested here; erase does that once it has moved the circle to a touch
        // point.
        restamp(*circle);
    }
}

void PaintCanvas::set_paint() {
    mode = PaintMode::paint;
    if (engine::Circle* circle = eraser.get())
        circle->set_visible(false);
}

void PaintCanvas::change_image(const std::string& scene, const std::string& name, bool reset) {
    auto& render = module_.render_;
    // A name that is not in the catalogue leaves the canvas as it was.
    auto info = render.get_image_info(scene, name);
    if (!info)
        return;
    auto picture = render.new_image(scene, name);
    if (!picture)
        return;
    destroy_stamping_image();
    if (reset) {
        drop_all_but_eraser();
        request_full_redraw();
    }
    fit_to(picture->width(), picture->height());
    set_position(number(*info, "center_x"), number(*info, "center_y"));

    module_.unregister_image(*this);
    image_scene_name = scene;
    image_name = name;
    image_info = std::move(*info);
    engine::Image* placed = keep(std::move(picture));
    image = placed->handle_as<engine::Image>();
    module_.register_image(*this);

    set_brush_mask(*placed);
    module_.apply_transparency_mask(*this, name);
}

void PaintCanvas::change_image_tmp(const std::string& scene, const std::string& name,
                                   const std::string& file_name) {
    auto info = module_.render_.get_image_info(scene, name);
    if (!info)
        return;
    auto picture =
        module_.assets_.new_image(file_name, number(*info, "img_width_px"),
                                  number(*info, "img_height_px"), engine::Assets::Dir::temp);
    if (!picture)
        return;
    destroy_stamping_image();
    fit_to(picture->width(), picture->height());
    image = keep(std::move(picture))->handle_as<engine::Image>();
    module_.apply_transparency_mask(*this, name);
}

void PaintCanvas::save(const std::string& file_name, bool refresh) {
    if (file_name.empty())
        return;
    if (engine::Circle* marker = debug_circle.get())
        if (engine::Group* group = marker->parent())
            group->destroy_child(marker);
    debug_circle.reset();
    const std::string path = module_.assets_.full_path(file_name, engine::Assets::Dir::temp);
    module_.assets_.saves().save_png(
        module_.renderer_.rasterize(*this), path,
        [&console = module_.console_, file_name](bool written) {
            if (!written)
                console.print("Unable to save painted image: " + file_name);
        });
    keep_own_objects_only();
    if (refresh) {
        request_full_redraw();
        request_append();
    }
}

void PaintCanvas::serialize() {
    save(image_name_hybernate_suffixed, true);
}

void PaintCanvas::deserialize() {
    auto picture =
        module_.assets_.new_image(image_name_hybernate, number(image_info, "img_width_px"),
                                  number(image_info, "img_height_px"), engine::Assets::Dir::temp);
    if (!picture)
        return;
    append(std::move(picture));
    request_full_redraw();
    request_append();
}

void PaintCanvas::deserialize_delayed() {
    // Bound to the canvas: a canvas removed before the delay is simply not restored.
    module_.timers_.start_for(handle_as<PaintCanvas>(), PaintedImage::deserialize_delay_ms,
                              [canvas = handle_as<PaintCanvas>()](const engine::TimerEvent&) {
                                  if (canvas)
                                      canvas->deserialize();
                              });
}

void PaintCanvas::paint_debug_circle(double x, double y) {
    if (!debug_circle) {
        auto& marker = *module_.stage_.add<engine::Circle>(PaintedImage::debug_circle_radius);
        marker.set_fill_color({1, 0, 0, 0.5f});
        debug_circle = marker.handle_as<engine::Circle>();
    }
    debug_circle->set_position(x, y);
    debug_circle->to_front();
}

}  // namespace makeover
