/*
 * Builds the game's modules on top of the engine, joins them through callbacks and registers the
 * scenes. Modules receive one another by reference, so the make_ steps create each one after those
 * it is handed. Where two modules would need each other, wire sets a callback once both exist.
 * start then hands over to Main, and the remaining methods forward to a module or gather state
 * from them for a dump.
 */
#include "game/app.hpp"

#include <nlohmann/json.hpp>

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
#include "game/lib/way_out.hpp"
#include "game/main.hpp"
#include "game/names.hpp"
#include "game/scenes/dressup/dressup.hpp"
#include "game/scenes/home/home.hpp"
#include "game/scenes/makeup/makeup.hpp"
#include "game/scenes/scene_context.hpp"
#include "game/scenes/show/show.hpp"
#include "game/scenes/spa/spa.hpp"
#include "game/social/more_games_button.hpp"
#include "game/social/more_games_scene.hpp"
#include "game/social/send_email_scene.hpp"
#include "game/social/social_scene.hpp"

namespace makeover {

// A module's constructor reads nothing of the game but what it is handed here, so this order is
// the whole story of start-up before start().
App::App(engine::Engine& engine, BuildConfig build_config)
    : engine_(engine), build_config_(std::move(build_config)) {
    // Each step dereferences pointers filled by earlier ones: make_dialogs needs effects_ and
    // dynamic_config_, for example, and register_scenes binds references to the dialog modules.
    // Moving a step up would dereference an empty unique_ptr.
    make_shell();
    make_online_services();
    make_dialogs();
    make_menus_and_scenes();
    wire();
    register_scenes();
}

// The members go in the reverse order of their making.
App::~App() = default;

void App::make_shell() {
    auto& e = engine_;
    const auto& console = e.console();
    render_setup_ = std::make_unique<RenderSetup>(e.screen());
    way_out_ = std::make_unique<WayOut>();
    process_handlers_ = std::make_unique<ProcessHandlers>(e);
    plugin_loader_ = std::make_unique<PluginLoader>(PluginContext{e, build_config_});
    // Is handed way_out_, process_handlers_ and plugin_loader_, so those three come first. The
    // online services later reach the loader through helper_library_->plugin_loader().
    helper_library_ = std::make_unique<HelperLibrary>(e.platform(), e.screen(), e.assets(),
                                                      e.random(), console, build_config_, *way_out_,
                                                      *process_handlers_, *plugin_loader_);
    auto& catalogues = helper_library_->catalogues();
    scene_flow_ = std::make_unique<SceneFlow>(e.scenes(), GameConstants::scene_fade_ms, console);
    render_ = std::make_unique<Render>(e.screen(), e.assets(), e.stage(), catalogues, console);
    // The time is passed as a function, so it can be read afresh at each call. The capture of e
    // stays valid after this method returns because e refers to the engine itself, not to a local
    // object.
    audio_library_ = std::make_unique<AudioLibrary>(
        e.audio(), e.assets(), e.timers(), [&e] { return e.now(); }, *helper_library_, console);
    effects_ = std::make_unique<Effects>(e.screen(), e.timers(), e.tweens());
    particle_effects_ =
        std::make_unique<ParticleEffects>(e.assets(), e.particles(), e.tweens(), console);
    img_button_ = std::make_unique<ImgButton>(e.assets(), console);
    cutscene_ = std::make_unique<Cutscene>(e.scenes());
    // Reads image_suffix from render_, so Render must exist by now.
    handover_files_ = std::make_unique<HandoverFiles>(render_->image_suffix, e.assets().temp_dir());
    voice_overs_ = std::make_unique<VoiceOvers>(*audio_library_, e.random());
    // Takes the engine's on_system_event; wire later subscribes the game's own listeners to this
    // object, not to the engine.
    system_events_ = std::make_unique<SystemEvents>(e.on_system_event);
    // Comes after HandoverFiles, VoiceOvers, SceneFlow and SystemEvents because it is given all
    // four.
    game_config_ = std::make_unique<GameConfig>(*handover_files_, *voice_overs_, *scene_flow_,
                                                *system_events_, console);
    painted_image_ =
        std::make_unique<PaintedImage>(*render_, catalogues, *helper_library_, e.assets(),
                                       e.renderer(), e.timers(), e.stage(), console);
}

void App::make_online_services() {
    auto& e = engine_;
    const auto& console = e.console();
    const std::string& temp_dir = e.assets().temp_dir();
    // Analytics leads because the network, configuration, mail and ads modules are each handed it.
    // DynamicConfig in turn needs the network module and has to precede Emailer, LocalSettings and
    // AdsLibrary.
    analytics_library_ = std::make_unique<AnalyticsLibrary>(
        *helper_library_, helper_library_->plugin_loader(), e.platform().info().app_name, console);
    // The callback captures this, as do others in the later steps, so the App has to stay at one
    // address for as long as its modules may call back.
    net_library_ = std::make_unique<NetLibrary>(
        *analytics_library_, e.http(), temp_dir,
        [this](std::string_view name) { return is_game_file(name); }, console);
    dynamic_config_ =
        std::make_unique<DynamicConfig>(*helper_library_, build_config_, *analytics_library_,
                                        *net_library_, e.http(), temp_dir, console);
    emailer_ = std::make_unique<Emailer>(*helper_library_, build_config_, *analytics_library_,
                                         *dynamic_config_, e.http(), e.platform().info().app_name);
    local_settings_ =
        std::make_unique<LocalSettings>(*helper_library_, *dynamic_config_, temp_dir, console);
    ads_library_ = std::make_unique<AdsLibrary>(
        *helper_library_, helper_library_->plugin_loader(), *analytics_library_, *audio_library_,
        *dynamic_config_, *render_setup_, e.screen(), e.stage(), console);
    // The more-games dialog does not exist yet at this point; wire supplies it afterwards through
    // open_more_games.
    ads_scene_ = std::make_unique<AdsScene>(*ads_library_, e.scenes(), console);
}

void App::make_dialogs() {
    auto& e = engine_;
    const auto& console = e.console();
    // Comes first here because the parental gate and the three dialog scenes below are all handed
    // it.
    dialogs_ = std::make_unique<Dialogs>(*effects_, e.scenes(), e.stage(), e.tweens(), e.screen(),
                                         console);
    parental_gate_ =
        std::make_unique<ParentalGate>(build_config_.parental_gate, *dialogs_, *analytics_library_,
                                       *audio_library_, e.random(), console);
    more_games_button_ = std::make_unique<MoreGamesButton>(*render_, *dynamic_config_, e.assets(),
                                                           e.timers(), e.tweens());
    // Has to precede SocialScene, which takes it as an argument.
    send_email_scene_ = std::make_unique<SendEmailScene>(*dialogs_, *emailer_, *analytics_library_,
                                                         e.assets(), e.platform());
    social_scene_ = std::make_unique<SocialScene>(
        render_->image_suffix, *dialogs_, *way_out_, *helper_library_, *dynamic_config_,
        *local_settings_, *analytics_library_, *ads_library_, *send_email_scene_, e.assets(),
        e.platform(), e.renderer(), e.stage(), e.timers(), e.input(), e.scenes(), console);
    more_games_scene_ = std::make_unique<MoreGamesScene>(
        *dialogs_, *way_out_, *dynamic_config_, *analytics_library_, *helper_library_, e.assets(),
        e.timers(), e.tweens(), e.input(), e.platform(), console);
}

void App::make_menus_and_scenes() {
    auto& e = engine_;
    const auto& console = e.console();
    // Each action looks its module up when it is called, so TopMenu is tied to callbacks and not
    // to the dialog modules. The designators must keep the declaration order of TopMenuActions, as
    // C++20 demands.
    TopMenuActions actions{
        .open_more_games = [this] { more_games_scene_->open_dialog(); },
        .open_send_email = [this] { send_email_scene_->show_dialog(); },
        .open_social_panel =
            [this](AppstoreRecord& record, ExternalControls hidden) {
                social_scene_->show_dialog(record, std::move(hidden));
            },
        .rate_game = [this] { social_scene_->handle_rate_game(); },
        .draw_more_games_button = [this] { return more_games_button_->draw_button(); },
    };
    top_menu_ = std::make_unique<TopMenu>(std::move(actions), *render_, *img_button_,
                                          *audio_library_, *analytics_library_, *ads_library_,
                                          *cutscene_, *game_config_, *helper_library_, *way_out_,
                                          *scene_flow_, e.scenes(), e.tweens(), e.screen());
    render_debug_ = std::make_unique<RenderDebug>(*render_, helper_library_->catalogues(),
                                                  *helper_library_, e.stage(), e.screen(),
                                                  e.input(), e.timers(), e.renderer(), console);
    // Only handed its modules here; run waits for start, by which time the constructor has also
    // wired the callbacks and registered the scenes.
    main_ = std::make_unique<Main>(*helper_library_, *game_config_, *audio_library_, *ads_library_,
                                   *analytics_library_, *dynamic_config_, *emailer_,
                                   *local_settings_, *render_debug_, *scene_flow_);
    // The scenes registered through add all share this one context, so it must outlive them. It is
    // the last object made because it takes modules from the earlier steps, top_menu_ and
    // render_debug_ among them. The designators follow the declaration order here too.
    scene_context_ = std::make_unique<SceneContext>(SceneContext{
        .screen = e.screen(),
        .assets = e.assets(),
        .timers = e.timers(),
        .tweens = e.tweens(),
        .input = e.input(),
        .random = e.random(),
        .renderer = e.renderer(),
        .platform = e.platform(),
        .scenes = e.scenes(),
        .console = console,
        .game_config = *game_config_,
        .scene_flow = *scene_flow_,
        .helper_library = *helper_library_,
        .render = *render_,
        .audio_library = *audio_library_,
        .analytics_library = *analytics_library_,
        .effects = *effects_,
        .particle_effects = *particle_effects_,
        .painted_image = *painted_image_,
        .ads_library = *ads_library_,
        .ads_scene = *ads_scene_,
        .top_menu = *top_menu_,
        .render_debug = *render_debug_,
        .desk = {e.input(), e.tweens(), *audio_library_, *render_, e.screen()},
        .side_menu = {*render_, e.assets(), e.input(), e.timers(), e.tweens(), e.screen(), console},
        .show_rate_popup = [this] { return social_scene_->show_rate_popup_dialog(); },
        .draw_more_games_button = [this] { return more_games_button_->draw_button(); },
    });
}

// Closes the loops that constructors cannot: WayOut, GameConfig and AdsScene are made before the
// modules they call here, so they get callbacks. Until this has run, those three have no link to
// the gate, the social scene or the more-games dialog from App.
void App::wire() {
    // Every way out of the game asks the parental gate first.
    way_out_->set_guard([this](const std::string& action, std::function<void()> go_ahead,
                               std::function<void()> on_refused) {
        // Neither callback runs here; both are moved on to the gate together with the action.
        parental_gate_->ask(action, std::move(go_ahead), std::move(on_refused));
    });
    // An accepted document brings the store identifiers up to date, then the ad providers.
    game_config_->on_update_appstore_config = [this](AppstoreConfig& records) {
        social_scene_->update_appstore_config_from_dynamic(records);
    };
    game_config_->on_update_ad_providers = [this] { ads_library_->set_dynamic_config_providers(); };
    // The ad break offers the more-games catalogue when no interstitial is ready.
    ads_scene_->open_more_games = [this](std::function<void()> on_closed) {
        more_games_scene_->open_dialog(std::move(on_closed));
    };
    // Android keeps paint canvases alive across suspend only through their files; counts made
    // since the last suspend are lost if the process is killed.
    system_events_->listeners.subscribe(
        [this](const engine::SystemEvent& e) { painted_image_->on_system_event(e); });
    system_events_->listeners.subscribe([this](const engine::SystemEvent& e) {
        // Suspend counts as well as exit because a mobile system may kill a suspended app without
        // sending another event.
        if (e.type == engine::SystemEventType::suspend || e.type == engine::SystemEventType::exit)
            local_settings_->save();
    });
}

void App::register_scenes() {
    auto& scenes = engine_.scenes();
    // S appears in no parameter and cannot be deduced, hence the explicit operator() calls below.
    // Registering only stores the factory: Scenes makes the object on first use, and a fresh one
    // if the scene is needed again after a remove.
    auto add = [this, &scenes]<class S>(const char* name) {
        scenes.register_scene(name, [this] { return std::make_unique<S>(*scene_context_); });
    };
    add.operator()<Home>(scene_names::home);
    add.operator()<Spa>(scene_names::spa);
    add.operator()<Makeup>(scene_names::makeup);
    add.operator()<Dressup>(scene_names::dressup);
    add.operator()<Show>(scene_names::show);
    // Does not fit add, since this scene is built from ads_scene_ and not from the shared context.
    scenes.register_scene(scene_names::ads,
                          [this] { return std::make_unique<InterstitialScene>(*ads_scene_); });
    // The dialogs: one overlay scene per showing, run by its module.
    auto dialog = [&scenes](const char* name, DialogModule& module) {
        // The inner capture refers to the module object itself, which App owns through a
        // unique_ptr, so it stays valid after this method returns. The module must still be alive
        // whenever the factory is called.
        scenes.register_scene(name, [&module] { return std::make_unique<DialogScene>(module); });
    };
    dialog(scene_names::more_games_scene, *more_games_scene_);
    dialog(scene_names::send_email_scene, *send_email_scene_);
    dialog(scene_names::social_scene, *social_scene_);
}

void App::log(const std::string& line) const {
    engine_.console().print(line);
}

// Can be const although the scene changes, because constness of App does not reach through the
// unique_ptr to SceneFlow.
void App::go_to(const std::string& scene) const {
    scene_flow_->go_to(scene);
}

void App::go_to(const std::string& scene, const nlohmann::ordered_json& params) const {
    scene_flow_->go_to(scene, params);
}

void App::start() {
    main_->run();
}

// Reads the modules at the moment of the call. ordered_json keeps insertion order, so the sections
// appear in the order written here.
void App::fill_dump(nlohmann::ordered_json& dump) const {
    const auto& h = *helper_library_;
    dump["identity"] = {{"store", h.store},
                        {"build", h.build},
                        {"store_build", h.store_build},
                        {"version", h.version},
                        {"platform", h.platform}};
    dump["state"] = game_config_->to_json();
    dump["settings"] = local_settings_->settings;
    // Made as an explicit array so that a dump with no started sounds holds an empty list and not
    // null.
    auto sounds = nlohmann::ordered_json::array();
    for (const auto& s : audio_library_->started())
        sounds.push_back(
            {{"key", s.key}, {"time", s.time}, {"channel", s.channel}, {"looping", s.looping}});
    dump["sounds"] = std::move(sounds);
    dump["analytics"] = analytics_library_->dump();
    dump["dynamic_config"] = dynamic_config_->dump();
    dump["ads"] = ads_library_->dump();
    // With the gate disabled this key is not added, so a reader of the dump has to check for it
    // first.
    if (parental_gate_->enabled())
        dump["parental_gate"] = parental_gate_->dump();
}

}  // namespace makeover
