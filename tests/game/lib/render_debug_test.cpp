/*
 * Exercises the layout-debug band, which lists the objects on the stage, outlines and reads out
 * the selected one, nudges it and saves its place to the scene's JSON table. The first tests build
 * a small stage by hand and send touches straight to the band's buttons; later ones run the real
 * game through the scripted driver. Positions pass between content units and percentages of a
 * layout frame 450 units wide and 712.5 high, centred on the screen. Selection and table are
 * shared state: init fills the object list, the buttons act on the object at the current index,
 * and a nudge reaches the table in memory before Save writes it out. The last tests cover the
 * memory line and the targets on which the debug switches work.
 */
#include <gtest/gtest.h>

#include "engine/driver.hpp"

#include <functional>
#include "game/support/test_game.hpp"

using makeover::CatalogImage;
using makeover::DebugPlacement;
using makeover::RenderDebug;
using makeover::Table;
using makeover::testing::GameOptions;
using makeover::testing::ScratchDir;
using makeover::testing::screen_options;
using makeover::testing::TestGame;

namespace {

namespace fs = std::filesystem;

// A screen in pixels, a point on it in content units and the percentages expected for that point.
struct PercentCase {
    int pixel_width, pixel_height;
    double x, y, x_perc, y_perc;
};

// The read-out inverts the layout frame's placement: x 225 is 50 % on a 450-wide screen and
// 55.56 % on a 400-wide one, where the frame reaches 25 units past each side.
TEST(RenderDebug, PercentagesInvertTheLayoutFrame) {
    // The frame's top left corner is half the difference between screen and frame. On 400 x 867
    // that is x -25 and y (867 - 712.5) / 2 = 77.25, so y 77.25 reads 0 % and x 0 reads 25 / 4.5 =
    // 5.56 %.
    const PercentCase cases[] = {
        {900, 1200, 225, 300, 50, 50},          // 450 x 600
        {800, 1424, 225, 356, 55.56, 50},       // 400 x 712
        {800, 1734, 0, 77.25, 5.56, 0},         // 400 x 867
        {800, 1424, 100, 100.5, 27.78, 14.14},  // rounded to two decimals
    };
    for (const auto& c : cases) {
        TestGame game(screen_options(c.pixel_width, c.pixel_height));
        auto& debug = game.app->render_debug();
        EXPECT_DOUBLE_EQ(debug.get_percent_x(c.x), c.x_perc) << c.pixel_width << " " << c.x;
        EXPECT_DOUBLE_EQ(debug.get_percent_y(c.y), c.y_perc) << c.pixel_height << " " << c.y;
        const auto& render = game.app->render();
        // Going from percent to units and back may lose only the rounding to two decimals, which
        // is at most 0.005.
        EXPECT_NEAR(debug.get_percent_x(render.get_center_x(31.25)), 31.25, 0.005);
        EXPECT_NEAR(debug.get_percent_y(render.get_center_y(68.5)), 68.5, 0.005);
    }
}

// A scene of catalogued images (and a plain rectangle) on the stage: a, then a group holding b
// and the rectangle, then c; all from the "makeup" catalogue except c, which is from "misc".
class Overlay : public ::testing::Test {
  protected:
    void SetUp() override {
        // "c.png" stands in both catalogues at different places, so a nudge of the misc picture
        // can be checked not to land in the makeup record of the same key.
        game.resources.write("json/makeup.json", R"({
            "a.png": {"img_width_px": 10, "img_height_px": 20, "center_x_perc": 50, "center_y_perc": 50},
            "b.png": {"img_width_px": 30, "img_height_px": 40, "center_x_perc": 20, "center_y_perc": 30},
            "c.png": {"img_width_px": 8, "img_height_px": 8, "center_x_perc": 10, "center_y_perc": 10}
        })");
        game.resources.write("json/misc.json", R"({
            "c.png": {"img_width_px": 8, "img_height_px": 8, "center_x_perc": 70, "center_y_perc": 70}
        })");
        for (const char* path : {"images/makeup/a.png", "images/makeup/b.png",
                                 "images/makeup/c.png", "images/misc/c.png"})
            game.resources.write_png(path);
        auto& helper = game.app->helper_library();
        helper.preload_json("makeup");
        helper.preload_json("misc");
        auto& render = game.app->render();
        auto& stage = game.engine->stage();
        view = stage.add<engine::Group>();
        a = view->insert(render.new_positioned_image("makeup", "a"));
        inner = view->add<engine::Group>();
        b = inner->insert(render.new_positioned_image("makeup", "b"));
        rect = inner->add<engine::Rect>(12, 6);
        rect->set_position(40, 60);
        // A blue border of width 2, unlike the red one of width 1 that marks the selection, so
        // that its return can be told apart.
        rect->set_stroke(2, {0, 0, 1, 1});
        c = view->insert(render.new_positioned_image("misc", "c"));
    }
    RenderDebug& debug() { return game.app->render_debug(); }
    Table& makeup() { return *game.app->helper_library().get_scene_table("makeup"); }
    // Leaves out the third argument, which collects catalogued pictures only; passing false
    // collects plain groups and rectangles too.
    void init() { debug().init("makeup", &makeup()); }
    // Turns the overlay's handles into plain pointers, so that a list can be compared with the
    // scene's own objects in order.
    std::vector<engine::DisplayObject*> collected() {
        std::vector<engine::DisplayObject*> objects;
        for (const auto& h : debug().all_objects)
            objects.push_back(h.get());
        return objects;
    }
    // The overlay's button of a handler ("next", "left", ...).
    engine::Group* button(const std::string& name) {
        // Buttons are found by key among the band's children; a name without a button gives null.
        for (size_t i = 0; i < debug().controls()->child_count(); ++i)
            if (debug().controls()->child_at(i)->key == RenderDebug::key_prefix + name)
                return dynamic_cast<engine::Group*>(debug().controls()->child_at(i));
        return nullptr;
    }
    // Sends one touch phase to the middle of the target, shifted by dx units to the right. The
    // bounds are read at each call, so the touch follows a button that has been moved with the
    // band.
    void touch(engine::TouchPhase phase, engine::DisplayObject& target, double dx = 0) {
        const engine::Bounds box = target.content_bounds();
        game.engine->input().touch(phase, box.center_x() + dx, box.center_y(), 1,
                                   game.engine->now());
    }
    // A tap without a move between its phases, so an arrow nudges exactly once. When the button is
    // missing, ASSERT leaves only this helper and the calling test goes on, already marked as
    // failed.
    void press(const std::string& name) {
        engine::Group* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        touch(engine::TouchPhase::began, *b);
        touch(engine::TouchPhase::ended, *b);
    }
    // The texts of the selected object's read-out from top to bottom, or an empty list when there
    // is no read-out. Each child of the read-out has to be a text, since the cast result is used
    // unchecked.
    std::vector<std::string> read_out() {
        std::vector<std::string> lines;
        auto* info = debug().prior_info_group.get();
        for (size_t i = 0; info && i < info->child_count(); ++i)
            lines.push_back(dynamic_cast<engine::Text*>(info->child_at(i))->text());
        return lines;
    }

    // The game owns the stage, and the pointers below only look into it. They are filled by SetUp,
    // and none may be used once its object has left the stage.
    TestGame game{screen_options(800, 1424)};  // 400 x 712
    engine::Group* view = nullptr;
    engine::Group* inner = nullptr;
    engine::Image *a = nullptr, *b = nullptr, *c = nullptr;
    engine::Rect* rect = nullptr;
};

