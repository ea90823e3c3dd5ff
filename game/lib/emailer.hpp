// The e-mail relay client: asks the studio's relay to send a friend an invitation to the game.
// Only the address and the game's identity go out, authenticated like the configuration
// request; the outcome is only logged. Nothing here runs in the ftu flavour.
#pragma once

#include <optional>
#include <string>

#include "engine/handle.hpp"
#include "engine/http.hpp"
#include "game/store_records.hpp"

namespace makeover {

class AnalyticsLibrary;
class BuildIdentity;
class DynamicConfig;
struct BuildConfig;

class Emailer {
  public:
    // `app_name`: the app's display name as the platform reports it.
    Emailer(const BuildIdentity& identity, const BuildConfig& build_config,
            AnalyticsLibrary& analytics, DynamicConfig& dynamic_config, engine::Http& http,
            std::string app_name);

    const std::string email_url;
    std::optional<std::string> game_key, secret;  // absent until init found the store's record

    void init(const AdConfig& ad_config);
    // `email_address` goes out exactly as given, unless it holds a control character.
    void send_email(const std::string& email_address);
    void server_response(const engine::HttpResponse& response);
    // The app's display name, or "Game" when the platform reports none.
    std::string get_free_app_name() const;

  private:
    bool is_ftu() const;
    const BuildIdentity& identity_;
    AnalyticsLibrary& analytics_;
    DynamicConfig& dynamic_config_;
    engine::Http& http_;
    const std::string app_name_;
    engine::Lifeline life_;
};

}  // namespace makeover
