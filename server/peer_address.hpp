// Who is calling: the connection's address, or, behind the studio's own proxies, the address
// they forward in "X-Forwarded-For". Only proxies named in the settings are believed; anyone
// else could write any address there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace studio_server {

// An IPv4 or IPv6 network: "10.0.0.0/8", "::1", "127.0.0.1" (a single address).
struct Network {
    std::array<uint8_t, 16> bytes{};  // IPv4 as ::ffff:a.b.c.d
    int prefix = 128;
    bool contains(const std::array<uint8_t, 16>& address) const;
};

// The 16 bytes of an address in text (IPv4 mapped into IPv6), or nothing.
std::optional<std::array<uint8_t, 16>> parse_address(std::string_view text);
std::optional<Network> parse_network(std::string_view text);

// The caller's address. `forwarded` is every "X-Forwarded-For" value joined with ", ": when the
// peer is a trusted proxy, the last address in it that is not itself a trusted proxy.
std::string client_address(const std::string& peer, const std::string& forwarded,
                           const std::vector<Network>& trusted);

}  // namespace studio_server
