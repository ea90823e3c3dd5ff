/*
 * Makes particle emitters from JSON parameter files and gathers several from one file into a group
 * that starts, stops and fades together. A request first tries the parameters remembered under
 * that name; failing that, the file is loaded, checked to be an object, converted to plain JSON
 * and handed to the engine. The group owns its emitters as children and keeps handles to reach
 * them, while a fade works on the alpha of the whole group.
 */
#include "game/lib/particle_effects.hpp"

#include "engine/engine.hpp"
#include "game/lib/table_files.hpp"

namespace makeover {

void MultiEmitter::add_emitter(std::unique_ptr<engine::Emitter> emitter) {
    // A null emitter, which new_emitter gives for a bad file, is skipped, so emitter_count can be
    // lower than the count asked for.
    if (emitter)
        emitters_.push_back(insert(std::move(emitter))->handle_as<engine::Emitter>());
}

void MultiEmitter::start_all() {
    for (auto& e : emitters_)
        if (e)
            e->start();
}

void MultiEmitter::stop_all() {
    for (auto& e : emitters_)
        if (e)
            e->stop();
}

void MultiEmitter::fade_out(double time_ms) {
    // A fade still running the other way would fight this one over alpha.
    tweens_.cancel_all(*this);
    engine::TweenTo to;
    to.alpha = 0;
    tweens_.to(*this, to, {time_ms, 0, engine::Easing::linear, {}});
}

void MultiEmitter::fade_in(double time_ms) {
    tweens_.cancel_all(*this);
    engine::TweenTo to;
    to.alpha = 1;
    tweens_.to(*this, to, {time_ms, 0, engine::Easing::linear, {}});
}

ParticleEffects::ParticleEffects(engine::Assets& assets, engine::Particles& particles,
                                 engine::Tweens& tweens, const engine::Console& console)
    : assets_(assets), particles_(particles), tweens_(tweens), console_(console) {}

std::optional<Table> ParticleEffects::load(const std::string& path) {
    auto table = load_file(assets_.resource_dir(), path);
    if (!table)
        console_.print("Unable to load particle file: " + path);
    return table;
}

const nlohmann::json* ParticleEffects::known_parameters(const std::string& name) const {
    const auto known = known_.find(name);
    return known == known_.end() ? nullptr : &known->second;
}

std::unique_ptr<engine::Emitter> ParticleEffects::new_emitter(const std::string& name) {
    // A scene entering again makes its emitters without reading their files anew.
    if (const nlohmann::json* known = known_parameters(name))
        if (auto emitter = particles_.create(*known, directory))
            return emitter;
    // Reached for a name not yet remembered, and also when the remembered parameters gave no
    // emitter this time.
    const std::string path = std::string(directory) + "/" + name;
    auto params = load(path);
    // load has already printed a line for a file it could not decode, so only content of the wrong
    // kind is reported here.
    if (!params || !params->is_object()) {
        if (params)
            console_.print("Not an emitter table: " + path);
        return nullptr;
    }
    // The engine reads a plain JSON object: converted value by value, never through text (the
    // table's depth is bounded by load_file).
    const nlohmann::json plain(*params);
    auto emitter = particles_.create(plain, directory);
    // Parameters are kept only after they have made an emitter. With 64 names held, further files
    // still work but are read on each request.
    if (!emitter)
        console_.print("Unable to make emitter: " + path);
    else if (known_.size() < max_known_files)
        known_.insert_or_assign(name, plain);
    return emitter;
}

std::unique_ptr<MultiEmitter> ParticleEffects::new_multi_emitter(const std::string& name,
                                                                 int count) {
    auto group = std::make_unique<MultiEmitter>(tweens_);
    // A count of zero or less gives an empty group, not null, and so does a file that makes no
    // emitter.
    for (int i = 0; i < count; ++i)
        group->add_emitter(new_emitter(name));
    return group;
}

}  // namespace makeover
