// One analytics hit as the game's plug-in sends it: a Measurement Protocol (version 1) payload,
// "v=1&tid=…&cid=…&aip=1&an=…&av=…&t=event&ec=…&ea=…&el=…" or "…&t=screenview&cd=…", with
// "&sc=start" on a session's first hit. Only those fields are taken, each once, each within its
// size, as valid UTF-8 without control characters; anything else refuses the whole hit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace studio_server {

struct Hit {
    int64_t received_us = 0;  // when the collector took it, microseconds since 1970
    std::string property;     // tid
    std::string client_id;    // cid, a digest the game made of its device
    bool session_start = false;
    std::string type;  // "event" or "screenview"
    std::string category, action, label;
    std::string screen;
    std::string app_name, app_version;
    bool operator==(const Hit&) const = default;
};

struct HitReading {
    std::optional<Hit> hit;
    int status = 400;    // when refused: 400, or 403 for a property not served here
    std::string reason;  // when refused, a short word for the answer
};

// Reads a payload (a query, or a form-encoded body) of at most `max_bytes`; `served` says
// whether a property is one of this server's games.
HitReading read_hit(std::string_view payload, size_t max_bytes,
                    const std::function<bool(const std::string&)>& served);

// Whether `text` is a client id of the plug-in's shape: a UUID, 8-4-4-4-12 hexadecimal digits.
bool is_client_id(std::string_view text);

}  // namespace studio_server
