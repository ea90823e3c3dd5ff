// The game's single door to usage analytics: events (category, action, parameters rendered as a
// label) and screen names, forwarded to the analytics plug-in. Silent in the ftu flavour, for a
// store without a property identifier and in a build without the plug-in.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/lib/plugins.hpp"
#include "game/lib/table.hpp"
#include "game/store_records.hpp"

namespace engine {
class Console;
}

namespace makeover {

class BuildIdentity;

// What the plug-in is initialised with.
struct AnalyticsSession {
    std::string property_id;
    double session_timeout_minutes = 15;
    std::string game_name;
    std::string game_version;
    bool debug_log = false;
};

// The operations the game asks of an analytics plug-in; nothing they answer is used.
class AnalyticsService : public Plugin {
  public:
    virtual void init(const AnalyticsSession& session) = 0;
    virtual void start_tracking() = 0;
    virtual void stop_tracking() = 0;
    virtual void log_event(const std::string& category, const std::string& action,
                           const std::string& label) = 0;
    virtual void set_screen(const std::string& name) = 0;
    // Everything received, in order, for the driver's dump.
    virtual nlohmann::ordered_json recorded() const { return nlohmann::ordered_json::array(); }
};

class AnalyticsLibrary {
  public:
    static constexpr const char* plugin_name = "analytics";
    static constexpr double session_timeout_minutes = 15;

    // `app_name`: the game name the plug-in reports.
    AnalyticsLibrary(const BuildIdentity& identity, PluginLoader& plugins, std::string app_name,
                     const engine::Console& console);

    bool ga_initialized = false;

    void init(const AdConfig& ad_config);
    void start_tracking();
    void stop_tracking();
    // `parameters`: an object of texts and numbers, or null for none.
    void log_event(const std::string& category, const std::string& action,
                   const Table& parameters = nullptr);
    void set_screen(const std::string& name);

    // "name=value " per entry, the last one included; absent (null) values are left out.
    static std::string make_label(const Table& parameters);
    // The plug-in's record of what it received (an empty list without plug-in).
    nlohmann::ordered_json dump() const;

  private:
    bool is_ftu() const;
    AnalyticsService* service();
    const BuildIdentity& identity_;
    PluginLoader& plugins_;
    const std::string app_name_;
    const engine::Console& console_;
    AnalyticsService* plugin_ = nullptr;  // owned by the helper library's loaded modules
};

}  // namespace makeover
