// The dashboard's sign-in, held in a cookie that any instance can check without shared state:
// "<expiry>.<nonce>.<mac>", the MAC an HMAC-SHA256 of expiry and nonce under a key derived from
// the stored password hash (a new password ends every session). Sent HttpOnly and
// SameSite=Strict, so neither a page's script nor another site's form carries it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace studio_server {

constexpr const char* session_cookie = "makeover_dashboard";

class DashboardSessions {
  public:
    DashboardSessions(std::string_view password_hash, int64_t lifetime_s, bool secure);

    // The Set-Cookie value of a new session from `now` (seconds since 1970).
    std::string new_cookie(int64_t now) const;
    // The Set-Cookie value that ends a session.
    std::string ended_cookie() const;
    // Whether a request's Cookie header carries a session that holds at `now`.
    bool signed_in(std::string_view cookie_header, int64_t now) const;

  private:
    std::string mac(std::string_view text) const;
    std::string attributes() const;
    std::string key_;
    int64_t lifetime_s_;
    bool secure_;
};

}  // namespace studio_server
