// The makeup desk's painting tools and remover dragged over the face.
#include <gtest/gtest.h>

#include <cctype>

#include "game/scenes/makeup/tools_support.hpp"

namespace makeover::testing {
namespace {

// Drags the desk's tools over the face and checks the result in three places: the state's file
// names, the canvas pixels and the analytics log. The page is turned before a tool is looked up,
// and a ToolDrag then feeds its handler directly. A drag first has to move the tool, which makes
// the layer's canvases, before their bounds can guide a stroke. After the release, a wait lets the
// tool travel back to its place.
engine::DisplayObject& tool(MakeupRun& run, int page, const std::string& key) {
    run.go_to_page(page);
    engine::DisplayObject* found = MakeupRun::find_key(*run.page(page), key);
    EXPECT_NE(found, nullptr) << key;
    return *found;
}

// The part of the side's box that the other side's box leaves free.
engine::Bounds only_part(const engine::Bounds& side, const engine::Bounds& other) {
    engine::Bounds b = side;
    // With side 100 to 200 and other 180 to 280, 180 is past the centre 150, so the right edge
    // becomes 176. With other at 20 to 120 the left edge becomes 124 instead. The gap of 4 keeps
    // the stroke clear of the other box.
    if (other.x_min > b.center_x())
        b.x_max = std::min(b.x_max, other.x_min - 4);
    else
        b.x_min = std::max(b.x_min, other.x_max + 4);
    return b;
}

// Strokes the pencil across the right eye only.
void stroke_right_eye(MakeupRun& run, engine::DisplayObject& pencil) {
    ToolDrag drag(run, pencil);
    // This first move comes before the canvases are asked for, because they do not exist until the
    // tool is dragged.
    drag.to({pencil.content_bounds().center_x(), pencil.content_bounds().y_min - 30});
    auto& m = run.makeup();
    // ASSERT_TRUE leaves only this helper, not the calling test, and needs a function that returns
    // void.
    ASSERT_TRUE(m.canvas(Layer::eyeliner, Side::right) && m.canvas(Layer::eyeliner, Side::left));
    drag.across(only_part(m.canvas(Layer::eyeliner, Side::right)->content_bounds(),
                          m.canvas(Layer::eyeliner, Side::left)->content_bounds()));
    drag.end();
    run.run("wait 400\n");
}

TEST(MakeupTools, PencilAcrossTheRightEyeRecordsOnlyTheRightSide) {
    MakeupRun run(analytics_options());
    engine::DisplayObject& pencil = tool(run, 2, "eyeliner_table_2");
    stroke_right_eye(run, pencil);
    auto& s = run.state();
    EXPECT_EQ(s.selected_eyeliner_right_file_name, "eyeliner_makeup_2_right");
    EXPECT_FALSE(s.selected_eyeliner_left_file_name);
    EXPECT_GT(painted_pixels(run, run.makeup().canvas(Layer::eyeliner, Side::right)), 0u);
    // The left canvas exists, since the stroke helper requires both, but holds no paint. A side is
    // recorded when it is painted, not when its canvas is made.
    EXPECT_EQ(painted_pixels(run, run.makeup().canvas(Layer::eyeliner, Side::left)), 0u);
    EXPECT_TRUE(logged(run, "table_eyeliner_tapped", "eyeliner_makeup_2"));
}

TEST(MakeupTools, ASecondPencilPaintsOverTheFirst) {
    MakeupRun run;
    stroke_right_eye(run, tool(run, 2, "eyeliner_table_2"));
    const size_t first = painted_pixels(run, run.makeup().canvas(Layer::eyeliner, Side::right));
    stroke_right_eye(run, tool(run, 2, "eyeliner_table_5"));
    // Looked up again after the second stroke, so the checks read the canvas the scene holds now.
    PaintCanvas* right = run.makeup().canvas(Layer::eyeliner, Side::right);
    EXPECT_EQ(run.state().selected_eyeliner_right_file_name, "eyeliner_makeup_5_right");
    EXPECT_EQ(right->image_name, "eyeliner_makeup_5_right");
    // The second stroke follows the same path and adds to the first, so the painted area may grow
    // but not shrink.
    EXPECT_GE(painted_pixels(run, right), first);
}

TEST(MakeupTools, ToolReturnsToItsPlaceAndShowsItsReflection) {
    MakeupRun run;
    engine::DisplayObject& pencil = tool(run, 2, "eyeliner_table_3");
    // The desk place must be read before the drag starts to move the pencil.
    const double x = pencil.x(), y = pencil.y();
    ToolDrag drag(run, pencil);
    drag.to({x + 40, y - 200});
    auto* data = pencil.data<MakeupTool>();
    // The reflection belongs to a tool lying on the desk, so it is hidden while the tool is held.
    EXPECT_FALSE(data->reflection->visible());
    drag.end();
    run.run("wait 400\n");
    EXPECT_DOUBLE_EQ(pencil.x(), x);
    EXPECT_DOUBLE_EQ(pencil.y(), y);
    // The tilt a held tool takes on is undone as well.
    EXPECT_DOUBLE_EQ(pencil.rotation(), 0);
    EXPECT_TRUE(data->reflection->visible());
    EXPECT_FALSE(pencil.data<Drag>()->move_began);
}

TEST(MakeupTools, AToolCaughtOnItsWayBackStillReturnsToItsDeskPlace) {
    MakeupRun run;
    engine::DisplayObject& pencil = tool(run, 2, "eyeliner_table_4");
    const double x = pencil.x(), y = pencil.y();
    ToolDrag first(run, pencil);
    first.to({x + 60, y - 300});
    first.end();
    // Shorter than the 400 given elsewhere for the way back, so the second drag catches the pencil
    // in mid-flight. If that spot were taken as its home, the pencil would come to rest there and
    // the position checks would fail.
    run.run("wait 100\n");
    ToolDrag second(run, pencil);
    second.to({x + 90, y - 250});
    second.end();
    run.run("wait 400\n");
    EXPECT_DOUBLE_EQ(pencil.x(), x);
    EXPECT_DOUBLE_EQ(pencil.y(), y);
    // The remembered home is dropped once the tool is back, so a later drag can take it afresh.
    EXPECT_FALSE(pencil.data<Drag>()->home);
}

// One tool of the desk: the page and key to find it by, the action its drag logs, the canvas to
// look at, and the rotation it has while held.
struct FarDrag {
    int page;
    const char* key;
    const char* action;
    Layer layer;
    Side side;
    double angle;
};

class MakeupToolsFar : public ::testing::TestWithParam<FarDrag> {};

// A tool kept on the desk makes its layer's canvases and logs its drag, yet paints nothing.
TEST_P(MakeupToolsFar, DragNowhereNearTheFaceMakesCanvasesOnly) {
    const FarDrag row = GetParam();
    MakeupRun run(analytics_options());
    engine::DisplayObject& t = tool(run, row.page, row.key);
    ToolDrag drag(run, t);
    // Brings the paint point within 3 units of the tool's own centre: enough to send moves, yet
    // far from the face.
    drag.to({t.content_bounds().center_x() + 3, t.content_bounds().center_y() + 3});
    // The angle is read before the release, because letting go turns the tool back to 0.
    run.run("wait 400\n");
    EXPECT_NEAR(t.rotation(), row.angle, 1e-6);
    drag.end();
    PaintCanvas* canvas = run.makeup().canvas(row.layer, row.side);
    // The null check matters, as painted_pixels also gives 0 when there is no canvas.
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(painted_pixels(run, canvas), 0u);
    EXPECT_TRUE(logged(run, row.action));
    auto& s = run.state();
    // One slot from each of the five layers, so a tool that recorded into another's layer would be
    // caught too.
    EXPECT_FALSE(s.selected_eyeliner_right_file_name || s.selected_eyeshadow_right_file_name ||
                 s.selected_blush_right_file_name || s.selected_mascara_right_file_name ||
                 s.selected_lipstick_file_name);
}

// One row for each painted layer. The lipstick row uses Side::none, as its layer has a single
// canvas.
INSTANTIATE_TEST_SUITE_P(
    Tools, MakeupToolsFar,
    ::testing::Values(
        FarDrag{2, "eyeliner_table_1", "table_eyeliner_tapped", Layer::eyeliner, Side::left, -35},
        FarDrag{3, "eyeshadow_brush_table", "table_eyeshadow_brush_tapped", Layer::eyeshadow,
                Side::right, 65},
        FarDrag{3, "blush_table_cloth", "table_blush_applicator", Layer::blush, Side::left, -55},
        FarDrag{4, "mascara_table_color_1_type_2", "table_eyeliner_tapped", Layer::mascara,
                Side::right, -90},
        FarDrag{5, "lipstick_table_4", "table_lipstick_tapped", Layer::lipstick, Side::none, -35}),
    [](const ::testing::TestParamInfo<FarDrag>& info) {
        std::string name = info.param.key;
        // A test name may hold only letters, digits and underscores. The cast is needed because
        // std::isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(MakeupTools, RemoverErasesAndLeavesTheSlots) {
    MakeupRun run(analytics_options());
    stroke_right_eye(run, tool(run, 2, "eyeliner_table_2"));
    PaintCanvas* right = run.makeup().canvas(Layer::eyeliner, Side::right);
    const size_t painted = painted_pixels(run, right);
    ASSERT_GT(painted, 0u);
    engine::DisplayObject& remover = tool(run, 2, "makeup_remover");
    ToolDrag drag(run, remover);
    // No lifting move is needed first: the pencil stroke has already made the canvases.
    drag.across(only_part(right->content_bounds(),
                          run.makeup().canvas(Layer::eyeliner, Side::left)->content_bounds()));
    drag.end();
    // Fewer pixels, not none, since one pass need not clear the whole stroke. The recorded name
    // stays even so: the remover works on the canvas and not on the state.
    EXPECT_LT(painted_pixels(run, right), painted);
    EXPECT_EQ(run.state().selected_eyeliner_right_file_name, "eyeliner_makeup_2_right");
    EXPECT_TRUE(logged(run, "table_makeup_remover_tapped"));
    run.run("wait 400\n");
    // After the wait the remover must be fully opaque again at its place.
    EXPECT_DOUBLE_EQ(remover.alpha(), 1);
}

TEST(MakeupTools, AnotherEyeShadowColourStartsTheSideOver) {
    MakeupRun run;
    engine::DisplayObject& brush = tool(run, 3, "eyeshadow_brush_table");
    // Both strokes use the same brush and path, so the colour set between them is the only
    // difference.
    auto stroke = [&] {
        ToolDrag drag(run, brush);
        drag.to({brush.content_bounds().center_x(), brush.content_bounds().y_min - 30});
        auto& m = run.makeup();
        drag.across(only_part(m.canvas(Layer::eyeshadow, Side::right)->content_bounds(),
                              m.canvas(Layer::eyeshadow, Side::left)->content_bounds()));
        drag.end();
        run.run("wait 400\n");
    };
    stroke();
    EXPECT_EQ(run.state().selected_eyeshadow_right_file_name, "eye_shadow_makeup_1_right");
    // Sets the colour straight in the layer data, where the brush takes its name from, without
    // going through the menu.
    run.makeup().eyeshadow_group->data<MakeupLayer>()->current_file_name = "eye_shadow_makeup_3";
    stroke();
    EXPECT_EQ(run.state().selected_eyeshadow_right_file_name, "eye_shadow_makeup_3_right");
    // The canvas must change its picture along with the recorded name; the two would otherwise
    // disagree about the colour shown.
    EXPECT_EQ(run.makeup().canvas(Layer::eyeshadow, Side::right)->image_name,
              "eye_shadow_makeup_3_right");
}

}  // namespace
}  // namespace makeover::testing
