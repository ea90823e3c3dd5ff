// The shared helper module: build identity and console switch, the process-wide handlers, the
// catalogue registry, JSON file routines, text and table utilities, the random trigger, the
// bounding-box collision test, the privacy-policy button and plug-in loading.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.hpp"
#include "game/lib/plugins.hpp"
#include "game/store_records.hpp"

namespace makeover {

class App;

// Every table the game reads or writes: objects keep the file's order of keys.
using Table = nlohmann::ordered_json;

struct CatalogueEntry {
    std::string directory;
    std::string file_path;
    Table json_table;
};

// Annotations of the privacy-policy button, for its owner to colour.
struct PrivacyPolicyButton : engine::ObjectData {
    engine::Handle<engine::Rect> background;
    engine::Handle<engine::Text> privacy_policy_text;
};

class HelperLibrary {
  public:
    // Computes the build identity from the platform and writes the identity banner.
    explicit HelperLibrary(App& app);

    // Build identity, fixed for the life of the process.
    std::string build;
    std::string store;
    std::string store_build;
    std::string version;
    std::string device_id;
    std::string platform;
    AppstoreConfig* appstore_config = nullptr;

    static std::string get_store_type(const std::optional<std::string>& package_name,
                                      const std::string& target_store);
    static std::string get_app_free_or_paid(const std::optional<std::string>& version,
                                            const std::string& free_mark,
                                            const std::string& paid_mark);
    std::string get_store_type() const;
    std::string get_app_free_or_paid() const;

    void init_config(AppstoreConfig& records);
    AppstoreRecord* get_appstore_config() const;
    AppstoreRecord* get_paid_appstore_config() const;
    void display_game_config() const;
    void disable_console_output();
    void attach_unhandled_exception_handler();
    void handle_default_keys_press();

    // Catalogue registry: entries are only added, never replaced.
    std::map<std::string, CatalogueEntry> json_files;
    static std::string get_scene_key(const std::string& scene);
    void preload_json(const std::string& scene);
    void preload_json_table(const std::string& directory, const std::string& key);
    Table* get_scene_table(const std::string& scene);
    void create_json_table(const std::string& directory, const std::string& key, Table table);
    [[nodiscard]] bool commit_json_table(const std::string& key);
    Table* get_json_table(const std::string& key);
    void set_json_value(const std::string& key, const std::string& field, Table value);

    // Files (engine/files.hpp, engine/json.hpp). save_file replaces the file atomically, so a
    // crash mid-write never leaves a torn file; false when it cannot be written. load_file gives
    // nothing for a missing, unreadable or non-regular file, and for text that is not JSON or is
    // nested deeper than engine::max_json_depth.
    [[nodiscard]] static bool save_file(const std::string& directory, const std::string& file_name,
                                        const Table& table);
    [[nodiscard]] static std::optional<Table> load_file(const std::string& directory,
                                                        const std::string& file_name);

    // Text.
    static std::string trim_string(const std::optional<std::string>& text);
    static std::string get_limited_string(const std::optional<std::string>& text, size_t limit,
                                          const std::optional<std::string>& tail);
    static std::vector<std::string> split(std::string_view text, std::string_view separator,
                                          std::vector<std::string> list = {});
    // Whether the text holds a byte below 0x20 or DEL (CR and LF among them).
    static bool has_control_character(std::string_view text);

    // Tables, in the table's own iteration order. A null table counts as none.
    static std::vector<std::string> get_dictionary_keys(const Table& table);
    static size_t get_dictionary_length(const Table& table);
    static std::string get_concatenated_table(const Table& table);
    static Table merge_tables(const Table& first, const Table& second);
    static Table get_value_with_fallback(const Table& table, const std::string& key,
                                         Table fallback);

    // Random.
    void execute_random_action(int low, int high, int target, const std::function<void()>& action);

    // Display.
    static bool has_collided(const engine::DisplayObject* a, const engine::DisplayObject* b);
    static bool has_collided(const engine::Bounds& a, const engine::Bounds& b);
    std::unique_ptr<engine::Group> show_privacy_policy(const std::string& horizontal,
                                                       const std::string& vertical,
                                                       std::function<void()> on_tap = {});

    // Plug-ins.
    PluginRegistry& plugins() { return plugins_; }
    bool is_module_loaded(const std::string& name);
    Plugin* load_module(const std::string& name);

  private:
    void log(const std::string& line) const;
    void answer_back_key();
    App& app_;
    PluginRegistry plugins_;
    std::map<std::string, std::unique_ptr<Plugin>> loaded_modules_;
};

}  // namespace makeover
