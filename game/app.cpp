/*
 * Builds the game on top of a running engine: makes the modules, tells the engine how to make each
 * scene, and passes log lines, scene changes and state dumps between the two. The modules receive
 * the App itself and reach one another through its accessors, so the order of making and freeing
 * them matters. Scene registration comes last, as the factories refer to finished modules. Making
 * an App does not start the game; start() does that, which leaves the caller room to attach hooks
 * in between.
 */
#include "game/app.hpp"

#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/cutscene.hpp"
#include "game/lib/dialogs.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/emailer.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/img_button.hpp"
#include "game/lib/local_settings.hpp"
#include "game/lib/net_library.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/parental_gate.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/lib/render_debug.hpp"
#include "game/lib/render_setup.hpp"
#include "game/lib/top_menu.hpp"
#include "game/main.hpp"
#include "game/names.hpp"
#include "game/scenes/dressup/dressup.hpp"
#include "game/scenes/home/home.hpp"
#include "game/scenes/makeup/makeup.hpp"
#include "game/scenes/show/show.hpp"
#include "game/scenes/spa/spa.hpp"
#include "game/social/more_games_button.hpp"
#include "game/social/more_games_scene.hpp"
#include "game/social/send_email_scene.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

App::App(engine::Engine& engine, BuildConfig build_config)
    : engine_(engine), build_config_(std::move(build_config)) {
    // A module's constructor reads nothing of the game but what it is handed here, so this
    // order is the whole story of start-up before start().
    render_setup_ = std::make_unique<RenderSetup>(engine.screen());
    // From here on a module is handed the App while it is still being filled. The accessors
    // dereference their pointers unchecked, so a constructor may use only the modules made above
    // its own line.
    helper_library_ = std::make_unique<HelperLibrary>(*this);
    render_ = std::make_unique<Render>(*this);
    audio_library_ = std::make_unique<AudioLibrary>(*this);
    effects_ = std::make_unique<Effects>(*this);
    particle_effects_ = std::make_unique<ParticleEffects>(*this);
    img_button_ = std::make_unique<ImgButton>(*this);
    cutscene_ = std::make_unique<Cutscene>(*this);
    // Reads image_suffix from Render, so Render has to exist by now; SocialScene below needs it
    // too.
    game_config_ = std::make_unique<GameConfig>(*this, render_->image_suffix);
    painted_image_ = std::make_unique<PaintedImage>(*this);
    analytics_library_ = std::make_unique<AnalyticsLibrary>(*this);
    net_library_ = std::make_unique<NetLibrary>(*this);
    dynamic_config_ = std::make_unique<DynamicConfig>(*this);
    emailer_ = std::make_unique<Emailer>(*this);
    local_settings_ = std::make_unique<LocalSettings>(*this);
    ads_library_ = std::make_unique<AdsLibrary>(*this);
    ads_scene_ = std::make_unique<AdsScene>(*this);
    dialogs_ = std::make_unique<Dialogs>(*this);
    parental_gate_ = std::make_unique<ParentalGate>(*this);
    more_games_button_ = std::make_unique<MoreGamesButton>(*this);
    social_scene_ = std::make_unique<SocialScene>(*this, render_->image_suffix);
    more_games_scene_ = std::make_unique<MoreGamesScene>(*this);
    send_email_scene_ = std::make_unique<SendEmailScene>(*this);
    top_menu_ = std::make_unique<TopMenu>(*this);
    render_debug_ = std::make_unique<RenderDebug>(*this);
    // The ad break offers the more-games catalogue when no interstitial is ready.
    ads_scene_->open_more_games = [this](std::function<void()> on_closed) {
        // The pointer is read when the ad break calls this, not when the function is stored.
        // `on_closed` is passed along, so the dialog module takes over the duty of telling the ad
        // break.
        more_games_scene_->open_dialog(std::move(on_closed));
    };
    // Must follow the modules: the ads factory and the dialog factories use them by reference.
    register_scenes();
}

