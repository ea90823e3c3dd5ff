#include "game/app.hpp"

#include "engine/engine.hpp"
#include "game/main.hpp"

namespace makeover {

App::App(engine::Engine& engine, BuildConfig build_config)
    : engine_(engine),
      build_config_(std::move(build_config)),
      render_setup_(engine.screen()),
      helper_library_(*this),
      render_(*this),
      audio_library_(*this),
      effects_(*this),
      particle_effects_(*this),
      img_button_(*this),
      cutscene_(*this),
      game_config_(*this),
      painted_image_(*this),
      spa_(*this),
      makeup_(*this),
      analytics_library_(*this),
      net_library_(*this),
      dynamic_config_(*this),
      emailer_(*this),
      ads_library_(*this),
      ads_scene_(*this),
      more_games_button_(*this),
      top_menu_(*this),
      home_(*this),
      dressup_(*this),
      show_(*this) {}

void App::log(const std::string& line) const {
    engine_.console().print(line);
}

void App::start() {
    Main::run(*this);
}

void App::fill_dump(nlohmann::ordered_json& dump) const {
    const auto& h = helper_library_;
    dump["identity"] = {{"store", h.store},
                        {"build", h.build},
                        {"store_build", h.store_build},
                        {"version", h.version},
                        {"platform", h.platform}};
    dump["state"] = game_config_.to_json();
    auto sounds = nlohmann::ordered_json::array();
    for (const auto& s : audio_library_.started())
        sounds.push_back(
            {{"key", s.key}, {"time", s.time}, {"channel", s.channel}, {"looping", s.looping}});
    dump["sounds"] = std::move(sounds);
    dump["analytics"] = analytics_library_.dump();
    dump["dynamic_config"] = dynamic_config_.dump();
}

}  // namespace makeover
