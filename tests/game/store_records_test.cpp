/*
 * Checks the store tables built by make_ad_config and make_appstore_config by the shape of their
 * values rather than by the values themselves, so a failure points to a malformed or misplaced
 * entry. Small string predicates come first, and the two tests apply them store by store. The
 * predicates return false on an empty string, which makes a blank field fail wherever a form is
 * required.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "game/store_records.hpp"

namespace {

bool all_of(const std::string& text, int (*test)(int)) {
    // std::all_of is true for an empty range, so emptiness is refused first. The lambda takes
    // unsigned char because the ctype functions are undefined for negative values other than EOF.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c); });
}

bool digits(const std::string& text, size_t count) {
    return text.size() == count && all_of(text, ::isdigit);
}

int lower_hex(int c) {
    return std::isxdigit(c) && !std::isupper(c);
}

bool uuid(const std::string& t) {
    if (t.size() != 36)
        return false;
    // Dashes at 8, 13, 18 and 23 split the 36 characters into groups of 8, 4, 4, 4 and 12.
    for (size_t i = 0; i < t.size(); ++i)
        if ((i == 8 || i == 13 || i == 18 || i == 23) ? t[i] != '-' : !lower_hex(t[i]))
            return false;
    return true;
}

bool secret(const std::string& t) {
    auto any = [&t](int (*test)(int)) {
        return std::any_of(t.begin(), t.end(), [test](unsigned char c) { return test(c); });
    };
    return t.size() == 32 && all_of(t, ::isalnum) && any(::islower) && any(::isupper);
}

// The publisher identifier, "/", a ten-digit unit number.
bool ad_unit(const std::string& t) {
    const std::string prefix = "ca-app-pub-";
    // The prefix holds no slash, so once starts_with passes, a slash found lies at or past its end
    // and the subtraction below cannot wrap.
    const size_t slash = t.find('/');
    return t.starts_with(prefix) && slash != std::string::npos &&
           digits(t.substr(prefix.size(), slash - prefix.size()), 16) &&
           digits(t.substr(slash + 1), 10);
}

// UA-<account>-<property>
bool ga_property(const std::string& t) {
    if (!t.starts_with("UA-"))
        return false;
    // The search starts at 3 to skip the dash of "UA-" itself. For "UA-12-3" it finds 5, leaving
    // "12" and "3"; a further dash fails the digit test.
    const size_t dash = t.find('-', 3);
    return dash != std::string::npos && all_of(t.substr(3, dash - 3), ::isdigit) &&
           all_of(t.substr(dash + 1), ::isdigit);
}

bool valid_ean(const std::string& ean) {
    if (!digits(ean, 13))
        return false;
    int sum = 0;
    // Weights alternate 1 and 3 from the left. For 1234567890128 the sum is 92, so the check digit
    // is 10 - 2 = 8; the outer % 10 turns 10 into 0 when the sum ends in 0.
    for (int i = 0; i < 12; ++i)
        sum += (ean[size_t(i)] - '0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == ean[12] - '0';
}

TEST(AdConfig, EveryStoreHasARecordInTheGivenForms) {
    const auto config = makeover::make_ad_config();
    // With the five lookups by name below, this count also rules out any extra store.
    ASSERT_EQ(config.size(), 5u);
    for (const char* store : {"apple", "amazon", "google"}) {
        const auto& r = config.at(store);
        EXPECT_TRUE(uuid(r.game_key)) << store;
        EXPECT_TRUE(secret(r.secret)) << store;
        for (const auto& unit : {r.admob_inrestital_adunitid, r.admob_banner_adunitid})
            EXPECT_TRUE(ad_unit(unit)) << store << " " << unit;
        EXPECT_TRUE(ga_property(r.ga_property_id)) << store;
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
    // The comparison is order-sensitive, so it relies on the table iterating in sorted key order.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"amazon_free", "amazon_paid", "apple_free", "apple_paid",
                                        "google_free", "google_paid", "none_paid", "nook_paid"}));
    for (const char* key : {"apple_free", "apple_paid"})
        EXPECT_TRUE(digits(config.at(key).IOS_AppID.value_or(""), 10)) << key;
    EXPECT_TRUE(valid_ean(config.at("nook_paid").nook_EAN.value_or("")));
    for (const auto& [key, r] : config) {
        EXPECT_TRUE(r.enable_rate) << key;
        EXPECT_FALSE(r.enable_facebook) << key;
        EXPECT_EQ(r.enable_email, key != "none_paid") << key;
        // Comparing the two booleans checks both directions: the identifier is present for these
        // keys and absent for the others.
        EXPECT_EQ(r.IOS_AppID.has_value(), key.starts_with("apple")) << key;
        EXPECT_EQ(r.nook_EAN.has_value(), key == "nook_paid") << key;
    }
}

}  // namespace
