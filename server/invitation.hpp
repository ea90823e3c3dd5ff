// The invitation the relay sends: the complete RFC 5322 message (CRLF line ends, a Date and a
// Message-ID, UTF-8 text, encoded words for names outside ASCII).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace studio_server {

struct InvitationText {
    std::string game_name;
    std::string game_url;  // may be empty
    std::string sender, sender_name;
    std::string recipient;  // as delivered (see Mailbox::address)
};

// The whole message, header and body, every line ending in CRLF. `now` is seconds since 1970.
std::string compose_invitation(const InvitationText& text, int64_t now,
                               const std::string& message_id);
// "Thu, 01 Jan 1970 00:00:00 +0000" for seconds since 1970 (UTC).
std::string rfc5322_date(int64_t now);

}  // namespace studio_server
