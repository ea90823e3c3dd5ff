/*
 * Runs the interstitial cycle, handles plug-in events and reads the provider settings; the banner
 * methods of the class are in ads_library_banner.cpp. init_ads has to come first: it keeps the
 * store records and has admob_init start the plug-in, and until then plugin() is null and the show
 * and load calls do nothing. From then on admob_load_interstital raises interstitial_requested,
 * show_interstitial puts a loaded interstitial on screen, and its closed event lowers the flag and
 * requests the next. Per-scene switches are looked up in the configuration document at each call,
 * while the providers are copied in by set_dynamic_config_providers.
 */
#include "game/lib/ads_library.hpp"

#include <algorithm>
#include <cctype>

#include "engine/console.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/text.hpp"

namespace makeover {

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The providers as an analytics label: "1=admob 2=other ".
std::string providers_label(const std::vector<std::string>& providers) {
    Table positions = Table::object();
    for (size_t i = 0; i < providers.size(); ++i)
        positions[std::to_string(i + 1)] = providers[i];
    return AnalyticsLibrary::make_label(positions);
}

}  // namespace

// The collaborators are kept as references, so each of them must outlive this object.
AdsLibrary::AdsLibrary(const BuildIdentity& identity, PluginLoader& plugins,
                       AnalyticsLibrary& analytics, AudioLibrary& audio,
                       const DynamicConfig& dynamic_config, const RenderSetup& render_setup,
                       const engine::Screen& screen, engine::Stage& stage,
                       const engine::Console& console)
    : internet_on(identity.platform != "iOS"),
      identity_(identity),
      plugins_(plugins),
      analytics_(analytics),
      audio_(audio),
      dynamic_config_(dynamic_config),
      render_setup_(render_setup),
      screen_(screen),
      stage_(stage),
      console_(console) {}

bool AdsLibrary::is_free() const {
    return identity_.is_free();
}

bool AdsLibrary::is_ios() const {
    return identity_.platform == "iOS";
}

// Null before init_ads and for a store without a row. The pointer goes into the caller's map and
// is valid only as long as that row is.
const AdRecord* AdsLibrary::store_record() const {
    if (!ad_config_)
        return nullptr;
    auto it = ad_config_->find(identity_.store);
    return it == ad_config_->end() ? nullptr : &it->second;
}

void AdsLibrary::log_event(const std::string& category, const std::string& action,
                           const Table& parameters) const {
    analytics_.log_event(category, action, parameters);
}

void AdsLibrary::log_store_error(const std::string& action) const {
    log_event("admob_error", action, {{"store", identity_.store}});
}

void AdsLibrary::init_ads(const AdConfig& ad_config) {
    // Only the address is kept, so the caller's map must stay alive as long as this object uses
    // it. It is set even with ads disabled.
    ad_config_ = &ad_config;
    if (!ads_enabled)
        return;
    // A store without a record keeps the providers set so far, initially admob; a record with
    // empty fields falls back to admob explicitly.
    if (const AdRecord* record = store_record()) {
        interstitial_providers = record->interstitial_providers.empty()
                                     ? std::vector<std::string>{"admob"}
                                     : record->interstitial_providers;
        banner_provider = record->banner_provider.empty() ? "admob" : record->banner_provider;
    }
    admob_init();
    log_event("ads", "init ",
              {{"interstitial_providers", providers_label(interstitial_providers)},
               {"banner_provider", banner_provider}});
}

// Starts the plug-in only for a free build with a named store, a record for it and a plug-in of
// the right type. Any early return leaves admob_initialized as it was.
void AdsLibrary::admob_init() {
    if (!is_free() || identity_.store.empty())
        return;
    const AdRecord* record = store_record();
    if (!record) {
        log_event("admob_error", "initialize_failure");
        return;
    }
    // The cast gives null both when the loader returns nothing and when the module is not an
    // AdsService, so one check covers both.
    plugin_ = dynamic_cast<AdsService*>(plugins_.load_module(plugin_name));
    if (!plugin_) {
        console_.print("Ad plug-in not available");
        return;
    }
    AdOptions options;
    options.test_mode = record->admob_test_mode;
    options.debug_log = record->admob_debug_log;
    options.designed_for_families = record->google_designed_for_families;
    // The listener holds a handle tied to life_ instead of a bare this, so an event that comes
    // after destruction finds null and is dropped.
    plugin_->init(
        [alive = engine::Handle<AdsLibrary>(this, life_)](const AdEvent& event) {
            if (AdsLibrary* self = alive.get())
                self->admob_listener(event);
        },
        options);
    // Must precede the load: plugin() answers null until this is set, and the first request would
    // be skipped.
    admob_initialized = true;
    admob_load_interstital();
}

