#include "game/store_traits.hpp"

#include <algorithm>

namespace makeover {

namespace {

bool is_digits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Dot-separated names of letters, digits and underscores ("com.studio.game").
bool is_package_name(const std::string& text) {
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string::npos)
        return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.';
    });
}

}  // namespace

const StoreTraits* store_traits(std::string_view key) {
    for (const StoreTraits& row : store_table)
        if (key == row.key)
            return &row;
    return nullptr;
}

const StoreTraits& store_traits_or_none(std::string_view key) {
    const StoreTraits* row = store_traits(key);
    return row ? *row : *store_traits("none");
}

std::optional<std::string> store_page(const StoreTraits& store, const std::string& identifier) {
    switch (store.listing) {
        case StoreListing::none:
            return std::nullopt;
        case StoreListing::app_id:
        case StoreListing::ean:
            if (!is_digits(identifier))
                return std::nullopt;
            break;
        case StoreListing::package:
            if (!is_package_name(identifier))
                return std::nullopt;
            break;
    }
    return store.page_prefix + identifier + store.page_suffix;
}

}  // namespace makeover
