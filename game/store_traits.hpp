// The stores the game is built for, one row each: everything the game does differently per store
// reads this table (identity, app-store records, the rating request, where the more-games entry
// sits, how a listed game opens, the configuration document's identifiers). Adding a store is
// one row here plus its build settings (game/CMakeLists.txt and build_settings.hpp.in: its
// service record and app-store identifiers). The page of a store's listing is the platform's to
// open (the desktop's stand-in knows the web pages: engine/src/platform/store_page.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace makeover {

// Where the more-games entry of the menus sits.
enum class MoreGamesPlacement {
    menu_item,        // an item of the top menu's column; the home scene shows the rotating button
    rotating_button,  // the rotating button below the menu; the home scene shows the studio's sign
};

// Which identifiers of the configuration document's "platform" section update the records.
enum class DocumentIds {
    none,
    app_ids,  // "id_free" and "id_paid", both present, into the free and paid IOS_AppID
    paid_ean  // "id_paid" into the nook_EAN of the build's record
};

struct StoreTraits {
    const char* key;  // the store key: "google", "apple", ...
    // Rated through the Android rating intent: listed in the rating request's android_stores.
    bool android;
    // The editions that have an app-store record ("<key>_free", "<key>_paid").
    bool free_record, paid_record;
    bool offers_email;  // the record's enable_email
    MoreGamesPlacement more_games;
    // A listed game's "url" is the EAN of its listing, opened through the store's popup.
    bool games_by_ean;
    DocumentIds document_ids;
};

// In the order the identity matches them and the rating request lists the Android stores.
inline constexpr StoreTraits store_table[] = {
    // key, android, free and paid records, e-mail, more-games entry, games by EAN, document ids
    {"google", true, true, true, true, MoreGamesPlacement::menu_item, false, DocumentIds::none},
    {"amazon", true, true, true, true, MoreGamesPlacement::rotating_button, false,
     DocumentIds::none},
    {"apple", false, true, true, true, MoreGamesPlacement::rotating_button, false,
     DocumentIds::app_ids},
    {"nook", true, false, true, true, MoreGamesPlacement::rotating_button, true,
     DocumentIds::paid_ean},
    {"none", false, false, true, false, MoreGamesPlacement::rotating_button, false,
     DocumentIds::none},
};

// The row of a store key; none for a key the table does not know.
const StoreTraits* store_traits(std::string_view key);
// The row of a store key, or that of "none" for a key the table does not know.
const StoreTraits& store_traits_or_none(std::string_view key);

}  // namespace makeover