// Checks the collecting order, a parent before its children, and that a second init adds to the
// list instead of starting a new one.
TEST_F(Overlay, InitCollectsDepthFirstAndASecondInitAppends) {
    init();
    EXPECT_EQ(collected(), (std::vector<engine::DisplayObject*>{a, b, c}));
    EXPECT_EQ(debug().scene_name, "makeup");
    EXPECT_EQ(debug().scene_table, &makeup());
    // With false the view, the inner group and the rectangle are listed as well, and a, b and c
    // appear a second time. The band's own parts stay out.
    debug().init("makeup", &makeup(), false);
    EXPECT_EQ(collected(),
              (std::vector<engine::DisplayObject*>{a, b, c, view, a, inner, b, rect, c}));
    // Positions count from 1 and the counter stands one past the last: 3 objects from the first
    // init and 6 from the second leave it at 10.
    EXPECT_EQ(debug().object_counter, 10u);
    // The band stays one band, above the scene.
    EXPECT_EQ(game.engine->stage().child_at(game.engine->stage().child_count() - 2),
              debug().controls());
    ASSERT_NE(button("next"), nullptr);
    // Counts buttons of one key, because a second init that built its buttons again would leave
    // two under the same name.
    size_t nexts = 0;
    for (size_t i = 0; i < debug().controls()->child_count(); ++i)
        nexts += debug().controls()->child_at(i)->key == "render_debug_next";
    EXPECT_EQ(nexts, 1u);
}

