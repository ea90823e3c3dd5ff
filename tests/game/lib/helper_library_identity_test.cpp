/*
 * Checks how the store name is derived from package name and target store, and the flavour from
 * the version string, with one table of cases for each.
 */
#include <gtest/gtest.h>

#include "game/lib/helper_library.hpp"

using makeover::HelperLibrary;

namespace {

struct StoreCase {
    std::optional<std::string> package_name;
    std::string target_store, expected;
};

// With the google target, the package name's first part wins, in lower case:
// "Amazon.free.makeover.maker" gives "amazon". Without a dot the target stands. The nook target
// overrides even an amazon package.
TEST(StoreType, FromPackageNameAndTargetStore) {
    const StoreCase cases[] = {
        {"amazon.free.makeover.maker", "google", "amazon"},
        {"Amazon.free.makeover.maker", "google", "amazon"},
        {"google.free.makeover.maker", "google", "google"},
        {"com.maker.makeover", "google", "com"},
        {"nodots", "google", "google"},
        {"nodots", "windows", "unknown"},
        {std::nullopt, "apple", "apple"},
        {std::nullopt, "none", "none"},
        {std::nullopt, "something", "google"},
        {"amazon.free.makeover.maker", "nook", "nook"},
        {"amazon.free.makeover.maker", "other", "google"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperLibrary::get_store_type(c.package_name, c.target_store), c.expected)
            << c.package_name.value_or("<none>") << " / " << c.target_store;
}

struct FlavourCase {
    std::optional<std::string> version;
    std::string expected;
};

// Case and outer spaces do not matter. The paid mark outranks the FTU prefix, so "FTU1.2.0-paid"
// is paid, and a bare "FTU" with nothing after it is free.
TEST(Flavour, FromTheVersionString) {
    const FlavourCase cases[] = {
        {" ftu1.0 ", "ftu"},    {"FTU", "free"},           {std::nullopt, "free"},
        {"1.2.0-free", "free"}, {"1.2.0-paid", "paid"},    {"1.2.0-PAID ", "paid"},
        {"FTU1.2.0", "ftu"},    {"FTU1.2.0-paid", "paid"}, {"1.2.0", "free"},
        {"", "free"},           {"paid", "free"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelperLibrary::get_app_free_or_paid(c.version, "-FREE", "-PAID"), c.expected)
            << c.version.value_or("<none>");
}

TEST(Flavour, MarksAreASetting) {
    EXPECT_EQ(HelperLibrary::get_app_free_or_paid("2.0p", "f", "p"), "paid");
    // Once other marks are passed in, "-paid" has no meaning and the result falls back to free.
    EXPECT_EQ(HelperLibrary::get_app_free_or_paid("2.0-paid", "-lite", "-full"), "free");
    // An empty mark selects nothing.
    EXPECT_EQ(HelperLibrary::get_app_free_or_paid("FTU2.0", "", ""), "ftu");
}

}  // namespace
