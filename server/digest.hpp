// Digests and random names: SHA-256 through libcrypto, the security hash the game and the server
// share, and a constant-time comparison for proofs.
#pragma once

#include <string>
#include <string_view>

namespace studio_server {

// Lower-case hexadecimal SHA-256 of `data`.
std::string sha256_hex(std::string_view data);
// Upper-case hexadecimal SHA-256 of "<ticks>_<secret>_<key>": the proof of a request (key = the
// game key) and of a configuration answer (key = the document's hash).
std::string security_hash(std::string_view ticks, std::string_view secret, std::string_view key);
// Equal length and content, in a time that does not depend on where they differ.
bool same_proof(std::string_view a, std::string_view b);
// `bytes` random bytes from the system's generator as lower-case hexadecimal.
std::string random_hex(size_t bytes);

}  // namespace studio_server