// One button as expected: the place of its group in the band, the size and colour of its back, and
// its label with the rotation in degrees.
struct ButtonCase {
    const char* name;
    const char* label;
    double x, y, width, height;
    engine::Color color;
    double label_rotation = 0;
};

// Pins down the band's layout at a screen width of 400, then the read-out of the first object.
TEST_F(Overlay, TheBandHoldsTenButtonsAndTheReadOut) {
    init();
    auto* band = dynamic_cast<engine::Rect*>(debug().controls()->child_at(0));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->width(), 400);
    EXPECT_EQ(band->height(), 100);
    // The rectangle is placed by its centre, so 200, 50 with a size of 400 x 100 covers the band
    // from its top left corner.
    EXPECT_EQ(band->x(), 200);
    EXPECT_EQ(band->y(), 50);
    EXPECT_FLOAT_EQ(band->fill_color().a, 0.5f);
    EXPECT_EQ(band->stroke_width(), 1);

    const engine::Color green{0, 0.6f, 0, 1}, dark_red{0.4f, 0, 0, 1};
    // The down arrow has no character of its own: it is the up arrow's "^" turned by 180 degrees.
    const ButtonCase buttons[] = {
        {"shift_top", "Top", 45, 20, 60, 20, green},
        {"shift_bottom", "Bottom", 45, 50, 60, 20, green},
        {"reset", "Reset", 45, 80, 60, 20, green},
        {"next", "Next", 350, 20, 60, 20, green},
        {"prev", "Prev", 350, 50, 60, 20, green},
        {"save", "Save", 350, 80, 60, 20, dark_red},
        {"right", ">", 290, 50, 30, 20, green},
        {"left", "<", 250, 50, 30, 20, green},
        {"up", "^", 270, 25, 30, 20, green},
        {"down", "^", 270, 75, 30, 20, green, 180},
    };
    for (const ButtonCase& c : buttons) {
        engine::Group* b = button(c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->x(), c.x) << c.name;
        EXPECT_EQ(b->y(), c.y) << c.name;
        // The back has to be the first child and the label the second, so that the label is drawn
        // over it.
        auto* back = dynamic_cast<engine::Rect*>(b->child_at(0));
        auto* label = dynamic_cast<engine::Text*>(b->child_at(1));
        ASSERT_TRUE(back && label) << c.name;
        EXPECT_EQ(back->width(), c.width) << c.name;
        EXPECT_EQ(back->height(), c.height) << c.name;
        EXPECT_EQ(back->corner_radius(), 5) << c.name;
        EXPECT_FLOAT_EQ(back->fill_color().r, c.color.r) << c.name;
        EXPECT_FLOAT_EQ(back->fill_color().g, c.color.g) << c.name;
        // The colours in the table are opaque; the back is drawn half transparent whichever colour
        // it has.
        EXPECT_FLOAT_EQ(back->fill_color().a, 0.5f) << c.name;
        EXPECT_EQ(back->stroke_width(), 1) << c.name;
        EXPECT_FLOAT_EQ(back->stroke_color().r, 0.5f) << c.name;
        EXPECT_EQ(label->text(), c.label) << c.name;
        EXPECT_EQ(label->style().size, 12) << c.name;
        EXPECT_EQ(label->rotation(), c.label_rotation) << c.name;
    }

    // The first object is selected and read out; labels keep their trailing blanks.
    EXPECT_EQ(read_out(), (std::vector<std::string>{"file: a.png", "x:             200",
                                                    "y:             356", "x perc:     50",
                                                    "y perc:     50", "width:  10", "height: 20"}));
    // Past the left buttons (75) by a gap, in the bold condensed face at 11 units.
    EXPECT_EQ(debug().prior_info_group->x(), 80);
    // Only the first line's style is looked at; the other lines are checked by their text.
    const auto& style = dynamic_cast<engine::Text*>(debug().prior_info_group->child_at(0))->style();
    EXPECT_EQ(style.size, 11);
    EXPECT_EQ(style.font, RenderDebug::info_font);
    EXPECT_EQ(style.align, engine::TextAlign::left);
}

