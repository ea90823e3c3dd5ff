#include <gtest/gtest.h>

#include <regex>

#include "game/store_records.hpp"

namespace {

bool matches(const std::string& text, const char* pattern) {
    return std::regex_match(text, std::regex(pattern));
}

bool valid_ean(const std::string& ean) {
    if (!matches(ean, "[0-9]{13}"))
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (ean[size_t(i)] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == ean[12] - '0';
}

TEST(AdConfig, EveryStoreHasARecordInTheGivenForms) {
    const auto config = makeover::make_ad_config();
    ASSERT_EQ(config.size(), 5u);
    for (const char* store : {"apple", "amazon", "google"}) {
        const auto& r = config.at(store);
        EXPECT_TRUE(
            matches(r.game_key, "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))
            << store;
        EXPECT_TRUE(matches(r.secret, "[A-Za-z0-9]{32}")) << store;
        EXPECT_TRUE(matches(r.secret, ".*[a-z].*") && matches(r.secret, ".*[A-Z].*")) << store;
        for (const auto& unit : {r.admob_inrestital_adunitid, r.admob_banner_adunitid})
            EXPECT_TRUE(matches(unit, "ca-app-pub-[0-9]{16}/[0-9]{10}")) << store << " " << unit;
        EXPECT_TRUE(matches(r.ga_property_id, "UA-[0-9]+-[0-9]+")) << store;
    }
    for (const char* store : {"nook", "none"}) {
        const auto& r = config.at(store);
        EXPECT_EQ(r.game_key, "");
        EXPECT_EQ(r.secret, "");
        EXPECT_EQ(r.ga_property_id, "");
    }
    EXPECT_EQ(config.at("nook").admob_banner_adunitid, "");
    EXPECT_EQ(config.at("none").admob_inrestital_adunitid, "this-is-a-simulator");
    EXPECT_EQ(config.at("none").admob_banner_adunitid, "this-is-a-simulator");
    for (const auto& [store, r] : config) {
        EXPECT_EQ(r.interstitial_providers, std::vector<std::string>{"admob"});
        EXPECT_EQ(r.banner_provider, "admob");
        EXPECT_FALSE(r.admob_test_mode);
        EXPECT_FALSE(r.admob_debug_log);
    }
}

TEST(AppstoreConfig, RecordsOfTheKnownStoreBuildsOnly) {
    const auto config = makeover::make_appstore_config();
    std::vector<std::string> keys;
    for (const auto& [key, record] : config)
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"amazon_free", "amazon_paid", "apple_free", "apple_paid",
                                        "google_free", "google_paid", "none_paid", "nook_paid"}));
    for (const char* key : {"apple_free", "apple_paid"})
        EXPECT_TRUE(matches(config.at(key).IOS_AppID.value_or(""), "[0-9]{10}")) << key;
    EXPECT_TRUE(valid_ean(config.at("nook_paid").nook_EAN.value_or("")));
    for (const auto& [key, r] : config) {
        EXPECT_TRUE(r.enable_rate) << key;
        EXPECT_FALSE(r.enable_facebook) << key;
        EXPECT_EQ(r.enable_email, key != "none_paid") << key;
        EXPECT_TRUE(r.external_controls.empty()) << key;
        EXPECT_EQ(r.IOS_AppID.has_value(), key.starts_with("apple")) << key;
        EXPECT_EQ(r.nook_EAN.has_value(), key == "nook_paid") << key;
    }
}

}  // namespace
