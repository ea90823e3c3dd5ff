// The check every request to /api/config and /api/emailer passes: the identity headers are all
// there (each once; a present header may be empty), the game key is known, "req_ticks" is close
// to our clock (so a captured request cannot be replayed later) and "req_security_hash" proves
// the game holds the key's secret.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "http_message.hpp"
#include "settings.hpp"

namespace studio_server {

struct Identity {
    std::string game_key;
    const GameEntry* game = nullptr;
    std::string store, device_id, build, version;
};

// The headers every game request carries.
const std::vector<std::string>& identity_header_names();

// The caller's identity, or none (the request is answered 403). `extra` names further headers
// that must be present.
std::optional<Identity> check_identity(const Request& request, const Settings& settings,
                                       int64_t now, const std::vector<std::string>& extra = {});

}  // namespace studio_server
