/*
 * Answers the game's ad calls by running timers instead of contacting a network. Calls are put on
 * record, loads become delayed actions on the engine's timers, and fill_ decides how they end.
 * init has to come first: until it stores options_, requests to load a banner or an interstitial
 * are recorded and then dropped. One interstitial at a time moves from loading to ready to on
 * screen, and its flags turn away calls made out of turn. Events reach the listener through emit,
 * which the timers run, not the call that caused them.
 */
#include "game/plugins/ads/simulated_ad_network.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/build_config.hpp"

namespace makeover {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::pair<AdFill, const char*> fill_names[] = {
    {AdFill::fill, "fill"},
    {AdFill::no_fill, "no-fill"},
    {AdFill::error, "error"},
    {AdFill::slow, "slow"},
};

constexpr double standard_densities[] = {0.75, 1, 1.5, 2, 3, 4};
constexpr double phone_short_side_dp = 360, tablet_short_side_dp = 768;

// Keeps three decimals, so 1234.56789 becomes 1234.568 and the recorded times and sizes stay
// short.
double rounded(double v) {
    return std::round(v * 1000) / 1000;
}

}  // namespace

// The match is exact, hyphen and case included; any other text gives nullopt and leaves the choice
// of a default to the caller.
std::optional<AdFill> ad_fill_named(const std::string& name) {
    for (const auto& [fill, text] : fill_names)
        if (name == text)
            return fill;
    return std::nullopt;
}

const char* ad_fill_name(AdFill fill) {
    for (const auto& [value, text] : fill_names)
        if (value == fill)
            return text;
    return "fill";
}

SimulatedAdNetwork::SimulatedAdNetwork(engine::Engine& engine, AdFill fill)
    : engine_(engine), fill_(fill) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The layer hangs on the engine's stage, not on this object, so it has to be taken down here;
    // the handle gives null when no layer was ever made.
    if (engine::Group* layer = layer_.get())
        layer->remove_self();
}

std::string SimulatedAdNetwork::device_type_for(const engine::Screen& screen) {
    const double long_side = std::max(screen.pixel_width, screen.pixel_height);
    // At least 1, so that a screen without a size does not divide by zero.
    const double short_side = std::max(1, std::min(screen.pixel_width, screen.pixel_height));
    // Orientation plays no part: 2048 by 1536 and 1536 by 2048 both give 1.33, a tablet, while
    // 1920 by 1080 gives 1.78, a phone. Exactly 1.5 is a phone.
    return long_side / short_side < 1.5 ? "tablet" : "phone";
}

double SimulatedAdNetwork::density_for(const engine::Screen& screen) {
    const double short_side = std::min(screen.pixel_width, screen.pixel_height);
    const double typical =
        device_type_for(screen) == "tablet" ? tablet_short_side_dp : phone_short_side_dp;
    // A phone 750 pixels across gives 750 / 360 = 2.08, which becomes 2; a tablet 1536 across
    // gives 1536 / 768 = 2 exactly.
    const double raw = short_side / typical;
    double best = standard_densities[0];
    // The strict comparison lets the lower density win a tie: 1.25 is as far from 1 as from 1.5
    // and becomes 1. Values outside the table end at 0.75 or 4.
    for (double d : standard_densities)
        if (std::abs(d - raw) < std::abs(best - raw))
            best = d;
    return best;
}

double SimulatedAdNetwork::banner_height_dp(const std::string& device_type,
                                            const std::string& type) {
    return device_type == "tablet" && type != "banner" ? 90 : 50;
}

double SimulatedAdNetwork::now() const {
    return rounded(engine_.now());
}

void SimulatedAdNetwork::keep_latest(Json& record, Json entry) {
    // One entry comes in and at most one goes out, the oldest at the front, so the size never
    // passes recorded_entries.
    record.push_back(std::move(entry));
    if (record.size() > recorded_entries)
        record.erase(record.begin());
}

