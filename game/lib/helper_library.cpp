#include "game/lib/helper_library.hpp"

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/build_config.hpp"

namespace makeover {

HelperLibrary::HelperLibrary(engine::Platform& platform, const engine::Screen& screen,
                             const engine::Assets& assets, engine::Random& random,
                             const engine::Console& console, const BuildConfig& build_config,
                             const WayOut& way_out, ProcessHandlers& handlers,
                             PluginLoader& plugin_loader)
    : BuildIdentity(platform.info(), build_config, console),
      random_(random),
      catalogues_(assets.resource_dir(), console),
      handlers_(handlers),
      privacy_policy_(screen, platform, build_config.privacy_url, way_out),
      plugin_loader_(plugin_loader) {}

// Keeps a pointer, not a copy: the records must outlive this object.
void HelperLibrary::init_config(AppstoreConfig& records) {
    appstore_config = &records;
}

// Null before init_config and when no record exists under store_build.
AppstoreRecord* HelperLibrary::get_appstore_config() const {
    if (!appstore_config)
        return nullptr;
    auto it = appstore_config->find(store_build);
    return it == appstore_config->end() ? nullptr : &it->second;
}

// Looks up the paid record of the current store whatever the running build is, so a free build can
// reach it too.
AppstoreRecord* HelperLibrary::get_paid_appstore_config() const {
    if (!appstore_config)
        return nullptr;
    auto it = appstore_config->find(store + "_paid");
    return it == appstore_config->end() ? nullptr : &it->second;
}

Table HelperLibrary::merge_tables(const Table& first, const Table& second) {
    return makeover::merge_tables(first, second);
}

Table HelperLibrary::get_value_with_fallback(const Table& table, const std::string& key,
                                             Table fallback) {
    return makeover::get_value_with_fallback(table, key, std::move(fallback));
}

void HelperLibrary::create_json_table(const std::string& directory, const std::string& key,
                                      Table table) {
    catalogues_.create_json_table(directory, key, std::move(table));
}

void HelperLibrary::set_json_value(const std::string& key, const std::string& field, Table value) {
    catalogues_.set_json_value(key, field, std::move(value));
}

void HelperLibrary::execute_random_action(int low, int high, int target,
                                          const std::function<void()>& action) {
    if (low > high)
        return;
    if (random_.integer(low, high) == target && action)
        action();
}

}  // namespace makeover
