// What a game scene is made with: the engine services and game modules the scenes use, and the
// actions they take into the dialogs (made where the modules are wired, living for the process).
#pragma once

#include <functional>
#include <memory>

#include "game/lib/desk_slide.hpp"
#include "game/objects/accessory_menu.hpp"

namespace engine {
class Assets;
class Console;
class Group;
class Input;
class Platform;
class Random;
class Renderer;
class Scenes;
class Timers;
class Tweens;
struct Screen;
}  // namespace engine

namespace makeover {

class AdsLibrary;
class AdsScene;
class AnalyticsLibrary;
class AudioLibrary;
class Effects;
class GameConfig;
class HelperLibrary;
class HintHand;
class PaintedImage;
class ParticleEffects;
class Render;
class RenderDebug;
class SceneFlow;
class TopMenu;

struct SceneContext {
    // Engine services.
    const engine::Screen& screen;
    engine::Assets& assets;
    engine::Timers& timers;
    engine::Tweens& tweens;
    engine::Input& input;
    engine::Random& random;
    engine::Renderer& renderer;
    engine::Platform& platform;
    engine::Scenes& scenes;
    const engine::Console& console;
    // Game modules.
    GameConfig& game_config;
    SceneFlow& scene_flow;
    HelperLibrary& helper_library;
    Render& render;
    AudioLibrary& audio_library;
    AnalyticsLibrary& analytics_library;
    Effects& effects;
    ParticleEffects& particle_effects;
    PaintedImage& painted_image;
    AdsLibrary& ads_library;
    AdsScene& ads_scene;
    TopMenu& top_menu;
    HintHand& hint_hand;
    RenderDebug& render_debug;
    // The desk of the spa and the makeup scene, and the side menu.
    DeskServices desk;
    SideMenuServices side_menu;
    // The rating popup when it is due; answers whether it was shown.
    std::function<bool()> show_rate_popup;
    // The rotating more-games button.
    std::function<std::unique_ptr<engine::Group>()> draw_more_games_button;
};

}  // namespace makeover
