/*
 * Keeps JSON tables in memory under their key, together with the directory they belong to. Tables
 * come in from disk through the preload calls or ready-made through create_json_table; callers
 * then read or change them in place, and a change reaches the disk only through commit_json_table.
 */
#include "game/lib/catalogue_registry.hpp"

#include "engine/console.hpp"
#include "game/lib/table_files.hpp"

namespace makeover {

CatalogueRegistry::CatalogueRegistry(std::string resource_dir, const engine::Console& console)
    : resource_dir_(std::move(resource_dir)), console_(console) {}

std::string CatalogueRegistry::get_scene_key(const std::string& scene) {
    return "json/" + scene + ".json";
}

void CatalogueRegistry::preload_json(const std::string& scene) {
    preload_json_table(resource_dir_, get_scene_key(scene));
}

// The key alone decides whether a table is already there, so a second call with another directory
// keeps the first one. A failed load stores nothing, and a later call tries the file again.
void CatalogueRegistry::preload_json_table(const std::string& directory, const std::string& key) {
    if (json_files.count(key))
        return;
    auto table = load_file(directory, key);
    if (!table || !table->is_object()) {
        console_.print("Unable to load json table: " + key);
        return;
    }
    json_files.emplace(key, CatalogueEntry{directory, key, std::move(*table)});
}

Table* CatalogueRegistry::get_scene_table(const std::string& scene) {
    return get_json_table(get_scene_key(scene));
}

void CatalogueRegistry::create_json_table(const std::string& directory, const std::string& key,
                                          Table table) {
    // emplace leaves an existing entry untouched, so creating a table under a known key does not
    // overwrite it.
    json_files.emplace(key, CatalogueEntry{directory, key, std::move(table)});
}

bool CatalogueRegistry::commit_json_table(const std::string& key) {
    auto it = json_files.find(key);
    if (it == json_files.end())
        return false;
    const auto& entry = it->second;
    return save_file(entry.directory, entry.file_path, entry.json_table);
}

// Points into the map's own node, so the pointer survives later additions and writes through it
// change the stored table. Null for an unknown key.
Table* CatalogueRegistry::get_json_table(const std::string& key) {
    auto it = json_files.find(key);
    return it == json_files.end() ? nullptr : &it->second.json_table;
}

void CatalogueRegistry::set_json_value(const std::string& key, const std::string& field,
                                       Table value) {
    Table* table = get_json_table(key);
    // Indexing by name throws on a table that is, say, an array, hence the object test; such
    // tables and unknown keys are left alone.
    if (table && table->is_object())
        (*table)[field] = std::move(value);
}

}  // namespace makeover
