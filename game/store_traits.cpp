/*
 * Finds a store's row by its key; the fallback dereferences the "none" row, so that row must stay
 * in the table.
 */
#include "game/store_traits.hpp"

namespace makeover {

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

}  // namespace makeover
