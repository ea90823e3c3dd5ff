// The shared helper module, as a façade over its parts: the build identity (which it is), the
// catalogue registry, the process-wide handlers, the privacy-policy button, the plug-in loader
// and the random trigger; the JSON file, text, table and collision routines answer through it
// as well (their own headers: table_files, text, tables, collision).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/catalogue_registry.hpp"
#include "game/lib/collision.hpp"
#include "game/lib/plugins.hpp"
#include "game/lib/privacy_policy.hpp"
#include "game/lib/process_handlers.hpp"
#include "game/lib/table.hpp"
#include "game/lib/table_files.hpp"
#include "game/lib/tables.hpp"
#include "game/lib/text.hpp"
#include "game/store_records.hpp"

namespace engine {
class Assets;
class Console;
class Platform;
class Random;
struct Screen;
}  // namespace engine

namespace makeover {

struct BuildConfig;

class HelperLibrary : public BuildIdentity {
  public:
    // Computes the build identity from the platform and writes the identity banner. The process
    // handlers and the plug-in loader, which work on the engine itself, are made before it.
    HelperLibrary(engine::Platform& platform, const engine::Screen& screen,
                  const engine::Assets& assets, engine::Random& random,
                  const engine::Console& console, const BuildConfig& build_config,
                  const WayOut& way_out, ProcessHandlers& handlers, PluginLoader& plugin_loader);

    // The parts.
    CatalogueRegistry& catalogues() { return catalogues_; }
    PluginLoader& plugin_loader() { return plugin_loader_; }

    // App-store records, by store build key.
    AppstoreConfig* appstore_config = nullptr;
    void init_config(AppstoreConfig& records);
    AppstoreRecord* get_appstore_config() const;
    AppstoreRecord* get_paid_appstore_config() const;

    // Process handlers.
    void disable_console_output() { handlers_.disable_console_output(); }
    void attach_unhandled_exception_handler() { handlers_.attach_unhandled_exception_handler(); }
    void handle_default_keys_press() { handlers_.handle_default_keys_press(); }

    // Catalogue registry.
    static std::string get_scene_key(const std::string& scene) {
        return CatalogueRegistry::get_scene_key(scene);
    }
    void preload_json(const std::string& scene) { catalogues_.preload_json(scene); }
    Table* get_scene_table(const std::string& scene) { return catalogues_.get_scene_table(scene); }
    Table* get_json_table(const std::string& key) { return catalogues_.get_json_table(key); }
    void preload_json_table(const std::string& directory, const std::string& key) {
        catalogues_.preload_json_table(directory, key);
    }
    void create_json_table(const std::string& directory, const std::string& key, Table table);
    [[nodiscard]] bool commit_json_table(const std::string& key) {
        return catalogues_.commit_json_table(key);
    }
    void set_json_value(const std::string& key, const std::string& field, Table value);

    // Files, text, tables and collision.
    [[nodiscard]] static bool save_file(const std::string& directory, const std::string& file_name,
                                        const Table& table) {
        return makeover::save_file(directory, file_name, table);
    }
    [[nodiscard]] static std::optional<Table> load_file(const std::string& directory,
                                                        const std::string& file_name) {
        return makeover::load_file(directory, file_name);
    }
    static std::string trim_string(const std::optional<std::string>& text) {
        return makeover::trim_string(text);
    }
    static std::string get_limited_string(const std::optional<std::string>& text, size_t limit,
                                          const std::optional<std::string>& tail) {
        return makeover::get_limited_string(text, limit, tail);
    }
    static std::vector<std::string> split(std::string_view text, std::string_view separator,
                                          std::vector<std::string> list = {}) {
        return makeover::split(text, separator, std::move(list));
    }
    static bool has_control_character(std::string_view text) {
        return makeover::has_control_character(text);
    }
    static std::vector<std::string> get_dictionary_keys(const Table& table) {
        return makeover::get_dictionary_keys(table);
    }
    static size_t get_dictionary_length(const Table& table) {
        return makeover::get_dictionary_length(table);
    }
    static std::string get_concatenated_table(const Table& table) {
        return makeover::get_concatenated_table(table);
    }
    static Table merge_tables(const Table& first, const Table& second);
    static Table get_value_with_fallback(const Table& table, const std::string& key,
                                         Table fallback);
    static bool has_collided(const engine::DisplayObject* a, const engine::DisplayObject* b) {
        return makeover::has_collided(a, b);
    }
    static bool has_collided(const engine::Bounds& a, const engine::Bounds& b) {
        return makeover::has_collided(a, b);
    }

    // Random.
    void execute_random_action(int low, int high, int target, const std::function<void()>& action);

    // Display.
    std::unique_ptr<engine::Group> show_privacy_policy(const std::string& horizontal,
                                                       const std::string& vertical,
                                                       std::function<void()> on_tap = {}) {
        return privacy_policy_.show_privacy_policy(horizontal, vertical, std::move(on_tap));
    }

    // Plug-ins.
    PluginRegistry& plugins() { return plugin_loader_.plugins(); }
    bool is_module_loaded(const std::string& name) const {
        return plugin_loader_.is_module_loaded(name);
    }
    Plugin* load_module(const std::string& name) { return plugin_loader_.load_module(name); }

  private:
    engine::Random& random_;
    CatalogueRegistry catalogues_;
    ProcessHandlers& handlers_;
    PrivacyPolicy privacy_policy_;
    PluginLoader& plugin_loader_;
};

}  // namespace makeover
