// The catalogue registry: every JSON table the game reads by key ("json/<scene>.json"), loaded
// once from its directory and kept for the process; entries are only added, never replaced.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/lib/table.hpp"

namespace engine {
class Console;
}

namespace makeover {

struct CatalogueEntry {
    std::string directory;
    std::string file_path;
    Table json_table;
};

class CatalogueRegistry {
  public:
    CatalogueRegistry(std::string resource_dir, const engine::Console& console);

    std::map<std::string, CatalogueEntry> json_files;

    static std::string get_scene_key(const std::string& scene);
    void preload_json(const std::string& scene);
    void preload_json_table(const std::string& directory, const std::string& key);
    Table* get_scene_table(const std::string& scene);
    void create_json_table(const std::string& directory, const std::string& key, Table table);
    [[nodiscard]] bool commit_json_table(const std::string& key);
    Table* get_json_table(const std::string& key);
    void set_json_value(const std::string& key, const std::string& field, Table value);
    const std::string& resource_dir() const { return resource_dir_; }

  private:
    const std::string resource_dir_;
    const engine::Console& console_;
};

}  // namespace makeover
