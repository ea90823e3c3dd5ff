// Every store of the store table, as a build for it: its identity, where its menus carry the
// more-games entry, its rating request and the page of its listing that a system without the
// store's app opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/store_traits.hpp"
#include "game/support/test_game.hpp"

namespace makeover::testing {
namespace {

// Whether the menu's column holds the item of that name.
bool has_item(const engine::Group& menu, const std::string& name) {
    const auto all = engine::descendants(menu);
    return std::any_of(all.begin(), all.end(), [&name](const engine::DisplayObject* o) {
        const auto* item = o->data<MenuItem>();
        return item && item->item_name == name;
    });
}

// The paid edition of `store`, on the desktop platform, which opens store pages.
GameOptions paid_build(const std::string& store) {
    GameOptions o = build_options(store, "1.0.0-paid");
    o.info.package_name = store + ".paid.makeover";
    o.desktop_platform = true;
    return o;
}

TEST(StoreTable, EveryStoreIsWalkedThroughItsMenuRatingAndStorePage) {
    std::vector<std::string> android;
    for (const StoreTraits& store : store_table)
        if (store.android)
            android.emplace_back(store.key);
    for (const StoreTraits& store : store_table) {
        SCOPED_TRACE(store.key);
        TestGame game(paid_build(store.key));
        auto& helper = game.app->helper_library();
        EXPECT_EQ(helper.store, store.key);
        EXPECT_EQ(&helper.store_traits(), &store);
        game.app->start();
        game.app->go_to(scene_names::spa);
        game.engine->advance(1000);

        // The more-games entry: an item of the menu's column, or the rotating button.
        auto& menu = game.app->top_menu();
        ASSERT_TRUE(menu.top_menu_group);
        const bool in_column = store.more_games == MoreGamesPlacement::menu_item;
        EXPECT_EQ(has_item(*menu.top_menu_group, "more_games"), in_column);
        EXPECT_EQ(bool(menu.more_games_icon_group), !in_column);

        // The rating path: the paid edition's record hands its identifiers to the store.
        menu.rate_tap();
        ASSERT_EQ(game.platform().rating_popups().size(), 1u);
        const auto& request = game.platform().rating_popups()[0];
        EXPECT_EQ(request.store, store.key);
        EXPECT_EQ(request.android_stores, android);
        const AppstoreRecord& record =
            game.app->game_config().appstore_config.at(std::string(store.key) + "_paid");
        EXPECT_EQ(request.apple_id, record.IOS_AppID.value_or(""));
        EXPECT_EQ(request.nook_ean, record.nook_EAN.value_or(""));
        // A store with a listing opens its page; the desktop's own store has none.
        EXPECT_EQ(game.platform().opened_urls().size(), std::string(store.key) == "none" ? 0u : 1u);
    }
}

}  // namespace
}  // namespace makeover::testing
