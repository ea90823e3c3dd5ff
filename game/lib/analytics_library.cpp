/*
 * Passes usage data to a plug-in that is looked up on first need and then kept. Initialisation
 * finds the current store's property identifier and opens the session; until that has succeeded,
 * events and screen names are dropped. Starting and stopping depend only on the build flavour and
 * on the plug-in being there.
 */
#include "game/lib/analytics_library.hpp"

#include "engine/engine.hpp"
#include "game/app.hpp"
#include "game/lib/helper_library.hpp"

namespace makeover {

AnalyticsLibrary::AnalyticsLibrary(App& app) : app_(app) {}

bool AnalyticsLibrary::is_ftu() const {
    return app_.helper_library().build == "ftu";
}

// A module that is missing or of another type leaves the pointer null, so the next call tries
// again. Callers must test the result.
AnalyticsService* AnalyticsLibrary::service() {
    if (!plugin_)
        plugin_ = dynamic_cast<AnalyticsService*>(app_.helper_library().load_module(plugin_name));
    return plugin_;
}

void AnalyticsLibrary::init(const AdConfig& ad_config) {
    if (is_ftu())
        return;
    const auto& helper = app_.helper_library();
    auto record = ad_config.find(helper.store);
    if (record == ad_config.end())
        return;
    const std::string property_id = HelperLibrary::trim_string(record->second.ga_property_id);
    if (property_id.empty())
        return;
    AnalyticsService* plugin = service();
    if (!plugin) {
        app_.log("Analytics plug-in not available");
        return;
    }
    AnalyticsSession session;
    session.property_id = property_id;
    session.session_timeout_minutes = session_timeout_minutes;
    session.game_name = app_.engine().platform().info().app_name;
    session.game_version = helper.version;
    plugin->init(session);
    // Set last: each early return above leaves it false, which keeps log_event and set_screen
    // silent.
    ga_initialized = true;
}

void AnalyticsLibrary::start_tracking() {
    if (is_ftu())
        return;
    if (auto* plugin = service())
        plugin->start_tracking();
}

void AnalyticsLibrary::stop_tracking() {
    if (is_ftu())
        return;
    if (auto* plugin = service())
        plugin->stop_tracking();
}

void AnalyticsLibrary::log_event(const std::string& category, const std::string& action,
                                 const Table& parameters) {
    if (is_ftu() || !ga_initialized)
        return;
    if (auto* plugin = service())
        plugin->log_event(category, action, make_label(parameters));
}

void AnalyticsLibrary::set_screen(const std::string& name) {
    if (is_ftu() || !ga_initialized)
        return;
    if (auto* plugin = service())
        plugin->set_screen(name);
}

// Null parameters, the default of log_event, give an empty label.
std::string AnalyticsLibrary::make_label(const Table& parameters) {
    if (!parameters.is_object())
        return {};
    // Entries are copied into a new object because the caller's table is const. For example, a
    // scene of "menu" and a null item become "scene=menu ".
    Table present = Table::object();
    for (auto& [name, value] : parameters.items())
        if (!value.is_null())
            present[name] = value;
    return HelperLibrary::get_concatenated_table(present);
}

// Reads the pointer directly instead of calling service(), so a dump never loads the plug-in.
nlohmann::ordered_json AnalyticsLibrary::dump() const {
    return plugin_ ? plugin_->recorded() : nlohmann::ordered_json::array();
}

}  // namespace makeover
