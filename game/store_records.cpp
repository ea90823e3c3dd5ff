/*
 * Builds the service and app-store records from the build settings and the store table. The table
 * decides which editions exist; the build settings then only fill in their identifiers.
 */
#include "game/store_records.hpp"

#include "build_settings.hpp"
#include "game/store_traits.hpp"

namespace makeover {

AdConfig make_ad_config() {
    AdConfig config;
    for (const auto& values : build_settings::ad_records) {
        AdRecord record;
        record.game_key = values.game_key;
        record.secret = values.secret;
        record.admob_inrestital_adunitid = values.interstitial_unit;
        record.admob_banner_adunitid = values.banner_unit;
        record.ga_property_id = values.ga_property;
        config[values.store] = std::move(record);
    }
    return config;
}

AppstoreConfig make_appstore_config() {
    AppstoreConfig config;
    for (const StoreTraits& store : store_table) {
        AppstoreRecord record;
        record.enable_email = store.offers_email;
        if (store.free_record)
            config[std::string(store.key) + "_free"] = record;
        if (store.paid_record)
            config[std::string(store.key) + "_paid"] = record;
    }
    for (const auto& ids : build_settings::appstore_ids) {
        // An identifier whose build has no record, such as "nook_free", is skipped and adds no
        // edition.
        auto it = config.find(ids.store_build);
        if (it == config.end())
            continue;
        // Without an identifier the field stays unset, which the rating request later turns into
        // empty text.
        if (ids.app_id)
            it->second.IOS_AppID = ids.app_id;
        if (ids.ean)
            it->second.nook_EAN = ids.ean;
    }
    return config;
}

}  // namespace makeover