// Walks the selection both ways round the list and follows the border as it passes over an object
// that had one of its own.
TEST_F(Overlay, NextAndPrevWrapAtTheEndsAndMoveTheRedBorder) {
    debug().init("makeup", &makeup(), false);  // view, a, inner, b, rect, c
    EXPECT_EQ(debug().current_object(), view);
    press("prev");
    EXPECT_EQ(debug().current_object(), c);  // from the first to the last
    press("next");
    EXPECT_EQ(debug().current_object(), view);  // from the last to the first
    // Four steps from the view pass a, inner and b and end on the rectangle.
    for (int i = 0; i < 4; ++i)
        press("next");
    EXPECT_EQ(debug().current_object(), rect);
    // While selected, the rectangle shows the red border of width 1 in place of its own blue one
    // of width 2.
    EXPECT_EQ(rect->stroke_width(), 1);
    EXPECT_FLOAT_EQ(rect->stroke_color().r, 1);
    press("next");
    EXPECT_EQ(debug().current_object(), c);
    EXPECT_EQ(read_out()[0], "file: c.png");
    // The rectangle gets its own border back.
    EXPECT_EQ(rect->stroke_width(), 2);
    EXPECT_FLOAT_EQ(rect->stroke_color().b, 1);
}

// One object to nudge, and whether the makeup table should change with it.
struct NudgeCase {
    const char* what;
    int index;               // position in the catalogued-only list
    bool writes_its_record;  // false: only the object changes
};

// Nudges three kinds of object and compares the whole table before and after, so that a write to a
// wrong record is noticed as well as a missing one.
TEST_F(Overlay, NudgingMovesTheObjectAndWritesItsRecordWhenItHasOne) {
    debug().init("makeup", &makeup(), false);  // view, a, inner, b, rect, c
    // The indices count from 1 in the list named above: 2 is a, 5 the rectangle and 6 the misc
    // picture c.
    const NudgeCase cases[] = {{"a makeup picture", 2, true},
                               {"a rectangle without a catalogue key", 5, false},
                               {"a misc picture sharing a key with a makeup record", 6, false}};
    for (const NudgeCase& c : cases) {
        // Sets the selection directly; the arrows read the current index when they are pressed, so
        // no walk with Next is needed.
        debug().current_index = size_t(c.index);
        engine::DisplayObject& object = *debug().current_object();
        const double x = object.x(), y = object.y();
        // A full copy taken before the presses, as they change the table in place.
        const Table before = makeup();
        press("right");
        press("right");
        press("down");
        EXPECT_EQ(object.x(), x + 2) << c.what;
        EXPECT_EQ(object.y(), y + 1) << c.what;
        // Both percentages are filled in because the object was moved along both axes. They are
        // worked out from the new position, also for an object that has no record.
        const auto* placement = object.data<DebugPlacement>();
        ASSERT_TRUE(placement && placement->center_x_perc && placement->center_y_perc) << c.what;
        EXPECT_DOUBLE_EQ(*placement->center_x_perc, debug().get_percent_x(x + 2)) << c.what;
        EXPECT_DOUBLE_EQ(*placement->center_y_perc, debug().get_percent_y(y + 1)) << c.what;
        // The rectangle carries no catalogue data. The two pictures do, and theirs has to follow
        // the nudge even where the table is left alone.
        if (const auto* info = object.data<CatalogImage>()) {
            EXPECT_DOUBLE_EQ(info->center_x_perc, *placement->center_x_perc) << c.what;
        }
        if (!c.writes_its_record) {
            // For the misc picture this is the point of the case: makeup has a "c.png" too, so
            // finding the record by key alone would overwrite the wrong one.
            EXPECT_EQ(makeup(), before) << c.what;
            continue;
        }
        const Table& record = makeup()[object.data<CatalogImage>()->json_image_key];
        EXPECT_DOUBLE_EQ(record["center_x_perc"].get<double>(), *placement->center_x_perc);
        EXPECT_DOUBLE_EQ(record["center_y_perc"].get<double>(), *placement->center_y_perc);
        // With the nudged record taken out of both copies, the rest must be equal. The key can be
        // fixed, as a is the one object here that writes its record.
        Table others = makeup(), others_before = before;
        others.erase("a.png");
        others_before.erase("a.png");
        EXPECT_EQ(others, others_before);
    }
}

