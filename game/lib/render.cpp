/*
 * Turns catalogue records into images, masks and screen positions. A scene name selects a table
 * and an image name is resolved to a key in it; the record found there gives the size, the centre
 * in percent of a fixed frame and the path of the picture. New images carry these values as
 * annotations, which the masking and positioning steps read later. Mask tables are loaded on
 * demand, and those found missing are remembered so that images stop asking for them.
 */
#include "game/lib/render.hpp"

#include "engine/engine.hpp"
#include "game/lib/catalogue_registry.hpp"
#include "game/lib/while_alive.hpp"

namespace makeover {

namespace {

// A missing field, or one that is not a number, reads as 0, so an incomplete record does not
// throw.
double number(const Table& record, const char* field) {
    auto it = record.find(field);
    return it != record.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string text(const Table& record, const char* field) {
    auto it = record.find(field);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool remove_ending(std::string& name, std::string_view ending) {
    if (!name.ends_with(ending))
        return false;
    name.resize(name.size() - ending.size());
    return true;
}

std::string without_extension(std::string name) {
    // At most one ending is removed: "hat.jpg" gives "hat", but "hat.jpg.png" gives "hat.jpg".
    if (!remove_ending(name, ".png"))
        remove_ending(name, ".jpg");
    return name;
}

}  // namespace

Render::Render(const engine::Screen& screen, engine::Assets& assets, engine::Stage& stage,
               CatalogueRegistry& catalogues, const engine::Console& console)
    : screen_(screen), assets_(assets), stage_(stage), catalogues_(catalogues), console_(console) {
    image_suffix = screen.image_suffix();
    image_divisor = screen.image_divisor();
}

// With both files in the table the .jpg wins. A full name such as "hat.png" finds neither
// "hat.png.jpg" nor "hat.png.png" and comes back unchanged, so callers may pass either form.
std::string Render::resolve_key(const Table& table, const std::string& name) {
    if (table.is_object()) {
        if (table.contains(name + ".jpg"))
            return name + ".jpg";
        if (table.contains(name + ".png"))
            return name + ".png";
    }
    return name;
}

// The result points into the catalogue's own table and is good only while that table stays as it
// is. The key is written only on success.
const Table* Render::find_record(const std::string& scene, const std::string& name,
                                 std::string* key) {
    const Table* table = catalogues_.get_scene_table(scene);
    if (!table)
        return nullptr;
    const std::string resolved = resolve_key(*table, name);
    auto it = table->find(resolved);
    if (it == table->end() || !it->is_object())
        return nullptr;
    if (key)
        *key = resolved;
    return &*it;
}

engine::PictureHold Render::hold_image(const std::string& scene, const std::string& name) {
    std::string key;
    const Table* record = find_record(scene, name, &key);
    if (!record)
        return {};
    return assets_.hold_picture("images/" + scene + "/" + key, number(*record, "img_width_px"),
                                number(*record, "img_height_px"));
}

std::unique_ptr<engine::Image> Render::new_image(const std::string& scene, const std::string& name,
                                                 double scale_x, double scale_y) {
    std::string key;
    const Table* record = find_record(scene, name, &key);
    if (!record) {
        log("Unable to find image: " + name);
        return nullptr;
    }
    const std::string path = "images/" + scene + "/" + key;
    const double width = number(*record, "img_width_px"), height = number(*record, "img_height_px");
    // The picture is asked for at its shown size, then given the record's size and a scale that
    // lead to the same result. A record of 200 by 100 at scale 0.5 is requested as 100 by 50, then
    // set to 200 by 100 and scaled by 0.5.
    auto image = assets_.new_image(path, width * scale_x, height * scale_y);
    if (!image)
        return nullptr;
    if (scale_x != 1 || scale_y != 1) {
        image->set_size(width, height);
        image->set_scale(scale_x, scale_y);
    }
    image->key = key;
    image->file_name = key;
    auto& info = image->attach<CatalogImage>();
    info.json_image_key = key;
    info.file_name = key;
    info.image_path = path;
    info.center_x_perc = number(*record, "center_x_perc");
    info.center_y_perc = number(*record, "center_y_perc");
    info.center_x = get_center_x(info.center_x_perc);
    info.center_y = get_center_y(info.center_y_perc);
    // This has to follow the annotations above: it reads json_image_key from them and writes the
    // mask fields back. The centre is only noted here; the image is not moved.
    apply_mask(*image, scene);
    return image;
}

void Render::apply_mask(engine::Image& image, const std::string& scene) {
    const std::string table_name = scene + "_mask";
    // A table that was not found is tried and logged once; later images of the scene skip it and
    // stay unmasked.
    if (missing_tables.count(table_name))
        return;
    auto& helper = catalogues_;
    helper.preload_json(table_name);
    const Table* table = helper.get_scene_table(table_name);
    if (!table) {
        missing_tables.insert(table_name);
        log("Missing json table: " + table_name);
        return;
    }
    auto& info = *image.data<CatalogImage>();
    const std::string mask_key = without_extension(info.json_image_key) + image_suffix + ".png";
    auto it = table->find(mask_key);
    if (it == table->end() || !it->is_object())
        return;
    const std::string stored = text(*it, "mask_filename");
    // The ending of the stored name is replaced by .png for the path, while mask_file_name keeps
    // the name as stored.
    const std::string path = "images/" + table_name + "/" + without_extension(stored) + ".png";
    auto mask = assets_.new_mask(path);
    if (!mask)
        return;
    // The mask file is larger than the content by the divisor: with a divisor of 2, a mask 200
    // pixels wide covers 100 units.
    mask->x_scale = mask->y_scale = 1.0 / image_divisor;
    image.set_mask(std::move(mask));
    info.is_masked = true;
    info.mask_file_name = stored;
    info.mask_file_path = path;
}

std::unique_ptr<engine::Image> Render::new_positioned_image(const std::string& scene,
                                                            const std::string& name) {
    auto image = new_image(scene, name);
    if (!image) {
        log("Missing image while calling new_positioned_image " + scene + " " + name);
        return nullptr;
    }
    set_position_center(scene, *image);
    return image;
}

bool Render::move_to_record(engine::DisplayObject& object, const std::string& scene,
                            const std::string& key) {
    const Table* table = catalogues_.get_scene_table(scene);
    if (!table)
        return false;
    // The key must be the exact key of the table, ending included, since no name is resolved here.
    // On a miss the object stays where it was.
    auto it = table->find(key);
    if (it == table->end() || !it->is_object())
        return false;
    object.set_position(get_center_x(number(*it, "center_x_perc")),
                        get_center_y(number(*it, "center_y_perc")));
    return true;
}

bool Render::set_position_center(const std::string& scene, engine::DisplayObject& image) {
    const auto* info = image.data<CatalogImage>();
    // An image made by new_image is looked up by its annotation; an object without one must carry
    // the table key in its own key field.
    return move_to_record(image, scene, info ? info->json_image_key : image.key);
}

std::optional<Table> Render::get_image_info(const std::string& scene, const std::string& name) {
    std::string key;
    const Table* found = find_record(scene, name, &key);
    if (!found) {
        log("Missing table for image " + name);
        return std::nullopt;
    }
    // The catalogue record itself learns its path, as the layout overlay expects.
    Table& record = (*catalogues_.get_scene_table(scene))[key];
    record["image_path"] = "images/" + scene + "/" + key;
    // Copied after image_path is set, so the copy has it too. The centres go into the copy alone
    // and are worked out again on each call, from the content size at that moment.
    Table info = record;
    info["center_x"] = get_center_x(number(record, "center_x_perc"));
    info["center_y"] = get_center_y(number(record, "center_y_perc"));
    return info;
}

std::optional<engine::Point> Render::record_centre(const std::string& scene,
                                                   const std::string& name) {
    auto info = get_image_info(scene, name);
    if (!info)
        return std::nullopt;
    return engine::Point{info->value("center_x", 0.0), info->value("center_y", 0.0)};
}

std::optional<engine::Point> Render::record_size(const std::string& scene,
                                                 const std::string& name) {
    auto info = get_image_info(scene, name);
    if (!info)
        return std::nullopt;
    return engine::Point{info->value("img_width_px", 0.0), info->value("img_height_px", 0.0)};
}

std::optional<Table> Render::position_group(engine::Group& group, const std::string& scene,
                                            const std::string& name) {
    auto info = get_image_info(scene, name);
    // Both centres were just written as numbers by get_image_info, so at() finds them. Without a
    // record the group is not moved.
    if (info)
        group.set_position(info->at("center_x").get<double>(), info->at("center_y").get<double>());
    return info;
}

engine::Image* Render::position_group_and_insert_image(engine::Group& group,
                                                       const std::string& scene,
                                                       const std::string& name) {
    // The group itself goes to the record's centre, so the image sits at 0, 0 inside it. If the
    // image then cannot be made, the group has still been moved.
    if (!position_group(group, scene, name))
        return nullptr;
    auto image = new_image(scene, name);
    if (!image)
        return nullptr;
    image->set_position(0, 0);
    return group.insert(std::move(image));
}

void Render::replace_group_image(engine::Group& group, const std::string& scene,
                                 const std::string& name) {
    auto* awaited = group.data<AwaitedImage>();
    // The count goes up before anything can fail, so even a request that finds no picture cancels
    // one still waiting. If request 2 comes while 1 waits, picture 1 arrives to find asked at 2
    // and is dropped.
    const uint64_t asked = ++(awaited ? *awaited : group.attach<AwaitedImage>()).asked;
    auto image = get_image_info(scene, name) ? new_image(scene, name) : nullptr;
    // With nothing to wait for, the group is emptied at once.
    if (!image) {
        clear_display_group(&group);
        return;
    }
    // The group may be gone by the time the picture is ready, hence a handle instead of a pointer,
    // and copies of the two names.
    auto put_in = [this, target = group.handle_as<engine::Group>(), asked, scene,
                   name](std::unique_ptr<engine::Image> ready) {
        engine::Group* group = target.get();
        if (!group || group->data<AwaitedImage>()->asked != asked)
            return;
        // Clearing and moving wait until now so that the old picture neither vanishes early nor
        // jumps to the new one's place.
        clear_display_group(group);
        position_group(*group, scene, name);
        ready->set_position(0, 0);
        group->insert(std::move(ready));
    };
    assets_.when_ready(std::move(image), guarded_by(life_.watch(), std::move(put_in)));
}

std::unique_ptr<engine::Image> Render::new_positioned_image_other_key(
    const std::string& scene, const std::string& name, const std::string& other_scene,
    const std::string& other_name, double scale_x, double scale_y) {
    auto image = new_image(scene, name, scale_x, scale_y);
    // The other name is given without its ending and matches only a .png record. If there is none,
    // the image is still returned, at the position it was made with.
    if (image)
        move_to_record(*image, other_scene, other_name + ".png");
    return image;
}

engine::DisplayObject* Render::new_positioned_object_other_key(engine::DisplayObject* object,
                                                               const std::string& scene,
                                                               const std::string& name) {
    if (object)
        move_to_record(*object, scene, name + ".png");
    return object;
}

// Percentages refer to a frame 450 wide that is centred on the actual content, so half the
// difference is taken off. At 50 percent with an actual width of 400, 225 less 25 gives 200, the
// middle; at 0 percent the result is -25, off the left edge.
double Render::get_center_x(double percent) const {
    const double actual = screen_.actual_content_width();
    return percent * (frame_width / 100) - (frame_width - actual) / 2;
}

double Render::get_center_y(double percent) const {
    const double actual = screen_.actual_content_height();
    return percent * (frame_height / 100) - (frame_height - actual) / 2;
}

std::optional<Table> Render::get_mask_info(const std::string& scene, const std::string& name) {
    const std::string table_name = scene + "_mask";
    if (!missing_tables.count(table_name))
        catalogues_.preload_json(table_name);
    const Table* table = catalogues_.get_scene_table(table_name);
    if (!table)
        return std::nullopt;
    // Unlike apply_mask, this adds no screen suffix: "hat" and "hat.jpg" both look up "hat.png".
    // For the record of the current suffix, pass a name that already has it, as get_mask_file_name
    // returns.
    auto it = table->find(without_extension(name) + ".png");
    if (it == table->end())
        return std::nullopt;
    return *it;
}

std::string Render::get_mask_file_name(const std::string& name) const {
    std::string base = name;
    remove_ending(base, ".png");
    return base + image_suffix + ".png";
}

std::optional<engine::Mask> Render::new_mask(const std::string& scene, const std::string& file) {
    return assets_.new_mask("images/" + scene + "/" + file);
}

engine::PictureHold Render::hold_mask(const std::string& scene, const std::string& file) {
    return assets_.hold_mask("images/" + scene + "/" + file);
}

void Render::log(const std::string& line) const {
    console_.print(line);
}

}  // namespace makeover
