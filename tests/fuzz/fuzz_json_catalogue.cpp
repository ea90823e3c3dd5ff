// Scene catalogues: JSON text read as the game reads its catalogues, every record placed as a
// picture of the home scene, and the result drawn.
#include <memory>
#include <string_view>

#include "engine/json.hpp"
#include "fuzz_loop.hpp"
#include "game/support/test_game.hpp"

namespace {

// Bounds the pictures placed for one input, and with them its running time, however many records
// the JSON has.
constexpr size_t max_records = 48;

makeover::testing::TestGame& game() {
    static const auto made = [] {
        makeover::testing::GameOptions options;
        options.pixel_width = 180;
        options.pixel_height = 320;
        options.resource_dir = MAKEOVER_RESOURCE_DIR;
        auto g = std::make_unique<makeover::testing::TestGame>(options);
        g->engine->console().disable();
        // Loaded once for the process; each input that parses to an object then puts its own table
        // in place of this one.
        g->app->helper_library().preload_json("home");
        return g;
    }();
    return *made;
}

}  // namespace

std::vector<std::string> fuzz::extra_seeds() {
    return {R"({"background.png": {"img_width_px": 450, "img_height_px": 712.5,
                "center_x_perc": 50, "center_y_perc": 50}})"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& g = game();
    auto table = engine::parse_json<makeover::Table>({reinterpret_cast<const char*>(data), size});
    // Text that isn't a JSON object leaves the table of the previous input where it is.
    if (!table || !table->is_object())
        return 0;
    auto& helper = g.app->helper_library();
    helper.catalogues().json_files["json/home.json"].json_table = std::move(*table);
    auto& render = g.app->render();
    auto pictures = std::make_unique<engine::Group>();
    // The keys are copied first, so the placing loop holds no iterator into the table while the
    // render calls read the catalogues.
    std::vector<std::string> keys;
    for (const auto& [key, record] :
         helper.catalogues().json_files["json/home.json"].json_table.items()) {
        if (keys.size() >= max_records)
            break;
        keys.push_back(key);
    }
    for (const auto& key : keys) {
        render.get_image_info("home", key);
        // A record may give no picture; it is then left out and the others are still placed.
        if (auto picture = render.new_positioned_image("home", key))
            pictures->insert(std::move(picture));
    }
    // The stage takes ownership here. The plain pointer serves to remove the group after drawing,
    // so that pictures don't pile up from input to input.
    auto* shown = g.engine->stage().insert(std::move(pictures));
    g.engine->renderer().render(g.engine->stage());
    shown->remove_self();
    g.engine->stage().collect();
    return 0;
}