// Defined here and not in the header, which only forward-declares the modules: unique_ptr needs
// the complete type to delete one.
App::~App() {
    // The reverse of the making, whatever order the members are declared in.
    render_debug_.reset();
    // While a module is being destroyed, those made before it can still be reached through the
    // App. A new module needs its line here as well as in the constructor; one left out would be
    // freed only after this body, when the modules listed here are already gone.
    top_menu_.reset();
    send_email_scene_.reset();
    more_games_scene_.reset();
    social_scene_.reset();
    more_games_button_.reset();
    parental_gate_.reset();
    dialogs_.reset();
    ads_scene_.reset();
    ads_library_.reset();
    local_settings_.reset();
    emailer_.reset();
    dynamic_config_.reset();
    net_library_.reset();
    analytics_library_.reset();
    painted_image_.reset();
    game_config_.reset();
    cutscene_.reset();
    img_button_.reset();
    particle_effects_.reset();
    effects_.reset();
    audio_library_.reset();
    render_.reset();
    helper_library_.reset();
    render_setup_.reset();
}

void App::register_scenes() {
    auto& scenes = engine_.scenes();
    // The scene type cannot be deduced from the arguments, so callers name it through operator().
    // The factory keeps `this`, so the engine must not make a scene once the App is gone.
    auto add = [this, &scenes]<class S>(const char* name) {
        scenes.register_scene(name, [this] { return std::make_unique<S>(*this); });
    };
    add.operator()<Home>(scene_names::home);
    add.operator()<Spa>(scene_names::spa);
    add.operator()<Makeup>(scene_names::makeup);
    add.operator()<Dressup>(scene_names::dressup);
    add.operator()<Show>(scene_names::show);
    // Built from the ads module instead of the App, so it does not fit `add`.
    scenes.register_scene(scene_names::ads,
                          [this] { return std::make_unique<AdScene>(*ads_scene_); });
    // The dialogs: one overlay scene per showing, run by its module.
    auto dialog = [&scenes](const char* name, DialogModule& module) {
        // The factory holds a reference to the module, which therefore has to outlive each
        // DialogScene made from it; the module's state carries over from one DialogScene to the
        // next.
        scenes.register_scene(name, [&module] { return std::make_unique<DialogScene>(module); });
    };
    dialog(scene_names::more_games_scene, *more_games_scene_);
    dialog(scene_names::send_email_scene, *send_email_scene_);
    dialog(scene_names::social_scene, *social_scene_);
}

void App::log(const std::string& line) const {
    engine_.console().print(line);
}

void App::go_to(const std::string& scene, const nlohmann::ordered_json& params) const {
    // The engine also refuses a scene that is currently shown as the overlay, so this line can
    // appear for a name that is registered.
    if (!engine_.scenes().go_to(scene, engine::SceneEffect::fade, game_config_->scene_fade_time,
                                params))
        log("Scene not available: " + scene);
}

// Needs the finished modules and scenes, as Main works through this App.
void App::start() {
    Main::run(*this);
}

// Fills the caller's document in place; ordered_json keeps the sections in the order they are
// written here.
void App::fill_dump(nlohmann::ordered_json& dump) const {
    const auto& h = *helper_library_;
    dump["identity"] = {{"store", h.store},
                        {"build", h.build},
                        {"store_build", h.store_build},
                        {"version", h.version},
                        {"platform", h.platform}};
    dump["state"] = game_config_->to_json();
    dump["settings"] = local_settings_->settings;
    // Made as an array explicitly, so that with no sounds started the dump holds [] and not null.
    auto sounds = nlohmann::ordered_json::array();
    for (const auto& s : audio_library_->started())
        sounds.push_back(
            {{"key", s.key}, {"time", s.time}, {"channel", s.channel}, {"looping", s.looping}});
    dump["sounds"] = std::move(sounds);
    dump["analytics"] = analytics_library_->dump();
    dump["dynamic_config"] = dynamic_config_->dump();
    dump["ads"] = ads_library_->dump();
    // Present only while the gate is enabled, so a reader of the dump should take a missing
    // section as the gate being off.
    if (parental_gate_->enabled())
        dump["parental_gate"] = parental_gate_->dump();
}

}  // namespace makeover
