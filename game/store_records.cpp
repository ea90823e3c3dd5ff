/*
 * Copies the compiled-in `build_settings` values into maps keyed by store and by store build.
 * Fields not assigned here keep the defaults of `AdRecord` and `AppstoreRecord`.
 */
#include "game/store_records.hpp"

#include "build_settings.hpp"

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
        // A store listed twice keeps the later record, since the assignment replaces the earlier
        // one.
        config[values.store] = std::move(record);
    }
    return config;
}

AppstoreConfig make_appstore_config() {
    AppstoreConfig config;
    // Keys without an identifier, such as `amazon_free`, still get a record with the defaults.
    for (const char* key : {"apple_free", "apple_paid", "amazon_free", "amazon_paid", "google_free",
                            "google_paid", "nook_paid", "none_paid"})
        config[key] = AppstoreRecord{};
    config["apple_free"].IOS_AppID = build_settings::apple_free_app_id;
    config["apple_paid"].IOS_AppID = build_settings::apple_paid_app_id;
    config["nook_paid"].nook_EAN = build_settings::nook_paid_ean;
    config["none_paid"].enable_email = false;
    return config;
}

}  // namespace makeover
