// The start-up sequence: everything the game sets up, in its fixed order, before the home
// scene is entered. It keeps no loop of its own.
#pragma once

#include <string>
#include <vector>

namespace makeover {

class AdsLibrary;
class AnalyticsLibrary;
class AudioLibrary;
class DynamicConfig;
class Emailer;
class GameConfig;
class HelperLibrary;
class LocalSettings;
class RenderDebug;
class SceneFlow;

class Main {
  public:
    Main(HelperLibrary& helper, GameConfig& config, AudioLibrary& audio, AdsLibrary& ads,
         AnalyticsLibrary& analytics, DynamicConfig& dynamic_config, Emailer& emailer,
         LocalSettings& local_settings, const RenderDebug& render_debug, SceneFlow& scene_flow);

    void run();
    // The scene catalogues read at start-up, in order.
    static const std::vector<std::string>& preloaded_catalogues();

  private:
    HelperLibrary& helper_;
    GameConfig& config_;
    AudioLibrary& audio_;
    AdsLibrary& ads_;
    AnalyticsLibrary& analytics_;
    DynamicConfig& dynamic_config_;
    Emailer& emailer_;
    LocalSettings& local_settings_;
    const RenderDebug& render_debug_;
    SceneFlow& scene_flow_;
};

}  // namespace makeover
