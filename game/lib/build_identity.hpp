// The build's identity, fixed for the life of the process: the store, the flavour ("free",
// "paid" or "ftu"), the store build key, the version, the device and the platform, with the
// store's row of the store table. Computed from the platform's information and the build
// settings; the identity banner is written when it is made.
#pragma once

#include <optional>
#include <string>

#include "game/store_traits.hpp"

namespace engine {
class Console;
struct SystemInfo;
}  // namespace engine

namespace makeover {

struct BuildConfig;

class BuildIdentity {
  public:
    BuildIdentity(const engine::SystemInfo& info, const BuildConfig& build_config,
                  const engine::Console& console);

    std::string build;
    std::string store;
    std::string store_build;
    std::string version;
    std::string device_id;
    std::string platform;

    static std::string get_store_type(const std::optional<std::string>& package_name,
                                      const std::string& target_store);
    static std::string get_app_free_or_paid(const std::optional<std::string>& version,
                                            const std::string& free_mark,
                                            const std::string& paid_mark);
    std::string get_store_type() const;
    std::string get_app_free_or_paid() const;
    void display_game_config() const;

    bool is_free() const { return build == "free"; }
    bool is_paid() const { return build == "paid"; }
    bool is_ftu() const { return build == "ftu"; }
    // The store's row (that of "none" for a store the table does not know).
    const StoreTraits& store_traits() const { return store_traits_or_none(store); }

  private:
    const engine::SystemInfo& info_;
    const BuildConfig& build_config_;
    const engine::Console& console_;
};

}  // namespace makeover
