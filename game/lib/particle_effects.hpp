// Particle emitters made from the JSON parameter files under "particle_effects/".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display.hpp"
#include "engine/particles.hpp"
#include "engine/tweens.hpp"
#include "game/lib/table.hpp"

namespace makeover {}  // namespace makeover

namespace engine {
class Assets;
class Console;
class Particles;
}  // namespace engine

namespace makeover {

// A group of emitters made from the same file.
class MultiEmitter : public engine::Group {
  public:
    explicit MultiEmitter(engine::Tweens& tweens) : tweens_(tweens) {}
    void add_emitter(std::unique_ptr<engine::Emitter> emitter);
    size_t emitter_count() const { return emitters_.size(); }
    void start_all();
    void stop_all();
    void fade_out(double time_ms);
    void fade_in(double time_ms);

  private:
    engine::Tweens& tweens_;
    std::vector<engine::Handle<engine::Emitter>> emitters_;
};

class ParticleEffects {
  public:
    static constexpr const char* directory = "particle_effects";

    ParticleEffects(engine::Assets& assets, engine::Particles& particles, engine::Tweens& tweens,
                    const engine::Console& console);

    // The decoded content of a file in the resource directory; none when missing or not JSON.
    std::optional<Table> load(const std::string& path);
    std::unique_ptr<engine::Emitter> new_emitter(const std::string& name);
    std::unique_ptr<MultiEmitter> new_multi_emitter(const std::string& name, int count);

  private:
    // The parameters of a file that made an emitter, read once for the process.
    const nlohmann::json* known_parameters(const std::string& name) const;

    engine::Assets& assets_;
    engine::Particles& particles_;
    engine::Tweens& tweens_;
    const engine::Console& console_;
    // By file name; only the game's own few files (a bound all the same).
    static constexpr size_t max_known_files = 64;
    std::unordered_map<std::string, nlohmann::json> known_;
};

}  // namespace makeover
