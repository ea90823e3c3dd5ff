// The analytics plug-in of the desktop and headless targets: keeps the last events and screen
// names it received, in order (what the driver's dump shows), and, when a collector address is
// configured, sends each one as a Google Analytics Measurement Protocol (version 1) hit over the
// engine's HTTP client, reading only the answer's status.
#pragma once

#include <deque>
#include <string>

#include "engine/engine.hpp"
#include "engine/handle.hpp"
#include "game/lib/analytics_library.hpp"

namespace makeover {

struct AnalyticsPluginSettings {
    // Where hits go, "http://" or "https://" only; empty sends nothing.
    std::string collector_url;
    double timeout_s = 10;
    // The device the client id is derived from (only its digest leaves the device).
    std::string device_id;
};

struct AnalyticsHit {
    std::string type;  // "event" or "screenview"
    std::string category, action, label;
    std::string screen_name;
};

class AnalyticsPlugin : public AnalyticsService {
  public:
    // Name of the environment variable read by the registered factory for the collector.
    static constexpr const char* collector_variable = "MAKEOVER_ANALYTICS_COLLECTOR";
    // The record keeps this many of the latest hits, however long the game runs.
    static constexpr size_t recorded_hits = 1000;

    AnalyticsPlugin(engine::Engine& engine, AnalyticsPluginSettings settings);

    void init(const AnalyticsSession& session) override;
    void start_tracking() override;
    void stop_tracking() override;
    void log_event(const std::string& category, const std::string& action,
                   const std::string& label) override;
    void set_screen(const std::string& name) override;
    nlohmann::ordered_json recorded() const override;

    const std::deque<AnalyticsHit>& hits() const { return hits_; }
    bool sends() const { return !collector_url_.empty(); }

    // The URL-encoded Measurement Protocol payload of one hit.
    std::string payload(const AnalyticsHit& hit, bool session_start) const;
    static std::string url_encode(const std::string& text);
    // A stable pseudonymous client id: a UUID-shaped SHA-256 digest of the device id.
    static std::string client_id_for(const std::string& device_id);
    static bool is_web_address(const std::string& url);

  private:
    void receive(AnalyticsHit hit);
    void send(const AnalyticsHit& hit);
    engine::Engine& engine_;
    std::string collector_url_;
    double timeout_s_;
    std::string client_id_;
    AnalyticsSession session_;
    bool initialized_ = false;
    bool tracking_ = false;
    double last_hit_ms_ = 0;
    bool session_open_ = false;
    std::deque<AnalyticsHit> hits_;
    engine::Lifeline life_;
};

}  // namespace makeover