// Restarts the rotation, then takes over only members of the right type. A provider array replaces
// the whole list and its non-text entries are skipped; with no text entries the list ends up empty
// and get_next_interstitial_provider answers "none".
void AdsLibrary::set_dynamic_config_providers() {
    current_provider_index = 1;
    if (auto providers = get_dynamic_config_value("interstitial_providers");
        providers && providers->is_array()) {
        interstitial_providers.clear();
        for (const auto& name : *providers)
            if (name.is_string())
                interstitial_providers.push_back(name.get<std::string>());
    }
    if (auto provider = get_dynamic_config_value("banner_provider");
        provider && provider->is_string())
        banner_provider = provider->get<std::string>();
}

// Returns a copy of the member, or nothing when the document, its ads object or the member is
// absent.
std::optional<Table> AdsLibrary::get_dynamic_config_value(const std::string& key) const {
    const auto& document = dynamic_config_.config;
    if (!document || !document->is_object())
        return std::nullopt;
    auto ads = document->find("ads");
    if (ads == document->end() || !ads->is_object())
        return std::nullopt;
    // A null member is no member: the caller's default, as for every other remote lookup.
    auto member = ads->find(key);
    if (member == ads->end() || member->is_null())
        return std::nullopt;
    return *member;
}

// The default covers only a missing or null member. A value of another type comes back as it is,
// so callers check the type themselves.
Table AdsLibrary::get_config_value(const std::string& key, Table default_value) const {
    auto value = get_dynamic_config_value(key);
    return value ? *value : std::move(default_value);
}

// A missing switch gives by_default, or true without one. The text " Off " becomes "OFF" and
// forbids, while a boolean false is not text and so allows.
bool AdsLibrary::can_show_interstitial(const std::string& key,
                                       std::optional<bool> by_default) const {
    auto value = get_dynamic_config_value(key);
    if (!value)
        return by_default.value_or(true);
    // Only the text "off" in any case and padding forbids; anything else allows.
    if (!value->is_string())
        return true;
    return upper(trim_string(value->get<std::string>())) != "OFF";
}

bool AdsLibrary::show_interstitial(const std::string& key, std::optional<bool> by_default) {
    if (!ads_enabled)
        return false;
    bool shown = false;
    if (can_show_interstitial(key, by_default)) {
        // Each permitted call uses up one turn of the rotation, and only an admob turn can show
        // something: with admob and other listed, every second call shows nothing.
        if (get_next_interstitial_provider() == "admob")
            shown = admob_show_interstital();
        // Counted whether or not anything could be shown.
        ++num_interstitials_shown;
        log_event("ads", "show_interstitial", {{"total_number", num_interstitials_shown}});
    }
    // Runs even when the scene's switch is off, to have an interstitial ready later; it does
    // nothing while a request is still outstanding.
    admob_load_interstital();
    return shown;
}

std::string AdsLibrary::get_next_interstitial_provider() {
    if (interstitial_providers.empty())
        return "none";
    // The list can be replaced by a shorter one, so a position outside 1 to its size goes back to
    // the start before it is used.
    if (current_provider_index < 1 || current_provider_index > interstitial_providers.size())
        current_provider_index = 1;
    std::string name = interstitial_providers[current_provider_index - 1];
    // Positions count from 1: with two providers, 1 gives 1 % 2 + 1 = 2 and 2 gives 2 % 2 + 1 = 1.
    // The empty check above keeps the divisor from being zero.
    current_provider_index = current_provider_index % interstitial_providers.size() + 1;
    return name;
}