// A drag over an arrow nudges once per move and once more when it ends; other buttons act once,
// when the touch ends. A pressed button shrinks to 0.9 until it is let go.
TEST_F(Overlay, ArrowsActOnEveryMoveOfTheTouch) {
    init();
    const double x = a->x();
    engine::Group& right = *button("right");
    touch(engine::TouchPhase::began, right);
    EXPECT_DOUBLE_EQ(right.x_scale(), 0.9);
    // The moves shift by 1 to 3 units, which stays well inside an arrow 30 units wide.
    for (int i = 1; i <= 3; ++i)
        touch(engine::TouchPhase::moved, right, i);
    EXPECT_EQ(a->x(), x + 3);
    touch(engine::TouchPhase::ended, right, 3);
    EXPECT_EQ(a->x(), x + 4);
    EXPECT_DOUBLE_EQ(right.x_scale(), 1);

    engine::Group& next = *button("next");
    touch(engine::TouchPhase::began, next);
    for (int i = 1; i <= 3; ++i)
        touch(engine::TouchPhase::moved, next, i);
    // Three moves over Next have changed nothing yet; the selection goes on from a to b when the
    // touch ends.
    EXPECT_EQ(debug().current_object(), a);
    touch(engine::TouchPhase::ended, next, 3);
    EXPECT_EQ(debug().current_object(), b);
}

// Moves the band between the screen's edges, then nudges an object and takes it back to where it
// started.
TEST_F(Overlay, TopBottomAndReset) {
    init();
    press("shift_bottom");
    // The band is 100 units high on a screen of 712, so its top stands at 612.
    EXPECT_EQ(debug().controls()->y(), 712 - 100);
    press("shift_top");
    EXPECT_EQ(debug().controls()->y(), 0);
    const double x = a->x(), y = a->y();
    // One step left and two up leave both axes changed, so Reset has to restore each of them. The
    // read-out must follow, from 199 back to 200.
    press("left");
    press("up");
    press("up");
    EXPECT_EQ(read_out()[1], "x:             199");
    press("reset");
    EXPECT_EQ(a->x(), x);
    EXPECT_EQ(a->y(), y);
    EXPECT_EQ(read_out()[1], "x:             200");
}

// A developer build's band over the real game, driven like the executable drives it.
struct DebugRun {
    // Attaches the overlay before the game starts, so that the first scene already gets its band,
    // and gives the driver its hooks before any script runs. The wait lets the home scene come in.
    // The hooks keep a pointer to this object, so it must stay where it was built.
    explicit DebugRun(int pixel_width = 800, int pixel_height = 1424)
        : game(options(pixel_width, pixel_height)), driver(*game.engine, game.platform()) {
        game.app->render_debug().attach_to_scenes();
        driver.on_goto = [this](const std::string& scene) { game.app->go_to(scene); };
        driver.on_dump = [this](nlohmann::ordered_json& dump) { game.app->fill_dump(dump); };
        driver.on_message = [](const std::string&) {};
        game.app->start();
        run("wait 1000");
    }
    // Swaps the test's own resource directory for the game's, so that the scenes find their real
    // pictures and tables. No test using this may press Save, which writes into that directory.
    static GameOptions options(int pixel_width, int pixel_height) {
        GameOptions o = screen_options(pixel_width, pixel_height);
        o.resource_dir = MAKEOVER_RESOURCE_DIR;
        return o;
    }
    // Runs a driver script, one command per line, and reports the driver's own error text when a
    // command fails.
    void run(const std::string& script) {
        ASSERT_EQ(driver.run_script(script), 0) << driver.error();
    }
    std::string scene() const { return game.engine->scenes().current_name(); }
    // Counts the sounds of one key in the driver's state dump; 0 means the dump lists none.
    size_t sounds(const std::string& key) {
        size_t n = 0;
        const auto dump = driver.dump_state();
        for (const auto& sound : dump["sounds"])
            n += sound["key"] == key;
        return n;
    }
    RenderDebug& debug() { return game.app->render_debug(); }
    // Declared before the driver, which works on this game's engine, so the driver is built after
    // it and destroyed before it.
    TestGame game;
    engine::Driver driver;
};

// A band button and a test for the effect its tap would have had on the scene below, true if the
// tap got through.
struct PassCase {
    const char* button;
    std::function<bool(DebugRun&)> passed_through;  // what the scene beneath would have done
};

// Under the band lie the scene's next arrow, the menu button and the more-games button: a tap on
// Next, Top or Reset is the band's alone.
TEST(RenderDebugBand, ItsButtonsKeepTheirTapsFromTheSceneBeneath) {
    const PassCase cases[] = {
        {"next", [](DebugRun& r) { return r.scene() != "spa"; }},
        {"shift_top", [](DebugRun& r) { return r.sounds("top_menu_open") > 0; }},
        {"reset", [](DebugRun& r) { return !r.driver.dump_state()["overlay"].is_null(); }},
    };
    for (const PassCase& c : cases) {
        // A new game for each button, since a tap that got through would change the scene for the
        // next case.
        DebugRun r;
        r.run("goto spa\nwait 1000");
        ASSERT_EQ(r.scene(), "spa");
        const size_t index = r.debug().current_index;
        r.run(std::string("tap-key render_debug_") + c.button + "\nwait 1000");
        EXPECT_FALSE(c.passed_through(r)) << c.button;
        // Shows that the tap did reach the band. Without this, a tap that hit nothing at all would
        // pass the check above.
        if (std::string(c.button) == "next") {
            EXPECT_EQ(r.debug().current_index, index + 1);
        }
    }
}

