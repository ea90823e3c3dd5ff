#include "peer_address.hpp"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

namespace studio_server {

namespace {

bool is_trusted(const std::string& text, const std::vector<Network>& trusted) {
    const auto address = parse_address(text);
    if (!address)
        return false;
    for (const auto& network : trusted)
        if (network.contains(*address))
            return true;
    return false;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool Network::contains(const std::array<uint8_t, 16>& address) const {
    int bits = prefix;
    for (size_t i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
        const uint8_t mask = bits >= 8 ? 0xff : uint8_t(0xff << (8 - bits));
        if ((address[i] & mask) != (bytes[i] & mask))
            return false;
    }
    return true;
}

std::optional<std::array<uint8_t, 16>> parse_address(std::string_view text) {
    if (text.size() > 45)
        return std::nullopt;
    char buffer[46] = {};
    std::memcpy(buffer, text.data(), text.size());
    std::array<uint8_t, 16> out{};
    in_addr v4{};
    if (::inet_pton(AF_INET, buffer, &v4) == 1) {
        out[10] = out[11] = 0xff;
        std::memcpy(out.data() + 12, &v4, 4);
        return out;
    }
    in6_addr v6{};
    if (::inet_pton(AF_INET6, buffer, &v6) == 1) {
        std::memcpy(out.data(), &v6, 16);
        return out;
    }
    return std::nullopt;
}

std::optional<Network> parse_network(std::string_view text) {
    const size_t slash = text.find('/');
    const auto address = parse_address(text.substr(0, slash));
    if (!address)
        return std::nullopt;
    const bool v4 = text.substr(0, slash).find(':') == std::string_view::npos;
    Network network{*address, 128};
    if (slash != std::string_view::npos) {
        const std::string_view digits = text.substr(slash + 1);
        int bits = -1;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
        if (ec != std::errc() || end != digits.data() + digits.size() || bits < 0 ||
            bits > (v4 ? 32 : 128))
            return std::nullopt;
        network.prefix = v4 ? bits + 96 : bits;
    }
    return network;
}

std::string client_address(const std::string& peer, const std::string& forwarded,
                           const std::vector<Network>& trusted) {
    if (forwarded.empty() || !is_trusted(peer, trusted))
        return peer;
    std::string client = peer;
    std::string_view rest = forwarded;
    // From the nearest hop back: each trusted proxy vouches for the address before it.
    while (!rest.empty()) {
        const size_t comma = rest.rfind(',');
        const std::string_view hop =
            trimmed(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        if (!parse_address(hop))
            break;  // not an address: believe nothing further back
        client = std::string(hop);
        if (!is_trusted(client, trusted))
            break;
    }
    return client;
}

}  // namespace studio_server
