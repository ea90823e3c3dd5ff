// The game's shared state and fixed configuration, as a façade over its parts: the makeover
// state and the constants (which it is), the per-store records, the hand-over pictures, the
// voice-overs, the scene clean-up and the system-event handler. Its operations are the design's;
// each hands over to the part that does the work.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "game/game_constants.hpp"
#include "game/handover_files.hpp"
#include "game/makeover_state.hpp"
#include "game/scene_flow.hpp"
#include "game/store_records.hpp"
#include "game/system_events.hpp"
#include "game/voice_overs.hpp"

namespace engine {
class Console;
}

namespace makeover {

// The per-store records: service keys by store key, app-store data by store build key.
struct StoreRecords {
    AdConfig ad_config = make_ad_config();
    AppstoreConfig appstore_config = make_appstore_config();
};

class GameConfig : public MakeoverState, public GameConstants, public StoreRecords {
  public:
    GameConfig(HandoverFiles& handover, VoiceOvers& voice_overs, SceneFlow& scene_flow,
               SystemEvents& system_events, const engine::Console& console);

    const std::string& makeup_head_file_name;
    const std::string& dressup_full_save;
    const std::string& dressup_full_load;

    // After a new configuration document was accepted: the app-store records, then the ad
    // providers, are read again. Set where the modules are wired.
    std::function<void(AppstoreConfig&)> on_update_appstore_config;
    std::function<void()> on_update_ad_providers;

    // The game scenes, in the order clean_up_scenes removes them.
    static const std::vector<std::string>& game_scenes() { return SceneFlow::game_scenes(); }

    void makeup_reinit();
    void remove_full_model_files() { handover_.remove_full_model_files(); }
    void dressup_reload();
    // Null, with a console line, for a tool without a row.
    std::unique_ptr<engine::Rect> draw_collision_rect(const std::string& tool) const;
    void play_random(const std::vector<std::string>& list) { voice_overs_.play_random(list); }
    void play_random_specific(const std::string& key) { voice_overs_.play_random_specific(key); }
    void clean_up_scenes() { scene_flow_.clean_up_scenes(); }
    void on_config_processed();
    void attach_system_event_handlers() { system_events_.attach_system_event_handlers(); }

  private:
    HandoverFiles& handover_;
    VoiceOvers& voice_overs_;
    SceneFlow& scene_flow_;
    SystemEvents& system_events_;
    const engine::Console& console_;
};

}  // namespace makeover