// Follows the parents upwards from the object. A group counts as within itself, and an object cut
// off from the group gives false.
bool within(const engine::DisplayObject& object, const engine::Group& group) {
    for (const engine::DisplayObject* o = &object; o; o = o->parent())
        if (o == &group)
            return true;
    return false;
}

// From home to the spa on a phone: the band lists the spa's objects only, selects the first and
// outlines it, and the arrows move it. The screenshot is kept in the build tree (screens/).
TEST(RenderDebugBand, AfterASceneChangeItWorksOnTheNewScenesObjects) {
    DebugRun r(1080, 1920);
    const std::string screens = std::string(MAKEOVER_BINARY_DIR) + "/screens";
    fs::create_directories(screens);
    r.run("goto spa\nwait 1000\nscreenshot " + screens + "/layout_debug_spa.png");
    ASSERT_EQ(r.scene(), "spa");
    auto& debug = r.debug();
    const engine::Group* spa = r.game.engine->scenes().find("spa")->view();
    ASSERT_NE(spa, nullptr);
    ASSERT_FALSE(debug.all_objects.empty());
    // Objects left over from home would show up here as empty handles or as objects no longer on
    // the stage.
    for (const auto& handle : debug.all_objects) {
        ASSERT_TRUE(handle);
        EXPECT_TRUE(within(*handle, r.game.engine->stage())) << handle->key;
    }
    engine::DisplayObject* first = debug.current_object();
    ASSERT_NE(first, nullptr);
    // The first position is 1, not 0.
    EXPECT_EQ(debug.current_index, 1u);
    EXPECT_TRUE(within(*first, *spa)) << first->key;
    const auto* info = first->data<CatalogImage>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->image_path.starts_with("images/spa/")) << info->image_path;
    const auto* file_line = dynamic_cast<engine::Text*>(debug.prior_info_group->child_at(0));
    EXPECT_EQ(file_line->text(), "file: " + info->json_image_key);
    const double x = first->x();
    // Each tap on an arrow moves the object by one content unit.
    r.run("tap-key render_debug_right\ntap-key render_debug_down\nscreenshot " + screens +
          "/layout_debug_spa_nudged.png");
    EXPECT_EQ(first->x(), x + 1);
    const auto* x_line = dynamic_cast<engine::Text*>(debug.prior_info_group->child_at(3));
    // One unit is 1 / 4.5 = 0.22 % of the frame's width, which takes the picture from 50 to 50.22.
    EXPECT_EQ(x_line->text(), "x perc:     50.22");
}

// The one-line box a read-out text covers (its box may be wider than its letters).
engine::Bounds letters_of(const engine::Text& text) {
    engine::Text::Style one_line = text.style();
    // A wrap width of 0 keeps the text on one line, so the width measured is that of the letters.
    // It is laid off from the left edge, which fits because the read-out is left aligned.
    one_line.wrap_width = 0;
    const engine::Bounds box = text.content_bounds();
    return {box.x_min, box.y_min, box.x_min + engine::Text(text.text(), one_line).width(),
            box.y_max};
}

// Boxes that share just an edge count as touching: with one ending at x 75, a box starting at 75
// touches it and one starting at 80 does not.
bool touch(const engine::Bounds& a, const engine::Bounds& b) {
    return a.x_min <= b.x_max && b.x_min <= a.x_max && a.y_min <= b.y_max && b.y_min <= a.y_max;
}

