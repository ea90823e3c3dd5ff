// The game's tables: JSON values whose objects keep the file's order of keys. Headers that only
// name the type include this; the code that reads or builds tables includes <nlohmann/json.hpp>.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace makeover {

using Table = nlohmann::ordered_json;

}  // namespace makeover
