/*
 * Tests the object tree without drawing anything: order and ownership in groups, deferred
 * destruction, boxes and transforms, hit tests, screen fitting, attached records and text
 * measuring. Groups own their children, and add() returns a plain pointer, so tests that destroy
 * objects watch them through handles, which turn empty when the object dies. A removed object
 * leaves its parent at once but lives on until the stage collects, or, outside a stage, until the
 * root is destroyed.
 */
#include <gtest/gtest.h>

#include "display_test_support.hpp"

namespace engine {
namespace {

using testing::solid_raster;

TEST(Group, KeepsDrawingOrderAndReorders) {
    Group g;
    auto* a = g.add<Rect>(1, 1);
    auto* b = g.add<Rect>(1, 1);
    auto* c = g.insert_at(0, std::make_unique<Rect>(1, 1));
    ASSERT_EQ(g.child_count(), 3u);
    EXPECT_EQ(g.child_at(0), c);
    EXPECT_EQ(g.child_at(1), a);
    EXPECT_EQ(g.child_at(2), b);
    // From c, a, b this gives a, b, c, and sending b to the back gives b, a, c.
    c->to_front();
    EXPECT_EQ(g.child_at(2), c);
    b->to_back();
    EXPECT_EQ(g.child_at(0), b);
    EXPECT_EQ(g.child_at(3), nullptr);
    EXPECT_EQ(g.index_of(a), 1u);
    // Removal hands ownership to the caller; keeping it in taken is what lets a be used in the
    // checks below.
    auto taken = g.remove(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(a->parent(), nullptr);
    // An object that is not a child is reported as the child count, one past the last index.
    EXPECT_EQ(g.index_of(a), g.child_count());
    EXPECT_EQ(g.remove(a), nullptr);
}

TEST(Group, DestroyingAGroupKillsItsSubtreeAndExpiresHandles) {
    auto outer = std::make_unique<Group>();
    auto* inner = outer->add<Group>();
    Handle<DisplayObject> leaf = inner->add<Circle>(3)->handle();
    Handle<Group> inner_handle = inner->handle_as<Group>();
    ASSERT_TRUE(leaf);
    // inner is a dangling pointer from here on, so only the handles are looked at.
    outer.reset();
    EXPECT_FALSE(leaf);
    EXPECT_EQ(inner_handle.get(), nullptr);
}

TEST(Stage, RemoveSelfDuringDispatchFreesAfterCollect) {
    Stage stage;
    auto* group = stage.add<Group>();
    auto* rect = group->add<Rect>(10, 10);
    Handle<DisplayObject> h = rect->handle();
    // The handler belongs to the object it removes. Destroying the object at once would destroy
    // the running function and what it captured.
    rect->on_tap = [rect](const TapEvent&) {
        rect->remove_self();
        rect->set_x(5);  // still alive until collect
        return true;
    };
    rect->on_tap(TapEvent{});
    // Gone from the tree already, yet the handle still finds the object.
    EXPECT_EQ(group->child_count(), 0u);
    EXPECT_TRUE(h);
    stage.collect();
    EXPECT_FALSE(h);
}

TEST(Stage, ClearDefersDestructionOfChildren) {
    Stage stage;
    Handle<DisplayObject> h = stage.add<Rect>(1, 1)->handle();
    // Emptying the stage follows the same rule as removing a single object, so a handler may clear
    // the stage it runs in.
    stage.clear();
    EXPECT_EQ(stage.child_count(), 0u);
    EXPECT_TRUE(h);
    stage.collect();
    EXPECT_FALSE(h);
}

TEST(Group, RemoveSelfOutsideAStageKeepsObjectUntilTheRootDies) {
    auto root = std::make_unique<Group>();
    auto* rect = root->add<Rect>(1, 1);
    Handle<DisplayObject> h = rect->handle();
    rect->remove_self();
    EXPECT_EQ(root->child_count(), 0u);
    // With no stage to collect it, the removed object stays alive although the root no longer
    // lists it.
    EXPECT_TRUE(h);
    root.reset();
    EXPECT_FALSE(h);
}

TEST(Canvas, ObjectsInItsGroupsReachTheStage) {
    Stage stage;
    auto* canvas = stage.add<Canvas>(10, 10);
    auto* stamp = canvas->append(std::make_unique<Rect>(1, 1));
    Handle<DisplayObject> h = stamp->handle();
    // The canvas puts its objects into a group of its own, and that group must lead up to the
    // stage, or the removal below would not be collected there.
    EXPECT_EQ(stamp->parent()->stage(), &stage);
    stamp->remove_self();
    EXPECT_TRUE(h);
    stage.collect();
    EXPECT_FALSE(h);
}

TEST(Bounds, RotatedAndScaledObjectsInNestedGroups) {
    Stage stage;
    auto* outer = stage.add<Group>();
    outer->set_position(100, 50);
    outer->set_scale(2, 2);
    auto* inner = outer->add<Group>();
    inner->set_position(10, 0);
    auto* rect = inner->add<Rect>(20, 10);
    rect->set_rotation(90);
    // The rectangle stands 10 wide and 20 tall around (10, 0) in the outer group: x 5..15,
    // y -10..10, then doubled and moved by (100, 50).
    const Bounds b = rect->content_bounds();
    EXPECT_NEAR(b.x_min, 110, 1e-9);
    EXPECT_NEAR(b.x_max, 130, 1e-9);
    EXPECT_NEAR(b.y_min, 30, 1e-9);
    EXPECT_NEAR(b.y_max, 70, 1e-9);

    // In the outer group's units the circle spans x -15..-5, so the joint box starts at 100 - 2 *
    // 15 = 70.
    auto* other = outer->add<Circle>(5);
    other->set_position(-10, 0);
    const Bounds g = outer->content_bounds();
    EXPECT_NEAR(g.x_min, 100 - 30, 1e-9);
    EXPECT_NEAR(g.x_max, 130, 1e-9);
    EXPECT_NEAR(g.y_min, 30, 1e-9);
    EXPECT_NEAR(g.y_max, 70, 1e-9);
    // Width and height are in the group's own units, before its scale: x -15..15 and y -10..10,
    // not the doubled 60 x 40.
    EXPECT_NEAR(outer->width(), 30, 1e-9);
    EXPECT_NEAR(outer->height(), 20, 1e-9);
}

TEST(Bounds, InvisibleObjectsStillHaveBoxesAndEmptyGroupsHaveNone) {
    Group g;
    EXPECT_TRUE(g.content_bounds().empty());
    // An empty group has no extent, and its width must read as 0.
    EXPECT_EQ(g.width(), 0);
    auto* r = g.add<Rect>(4, 6);
    r->set_visible(false);
    r->set_anchor(0, 0);
    r->set_position(1, 2);
    // With the anchor at the corner, 4 x 6 at (1, 2) ends at (5, 8); the group's box counts the
    // child although it is hidden.
    EXPECT_EQ(r->content_bounds(), Bounds::of(1, 2, 5, 8));
    EXPECT_EQ(g.content_bounds(), Bounds::of(1, 2, 5, 8));
}

TEST(Bounds, CanvasBoxIsItsFullSizeWhateverIsPainted) {
    Canvas canvas(40, 30);
    canvas.set_position(100, 100);
    EXPECT_EQ(canvas.content_bounds(), Bounds::of(80, 85, 120, 115));
    // The new size is taken around the same centre, so all four edges move.
    canvas.set_size(10, 10);
    EXPECT_EQ(canvas.content_bounds(), Bounds::of(95, 95, 105, 105));
}

TEST(Transforms, WorldTransformFollowsAncestorMoves) {
    Group root;
    auto* g = root.add<Group>();
    auto* r = g->add<Rect>(2, 2);
    r->set_position(5, 5);
    // Asked before the group moves as well, so that a result remembered from here would show up as
    // wrong below.
    EXPECT_EQ(r->local_to_content({0, 0}), (Point{5, 5}));
    g->set_position(10, 0);
    EXPECT_EQ(r->local_to_content({0, 0}), (Point{15, 5}));
    // Under the root the group's shift of 10 no longer applies, while the rectangle keeps its own
    // position.
    auto owned = g->remove(r);
    root.insert(std::move(owned));
    EXPECT_EQ(r->local_to_content({0, 0}), (Point{5, 5}));
}

TEST(Hit, LocalBoxThenMask) {
    Stage stage;
    auto* image = stage.add<Image>(solid_raster(10, 10, {1, 1, 1, 1}), 20, 20);
    image->set_position(50, 50);
    EXPECT_TRUE(image->hit({41, 41}));
    EXPECT_FALSE(image->hit({39, 50}));
    // A 10x10 white mask: only the middle 10x10 units show.
    image->set_mask(Mask{solid_raster(10, 10, {1, 1, 1, 1}), "m.png"});
    EXPECT_FALSE(image->hit({41, 41}));
    EXPECT_TRUE(image->hit({50, 50}));
    // Showing 45..55 at first, the mask now shows x 50..60, so 58 is hit and 46 is not.
    image->set_mask_position(5, 0);
    EXPECT_TRUE(image->hit({58, 50}));
    EXPECT_FALSE(image->hit({46, 50}));
    // With the mask ignored, the image's full box 40..60 decides again.
    image->set_hit_test_masked(false);
    EXPECT_TRUE(image->hit({41, 41}));
}

TEST(Hit, GroupIsHitThroughItsChildren) {
    Stage stage;
    auto* g = stage.add<Group>();
    auto* r = g->add<Rect>(10, 10);
    r->set_position(20, 20);
    // The point lies in the child's box, 15..25; the group has no area of its own to be hit.
    EXPECT_TRUE(g->hit({20, 20}));
    EXPECT_FALSE(g->hit({40, 40}));
}

TEST(ScreenTest, LetterboxAndVariants) {
    struct Case {
        int pw, ph;
        double cw, ch;
        double scale, actual_w, actual_h, ox, oy;
        const char* suffix;
        int divisor;
    };
    // The scale is the smaller of the two pixel ratios. For 640 x 1136 these are 2 and 2.37, so 2:
    // the height is 1136 / 2 = 568 units, and the 88 spare ones are split, putting the origin at
    // -44. The last two rows lie on either side of a switch between image variants: 1.5 takes
    // "@2x" and 1.397 does not.
    const Case cases[] = {
        {320, 480, 320, 480, 1, 320, 480, 0, 0, "", 1},
        {640, 1136, 320, 480, 2, 320, 568, 0, -44, "@2x", 2},
        {1536, 2048, 320, 480, 4.2666666666666666, 360, 480, -20, 0, "@4x", 4},
        {480, 720, 320, 480, 1.5, 320, 480, 0, 0, "@2x", 2},
        {447, 671, 320, 480, 1.396875, 320, 480.35794183445193, 0, -0.17897091722596, "", 1},
    };
    for (const Case& c : cases) {
        Screen s{c.pw, c.ph, c.cw, c.ch};
        EXPECT_NEAR(s.pixel_scale(), c.scale, 1e-9) << c.pw;
        EXPECT_NEAR(s.actual_content_width(), c.actual_w, 1e-6) << c.pw;
        EXPECT_NEAR(s.actual_content_height(), c.actual_h, 1e-6) << c.pw;
        EXPECT_NEAR(s.screen_origin_x(), c.ox, 1e-6) << c.pw;
        EXPECT_NEAR(s.screen_origin_y(), c.oy, 1e-6) << c.pw;
        EXPECT_EQ(s.image_suffix(), c.suffix) << c.pw;
        EXPECT_EQ(s.image_divisor(), c.divisor) << c.pw;
    }
}

TEST(Annotations, TypedRecordsOneOfEachType) {
    struct Catalogued : ObjectData {
        std::string image_path;
        explicit Catalogued(std::string p) : image_path(std::move(p)) {}
    };
    struct Accessory : ObjectData {
        int number = 0;
    };
    Rect r(1, 1);
    EXPECT_EQ(r.data<Catalogued>(), nullptr);
    // Records are told apart by their type, so the second one of a type replaces the first, while
    // an Accessory sits beside it.
    r.attach<Catalogued>("a.png");
    r.attach<Catalogued>("b.png");
    // attach returns the stored record, so it can be filled in place.
    r.attach<Accessory>().number = 3;
    ASSERT_NE(r.data<Catalogued>(), nullptr);
    EXPECT_EQ(r.data<Catalogued>()->image_path, "b.png");
    EXPECT_EQ(r.data<Accessory>()->number, 3);
}

TEST(Text, MeasuresAndRemeasuresOnChange) {
    Text t("Hello", Text::Style{});
    const double w = t.width();
    EXPECT_GT(w, 10);
    EXPECT_GT(t.height(), 10);
    t.set_text("Hello Hello");
    // The factor stays below 2 to leave room for how a font spaces its letters.
    EXPECT_GT(t.width(), w * 1.5);
    Text::Style wrapped;
    wrapped.wrap_width = 60;
    Text long_text("one two three four five six seven", wrapped);
    // A wrapped text reports exactly its wrap width, however long its lines turn out.
    EXPECT_EQ(long_text.width(), 60);
    // t is a single line of the same default size, so this asks for more than two lines' height.
    EXPECT_GT(long_text.height(), 2 * t.height());
}

}  // namespace
}  // namespace engine
