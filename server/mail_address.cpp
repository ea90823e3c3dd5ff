/*
 * Splits an address at its single "@", checks each side by its own rules, and returns both the
 * form to deliver to and the form to count by. A domain outside ASCII is converted by libidn2, and
 * the result must then pass the same label rules as a plain one. The strict check for plain
 * addresses reuses the reader and accepts only input that comes back unchanged.
 */
#include "mail_address.hpp"

#include <idn2.h>

#include <memory>

#include "text_checks.hpp"

namespace studio_server {

namespace {

bool is_ascii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

bool is_ascii_domain(std::string_view domain) {
    size_t labels = 0;
    size_t start = 0;
    // The "<=" gives a trailing dot one more round: "example.org." ends in an empty label and is
    // refused, as is an empty domain.
    while (start <= domain.size()) {
        size_t end = domain.find('.', start);
        if (end == std::string_view::npos)
            end = domain.size();
        const std::string_view label = domain.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-'))
                return false;
        ++labels;
        start = end + 1;
    }
    return labels >= 2 && domain.size() <= 253;
}

// Printable ASCII without the specials that would need quoting, or (utf8) any character from
// U+00A0 up.
bool is_local_part(std::string_view local, bool& utf8) {
    // The UTF-8 check has to come before the loop, which reads the byte after a 0xC2 without
    // testing the length.
    if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
        local.find("..") != std::string_view::npos || !is_valid_utf8(local))
        return false;
    utf8 = false;
    for (size_t i = 0; i < local.size(); ++i) {
        const auto c = static_cast<unsigned char>(local[i]);
        if (c >= 0x80) {
            // C1 controls (U+0080 to U+009F) are 0xC2 0x80-0x9F; U+00A0 (no-break space) too.
            if (c == 0xc2 && static_cast<unsigned char>(local[i + 1]) <= 0xa0)
                return false;
            utf8 = true;
            continue;
        }
        if (c <= 0x20 || c == 0x7f ||
            std::string_view("<>()[]\\,;:\"@").find(char(c)) != std::string_view::npos)
            return false;
    }
    return true;
}

// The domain's ASCII form (IDNA 2008 through libidn2), or nothing.
std::optional<std::string> ascii_domain(std::string_view domain) {
    if (is_ascii(domain))
        return is_ascii_domain(domain) ? std::optional<std::string>(domain) : std::nullopt;
    // libidn2 gets a C string, which ends at the first zero byte, so control characters are
    // refused before the call.
    if (domain.size() > 253 || !is_valid_utf8(domain) || has_control_character(domain))
        return std::nullopt;
    const std::string text(domain);
    char* converted = nullptr;
    const int rc =
        idn2_to_ascii_8z(text.c_str(), &converted, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
    // Takes ownership before the result is tested, so the buffer is released on the failure path
    // too.
    std::unique_ptr<char, decltype(&idn2_free)> owned(converted, &idn2_free);
    if (rc != IDN2_OK || !converted || !is_ascii_domain(converted))
        return std::nullopt;
    return std::string(converted);
}

// Changes only A to Z, whatever the locale, so the bytes of UTF-8 characters stay as they are.
std::string lower_ascii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

}  // namespace

std::optional<Mailbox> read_mailbox(std::string_view address) {
    if (address.size() < 3 || address.size() > 254)
        return std::nullopt;
    const size_t at = address.find('@');
    if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view local = address.substr(0, at);
    Mailbox mailbox;
    if (!is_local_part(local, mailbox.utf8_local_part))
        return std::nullopt;
    const auto domain = ascii_domain(address.substr(at + 1));
    if (!domain)
        return std::nullopt;
    mailbox.address = std::string(local) + "@" + *domain;
    // Checked again because the ASCII form of a domain can be longer than the text that was given.
    if (mailbox.address.size() > 254)
        return std::nullopt;
    const std::string_view untagged = local.substr(0, std::min(local.find('+'), local.size()));
    mailbox.counted = lower_ascii(std::string(untagged.empty() ? local : untagged) + "@" + *domain);
    return mailbox;
}

bool is_valid_address(std::string_view address) {
    const auto mailbox = read_mailbox(address);
    // An ASCII domain is returned as given, capitals included, so the comparison fails only where
    // a domain had to be converted.
    return mailbox && !mailbox->utf8_local_part && mailbox->address == address;
}

}  // namespace studio_server
