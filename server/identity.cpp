/*
 * Admits a request only when its headers, game key, clock and hash pass in turn. The lookup by key
 * comes before the hash because it supplies the secret the hash needs. Each refusal returns the
 * same empty result, so the caller cannot tell which step failed.
 */
#include "identity.hpp"

#include "digest.hpp"
#include "text_checks.hpp"

namespace studio_server {

const std::vector<std::string>& identity_header_names() {
    static const std::vector<std::string> names{
        "req_game_key",  "req_game_version",  "req_ticks",     "req_build", "req_store",
        "req_device_id", "req_security_hash", "Cache-Control", "Pragma",    "Expires"};
    return names;
}

std::optional<Identity> check_identity(const Request& request, const Settings& settings,
                                       int64_t now, const std::vector<std::string>& extra) {
    const Headers& headers = request.headers;
    // Each header exactly once: a repeated one would leave it open which value counts.
    for (const auto* names : {&identity_header_names(), &extra})
        for (const auto& name : *names)
            if (headers.count(name) != 1)
                return std::nullopt;
    Identity identity;
    identity.game_key = headers.value("req_game_key");
    auto game = settings.games.find(identity.game_key);
    if (game == settings.games.end())
        return std::nullopt;
    // Points into settings.games, so the identity must not outlive the settings or the removal of
    // that entry.
    identity.game = &game->second;
    const std::string ticks = headers.value("req_ticks");
    if (!is_decimal(ticks))
        return std::nullopt;
    const int64_t sent = std::stoll(ticks);
    // Both ends count: with a window of 300 and now at 1000, ticks from 700 to 1300 pass.
    if (sent < now - settings.limits.ticks_window_s || sent > now + settings.limits.ticks_window_s)
        return std::nullopt;
    // Takes the ticks text as it was sent, not the parsed number, so the hash covers the client's
    // own digits.
    const std::string expected = security_hash(ticks, identity.game->secret, identity.game_key);
    if (!same_proof(headers.value("req_security_hash"), expected))
        return std::nullopt;
    identity.store = headers.value("req_store");
    identity.device_id = headers.value("req_device_id");
    identity.build = headers.value("req_build");
    identity.version = headers.value("req_game_version");
    return identity;
}

}  // namespace studio_server
