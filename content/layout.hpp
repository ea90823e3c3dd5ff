// A scene's layout file (content/layout/<scene>.json): where every catalogue record stands and how
// large its picture is, kept as data so that a layout fixed on screen becomes a reviewed change.
// The file is a JSON object in the catalogue's order, one record a line, with the catalogue's own
// four fields; the generator copies them into json/<scene>.json unchanged.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace content {

struct Placement {
    double width = 0, height = 0;                 // img_width_px, img_height_px
    double center_x_perc = 0, center_y_perc = 0;  // of the layout frame (450 x 712.5)
    bool operator==(const Placement&) const = default;
};

class Layout {
  public:
    // Reads a layout file; throws std::runtime_error naming the file when it is missing, not a
    // JSON object, or has a record without all four numbers.
    static Layout read(const std::string& path);
    // Writes the file whole (temporary name, then rename), one record a line.
    void write(const std::string& path) const;

    const Placement* find(const std::string& key) const;
    const std::vector<std::pair<std::string, Placement>>& records() const { return records_; }
    void set(const std::string& key, const Placement& placement);

    // Takes the four layout fields of every record this layout shares with a scene catalogue
    // (as the game saves it: other fields are ignored); answers the keys whose placement changed.
    // Catalogue records the layout does not have are listed in `unknown`.
    std::vector<std::string> merge(const nlohmann::json& catalogue,
                                   std::vector<std::string>* unknown = nullptr);

  private:
    Placement* slot(const std::string& key);
    std::vector<std::pair<std::string, Placement>> records_;
};

// content/layout/<scene>.json under `layout_dir`.
std::string layout_file(const std::string& layout_dir, const std::string& scene);
// The catalogue record's fields of a placement, in the catalogue's order.
nlohmann::ordered_json placement_json(const Placement& placement);

}  // namespace content