bool AdsLibrary::admob_show_interstital() {
    AdsService* service = plugin();
    if (!is_free() || !ads_enabled || !service || !service->is_interstitial_loaded())
        return false;
    service->show_interstitial();
    log_event("admob", "showing_interstitial");
    return true;
}

bool AdsLibrary::admob_is_interstital_loaded() {
    AdsService* service = plugin();
    return is_free() && service && service->is_interstitial_loaded();
}

void AdsLibrary::admob_load_interstital() {
    AdsService* service = plugin();
    if (!is_free() || !service || interstitial_requested)
        return;
    // Relies on admob_init having found a record before it set admob_initialized; store_record()
    // is not checked for null here.
    const std::string unit = trim_string(store_record()->admob_inrestital_adunitid);
    if (unit.empty()) {
        log_store_error("missing_interstitial_id");
        return;
    }
    // Raised before the call, so that an error event delivered during it could still lower the
    // flag.
    interstitial_requested = true;
    service->load_interstitial(unit);
}

// Updates this module's own state first, then calls the single hook, then the subscribers, so both
// see the flags and the banner strip already up to date.
void AdsLibrary::admob_listener(const AdEvent& event) {
    if (event.type.empty()) {
        log_event("admob_error", "missing_event_or_event_type");
        return;
    }
    const bool interstitial = event.type == "interstitial";
    if (event.type == "banner" && event.phase == "loaded") {
        internet_on = true;
        display_banner_background();
    }
    // No new request is made here; after a failed interstitial the next show_interstitial asks
    // again.
    if (event.phase == "error") {
        internet_on = false;
        interstitial_requested = false;
    }
    if (interstitial && event.phase == "closed") {
        // The flag has to drop first, because admob_load_interstital returns at once while it is
        // set.
        interstitial_requested = false;
        admob_load_interstital();
    }
    auto& audio = audio_;
    if (interstitial && event.phase == "shown" && is_ios()) {
        // Remembered for the closed event, so that music which was silent before the interstitial
        // is not started by it.
        ios_was_audio_playing = audio.is_audio_playing(ios_music_key_name);
        if (*ios_was_audio_playing)
            audio.pause_audio_admob(ios_music_key_name);
    }
    if (interstitial && event.phase == "closed" && is_ios() &&
        ios_was_audio_playing.value_or(false))
        audio.resume_audio_admob(ios_music_key_name);
    if (on_admob_event) {
        auto action = on_admob_event;  // the hook may be replaced while it runs
        action(event);
    }
    ad_events(event);
}

std::string AdsLibrary::close_test_interstitial() {
    if (!plugin_)
        return "no ad plug-in was started";
    return plugin_->close_test_interstitial();
}

bool AdsLibrary::test_interstitial_closable() const {
    return plugin_ && plugin_->test_interstitial_closable();
}

// The banner_background entry is null without a strip on the stage, and plugin is null until one
// has been loaded.
nlohmann::ordered_json AdsLibrary::dump() const {
    nlohmann::ordered_json background = nullptr;
    if (const engine::Group* group = bg_group.get()) {
        const auto* strip = group->data<BannerBackground>();
        background = {{"title", strip ? strip->title : ""},
                      {"height", strip ? strip->height : 0.0},
                      {"visible", group->visible()}};
    }
    return {{"ads_enabled", ads_enabled},
            {"internet_on", internet_on},
            {"admob_initialized", admob_initialized},
            {"interstitial_requested", interstitial_requested},
            {"num_interstitials_shown", num_interstitials_shown},
            {"interstitial_providers", interstitial_providers},
            {"current_provider_index", current_provider_index},
            {"banner_provider", banner_provider},
            {"last_banner_type", last_banner_type},
            {"last_banner_position_horiz", last_banner_position_horiz},
            {"last_banner_position_vert", last_banner_position_vert},
            {"banner_background", std::move(background)},
            {"plugin", plugin_ ? plugin_->recorded() : nlohmann::ordered_json(nullptr)}};
}

}  // namespace makeover
