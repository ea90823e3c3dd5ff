/*
 * Drives the scene manager through its public calls and checks the exact order in which scene
 * handlers run. The fixture registers scenes that write each handler call into one shared log, and
 * a test takes that log after a step and compares it with the expected list. Time stands still
 * unless a test calls advance(), which updates the tweens and then lets the stage collect removed
 * objects. A transition can therefore be examined at its start, midway and at its end. Counters
 * for made and deleted scenes and for reported errors show what the log alone can't.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scenes.hpp"
#include "engine/tweens.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Logs every handler as "<scene>:<handler>" and keeps a counter that survives remove_view.
class LoggingScene : public Scene {
  public:
    // The log and the counter are held by reference, so scenes built by several factories write to
    // the same ones.
    LoggingScene(Log& log, int& deleted) : log_(log), deleted_(deleted) {}
    ~LoggingScene() override { ++deleted_; }
    void create(Group& view, const SceneParams& params) override {
        // Counts per object: it reaches 2 when a kept object gets a second view, and is 1 again on
        // an object built afresh.
        ++creates;
        view.add<Rect>(10, 10);
        // The entry is written before the hook runs, so whatever the hook causes is logged after
        // this scene's own create.
        log_.push_back(name() + ":create" + suffix(params));
        if (on_create)
            on_create();
    }
    void show(ScenePhase phase, const SceneParams& params) override {
        log_.push_back(name() + ":show " + phase_name(phase) + suffix(params));
        if (phase == ScenePhase::did && on_did_show)
            on_did_show();
    }
    // Hiding takes no parameters, so these entries have no suffix even when the scene was shown
    // with some.
    void hide(ScenePhase phase) override { log_.push_back(name() + ":hide " + phase_name(phase)); }
    void destroy(Group& view) override {
        log_.push_back(name() + ":destroy");
        view.clear();
    }
    int creates = 0;
    std::function<void()> on_create, on_did_show;

  private:
    static std::string phase_name(ScenePhase p) { return p == ScenePhase::will ? "will" : "did"; }
    // Null parameters add nothing, giving "a:create"; otherwise the JSON follows a space, as in
    // a:create {"model":"ruby"}.
    static std::string suffix(const SceneParams& p) {
        // Appended rather than " " + dump(): GCC 12 warns falsely on that concatenation at -O3.
        return p.is_null() ? std::string() : std::string(" ").append(p.dump());
    }
    Log& log_;
    int& deleted_;
};

class ScenesTest : public testing::Test {
  protected:
    ScenesTest() {
        for (const char* name : {"a", "b", "c", "o1", "o2"})
            scenes.register_scene(name, [this] {
                // Counts factory calls, which tells a rebuilt scene from a kept one.
                ++made;
                return std::make_unique<LoggingScene>(log, deleted);
            });
        scenes.on_log = [this](const std::string& line) { logged.push_back(line); };
        scenes.on_error = [this](std::exception_ptr) { ++errors; };
    }
    LoggingScene* scene(const std::string& name) {
        // The cast is valid only for scenes whose factory makes a LoggingScene, so it must not be
        // used for "bad". A name that isn't loaded gives null.
        return static_cast<LoggingScene*>(scenes.find(name));
    }
    void advance(double ms) {
        // Moves the clock in steps of 10 ms and hands the tweens the absolute time, which carries
        // on from the previous call: advance(50) makes five updates. A value that is no multiple
        // of 10 is rounded up, so 25 would move the clock by 30.
        for (double end = now + ms; now < end;)
            tweens.update(now += 10);
        // Removed views are deleted here, after the last update, so handles to them are empty once
        // advance() returns.
        stage.collect();
    }
    // Hands over the entries and leaves the log empty, so the next check sees only what happened
    // since.
    Log take() { return std::exchange(log, {}); }

    Stage stage;
    Tweens tweens;
    Scenes scenes{stage, tweens};
    Log log, logged;
    int made = 0, errors = 0, deleted = 0;
    double now = 0;
};

TEST_F(ScenesTest, GoToWithoutEffectRunsEveryPhaseAtOnce) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none, 0, {{"model", "ruby"}}));
    // The parameters reach create and both show phases, and with no effect all three run before
    // go_to returns.
    EXPECT_EQ(take(), (Log{R"(a:create {"model":"ruby"})", R"(a:show will {"model":"ruby"})",
                           R"(a:show did {"model":"ruby"})"}));
    EXPECT_EQ(scenes.current_name(), "a");
    EXPECT_FALSE(scenes.transitioning());
    ASSERT_NE(scene("a")->view(), nullptr);
    EXPECT_EQ(scene("a")->view()->parent(), &stage);
}

TEST_F(ScenesTest, FadeTakesTheOldSceneOutThenBringsTheNewOneIn) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    take();
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 200));
    EXPECT_EQ(take(), (Log{"a:hide will", "b:create", "b:show will"}));
    // The new scene counts as current from the start of the transition, not from its end.
    EXPECT_EQ(scenes.current_name(), "b");
    EXPECT_TRUE(scenes.transitioning());
    Group* a = scene("a")->view();
    Group* b = scene("b")->view();
    // The fade is split in two halves of 100 ms. At 50 the old view is half gone and the new one
    // still invisible; at 150 the old one is gone and the new one half there.
    advance(50);
    EXPECT_NEAR(a->alpha(), 0.5, 1e-9);
    EXPECT_EQ(b->alpha(), 0);
    advance(100);
    EXPECT_EQ(a->alpha(), 0);
    EXPECT_NEAR(b->alpha(), 0.5, 1e-9);
    // The did phases wait for the end of the transition; nothing is logged midway.
    EXPECT_TRUE(log.empty());
    advance(50);
    EXPECT_EQ(take(), (Log{"a:hide did", "b:show did"}));
    EXPECT_FALSE(scenes.transitioning());
    EXPECT_FALSE(a->visible());  // the old view is kept, hidden, at rest
    // The faded view gets its full alpha back while hidden, so it can be shown again later without
    // an effect.
    EXPECT_EQ(a->alpha(), 1);
    EXPECT_EQ(b->alpha(), 1);
}

TEST_F(ScenesTest, SlideMovesTheNewViewInFromTheLeft) {
    scenes.slide_distance = 400;
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::slide_left, 100));
    // At half the time both views have covered half of the 400: the new one has come from -400 to
    // -200, the old one has gone from 0 to 200.
    advance(50);
    EXPECT_NEAR(scene("b")->view()->x(), -200, 1e-9);
    EXPECT_NEAR(scene("a")->view()->x(), 200, 1e-9);
    advance(50);
    EXPECT_EQ(scene("b")->view()->x(), 0);
}

TEST_F(ScenesTest, UnknownSceneAnswersFalseAndChangesNothing) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    take();
    EXPECT_FALSE(scenes.go_to("nowhere"));
    EXPECT_FALSE(scenes.show_overlay("nowhere"));
    EXPECT_EQ(scenes.current_name(), "a");
    EXPECT_TRUE(log.empty());
    // One line for each of the two refused calls; the successful go_to before them logged none.
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("nowhere"), std::string::npos);
}

TEST_F(ScenesTest, GoingBackReusesTheKeptViewWithoutCreatingAgain) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::none));
    take();
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    // Both will phases come before both did phases, and within each pair the leaving scene goes
    // first. There is no create because the view was kept.
    EXPECT_EQ(take(), (Log{"b:hide will", "a:show will", "b:hide did", "a:show did"}));
    EXPECT_EQ(scene("a")->creates, 1);
    EXPECT_TRUE(scene("a")->view()->visible());
}

TEST_F(ScenesTest, RemoveDestroysDeletesTheViewAndDropsTheObject) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::none));
    // A handle rather than a pointer, because it can still be asked after the view has been
    // deleted.
    Handle<Group> view = scene("a")->view()->handle_as<Group>();
    take();
    scenes.remove("a");
    EXPECT_EQ(take(), (Log{"a:destroy"}));
    EXPECT_EQ(scenes.find("a"), nullptr);
    // Removal takes the view out and collect() deletes it, so the handle is checked only after
    // this call.
    stage.collect();
    EXPECT_FALSE(view);
    scenes.remove("a");  // not loaded: nothing
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    // The three are "a", "b" and then "a" again, since remove dropped the first object.
    EXPECT_EQ(made, 3);  // built afresh
    EXPECT_EQ(scene("a")->creates, 1);
}

TEST_F(ScenesTest, RemoveViewKeepsTheObjectAndCreatesAgainOnIt) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::none));
    LoggingScene* a = scene("a");
    Handle<Group> view = a->view()->handle_as<Group>();
    take();
    scenes.remove_view("a");
    EXPECT_EQ(take(), (Log{"a:destroy"}));
    stage.collect();
    EXPECT_FALSE(view);
    // Unlike remove, remove_view leaves the scene object loaded; only its view is gone.
    EXPECT_EQ(scenes.find("a"), a);
    EXPECT_EQ(a->view(), nullptr);
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_EQ(scene("a"), a);
    EXPECT_EQ(a->creates, 2);
    // The missing view is created after the leaving scene's hide will and before the show will of
    // the returning scene.
    EXPECT_EQ(take(), (Log{"b:hide will", "a:create", "a:show will", "b:hide did", "a:show did"}));
}

TEST_F(ScenesTest, ReloadThroughABlankSceneRebuildsTheViewOnTheKeptObject) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    LoggingScene* a = scene("a");
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 100));
    // The hook runs while the first transition is being finished. By then "a" has had its hide
    // did, so its view can be destroyed at once and a new transition to it started from inside the
    // handler.
    scene("b")->on_did_show = [&] {
        scenes.remove_view("a");
        EXPECT_TRUE(scenes.go_to("a", SceneEffect::fade, 100));
    };
    take();
    advance(100);
    // The second transition's opening phases are already in the log, because it began within the
    // update that ended the first.
    EXPECT_EQ(take(), (Log{"a:hide did", "b:show did", "a:destroy", "b:hide will", "a:create",
                           "a:show will"}));
    advance(100);
    EXPECT_EQ(take(), (Log{"b:hide did", "a:show did"}));
    EXPECT_EQ(scene("a"), a);
    EXPECT_EQ(a->creates, 2);
}

TEST_F(ScenesTest, RemovingTheLeavingSceneFromCreateWaitsUntilItHasLeft) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("c", SceneEffect::none));
    take();
    // Registering a name again replaces its factory; the fixture had already registered "b".
    scenes.register_scene("b", [this] {
        auto s = std::make_unique<LoggingScene>(log, deleted);
        s->on_create = [this] {
            EXPECT_EQ(scenes.current_name(), "b");
            // "a" is at rest and is destroyed on the spot, inside the create of "b". "c" is still
            // leaving, so its removal is put off until its hide did has run.
            for (const char* other : {"a", "c"})
                scenes.remove(other);
        };
        return s;
    });
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 100));
    EXPECT_EQ(take(), (Log{"c:hide will", "b:create", "a:destroy", "b:show will"}));
    EXPECT_NE(scene("c")->view(), nullptr);  // still fading out
    advance(100);
    EXPECT_EQ(take(), (Log{"c:hide did", "c:destroy", "b:show did"}));
    EXPECT_EQ(scenes.find("c"), nullptr);
}

TEST_F(ScenesTest, GoToDuringATransitionFinishesItFirst) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 100));
    take();
    EXPECT_TRUE(scenes.go_to("c", SceneEffect::fade, 100));
    // The running fade is completed at once, with its did phases, before the first phase of the
    // new change. "b" is thus fully shown before it is told to hide.
    EXPECT_EQ(take(), (Log{"a:hide did", "b:show did", "b:hide will", "c:create", "c:show will"}));
    advance(100);
    EXPECT_EQ(take(), (Log{"b:hide did", "c:show did"}));
    EXPECT_FALSE(scene("a")->view()->visible());
    EXPECT_FALSE(scene("b")->view()->visible());
}

TEST_F(ScenesTest, OverlayShowsAboveAndIsRemovedAfterItsHidePhases) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    take();
    stage.add<Rect>(5, 5);  // straight into the stage: above the scene views
    EXPECT_TRUE(scenes.show_overlay("o1", SceneEffect::slide_left, 400, {{"k", 1}}));
    EXPECT_EQ(take(), (Log{R"(o1:create {"k":1})", R"(o1:show will {"k":1})"}));
    EXPECT_EQ(scenes.overlay_name(), "o1");
    EXPECT_EQ(scenes.current_name(), "a");
    Group* view = scenes.overlay_view();
    ASSERT_NE(view, nullptr);
    // The overlay is the last child, above even the rectangle added directly to the stage, while
    // the scene's view stays at the bottom.
    EXPECT_EQ(stage.index_of(view), stage.child_count() - 1);
    EXPECT_EQ(stage.index_of(scene("a")->view()), 0u);
    EXPECT_TRUE(scenes.transitioning());
    advance(400);
    EXPECT_EQ(take(), (Log{R"(o1:show did {"k":1})"}));
    EXPECT_FALSE(scenes.transitioning());

    Handle<Group> h = view->handle_as<Group>();
    scenes.hide_overlay(SceneEffect::slide_right, 400);
    EXPECT_EQ(take(), (Log{"o1:hide will"}));
    // The overlay keeps its name while it slides out and loses it only when the hide has ended.
    EXPECT_EQ(scenes.overlay_name(), "o1");
    advance(200);
    EXPECT_NEAR(view->x(), 200, 1e-9);
    advance(200);
    EXPECT_EQ(take(), (Log{"o1:hide did", "o1:destroy"}));
    EXPECT_EQ(scenes.overlay_name(), "");
    EXPECT_EQ(scenes.overlay_view(), nullptr);
    EXPECT_EQ(scenes.find("o1"), nullptr);
    // The advance() above has also collected the stage, so the overlay's view is deleted by now.
    EXPECT_FALSE(h);
    EXPECT_TRUE(scene("a")->view()->visible());
}

TEST_F(ScenesTest, AnotherOverlayReplacesTheShownOne) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.show_overlay("o1", SceneEffect::none));
    take();
    EXPECT_TRUE(scenes.show_overlay("o2", SceneEffect::none));
    // The old overlay goes through both hide phases and its destroy before the new one is even
    // created.
    EXPECT_EQ(take(), (Log{"o1:hide will", "o1:hide did", "o1:destroy", "o2:create", "o2:show will",
                           "o2:show did"}));
    EXPECT_EQ(scenes.overlay_name(), "o2");
    EXPECT_EQ(scenes.find("o1"), nullptr);
}

TEST_F(ScenesTest, SceneChangeUnderAnOverlayThatIsClosing) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.show_overlay("o1", SceneEffect::none));
    take();
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 300));
    // The two transitions run side by side: closing the overlay doesn't hurry the scene change, as
    // go_to during a scene change would.
    scenes.hide_overlay(SceneEffect::slide_right, 400);
    EXPECT_EQ(take(), (Log{"a:hide will", "b:create", "b:show will", "o1:hide will"}));
    advance(300);
    EXPECT_EQ(take(), (Log{"a:hide did", "b:show did"}));
    // The scene change ended at 300 ms, but the overlay needs 400, and transitioning() stays true
    // until both are over.
    EXPECT_TRUE(scenes.transitioning());
    advance(100);
    EXPECT_EQ(take(), (Log{"o1:hide did", "o1:destroy"}));
    EXPECT_EQ(scenes.current_name(), "b");
}

TEST_F(ScenesTest, HidingAnOverlayStillComingInLetsItAppearFirst) {
    EXPECT_TRUE(scenes.show_overlay("o1", SceneEffect::fade, 400));
    take();
    scenes.hide_overlay(SceneEffect::none);
    // The unfinished appearance is completed first, so a hide will is preceded by a show did. No
    // scene is current here; an overlay doesn't need one.
    EXPECT_EQ(take(), (Log{"o1:show did", "o1:hide will", "o1:hide did", "o1:destroy"}));
}

TEST_F(ScenesTest, ExceptionsInHandlersAreReportedAndTheChangeCompletes) {
    scenes.register_scene("bad", [] {
        // Only create and show throw, so the later change away from this scene adds no errors of
        // its own.
        struct Bad : Scene {
            void create(Group&, const SceneParams&) override { throw std::runtime_error("c"); }
            void show(ScenePhase, const SceneParams&) override { throw std::runtime_error("s"); }
        };
        return std::make_unique<Bad>();
    });
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("bad", SceneEffect::fade, 100));
    advance(100);
    EXPECT_EQ(errors, 3);  // create, show will, show did
    EXPECT_FALSE(scenes.transitioning());
    EXPECT_EQ(scenes.current_name(), "bad");
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
}

TEST_F(ScenesTest, FactoryThatThrowsChangesNothing) {
    scenes.register_scene("broken",
                          []() -> std::unique_ptr<Scene> { throw std::runtime_error("no"); });
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    take();
    // The factory runs before the current scene is told anything: "a" gets no hide will, so there
    // is nothing to undo when the factory throws.
    EXPECT_FALSE(scenes.go_to("broken"));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(scenes.current_name(), "a");
    EXPECT_TRUE(log.empty());
}

TEST_F(ScenesTest, GoToTheCurrentSceneDoesNothing) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    take();
    // The answer is still true, since the wanted scene is the current one; false is for scenes
    // that can't be shown.
    EXPECT_TRUE(scenes.go_to("a"));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(scenes.transitioning());
}

TEST_F(ScenesTest, SceneMayRemoveItselfFromItsOwnHandler) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    // The hook is set after the first show has finished, so it takes the trip to "b" and back to
    // fire it. The scene is then both current and removed by its own handler, which leaves no
    // current scene.
    scene("a")->on_did_show = [&] { scenes.remove("a"); };
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_EQ(scenes.find("a"), nullptr);
    EXPECT_EQ(scenes.current_name(), "");
}

TEST_F(ScenesTest, DroppedSceneObjectOutlivesTheHandlerThatDroppedIt) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.show_overlay("o1", SceneEffect::none));
    LoggingScene* o1 = scene("o1");
    // As a close button inside the overlay would: the scene goes while its code runs.
    scenes.hide_overlay(SceneEffect::none);
    EXPECT_EQ(scenes.find("o1"), nullptr);
    // Reads through the raw pointer although the manager no longer finds the scene. The object is
    // kept until the next advance(), so the pointer must not be used after that.
    EXPECT_EQ(o1->creates, 1);
    EXPECT_EQ(deleted, 0);
    advance(10);
    EXPECT_EQ(deleted, 1);
}

TEST_F(ScenesTest, SceneThatMovesOnFromItsOwnHandlersLeavesAConsistentState) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    scenes.register_scene("b", [this] {
        auto s = std::make_unique<LoggingScene>(log, deleted);
        // The check is on the assigned std::function, which is true when it holds a callable; the
        // call inside it runs later, during create.
        EXPECT_TRUE(s->on_create = [this] {
            // This starts a change while the one to "b" is still in its create. The later checks
            // want "c" to win, with "a" and "b" both hidden.
            EXPECT_TRUE(scenes.go_to("c", SceneEffect::fade, 100, {{"from", "b"}}));
        });
        return s;
    });
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 100));
    advance(100);
    EXPECT_EQ(scenes.current_name(), "c");
    EXPECT_FALSE(scenes.transitioning());
    EXPECT_TRUE(scene("c")->view()->visible());
    EXPECT_EQ(scene("c")->view()->alpha(), 1);
    EXPECT_FALSE(scene("a")->view()->visible());
    EXPECT_FALSE(scene("b")->view()->visible());
    EXPECT_EQ(log.back(), R"(c:show did {"from":"b"})");
}

TEST_F(ScenesTest, CancellingEveryTweenDoesNotStrandATransition) {
    EXPECT_TRUE(scenes.go_to("a", SceneEffect::none));
    EXPECT_TRUE(scenes.go_to("b", SceneEffect::fade, 100));
    take();
    tweens.cancel_all();
    // The transition ends on time and with full alpha even though its tweens are gone, so its
    // completion doesn't hang on them.
    advance(100);
    EXPECT_EQ(take(), (Log{"a:hide did", "b:show did"}));
    EXPECT_EQ(scene("b")->view()->alpha(), 1);
}

// What a scene set moving in its view ends with the view, whichever way the view goes; tweens
// of objects elsewhere (a timing tween, the stage's own objects) go on.
TEST_F(ScenesTest, RemovingAViewStopsTheTweensOfItsObjects) {
    // The first pass drops the scene object and the second only its view, so go_to in the second
    // pass works with a newly built scene.
    for (const bool whole_scene : {true, false}) {
        ASSERT_TRUE(scenes.go_to("a", SceneEffect::none));
        Group* view = scene("a")->view();
        // The moving object lies in a group within the view, so the stop has to reach deeper than
        // direct children.
        auto* inner = view->add<Group>()->add<Rect>(5, 5);
        auto* outside = stage.add<Rect>(5, 5);
        const Handle<Tween> moving = tweens.to(*inner, {.x = 100.0}, {.time = 1000});
        const Handle<Tween> elsewhere = tweens.to(*outside, {.x = 100.0}, {.time = 1000});
        // Both tweens last 1000 ms, so neither can have ended by itself at the checks after 200.
        advance(100);
        whole_scene ? scenes.remove("a") : scenes.remove_view("a");
        advance(100);
        EXPECT_FALSE(moving) << whole_scene;
        EXPECT_TRUE(elsewhere) << whole_scene;
        EXPECT_EQ(tweens.orphaned_count(), 0u) << whole_scene;
        // Clears what this pass left on the stage and in the tweens, so the next pass starts
        // without it.
        outside->remove_self();
        tweens.cancel(elsewhere);
    }
}

}  // namespace
}  // namespace engine
