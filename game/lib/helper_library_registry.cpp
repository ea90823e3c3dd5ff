/*
 * Keeps JSON tables in memory under their keys and creates plug-ins on demand. A table enters the
 * registry by preloading or by creation, is changed in place, and reaches the disk only through
 * commit_json_table. Scene names are mapped to keys that double as relative file paths.
 */
#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/helper_library.hpp"

namespace makeover {

std::string HelperLibrary::get_scene_key(const std::string& scene) {
    return "json/" + scene + ".json";
}

void HelperLibrary::preload_json(const std::string& scene) {
    preload_json_table(app_.engine().assets().resource_dir(), get_scene_key(scene));
}

// The first table under a key stays. A failed load or a file whose top level is not an object adds
// nothing, so a later call tries again.
void HelperLibrary::preload_json_table(const std::string& directory, const std::string& key) {
    if (json_files.count(key))
        return;
    auto table = load_file(directory, key);
    if (!table || !table->is_object()) {
        log("Unable to load json table: " + key);
        return;
    }
    json_files.emplace(key, CatalogueEntry{directory, key, std::move(*table)});
}

Table* HelperLibrary::get_scene_table(const std::string& scene) {
    return get_json_table(get_scene_key(scene));
}

void HelperLibrary::create_json_table(const std::string& directory, const std::string& key,
                                      Table table) {
    // emplace leaves an existing entry untouched, and the table passed in is then discarded.
    json_files.emplace(key, CatalogueEntry{directory, key, std::move(table)});
}

bool HelperLibrary::commit_json_table(const std::string& key) {
    auto it = json_files.find(key);
    if (it == json_files.end())
        return false;
    const auto& entry = it->second;
    return save_file(entry.directory, entry.file_path, entry.json_table);
}

// The pointer stays valid while other tables are added, since std::map does not move its elements.
Table* HelperLibrary::get_json_table(const std::string& key) {
    auto it = json_files.find(key);
    return it == json_files.end() ? nullptr : &it->second.json_table;
}

// Changes memory only, and ignores an unknown key or a table that is not an object.
void HelperLibrary::set_json_value(const std::string& key, const std::string& field, Table value) {
    Table* table = get_json_table(key);
    if (table && table->is_object())
        (*table)[field] = std::move(value);
}

bool HelperLibrary::is_module_loaded(const std::string& name) {
    // A name counts as soon as plugins_ contains it, even before load_module has created the
    // plug-in.
    return loaded_modules_.count(name) || plugins_.contains(name);
}

// Each plug-in is created once and owned by loaded_modules_. A failed creation isn't remembered,
// so the next call tries again.
Plugin* HelperLibrary::load_module(const std::string& name) {
    if (auto it = loaded_modules_.find(name); it != loaded_modules_.end())
        return it->second.get();
    auto plugin = plugins_.create(name, app_);
    if (!plugin)
        return nullptr;
    return loaded_modules_.emplace(name, std::move(plugin)).first->second.get();
}

}  // namespace makeover
