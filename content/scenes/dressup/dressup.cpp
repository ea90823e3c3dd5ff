// json/dressup.json and images/dressup/.
#include "content/scenes/dressup/parts.hpp"
#include "content/scenes/writers.hpp"

namespace content {

// The four add calls fill one shared catalogue, so write() has to come after them to include their
// entries.
void write_dressup(const Site& site) {
    Catalogue catalogue(site, "dressup");
    dressup::add_model(catalogue);
    dressup::add_categories(catalogue);
    dressup::add_items(catalogue);
    dressup::add_placements(catalogue);
    catalogue.write();
}

}  // namespace content