// At every width of the band from 400 to 450, with plain and with extreme values, no text of the
// read-out touches another one or a button.
TEST(RenderDebugBand, TheReadOutsTextsNeverTouchEachOtherOrTheButtons) {
    for (int width : {400, 411, 425, 437, 450}) {
        // Two pixels to a unit: 2 x 411 = 822 pixels give a band 411 units wide. The next check
        // makes sure the screen really came out that way.
        TestGame game(screen_options(2 * width, 1200));
        ASSERT_NEAR(game.engine->screen().actual_content_width(), width, 0.01);
        auto& stage = game.engine->stage();
        auto* plain = stage.add<engine::Rect>(10, 20);
        plain->set_position(200, 356);
        // Five digits, a sign and a fraction make the read-out's lines about as long as they get.
        auto* extreme = stage.add<engine::Rect>(12345, 12345);
        extreme->set_position(-12345.4, 12345.4);
        auto& debug = game.app->render_debug();
        // The rectangles have no catalogue record, so they are listed only with false. Nothing is
        // nudged here, and no table is needed.
        debug.init("makeup", nullptr, false);
        for (int object = 0; object < 2; ++object) {
            // The first pass reads out the plain rectangle that init selected; the second steps on
            // to the extreme one.
            if (object == 1)
                debug.next_touch();
            std::vector<engine::Bounds> texts, buttons;
            const engine::Group& info = *debug.prior_info_group;
            for (size_t i = 0; i < info.child_count(); ++i)
                texts.push_back(letters_of(*dynamic_cast<engine::Text*>(info.child_at(i))));
            for (size_t i = 0; i < debug.controls()->child_count(); ++i) {
                const engine::DisplayObject* child = debug.controls()->child_at(i);
                // The band's background lies under all the texts and would count as touched, so
                // only children with a button key are gathered.
                if (child->key.starts_with(RenderDebug::key_prefix))
                    buttons.push_back(child->content_bounds());
            }
            // Fixed counts, so that the loops below cannot pass by having nothing to compare.
            ASSERT_EQ(texts.size(), 7u);
            ASSERT_EQ(buttons.size(), 10u);
            for (size_t i = 0; i < texts.size(); ++i) {
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(touch(texts[i], texts[j]))
                        << width << " " << object << ": texts " << i << " and " << j;
                for (size_t j = 0; j < buttons.size(); ++j)
                    EXPECT_FALSE(touch(texts[i], buttons[j]))
                        << width << " " << object << ": text " << i << " and button " << j;
            }
        }
    }
}

// Save writes the scene table to json/<scene>.json in the resource directory; a game started
// afresh on that directory shows the picture where it was nudged to. The driver taps the
// overlay's buttons like any other object.
TEST(RenderDebugSave, SaveThenAFreshStartShowsTheNudgedPosition) {
    ScratchDir resources;
    // Save writes into the resource directory, so the game runs on a copy. The copy outlives both
    // games, as the second one has to read what the first one saved.
    fs::copy(MAKEOVER_RESOURCE_DIR, resources.path(), fs::copy_options::recursive);
    GameOptions options;
    options.resource_dir = resources.str();
    // Finds the title on the stage by its key; -1000 stands for "not there" and lies far from the
    // positions compared with it.
    auto title_x = [](TestGame& game) {
        for (auto* object : game.app->render().get_all_stage_objects())
            if (object->key == "title.png")
                return object->x();
        return -1000.0;
    };
    double nudged_x = 0;
    {
        // This game ends with the block, so the fresh one below can know the new position only
        // from the saved file.
        TestGame game(options);
        game.app->render_debug().attach_to_scenes();
        game.app->start();
        engine::Driver driver(*game.engine, game.platform());
        ASSERT_EQ(driver.run_script("wait 1000\n"), 0);
        EXPECT_TRUE(game.logged("render_debug: home"));
        auto& debug = game.app->render_debug();
        ASSERT_NE(debug.current_object(), nullptr);
        // Steps through the list until the title is selected. The limit of 30 ends the walk if the
        // title is not in it, and the check after the loop then fails.
        for (int i = 0; i < 30 && debug.current_object()->key != "title.png"; ++i)
            ASSERT_EQ(driver.run_script("tap-key render_debug_next\n"), 0) << driver.error();
        ASSERT_EQ(debug.current_object()->key, "title.png");
        // Worked out before the taps: three presses on the right arrow add three units.
        nudged_x = title_x(game) + 3;
        ASSERT_EQ(driver.run_script("tap-key render_debug_right\ntap-key render_debug_right\n"
                                    "tap-key render_debug_right\ntap-key render_debug_save\n"),
                  0)
            << driver.error();
        EXPECT_EQ(title_x(game), nudged_x);
        EXPECT_TRUE(game.logged("render_debug: saved json/home.json"));
    }
    const auto saved = makeover::HelperLibrary::load_file(resources.str(), "json/home.json");
    ASSERT_TRUE(saved);
    // The inverse of the placement on a 400-wide screen. An x of 203, for example, is (203 + 25) /
    // 4.5 = 50.67 %, which on loading gives 203.015.
    EXPECT_DOUBLE_EQ(saved->at("title.png").at("center_x_perc").get<double>(),
                     std::round((nudged_x + 25) / 4.5 * 100) / 100);
    TestGame fresh(options);
    fresh.app->start();
    fresh.engine->advance(1000);
    // Percentages kept to two decimals place a picture within 0.0225 units.
    EXPECT_NEAR(title_x(fresh), nudged_x, 0.0225);
}

