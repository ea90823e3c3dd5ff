/*
 * Checks the game's configuration object inside a running test game: its start values, what a new
 * makeup or a dress-up reload resets, the names of the hand-over pictures, scene clean-up, random
 * voice lines and tool collision rectangles. Each test builds its own TestGame, so selections,
 * scenes and sounds never carry over. The reset tests first put a value in the selection slots
 * through a shared helper, call one reset method, then read the fields directly or through
 * to_json(). Where work happens over time, the engine has to be stepped or its saves finished
 * before the result is checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/support/test_game.hpp"

using makeover::GameConfig;
using makeover::testing::GameOptions;
using makeover::testing::TestGame;

namespace {

// Gives the selection slots a value that the resets do not produce, so a slot that a reset forgets
// still holds it and fails the check.
void fill_every_slot(GameConfig& c) {
    // The braced list needs one common pointer type, so a slot of another type cannot simply be
    // added here.
    for (auto* slot :
         {&c.selected_eyeliner_right_file_name, &c.selected_eyeliner_left_file_name,
          &c.selected_eyeshadow_right_file_name, &c.selected_eyeshadow_left_file_name,
          &c.selected_blush_right_file_name, &c.selected_blush_left_file_name,
          &c.selected_mascara_right_file_name, &c.selected_mascara_left_file_name,
          &c.selected_lipstick_file_name, &c.selected_necklace_file_name,
          &c.selected_earrings_file_name, &c.selected_crown_file_name, &c.selected_tights_file_name,
          &c.selected_cape_file_name, &c.selected_gloves_file_name, &c.selected_shoes_file_name,
          &c.selected_wand_file_name, &c.selected_creature_file_name})
        *slot = "item";
    // These three have defaults instead of going empty, so their values differ from the defaults
    // the tests expect: dress 4 here against dress 1 after a reset.
    c.selected_hair_file_name = "hair_makeup_3";
    c.selected_contacts_file_name = "contacts_makeup_3";
    c.selected_dress_file_name = "dress_makeup_4";
}

TEST(MakeoverState, StartValues) {
    TestGame game;
    const auto state = game.app->game_config().to_json();
    EXPECT_EQ(state.at("selected_model_name"), "hazel");
    EXPECT_EQ(state.at("selected_hair_file_name"), "hair_makeup_6");
    EXPECT_EQ(state.at("selected_contacts_file_name"), "contacts_makeup_5");
    EXPECT_EQ(state.at("selected_dress_file_name"), "dress_makeup_1");
    EXPECT_TRUE(state.at("selected_crown_file_name").is_null());
    EXPECT_EQ(state.at("is_music_enabled"), true);
    // 23 matches the 21 slots that fill_every_slot sets plus the model name and the music flag; a
    // field added to the JSON has to be counted here.
    EXPECT_EQ(state.size(), 23u);
}

TEST(MakeupReinit, IvyStartsFreshAndThePicturesOfTheOldLookGo) {
    TestGame game;
    auto& c = game.app->game_config();
    ASSERT_EQ(c.makeup_head_file_name, "makeup_head.png@2x.png");
    // Plants real files under the hand-over names, so that their absence at the end proves a
    // deletion.
    for (const auto& name : {c.makeup_head_file_name, c.dressup_full_save, c.dressup_full_load})
        game.temp.write(name, "old look");
    fill_every_slot(c);
    // The model must be set before makeup_reinit(), which picks the hair and contacts by it.
    c.selected_model_name = "ivy";
    c.makeup_reinit();
    const auto state = c.to_json();
    // Hair, contacts and dress also end in "_file_name", so they are matched first; the suffix
    // branch then requires null of the remaining slots. The model name and music flag match no
    // branch.
    for (auto& [field, value] : state.items()) {
        if (field == "selected_hair_file_name") {
            EXPECT_EQ(value, "hair_makeup_7");
        } else if (field == "selected_contacts_file_name") {
            EXPECT_EQ(value, "contacts_makeup_2");
        } else if (field == "selected_dress_file_name") {
            EXPECT_EQ(value, "dress_makeup_1");
        } else if (field.ends_with("_file_name")) {
            EXPECT_TRUE(value.is_null()) << field;
        }
    }
    // Removed in the background, and gone once the saves are finished.
    game.engine->assets().saves().finish();
    for (const auto& name : {c.makeup_head_file_name, c.dressup_full_save, c.dressup_full_load})
        EXPECT_FALSE(std::filesystem::exists(game.temp.path() / name)) << name;
}

// One model with the hair and contacts that makeup_reinit() must select for it.
struct DefaultsCase {
    const char* model;
    const char* hair;
    const char* contacts;
};

TEST(MakeupReinit, EachModelsDefaults) {
    // Hazel's reinit values differ from the start values: hair 21 and contacts 4 here, against 6
    // and 5 in a new game.
    const DefaultsCase cases[] = {{"ruby", "hair_makeup_15", "contacts_makeup_1"},
                                  {"hazel", "hair_makeup_21", "contacts_makeup_4"}};
    for (const auto& c : cases) {
        TestGame game;
        auto& config = game.app->game_config();
        config.selected_model_name = c.model;
        config.makeup_reinit();
        EXPECT_EQ(config.selected_hair_file_name, c.hair);
        EXPECT_EQ(config.selected_contacts_file_name, c.contacts);
    }
    TestGame game;
    auto& config = game.app->game_config();
    // An unknown model has no defaults: the hair and contacts chosen at the start are emptied, not
    // kept.
    config.selected_model_name = "nobody";
    config.makeup_reinit();
    EXPECT_FALSE(config.selected_hair_file_name);
    EXPECT_FALSE(config.selected_contacts_file_name);
}

// At 400x712 the suffix is plain ".png"; at the default size the saved picture gets "@2x.png"
// while the name to load stays plain. The suffix is appended even to a name already ending in
// ".png", hence "makeup_head.png.png".
TEST(HandOverFiles, NamesCarryTheImageSuffix) {
    GameOptions base;
    base.pixel_width = 400;
    base.pixel_height = 712;
    TestGame game(base);
    EXPECT_EQ(game.app->game_config().makeup_head_file_name, "makeup_head.png.png");
    EXPECT_EQ(game.app->game_config().dressup_full_save, "dressup_full.png");
    TestGame hd;
    EXPECT_EQ(hd.app->game_config().dressup_full_save, "dressup_full@2x.png");
    EXPECT_EQ(hd.app->game_config().dressup_full_load, "dressup_full.png");
}

// Necklace and earrings survive along with the makeup, and the dress returns to dress_makeup_1
// instead of going empty.
TEST(DressupReload, KeepsTheMakeupAndClearsTheOutfit) {
    TestGame game;
    auto& c = game.app->game_config();
    fill_every_slot(c);
    c.dressup_reload();
    EXPECT_EQ(c.selected_hair_file_name, "hair_makeup_3");
    EXPECT_EQ(c.selected_contacts_file_name, "contacts_makeup_3");
    EXPECT_EQ(c.selected_eyeliner_left_file_name, "item");
    EXPECT_EQ(c.selected_lipstick_file_name, "item");
    EXPECT_EQ(c.selected_necklace_file_name, "item");
    EXPECT_EQ(c.selected_earrings_file_name, "item");
    EXPECT_FALSE(c.selected_crown_file_name);
    EXPECT_FALSE(c.selected_tights_file_name);
    EXPECT_FALSE(c.selected_cape_file_name);
    EXPECT_FALSE(c.selected_gloves_file_name);
    EXPECT_FALSE(c.selected_shoes_file_name);
    EXPECT_FALSE(c.selected_wand_file_name);
    EXPECT_FALSE(c.selected_creature_file_name);
    EXPECT_EQ(c.selected_dress_file_name, "dress_makeup_1");
}

class CountingScene : public engine::Scene {
  public:
    explicit CountingScene(std::vector<std::string>& destroyed, std::string name)
        : destroyed_(destroyed), name_(std::move(name)) {}
    void create(engine::Group&, const engine::SceneParams&) override {}
    void destroy(engine::Group&) override { destroyed_.push_back(name_); }

  private:
    std::vector<std::string>& destroyed_;
    std::string name_;
};

TEST(CleanUpScenes, OnlyTheCurrentGameSceneStays) {
    for (const auto& current : GameConfig::game_scenes()) {
        TestGame game;
        auto& scenes = game.engine->scenes();
        std::vector<std::string> destroyed;
        // The factory captures the name by value, so each registered scene keeps its own.
        for (const auto& name : GameConfig::game_scenes())
            scenes.register_scene(name, [&destroyed, name] {
                return std::make_unique<CountingScene>(destroyed, name);
            });
        // Visited first so that a scene outside game_scenes() exists and can be seen to survive
        // the clean-up.
        EXPECT_TRUE(scenes.go_to(makeover::Cutscene::scene_name, engine::SceneEffect::none));
        for (const auto& name : GameConfig::game_scenes()) {
            EXPECT_TRUE(scenes.go_to(name, engine::SceneEffect::none));
            game.engine->advance(20);
        }
        EXPECT_TRUE(scenes.go_to(current, engine::SceneEffect::none));
        game.engine->advance(20);
        game.app->game_config().clean_up_scenes();
        for (const auto& name : GameConfig::game_scenes())
            EXPECT_EQ(scenes.find(name) != nullptr, name == current) << current << ": " << name;
        // Five game scenes less the current one. The list is never cleared, so this also shows
        // that moving between scenes destroyed none of them.
        EXPECT_EQ(destroyed.size(), 4u) << current;
        EXPECT_NE(scenes.find(makeover::Cutscene::scene_name), nullptr);
        game.app->game_config().clean_up_scenes();  // nothing left to remove
        EXPECT_EQ(destroyed.size(), 4u) << current;
    }
}

TEST(PlayRandom, PlaysNothingInAboutFiveOfSixCalls) {
    TestGame game;
    game.resources.write("json/audio.json", R"({
        "voice_spa_fun": {"file_path": "v.wav", "preload": true},
        "voice_sweet": {"file_path": "v.wav", "preload": true},
        "voice_very_cool": {"file_path": "v.wav", "preload": true},
        "voice_fantastic": {"file_path": "v.wav", "preload": true}})");
    game.resources.write_wav("v.wav", 0.1);
    game.app->audio_library().preload();
    auto& config = game.app->game_config();
    const int calls = 1200;
    for (int i = 0; i < calls; ++i) {
        config.play_random(config.spa_voiceovers);
        game.engine->step_frame(false);
        if (i % 20 == 19)
            game.engine->advance(200);
    }
    const auto& started = game.app->audio_library().started();
    // One call in six should play: 1200 / 6 = 200, so 141 to 259 pass. For independent calls the
    // standard deviation is about 13, which makes a chance failure very unlikely.
    EXPECT_GT(int(started.size()), calls / 6 - 60);
    EXPECT_LT(int(started.size()), calls / 6 + 60);
    std::set<std::string> keys;
    for (const auto& s : started)
        keys.insert(s.key);
    // All four voices must turn up, so a choice stuck on some of them fails.
    EXPECT_EQ(keys.size(), 4u);
}

TEST(CollisionRect, FromTheToolsRow) {
    TestGame game;
    auto rect = game.app->game_config().draw_collision_rect("mascara");
    // Asserted, because the lines below dereference the result.
    ASSERT_TRUE(rect);
    EXPECT_DOUBLE_EQ(rect->x(), 0);
    EXPECT_DOUBLE_EQ(rect->y(), -40);
    EXPECT_DOUBLE_EQ(rect->width(), 2);
    EXPECT_DOUBLE_EQ(rect->height(), 15);
    EXPECT_FALSE(rect->visible());
    EXPECT_EQ(rect->fill_color(), (engine::Color{0, 1, 1, 1}));
    // An unknown tool gives an empty result and a log message, not a default rectangle.
    EXPECT_FALSE(game.app->game_config().draw_collision_rect("hammer"));
    EXPECT_TRUE(game.logged("Missing collision rectangle for tool: hammer"));
}

}  // namespace
