// json/dressup.json and images/dressup/.
#include "content/scenes/dressup/parts.hpp"
#include "content/scenes/writers.hpp"

namespace content {

void write_dressup(const std::string& out_dir) {
    Catalogue catalogue(out_dir, "dressup");
    dressup::add_model(catalogue);
    dressup::add_categories(catalogue);
    dressup::add_items(catalogue);
    dressup::add_placements(catalogue);
    catalogue.write();
}

}  // namespace content
