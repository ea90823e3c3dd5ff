// The scene writers: each writes its catalogue (json/<scene>.json) placed by its layout file, its
// pictures at the three variants, and its mask and paint-mask tables, under `site.out_dir`.
#pragma once

#include <string>

#include "content/catalogue.hpp"

namespace content {

void write_spa(const Site& site);
void write_makeup(const Site& site);
void write_brushes(const Site& site);

void write_home(const Site& site);
void write_dressup(const Site& site);
void write_show(const Site& site);
void write_misc(const Site& site);
void write_social(const Site& site);

}  // namespace content
