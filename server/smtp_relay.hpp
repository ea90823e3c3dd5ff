// Hands one message to the studio's mail server over SMTP (libcurl), from the relay's sender to
// one recipient. Blocks the delivery worker until the server answered, the time-out passed or
// `stop` was set. With SMTPUTF8 on the server, libcurl offers it for a UTF-8 local part.
#pragma once

#include <atomic>
#include <string>

#include "settings.hpp"

namespace studio_server {

struct SmtpResult {
    bool delivered = false;
    bool refused = false;  // the server refused it for good (a 5xx reply): no retry helps
    std::string error;     // libcurl's description when not delivered (never a password)
};

SmtpResult deliver_by_smtp(const SmtpSettings& smtp, const std::string& sender,
                           const std::string& recipient, const std::string& message,
                           const std::atomic<bool>& stop);

}  // namespace studio_server