void SimulatedAdNetwork::record_call(const std::string& name, Json details) {
    Json call{{"call", name}, {"time", now()}};
    // Details are merged into the call's own entry, beside its name and time; the default null
    // adds nothing.
    if (details.is_object())
        for (auto& [key, value] : details.items())
            call[key] = value;
    keep_latest(calls_, std::move(call));
}

double SimulatedAdNetwork::load_delay(double base) const {
    // An error ignores the base delay. Otherwise a slow banner takes 600 * 6 = 3600 ms and a slow
    // interstitial 1000 * 6 = 6000 ms.
    if (fill_ == AdFill::error)
        return error_ms;
    return fill_ == AdFill::slow ? base * slow_factor : base;
}

// The actions passed in capture a bare this, so the timer is started for a handle tied to life_
// and not for the action alone.
engine::Handle<engine::Timer> SimulatedAdNetwork::after(double ms, std::function<void()> action) {
    return engine_.timers().start_for(
        engine::Handle<SimulatedAdNetwork>(this, life_), ms,
        [action = std::move(action)](const engine::TimerEvent&) { action(); });
}

void SimulatedAdNetwork::emit(const AdEvent& event) {
    // Recorded before the listener runs, so the event's entry precedes those of anything the
    // listener sets off.
    keep_latest(events_, {{"type", event.type}, {"phase", event.phase}, {"time", now()}});
    if (listener_) {
        // Called through a copy, because a listener that calls init again replaces listener_ while
        // it is still running.
        auto listener = listener_;
        listener(event);
    }
    // Whatever the game put up on hearing it, the network's views stay in front.
    keep_on_top();
}

void SimulatedAdNetwork::init(AdListener listener, const AdOptions& options) {
    record_call("init", {{"child_directed_treatment", options.child_directed_treatment},
                         {"test_mode", options.test_mode},
                         {"debug_log", options.debug_log},
                         {"designed_for_families", options.designed_for_families
                                                       ? Json(*options.designed_for_families)
                                                       : Json(nullptr)}});
    listener_ = std::move(listener);
    // A value in options_ is what marks the network as initialised for show_banner and
    // load_interstitial.
    options_ = options;
}

void SimulatedAdNetwork::show_banner(const std::string& ad_unit, const std::string& type,
                                     const std::string& horizontal, const std::string& vertical) {
    record_call(
        "show_banner",
        {{"ad_unit", ad_unit}, {"type", type}, {"horizontal", horizontal}, {"vertical", vertical}});
    if (!options_)
        return;
    // Only the latest request counts: a load still pending is dropped with its event. A banner
    // already on screen stays until the new one replaces it, and also if the new one fails.
    engine_.timers().cancel(banner_load_);
    test_ad_views::BannerPlace place{ad_unit, type, horizontal, vertical};
    banner_load_ = after(load_delay(banner_load_ms), [this, place] {
        if (fill_ == AdFill::error) {
            emit({"banner", "error"});
            return;
        }
        put_banner_on_screen(place);
        emit({"banner", "loaded"});
    });
}

void SimulatedAdNetwork::hide_banner() {
    record_call("hide_banner");
    // Without this, a banner still loading would appear after the game had hidden it.
    engine_.timers().cancel(banner_load_);
    remove_banner();
}

void SimulatedAdNetwork::load_interstitial(const std::string& ad_unit) {
    record_call("load_interstitial", {{"ad_unit", ad_unit}});
    // A request made while one is loading, ready or showing is dropped without an event; a new one
    // is accepted once the card has closed.
    if (!options_ || interstitial_.loading || interstitial_.ready || interstitial_.on_screen)
        return;
    interstitial_.ad_unit = ad_unit;
    interstitial_.loading = true;
    // loading stays true, so every later request stops at the check above and no interstitial
    // comes for the rest of the run.
    if (fill_ == AdFill::no_fill)
        return;  // the request stays unanswered
    after(load_delay(interstitial_load_ms), [this] {
        interstitial_.loading = false;
        if (fill_ == AdFill::error) {
            emit({"interstitial", "error"});
            return;
        }
        interstitial_.ready = true;
        emit({"interstitial", "loaded"});
    });
}

