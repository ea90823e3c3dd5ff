#include "engine/particles.hpp"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "emitter_params.hpp"
#include "engine/json.hpp"
#include "particle_emitter.hpp"

namespace engine {
namespace {

// A texture must lie beside (or below) its parameter file.
bool is_plain_relative(const std::string& name) {
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute())
        return false;
    // Any ".." part is refused, even where the path would stay inside: "a/../b.png" fails, while
    // "a..b.png" passes.
    return std::none_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}

// Max-min fair shares of `budget`: taken in order of what they ask, each gets what it asks or an
// equal part of what is left, whichever is smaller.
std::vector<size_t> fair_shares(const std::vector<size_t>& wanted, size_t budget) {
    std::vector<size_t> order(wanted.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return wanted[a] < wanted[b]; });
    std::vector<size_t> shares(wanted.size());
    size_t left = budget;
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t share = std::min(wanted[order[k]], left / (order.size() - k));
        shares[order[k]] = share;
        left -= share;
    }
    return shares;
}

// Textures kept for the process once read, so that a scene entering again neither reads nor
// looks over them anew: small ones only, and not too many.
constexpr int max_kept_side = 256;
constexpr size_t max_kept_textures = 64;

// What is known of one texture file.
struct KnownTexture {
    std::shared_ptr<const Raster> raster;  // kept while small enough
    TextureLook look;
    std::weak_ptr<const ParticleTexture> shared;  // the one live emitters draw through
};

}  // namespace

struct Particles::Impl {
    Random& random;
    Assets& assets;
    std::vector<Handle<Emitter>> emitters;
    std::unordered_map<std::string, KnownTexture> textures;

    // The texture every emitter from `path` shares; null when it cannot be read.
    std::shared_ptr<const ParticleTexture> texture(const std::string& path);
};

std::shared_ptr<const ParticleTexture> Particles::Impl::texture(const std::string& path) {
    const auto known = textures.find(path);
    if (known != textures.end()) {
        if (auto live = known->second.shared.lock())
            return live;
        if (known->second.raster) {
            auto made =
                std::make_shared<const ParticleTexture>(known->second.raster, known->second.look);
            known->second.shared = made;
            return made;
        }
    }
    std::shared_ptr<const Raster> raster = assets.load_raster(path);
    if (!raster || raster->width() <= 0 || raster->height() <= 0)
        return nullptr;
    auto made = std::make_shared<const ParticleTexture>(raster);
    const bool small = raster->width() <= max_kept_side && raster->height() <= max_kept_side;
    KnownTexture entry{small ? raster : nullptr, made->look(), made};
    if (known != textures.end())
        known->second = std::move(entry);
    else if (textures.size() < max_kept_textures)
        textures.emplace(path, std::move(entry));
    return made;
}

Particles::Particles(Random& random, Assets& assets)
    : impl_(std::make_unique<Impl>(Impl{random, assets, {}, {}})) {}

// Defined here because deleting an Impl needs its complete type.
Particles::~Particles() = default;

std::unique_ptr<Emitter> Particles::create(const nlohmann::json& params,
                                           const std::string& texture_dir) {
    if (!params.is_object()) {
        if (on_log)
            on_log("Particle parameters are not a JSON object");
        return nullptr;
    }
    EmitterParams parsed = parse_emitter_params(params);
    if (!is_plain_relative(parsed.texture_file)) {
        if (on_log)
            on_log("Particle parameters name no usable textureFileName: \"" + parsed.texture_file +
                   "\"");
        return nullptr;
    }
    const std::string path =
        texture_dir.empty() ? parsed.texture_file : texture_dir + "/" + parsed.texture_file;
    std::shared_ptr<const ParticleTexture> texture = impl_->texture(path);
    if (!texture) {
        if (on_log)
            on_log("Unable to load particle texture: " + path);
        return nullptr;
    }
    auto emitter =
        std::make_unique<ParticleEmitter>(std::move(parsed), std::move(texture), impl_->random);
    impl_->emitters.push_back(emitter->handle_as<Emitter>());
    return emitter;
}

std::unique_ptr<Emitter> Particles::load(const std::string& relative_path) {
    const std::string full = impl_->assets.full_path(relative_path, Assets::Dir::resource);
    std::string error;
    const std::optional<std::string> text = read_json_text(full, &error);
    if (!text) {
        if (on_log)
            on_log("Unable to read particle file: " + relative_path + " (" + error + ")");
        return nullptr;
    }
    const std::optional<nlohmann::json> params = parse_json(*text);
    if (!params) {
        if (on_log)
            on_log("Particle file is not valid JSON: " + relative_path);
        return nullptr;
    }
    // For "fx/fire.json" the texture is looked up in "fx"; a file without a folder gives an empty
    // one, and create then uses the bare name.
    return create(*params, std::filesystem::path(relative_path).parent_path().string());
}

void Particles::update(double dt_ms) {
    std::erase_if(impl_->emitters, [](const Handle<Emitter>& h) { return h.expired(); });
    // An emitter's update cannot create or destroy emitters, so the list holds still meanwhile.
    std::vector<Emitter*> live;
    std::vector<size_t> wanted;
    for (const Handle<Emitter>& h : impl_->emitters)
        if (Emitter* emitter = h.get()) {
            live.push_back(emitter);
            // A stopped emitter asks only to keep what it has until it dies out.
            wanted.push_back(emitter->running() ? emitter->pool_size() : emitter->live_particles());
        }
    const std::vector<size_t> pools = fair_shares(wanted, budget.particles);
    std::vector<double> areas(live.size());
    double total_area = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        live[i]->advance(dt_ms, pools[i]);
        total_area += areas[i] = live[i]->particle_area();
    }
    if (!(total_area > budget.area))
        return;
    const double part = budget.area / total_area;
    for (size_t i = 0; i < live.size(); ++i)
        live[i]->limit_drawn_area(areas[i] * part);
}

}  // namespace engine
