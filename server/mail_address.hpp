// The addresses the relay mails to. A plain mailbox: at most 254 bytes, one "@", a local part of
// 1 to 64 bytes of printable ASCII with no specials or blanks (or UTF-8 text, for a mail server
// that takes SMTPUTF8) without leading, trailing or doubled dots, and a domain of at least two
// labels of letters, digits and inner hyphens, or an internationalised domain that IDNA 2008
// turns into such labels (punycode, through libidn2).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace studio_server {

struct Mailbox {
    // As it is delivered: the local part as given, the domain in its ASCII form.
    std::string address;
    // What the per-address limit counts: lower case, with a "+tag" folded away, so that
    // "Friend+1@Example.org" and "friend+2@example.org" are one friend.
    std::string counted;
    bool utf8_local_part = false;  // only a mail server with SMTPUTF8 can carry it
};

std::optional<Mailbox> read_mailbox(std::string_view address);
// An address in plain ASCII that needs no conversion (the relay's own sender).
bool is_valid_address(std::string_view address);

}  // namespace studio_server
