// particle_effects/*.json: the game's particle effects, with their textures beside them.
#include <string>
#include <utility>
#include <vector>

#include "content/catalogue.hpp"
#include "content/emitters/params.hpp"
#include "content/emitters/textures.hpp"
#include "content/generators.hpp"

namespace content {
namespace {

// Stars twinkling across the sky; the scenes place the emitter at the view's origin, so the
// field reaches a whole frame width each way and the upper half of the screen.
EmitterParams sky_stars() {
    EmitterParams p;
    p.max_particles = 120;
    p.lifespan = {2.6, 1.4};
    p.angle = {90, 180};
    p.speed = {3, 3};
    p.source_variance_x = 470;
    p.source_variance_y = 300;
    p.start_color = {1, 0.97, 0.8, 0.95};
    p.start_color_variance = {0, 0.03, 0.2, 0.05};
    p.finish_color = {1, 0.9, 0.95, 0};
    p.start_size = {11, 7};
    p.finish_size = {3, 2};
    p.rotation_start = {0, 45};
    p.rotation_end = {40, 40};
    p.additive = true;
    p.texture = kStarTexture;
    return p;
}

// A short burst of golden and pink sparkles when an item is put on.
EmitterParams apply_item() {
    EmitterParams p;
    p.max_particles = 200;
    p.duration = 0.3;
    p.lifespan = {0.75, 0.25};
    p.angle = {90, 180};
    p.speed = {150, 60};
    p.source_variance_x = 12;
    p.source_variance_y = 12;
    p.gravity_y = -120;
    p.radial_acceleration = {-60, 20};
    p.start_color = {1, 0.88, 0.45, 1};
    p.start_color_variance = {0, 0.12, 0.35, 0};
    p.finish_color = {1, 0.5, 0.78, 0};
    p.start_size = {24, 10};
    p.finish_size = {6, 3};
    p.rotation_start = {0, 90};
    p.rotation_end = {180, 90};
    p.additive = true;
    p.texture = kStarTexture;
    return p;
}

// Water from the hose head, which points up and to the left: a spray that falls back.
EmitterParams shower_drops() {
    EmitterParams p;
    p.max_particles = 140;
    p.lifespan = {0.7, 0.2};
    p.angle = {125, 14};
    p.speed = {300, 60};
    p.source_variance_x = 4;
    p.source_variance_y = 4;
    p.gravity_y = -520;
    p.start_color = {0.72, 0.9, 1, 0.95};
    p.start_color_variance = {0.1, 0.05, 0, 0.05};
    p.finish_color = {0.85, 0.95, 1, 0};
    p.start_size = {11, 4};
    p.finish_size = {7, 2};
    p.texture = kDropTexture;
    return p;
}

// Soft powder from the puff. It rises in the file's own frame: the spa turns this emitter
// upside down, so on screen the powder falls.
EmitterParams powder() {
    EmitterParams p;
    p.max_particles = 90;
    p.lifespan = {1.3, 0.4};
    p.angle = {90, 45};
    p.speed = {55, 25};
    p.source_variance_x = 18;
    p.source_variance_y = 4;
    p.gravity_y = 40;
    p.start_color = {1, 0.93, 0.95, 0.85};
    p.start_color_variance = {0, 0.05, 0.05, 0.1};
    p.finish_color = {1, 0.85, 0.92, 0};
    p.start_size = {9, 4};
    p.finish_size = {18, 6};
    p.texture = kDotTexture;
    return p;
}

// A slow, translucent cloud over the face.
EmitterParams mist() {
    EmitterParams p;
    p.max_particles = 24;
    p.lifespan = {2.6, 0.8};
    p.angle = {90, 180};
    p.speed = {14, 8};
    p.source_variance_x = 60;
    p.source_variance_y = 75;
    p.start_color = {0.92, 0.97, 1, 0.22};
    p.start_color_variance = {0.05, 0.03, 0, 0.06};
    p.finish_color = {1, 1, 1, 0};
    p.start_size = {110, 30};
    p.finish_size = {170, 40};
    p.rotation_start = {0, 180};
    p.rotation_end = {30, 30};
    p.texture = kCloudTexture;
    return p;
}

// The powder magic: sparkles swirling in towards the centre.
EmitterParams powder_effect_crown() {
    EmitterParams p;
    p.emitter_type = 1;
    p.max_particles = 160;
    p.lifespan = {1.6, 0.4};
    p.angle = {90, 180};
    p.max_radius = {170, 30};
    p.min_radius = {0, 10};
    p.rotate_per_second = {120, 30};
    p.start_color = {1, 0.85, 0.4, 1};
    p.start_color_variance = {0, 0.15, 0.4, 0};
    p.finish_color = {0.85, 0.6, 1, 0};
    p.start_size = {26, 10};
    p.finish_size = {8, 4};
    p.rotation_start = {0, 90};
    p.rotation_end = {360, 90};
    p.additive = true;
    p.texture = kStarTexture;
    return p;
}

}  // namespace

void generate_emitters(const Site& site) {
    const std::string dir = site.out_dir + "/particle_effects";
    write_particle_textures(site, dir);
    const std::vector<std::pair<std::string, EmitterParams>> effects = {
        {"sky_stars.json", sky_stars()},
        {"apply_item.json", apply_item()},
        {"shower_drops.json", shower_drops()},
        {"powder.json", powder()},
        {"mist.json", mist()},
        {"powder_effect_crown.json", powder_effect_crown()},
    };
    for (const auto& [name, params] : effects)
        write_json_file(dir + "/" + name, to_json(params).dump(2));
}

}  // namespace content