// Takes the memory line apart field by field, then checks that the repeating checker logs at its
// interval.
TEST(RenderDebug, MemoryLineAndChecker) {
    TestGame game;
    auto& debug = game.app->render_debug();
    game.engine->stage().add<engine::Rect>(10, 10);
    game.engine->renderer().render(game.engine->stage());
    debug.show_memory_usage();
    ASSERT_FALSE(game.console.empty());
    // "MEMORY = <n.nnn> KB <local date and time> TEXTURE = <n.nn> DISPLAY OBJECTS = <n>"
    const std::string& line = game.console.back();
    const size_t kb = line.find(" KB "), texture = line.find(" TEXTURE = "),
                 objects = line.find(" DISPLAY OBJECTS = ");
    ASSERT_TRUE(line.starts_with("MEMORY = ") && kb != std::string::npos &&
                texture != std::string::npos && objects != std::string::npos)
        << line;
    EXPECT_GT(texture, kb + 4) << line;  // the date and time between
    // The number of digits after the point, or -1 for text without a point or with other
    // characters: "1.250" gives 3.
    const auto decimals = [](const std::string& number) {
        const size_t dot = number.find('.');
        const bool digits = number.find_first_not_of("0123456789.") == std::string::npos;
        return digits && dot != std::string::npos ? int(number.size() - dot - 1) : -1;
    };
    // The offsets are the lengths of the labels: 9 for "MEMORY = ", 11 for " TEXTURE = " and 19
    // for " DISPLAY OBJECTS = ".
    EXPECT_EQ(decimals(line.substr(9, kb - 9)), 3) << line;
    EXPECT_EQ(decimals(line.substr(texture + 11, objects - texture - 11)), 2) << line;
    EXPECT_EQ(line.substr(objects + 19),
              std::to_string(game.app->render().get_all_stage_objects().size()));
    // Prepared bytes in units of 1024 x 1024, rounded to two decimals as in the logged line.
    EXPECT_DOUBLE_EQ(debug.get_vram_usage_mb(),
                     std::round(game.engine->renderer().prepared_bytes() / 1048576.0 * 100) / 100);

    const size_t lines = game.console.size();
    debug.launch_memory_checker(100);
    // At an interval of 100 ms, 350 ms hold three runs, at 100, 200 and 300; the spare 50 ms keep
    // the count off a boundary.
    game.engine->advance(350);
    EXPECT_EQ(game.console.size(), lines + 3);
}

// A store and platform pair, and whether the debug switches should work there.
struct TargetCase {
    const char* store;
    const char* platform;
    bool debug_target;
};

// The remote debugger and the diagnostics run only on the store "none" under Windows.
TEST(RenderDebug, DebugSwitchesOnlyOnTheWindowsTestTarget) {
    // The first two cases each meet one of the two conditions, so neither alone may be enough; the
    // last meets both.
    const TargetCase cases[] = {
        {"none", "Linux", false}, {"google", "Win", false}, {"none", "Win", true}};
    for (const TargetCase& c : cases) {
        GameOptions options;
        options.info.target_store = c.store;
        options.info.platform = c.platform;
        TestGame game(options);
        const size_t lines = game.console.size();
        game.app->render_debug().enable_debug();
        game.app->render_debug().enable_diagnostics();
        game.engine->advance(4100);
        size_t memory_lines = 0;
        // Starts after the lines logged before the switches were turned on, so that only their
        // output is counted.
        for (size_t i = lines; i < game.console.size(); ++i)
            memory_lines += game.console[i].rfind("MEMORY = ", 0) == 0;
        EXPECT_EQ(memory_lines, c.debug_target ? 2u : 0u) << c.store << " " << c.platform;
        // On the test target there is one more line besides the two memory lines; elsewhere the
        // switches must log nothing at all.
        EXPECT_EQ(game.console.size() - lines, c.debug_target ? 3u : 0u)
            << c.store << " " << c.platform;
    }
}

}  // namespace
