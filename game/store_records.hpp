// The per-store records the online services need: service keys, ad units and analytics property
// by store key (`ad_config`), app-store data by store build key (`appstore_config`).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace makeover {

struct AdRecord {
    std::string game_key;
    std::string secret;  // mixed into request digests; never logged, shown or sent
    std::vector<std::string> interstitial_providers{"admob"};
    std::string banner_provider = "admob";
    bool admob_test_mode = false;
    bool admob_debug_log = false;
    std::optional<bool> google_designed_for_families;  // passed to the ad plug-in when set
    std::string admob_inrestital_adunitid;
    std::string admob_banner_adunitid;
    std::string ga_property_id;
};

struct AppstoreRecord {
    std::optional<std::string> IOS_AppID;
    std::optional<std::string> nook_EAN;
    bool enable_rate = true;
    bool enable_facebook = false;
    bool enable_email = true;
};

using AdConfig = std::map<std::string, AdRecord>;
using AppstoreConfig = std::map<std::string, AppstoreRecord>;

// The records compiled into the build (build_settings.hpp).
AdConfig make_ad_config();
AppstoreConfig make_appstore_config();

}  // namespace makeover
