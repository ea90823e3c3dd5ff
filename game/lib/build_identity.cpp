/*
 * Derives the store and the flavour of the build from the package name, the target store and the
 * version text. The constructor fills the public fields once and prints them; the member overloads
 * feed the platform's values and the configured marks to the static ones, which hold the rules and
 * depend only on their arguments and the store table. Empty platform texts are treated as absent.
 */
#include "game/lib/build_identity.hpp"

#include <algorithm>
#include <cctype>

#include "engine/console.hpp"
#include "engine/platform.hpp"
#include "game/build_config.hpp"
#include "game/lib/text.hpp"

namespace makeover {

namespace {

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Expects text already in upper case, since only the mark is normalised here. An empty mark is
// refused because every text ends with the empty string, which would make each version match.
bool ends_with_mark(const std::string& text, const std::string& mark) {
    const std::string m = upper(trim_string(mark));
    return !m.empty() && text.ends_with(m);
}

std::optional<std::string> present(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

const std::string banner_rule(45, '#');

}  // namespace

BuildIdentity::BuildIdentity(const engine::SystemInfo& info, const BuildConfig& build_config,
                             const engine::Console& console)
    : info_(info), build_config_(build_config), console_(console) {
    version = info.version;
    device_id = info.device_id;
    platform = info.platform;
    // Store and build must be set before store_build joins them, and the banner comes last because
    // it prints all of these fields.
    store = get_store_type();
    build = get_app_free_or_paid();
    store_build = store + "_" + build;
    display_game_config();
}

// For the target "google", a first package part other than "google" wins: "Shop.game" gives
// "shop". Otherwise a target found in the store table is returned. Failing both, the answer is
// "google", or "unknown" when the package name has no dot.
std::string BuildIdentity::get_store_type(const std::optional<std::string>& package_name,
                                          const std::string& target_store) {
    std::string result = "google";
    std::optional<std::string> prefix;
    if (package_name) {
        const size_t dot = package_name->find('.');
        if (dot == std::string::npos)
            result = "unknown";
        else
            prefix = lower(package_name->substr(0, dot));
    }
    if (target_store == "google" && prefix && *prefix != "google")
        return *prefix;
    if (makeover::store_traits(target_store))
        return target_store;
    return result;
}

// The checks run in order: length, paid mark, free mark, then the FTU prefix. "ftu1.0" gives "ftu"
// if it ends with neither mark, while "ftu" alone is under four characters and gives "free". With
// a paid mark of "p", "1.2.0p" becomes "1.2.0P" and gives "paid".
std::string BuildIdentity::get_app_free_or_paid(const std::optional<std::string>& version,
                                                const std::string& free_mark,
                                                const std::string& paid_mark) {
    if (!version)
        return "free";
    const std::string text = upper(trim_string(version));
    if (text.size() < 4)
        return "free";
    if (ends_with_mark(text, paid_mark))
        return "paid";
    if (ends_with_mark(text, free_mark))
        return "free";
    return text.starts_with("FTU") ? "ftu" : "free";
}

std::string BuildIdentity::get_store_type() const {
    return get_store_type(present(info_.package_name), info_.target_store);
}

std::string BuildIdentity::get_app_free_or_paid() const {
    return get_app_free_or_paid(present(info_.version), build_config_.free_mark,
                                build_config_.paid_mark);
}

void BuildIdentity::display_game_config() const {
    console_.print(banner_rule);
    console_.print("#  Store:       \t" + store);
    console_.print("#  Store build: \t" + store_build);
    console_.print("#  Build:       \t" + build);
    console_.print("#  Version:     \t" + version);
    console_.print(banner_rule);
}

}  // namespace makeover
