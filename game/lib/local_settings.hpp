// What the game remembers between launches: how many times it was launched and the state of the
// rating popup, kept in "user_info.json" in the temporary directory. Read once at start-up,
// written on every suspend and on exit; never read or written in the ftu flavour.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "game/lib/table.hpp"

namespace engine {
class Console;
}

namespace makeover {

class BuildIdentity;
class DynamicConfig;

class LocalSettings {
  public:
    static constexpr const char* settings_file_name = "user_info.json";
    // A settings file is a few dozen bytes; a bigger one is not ours and is not read.
    static constexpr uintmax_t max_file_bytes = 64 * 1024;
    static constexpr int64_t default_num_times_show = 3;
    static constexpr int64_t default_skip_sessions = 3;
    static constexpr const char* default_rate_message =
        "Do you like our game? We'd love to hear from you!";

    LocalSettings(const BuildIdentity& identity, const DynamicConfig& dynamic_config,
                  std::string temp_dir, const engine::Console& console);

    // The file's content: an object whose "rating" object holds the counters.
    Table settings;
    // Set by load(); reset_rating_data does nothing before it.
    bool loaded = false;

    // A missing, unreadable, oversized or wrongly shaped file leaves an empty rating state,
    // and the next save replaces the file whole.
    void load();
    // A file that cannot be written is skipped with a console line; `settings` stay as they are.
    void save();
    void increment_game_sessions();
    void increment_rate_shown();
    int64_t get_number_rate_shown() const;
    void set_rate_dont_show();
    // Stops the popup for good once it has been shown get_num_times_show() times.
    void set_rate_dont_bother();
    std::string get_rate_text() const;
    int64_t get_num_times_show() const;
    // Not ftu, not opted out, and the launch count a multiple of the remote "skip_sessions"
    // (default 3); a "skip_sessions" that is not a positive whole number never allows it.
    bool can_show_rate_dialog() const;
    // Once loaded: a fresh rating state; the launch count starts again at the next launch.
    void reset_rating_data();

  private:
    bool is_ftu() const;
    Table& rating();
    const Table* rating_value(const char* key) const;
    // A counter of the rating state; absent counts as 0.
    int64_t count(const char* key) const;
    void increment(const char* key);
    // A remote rating value that is a number, else the default.
    Table remote_number(const char* key, int64_t default_value) const;
    const BuildIdentity& identity_;
    const DynamicConfig& dynamic_config_;
    const std::string temp_dir_;
    const engine::Console& console_;
};

}  // namespace makeover
