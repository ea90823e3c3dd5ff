// Hands one message to the studio's mail server over SMTP (libcurl), from the relay's sender to
// one recipient. Blocks the calling worker until the server answered or the time-out passed.
#pragma once

#include <string>

#include "settings.hpp"

namespace studio_server {

struct SmtpResult {
    bool delivered = false;
    std::string error;  // libcurl's description when not delivered (never a password)
};

SmtpResult deliver_by_smtp(const SmtpSettings& smtp, const std::string& sender,
                           const std::string& recipient, const std::string& message);

}  // namespace studio_server
