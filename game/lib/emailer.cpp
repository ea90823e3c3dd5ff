#include "game/lib/emailer.hpp"

#include "engine/json.hpp"
#include "game/build_config.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/text.hpp"

namespace makeover {

Emailer::Emailer(const BuildIdentity& identity, const BuildConfig& build_config,
                 AnalyticsLibrary& analytics, DynamicConfig& dynamic_config, engine::Http& http,
                 std::string app_name)
    : email_url(build_config.server_scheme + "://" + build_config.server_host + "/api/emailer"),
      identity_(identity),
      analytics_(analytics),
      dynamic_config_(dynamic_config),
      http_(http),
      app_name_(std::move(app_name)) {}

bool Emailer::is_ftu() const {
    return identity_.is_ftu();
}

void Emailer::init(const AdConfig& ad_config) {
    if (is_ftu())
        return;
    const std::string& store = identity_.store;
    auto record = ad_config.find(store);
    if (record == ad_config.end()) {
        game_key.reset();
        secret.reset();
        analytics_.log_event("emailer_error", "missing_configuration", {{"store", store}});
        return;
    }
    game_key = trim_string(record->second.game_key);
    secret = trim_string(record->second.secret);
}

void Emailer::send_email(const std::string& email_address) {
    if (is_ftu() || !game_key || !secret)
        return;
    auto& analytics = analytics_;
    // CR and LF would end the header the address travels in; no control character belongs there.
    if (has_control_character(email_address)) {
        analytics.log_event("emailer_error", "invalid_address");
        return;
    }
    auto& config = dynamic_config_;
    const std::string ticks = std::to_string(config.clock());
    const std::string hash = DynamicConfig::compute_request_hash(ticks, *secret, *game_key);
    auto headers = config.identity_headers(*game_key, ticks, hash);
    headers.emplace_back("req_email_address", email_address);
    http_.get(
        email_url, headers, 0,
        [self = engine::Handle<Emailer>(this, life_)](const engine::HttpResponse& r) {
            if (self)
                self->server_response(r);
        },
        NetLibrary::max_answer_bytes);
    analytics.log_event("emailer", "send_email",
                        {{"game_key", *game_key},
                         {"game_version", identity_.version},
                         {"ticks", ticks},
                         {"security_hash", hash}});
}

void Emailer::server_response(const engine::HttpResponse& response) {
    auto& analytics = analytics_;
    if (response.network_error) {
        analytics.log_event("emailer", "network_error");
        return;
    }
    if (response.body.empty()) {
        analytics.log_event("emailer_error", "response_was_nil");
        return;
    }
    std::optional<Table> answer = engine::parse_json<Table>(response.body);
    if (!answer)
        return;  // not JSON (or nested too deeply): dropped without an event
    analytics.log_event("emailer", "email_sent", {{"response", std::move(*answer)}});
}

std::string Emailer::get_free_app_name() const {
    return app_name_.empty() ? "Game" : app_name_;
}

}  // namespace makeover
