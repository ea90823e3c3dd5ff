/*
 * Gates usage reports and forwards them to a plug-in that is looked up on first need. init hands
 * over the session and raises ga_initialized; events and screen names are dropped until then, so
 * it has to run before them. Calls reach the plug-in through service(), and without one they do
 * nothing.
 */
#include "game/lib/analytics_library.hpp"

#include "engine/console.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/tables.hpp"
#include "game/lib/text.hpp"

namespace makeover {

AnalyticsLibrary::AnalyticsLibrary(const BuildIdentity& identity, PluginLoader& plugins,
                                   std::string app_name, const engine::Console& console)
    : identity_(identity), plugins_(plugins), app_name_(std::move(app_name)), console_(console) {}

bool AnalyticsLibrary::is_ftu() const {
    return identity_.is_ftu();
}

// A found plug-in is cached; a failed lookup leaves plugin_ null, so the next call tries again.
// The cast also gives null for a module that is not an AnalyticsService.
AnalyticsService* AnalyticsLibrary::service() {
    if (!plugin_)
        plugin_ = dynamic_cast<AnalyticsService*>(plugins_.load_module(plugin_name));
    return plugin_;
}

void AnalyticsLibrary::init(const AdConfig& ad_config) {
    if (is_ftu())
        return;
    const auto& helper = identity_;
    auto record = ad_config.find(helper.store);
    if (record == ad_config.end())
        return;
    // Tested after trimming, so an identifier that trims to nothing counts as missing and leaves
    // analytics uninitialised.
    const std::string property_id = trim_string(record->second.ga_property_id);
    if (property_id.empty())
        return;
    AnalyticsService* plugin = service();
    if (!plugin) {
        console_.print("Analytics plug-in not available");
        return;
    }
    AnalyticsSession session;
    session.property_id = property_id;
    session.session_timeout_minutes = session_timeout_minutes;
    session.game_name = app_name_;
    session.game_version = helper.version;
    plugin->init(session);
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

// Nulls are filtered out before rendering: {"level": 3, "tool": null} reaches
// get_concatenated_table as {"level": 3}. The default null parameters is not an object and gives
// an empty label.
std::string AnalyticsLibrary::make_label(const Table& parameters) {
    if (!parameters.is_object())
        return {};
    Table present = Table::object();
    for (auto& [name, value] : parameters.items())
        if (!value.is_null())
            present[name] = value;
    return get_concatenated_table(present);
}

// Reads plugin_ directly instead of calling service(), so a dump never triggers a plug-in load.
nlohmann::ordered_json AnalyticsLibrary::dump() const {
    return plugin_ ? plugin_->recorded() : nlohmann::ordered_json::array();
}

}  // namespace makeover
