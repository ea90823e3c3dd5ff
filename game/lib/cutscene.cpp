#include "game/lib/cutscene.hpp"

#include "engine/engine.hpp"

namespace makeover {

class Cutscene::BlankScene : public engine::Scene {
  public:
    explicit BlankScene(Cutscene& owner) : owner_(owner) {}
    void create(engine::Group&, const engine::SceneParams&) override {}
    void show(engine::ScenePhase phase, const engine::SceneParams&) override {
        if (phase != engine::ScenePhase::did || !owner_.did_show_function)
            return;
        // A copy: the action may set a new one while it runs.
        auto action = owner_.did_show_function;
        action();
    }

  private:
    Cutscene& owner_;
};

Cutscene::Cutscene(engine::Scenes& scenes) {
    scenes.register_scene(scene_name, [this] { return std::make_unique<BlankScene>(*this); });
}

}  // namespace makeover
