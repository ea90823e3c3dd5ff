// The invitation the relay sends: the address check and the complete RFC 5322 message (CRLF line
// ends, a Date and a Message-ID, UTF-8 text, encoded words for names outside ASCII).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace studio_server {

// A plain mailbox address: at most 254 bytes of printable ASCII with no specials or blanks, one
// "@", a local part of 1 to 64 bytes without leading, trailing or doubled dots, and a domain of
// at least two labels of letters, digits and inner hyphens.
bool is_valid_address(std::string_view address);

struct InvitationText {
    std::string game_name;
    std::string game_url;  // may be empty
    std::string sender, sender_name;
    std::string recipient;
};

// The whole message, header and body, every line ending in CRLF. `now` is seconds since 1970.
std::string compose_invitation(const InvitationText& text, int64_t now,
                               const std::string& message_id);
// "Thu, 01 Jan 1970 00:00:00 +0000" for seconds since 1970 (UTC).
std::string rfc5322_date(int64_t now);

}  // namespace studio_server
