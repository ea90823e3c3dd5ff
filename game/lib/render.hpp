// The image factory and layout: turns a catalogue name and an image name into a sized,
// positioned and, where the mask table says so, masked image; and display-tree utilities.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/handle.hpp"

namespace engine {
class Assets;
class Console;
struct Screen;
}  // namespace engine
#include "game/lib/table.hpp"

namespace makeover {

class CatalogueRegistry;

// Carried by a group whose picture is being replaced: counts the replacements asked for, so that
// only the latest is put in.
struct AwaitedImage : engine::ObjectData {
    uint64_t asked = 0;
};

// The annotations of an image made from a catalogue record.
struct CatalogImage : engine::ObjectData {
    std::string json_image_key;
    std::string file_name;
    std::string image_path;
    double center_x_perc = 0, center_y_perc = 0;
    double center_x = 0, center_y = 0;
    bool is_masked = false;
    std::string mask_file_name;  // the record's mask_filename as stored
    std::string mask_file_path;
};

class Render {
  public:
    static constexpr double frame_width = 450, frame_height = 712.5;

    Render(const engine::Screen& screen, engine::Assets& assets, engine::Stage& stage,
           CatalogueRegistry& catalogues, const engine::Console& console);

    std::string image_suffix;
    int image_divisor = 1;
    std::set<std::string> missing_tables;  // mask tables whose file was not found

    // A catalogued picture at its record's size, scaled by (scale_x, scale_y): made for the size
    // it is shown at, so that its decode gives the copy drawn (none made on the event thread).
    std::unique_ptr<engine::Image> new_image(const std::string& scene, const std::string& name,
                                             double scale_x = 1, double scale_y = 1);
    // Starts decoding a catalogued picture the scene will show later and keeps it while held
    // (engine::Assets::hold_picture); empty without such a record.
    [[nodiscard]] engine::PictureHold hold_image(const std::string& scene, const std::string& name);
    std::unique_ptr<engine::Image> new_positioned_image(const std::string& scene,
                                                        const std::string& name);
    bool set_position_center(const std::string& scene, engine::DisplayObject& image);
    std::optional<Table> get_image_info(const std::string& scene, const std::string& name);
    // A record's centre on screen and its size, in content units; none (with the missing
    // record's console line) when the catalogue has no such record.
    std::optional<engine::Point> record_centre(const std::string& scene, const std::string& name);
    std::optional<engine::Point> record_size(const std::string& scene, const std::string& name);
    std::optional<Table> position_group(engine::Group& group, const std::string& scene,
                                        const std::string& name);
    engine::Image* position_group_and_insert_image(engine::Group& group, const std::string& scene,
                                                   const std::string& name);
    // As clearing the group and position_group_and_insert_image, once the new picture can be
    // drawn without a wait (engine::Assets::when_ready): until then the group shows what it
    // showed, never an empty place. A later call or clear_display_group drops one still waiting.
    void replace_group_image(engine::Group& group, const std::string& scene,
                             const std::string& name);
    std::unique_ptr<engine::Image> new_positioned_image_other_key(
        const std::string& scene, const std::string& name, const std::string& other_scene,
        const std::string& other_name, double scale_x = 1, double scale_y = 1);
    engine::DisplayObject* new_positioned_object_other_key(engine::DisplayObject* object,
                                                           const std::string& scene,
                                                           const std::string& name);
    double get_center_x(double percent) const;
    double get_center_y(double percent) const;
    std::optional<Table> get_mask_info(const std::string& scene, const std::string& name);
    std::string get_mask_file_name(const std::string& name) const;
    // The mask file `file` of the scene's folder; one held ahead (hold_mask) comes from that
    // decode, waited for if it is still under way.
    std::optional<engine::Mask> new_mask(const std::string& scene, const std::string& file);
    // Starts decoding a mask file a scene will use later and keeps it while held, so that new_mask
    // and the masks of catalogued pictures find it decoded; empty when each picture is decoded
    // where it is asked for.
    [[nodiscard]] engine::PictureHold hold_mask(const std::string& scene, const std::string& file);

    // Empties the group; a replacement still waiting for its picture is dropped.
    static void clear_display_group(engine::Group* group);
    static engine::DisplayObject* find_object(const engine::Group& group,
                                              const std::string& file_name);
    static std::vector<engine::DisplayObject*> get_child_objects(const engine::Group& group);
    std::vector<engine::DisplayObject*> get_all_stage_objects() const;
    static engine::Color from_web_color(const std::optional<std::string>& text);

    // The key a name resolves to in a table: name.jpg, else name.png, else the name itself.
    static std::string resolve_key(const Table& table, const std::string& name);

  private:
    const Table* find_record(const std::string& scene, const std::string& name,
                             std::string* key = nullptr);
    bool move_to_record(engine::DisplayObject& object, const std::string& scene,
                        const std::string& key);
    void apply_mask(engine::Image& image, const std::string& scene);
    void log(const std::string& line) const;
    const engine::Screen& screen_;
    engine::Assets& assets_;
    engine::Stage& stage_;
    CatalogueRegistry& catalogues_;
    const engine::Console& console_;
    // What the render hands to the assets to do later does nothing once it is gone.
    engine::Lifeline life_;
};

}  // namespace makeover
