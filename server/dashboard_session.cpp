/*
 * Makes and checks the session cookie without storing sessions: new_cookie() signs an expiry and a
 * nonce with mac(), and signed_in() computes the MAC again over what the browser sends back and
 * then weighs the expiry.
 */
#include "dashboard_session.hpp"

#include <openssl/hmac.h>

#include "digest.hpp"
#include "text_checks.hpp"

namespace studio_server {

namespace {

// The value of one cookie in a Cookie header ("a=1; b=2"), or "".
std::string_view cookie_value(std::string_view header, std::string_view name) {
    // Returns the first match, as a view into header that is valid no longer than the header's
    // text. Requiring '=' right after the name keeps a longer name that begins alike from
    // matching.
    while (!header.empty()) {
        const size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
            pair[name.size()] == '=')
            return pair.substr(name.size() + 1);
    }
    return {};
}

}  // namespace

DashboardSessions::DashboardSessions(std::string_view password_hash, int64_t lifetime_s,
                                     bool secure)
    : key_(sha256_hex(std::string("dashboard session\n") + std::string(password_hash))),
      lifetime_s_(lifetime_s),
      secure_(secure) {}

std::string DashboardSessions::mac(std::string_view text) const {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key_.data(), int(key_.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), out, &length);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af".
        hex += digits[out[i] >> 4];
        hex += digits[out[i] & 15];
    }
    return hex;
}

// Shared by both cookies, since a browser replaces a cookie only under the same name and path.
std::string DashboardSessions::attributes() const {
    return "; Path=/dashboard; HttpOnly; SameSite=Strict" + std::string(secure_ ? "; Secure" : "");
}

std::string DashboardSessions::new_cookie(int64_t now) const {
    const std::string body = std::to_string(now + lifetime_s_) + "." + random_hex(16);
    return std::string(session_cookie) + "=" + body + "." + mac(body) +
           "; Max-Age=" + std::to_string(lifetime_s_) + attributes();
}

std::string DashboardSessions::ended_cookie() const {
    return std::string(session_cookie) + "=; Max-Age=0" + attributes();
}

bool DashboardSessions::signed_in(std::string_view cookie_header, int64_t now) const {
    const std::string_view value = cookie_value(cookie_header, session_cookie);
    const size_t last_dot = value.rfind('.');
    if (value.empty() || value.size() > 200 || last_dot == std::string_view::npos)
        return false;
    const std::string_view body = value.substr(0, last_dot);
    // The MAC comes first, so an expiry is parsed only from text signed with this key.
    if (!same_proof(mac(body), value.substr(last_dot + 1)))
        return false;
    const std::string_view expiry = body.substr(0, body.find('.'));
    if (!is_decimal(expiry))
        return false;
    const int64_t until = std::stoll(std::string(expiry));
    // With a lifetime of 3600, a cookie made at 1000 ends at 4600: it holds at 4599 but not at
    // 4600. The upper bound rejects an expiry further off than a cookie made now could have.
    return until > now && until <= now + lifetime_s_;
}

}  // namespace studio_server
