// The dashboard's password, kept in the settings only as a salted PBKDF2-HMAC-SHA256 hash:
// "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64.
#pragma once

#include <string>
#include <string_view>

namespace studio_server {

constexpr int default_password_iterations = 600000;

// A new hash of `password` with a random 16-byte salt.
std::string hash_password(std::string_view password, int iterations = default_password_iterations);
// Whether `password` is the one `stored` was made from (in a time that does not depend on where
// they differ). False for anything that is not a hash of this form.
bool verify_password(std::string_view password, std::string_view stored);
bool is_password_hash(std::string_view stored);

}  // namespace studio_server
