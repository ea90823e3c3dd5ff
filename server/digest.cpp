/*
 * Computes SHA-256 digests, request proofs and random names, all written out by one hexadecimal
 * helper. A libcrypto failure is thrown as `std::runtime_error`, so callers never get an empty or
 * partial digest in its place.
 */
#include "digest.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace studio_server {

namespace {

std::string hex(const unsigned char* data, size_t size, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xAF gives `af`, or `AF` in upper case.
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xf];
    }
    return out;
}

std::string sha256(std::string_view data, bool upper) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 is not available");
    return hex(digest, length, upper);
}

}  // namespace

std::string sha256_hex(std::string_view data) {
    return sha256(data, false);
}

std::string security_hash(std::string_view ticks, std::string_view secret, std::string_view key) {
    std::string text;
    text.reserve(ticks.size() + secret.size() + key.size() + 2);
    // Ticks `12`, secret `s` and key `k` hash the text `12_s_k`.
    text.append(ticks).append("_").append(secret).append("_").append(key);
    return sha256(text, true);
}

bool same_proof(std::string_view a, std::string_view b) {
    // The lengths must match first, because `CRYPTO_memcmp` reads the same number of bytes from
    // both sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string random_hex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), int(buffer.size())) != 1)
        throw std::runtime_error("no random bytes");
    return hex(buffer.data(), buffer.size(), false);
}

}  // namespace studio_server