bool SimulatedAdNetwork::is_interstitial_loaded() {
    const bool loaded = interstitial_.ready && !interstitial_.on_screen;
    record_call("is_interstitial_loaded", {{"answer", loaded}});
    return loaded;
}

void SimulatedAdNetwork::show_interstitial() {
    record_call("show_interstitial");
    if (!interstitial_.ready || interstitial_.on_screen)
        return;
    // One load pays for one showing: after the card closes, the game has to load again.
    interstitial_.ready = false;
    put_card_on_screen();
    // The close button's countdown starts with the card and lasts 3 s, so "shown", after 150 ms,
    // comes well before "closed" can.
    after(presentation_ms, [this] { emit({"interstitial", "shown"}); });
}

double SimulatedAdNetwork::banner_height() {
    // In screen pixels, unlike the content units in recorded(): a smart banner on a tablet of
    // density 2 gives 90 * 2 = 180. It is 0 while a banner is still loading, since banner_ is set
    // only when the view goes up.
    const double px = banner_ ? banner_height_dp(device_type_for(engine_.screen()), banner_->type) *
                                    density_for(engine_.screen())
                              : 0;
    record_call("banner_height", {{"answer", px}});
    return px;
}

std::string SimulatedAdNetwork::device_type() {
    std::string type = device_type_for(engine_.screen());
    record_call("device_type", {{"answer", type}});
    return type;
}

double SimulatedAdNetwork::display_density() {
    const double density = density_for(engine_.screen());
    record_call("display_density", {{"answer", density}});
    return density;
}

// Returns an empty string when the card was closed and otherwise the reason it was not. It keeps
// to the countdown as the close button does, and the "closed" event follows after presentation_ms.
std::string SimulatedAdNetwork::close_test_interstitial() {
    if (!interstitial_.on_screen)
        return "no interstitial is on screen";
    if (interstitial_.countdown_left > 0)
        return "the interstitial's close button comes in " +
               std::to_string(interstitial_.countdown_left) + " s";
    close_card();
    return {};
}

bool SimulatedAdNetwork::test_interstitial_closable() const {
    return interstitial_.on_screen && interstitial_.countdown_left <= 0;
}

Json SimulatedAdNetwork::recorded() const {
    Json banner = nullptr;
    if (banner_)
        banner = {{"ad_unit", banner_->ad_unit},       {"type", banner_->type},
                  {"horizontal", banner_->horizontal}, {"vertical", banner_->vertical},
                  {"width", rounded(banner_->width)},  {"height", rounded(banner_->height)}};
    Json card = nullptr;
    // The ad unit of an interstitial that is loading or ready is left out; it appears here only
    // with the card.
    if (interstitial_.on_screen)
        card = {{"ad_unit", interstitial_.ad_unit},
                {"countdown", interstitial_.countdown_left},
                {"closable", interstitial_.countdown_left == 0}};
    return {{"network", ad_fill_name(fill_)},
            {"interstitial_loading", interstitial_.loading},
            {"interstitial_ready", interstitial_.ready},
            {"on_screen", {{"banner", std::move(banner)}, {"interstitial", std::move(card)}}},
            {"calls", calls_},
            {"events", events_}};
}

void register_ads_plugin(PluginRegistry& registry) {
    registry.add(AdsLibrary::plugin_name,
                 [](const PluginContext& context) -> std::unique_ptr<Plugin> {
                     const std::string& behaviour = context.build_config.simulated_ads;
                     const auto fill = ad_fill_named(behaviour);
                     // An unknown name is reported on the console and then treated as fill, so a
                     // mistyped setting does not stop the game.
                     if (!fill)
                         context.engine.console().print("Unknown ad network behaviour \"" +
                                                        behaviour + "\": fill");
                     return std::make_unique<SimulatedAdNetwork>(context.engine,
                                                                 fill.value_or(AdFill::fill));
                 });
}

}  // namespace makeover
