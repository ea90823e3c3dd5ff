// The scene writers: each writes its catalogue (json/<scene>.json), its pictures at the three
// variants, and its mask and paint-mask tables, under `out_dir`.
#pragma once

#include <string>

namespace content {

void write_spa(const std::string& out_dir);
void write_makeup(const std::string& out_dir);
void write_brushes(const std::string& out_dir);

void write_home(const std::string& out_dir);
void write_dressup(const std::string& out_dir);
void write_show(const std::string& out_dir);
void write_misc(const std::string& out_dir);
void write_social(const std::string& out_dir);

}  // namespace content
