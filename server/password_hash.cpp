#include "password_hash.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <vector>

#include "text_checks.hpp"

namespace studio_server {

namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr size_t salt_bytes = 16;
constexpr size_t key_bytes = 32;
constexpr long max_iterations = 100000000;

struct StoredHash {
    int iterations = 0;
    std::string salt, key;
};

std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(n));
    return out;
}

std::optional<std::string> unbase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0 || text.size() > 1024)
        return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0)
        return std::nullopt;
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++padding;
    out.resize(size_t(n) - padding);
    return out;
}

std::optional<StoredHash> parse(std::string_view stored) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t at = stored.find('$', start);
        parts.push_back(stored.substr(start, at - start));
        if (at == std::string_view::npos || parts.size() > 4)
            break;
        start = at + 1;
    }
    if (parts.size() != 4 || parts[0] != scheme || !is_decimal(parts[1]) || parts[1].size() > 9)
        return std::nullopt;
    StoredHash h;
    const long iterations = std::stol(std::string(parts[1]));
    if (iterations < 1 || iterations > max_iterations)
        return std::nullopt;
    h.iterations = int(iterations);
    auto salt = unbase64(parts[2]);
    auto key = unbase64(parts[3]);
    if (!salt || !key || salt->empty() || key->size() != key_bytes)
        return std::nullopt;
    h.salt = std::move(*salt);
    h.key = std::move(*key);
    return h;
}

std::string derive(std::string_view password, const std::string& salt, int iterations) {
    std::string key(key_bytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()),
                          iterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

}  // namespace

std::string hash_password(std::string_view password, int iterations) {
    std::string salt(salt_bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        return {};
    const std::string key = derive(password, salt, iterations);
    if (key.empty())
        return {};
    return std::string(scheme) + "$" + std::to_string(iterations) + "$" + base64(salt) + "$" +
           base64(key);
}

bool verify_password(std::string_view password, std::string_view stored) {
    const auto h = parse(stored);
    if (!h)
        return false;
    const std::string key = derive(password, h->salt, h->iterations);
    return key.size() == h->key.size() && CRYPTO_memcmp(key.data(), h->key.data(), key.size()) == 0;
}

bool is_password_hash(std::string_view stored) {
    return parse(stored).has_value();
}

}  // namespace studio_server
