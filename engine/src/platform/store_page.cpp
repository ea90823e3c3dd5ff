/*
 * Turns a rating request into a web address by choosing the store's pattern and putting in the one
 * identifier that store uses. Each identifier is checked for its form before it is joined in, so
 * no escaping is needed. A failed check falls through to an empty string.
 */
#include "store_page.hpp"

#include <algorithm>

namespace engine::store_page {

namespace {

bool is_digits(const std::string& text) {
    // The check for emptiness is needed because all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Dot-separated names of letters, digits and underscores ("com.studio.game").
bool is_package_name(const std::string& text) {
    // Empty text must be ruled out first, as front and back are undefined on it.
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string::npos)
        return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

}  // namespace

std::string url(const RatingRequest& request, const std::string& package_name) {
    const std::string& store = request.store;
    if (store == "apple" && is_digits(request.apple_id))
        return "https://apps.apple.com/app/id" + request.apple_id + "?action=write-review";
    if (store == "nook" && is_digits(request.nook_ean))
        return "https://www.barnesandnoble.com/w/?ean=" + request.nook_ean;
    // This comes after Apple and Nook, which do not use the package name and so work without a
    // valid one.
    if (!is_package_name(package_name))
        return {};
    if (store == "google")
        return "https://play.google.com/store/apps/details?id=" + package_name;
    if (store == "amazon")
        return "https://www.amazon.com/gp/mas/dl/android?p=" + package_name;
    return {};
}

}  // namespace engine::store_page
