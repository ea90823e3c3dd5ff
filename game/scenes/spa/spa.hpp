// The spa: the chosen model with her face issues, a sliding desk of six tool sets, and the
// tools that are dragged onto her face to wash, pluck and soothe it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/display.hpp"
#include "engine/particles.hpp"
#include "engine/scenes.hpp"
#include "game/lib/desk_slide.hpp"
#include "game/lib/drag.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/scenes/desk_scene.hpp"
#include "game/scenes/side.hpp"
#include "game/scenes/spa/tool_rows.hpp"

namespace makeover {

// The kind selects the branch in every stage of a drag: traits, pick_up, per_move, release and
// when_back. A new kind needs a case in each stage where it should do something.
enum class SpaTool { cleanser, exfoliator, gel, hose, tweezers, eye_strip, cucumber, mist, powder };

// The fields a desk tool carries, hung on its group.
struct SpaToolData : engine::ObjectData {
    SpaTool tool = SpaTool::cleanser;
    const SpaToolRow* row = nullptr;  // what the tool is and does
    // Hidden while the tool is off the desk and shown again by when_back; eye strips and cucumbers
    // leave it alone.
    engine::Handle<engine::DisplayObject> reflection;
    // The working tip of the tool: paint and wash act at its centre, and the tweezers test it
    // against the hairs.
    engine::Handle<engine::DisplayObject> collision_rect;
    // At rest the inactive picture shows. Picking up swaps it for the open one, and each hair hit
    // then flips between open and closed.
    engine::Handle<engine::DisplayObject> tweezers_inactive, tweezers_active_open,
        tweezers_active_closed;
    // Swapped as a pair: active from pick-up until the hose is back on the desk.
    engine::Handle<engine::DisplayObject> hose_inactive, hose_active;
    // Both run from pick_up to release, so they have stopped before the tool travels home.
    engine::Handle<engine::Emitter> water_effect, powder_effect;
    Side side = Side::none;  // desk eye strips and cucumbers
};

// A face strip or face cucumber lying on its eye.
struct EyeCover : engine::ObjectData {
    // Set by cover_eye and cleared by cucumber_back. The wait before taking covers off starts only
    // when the flags of both eyes are true.
    bool is_on_eye = false;
};

// The face issues and what lies on the face.
struct FaceIssues {
    // Plucked hairs are destroyed one at a time, and emptying the group triggers the closing voice
    // line.
    engine::Handle<engine::Group> eyebrow_hairs_group;
    engine::Handle<engine::DisplayObject> eye_puffy_right, eye_puffy_left;
    engine::Handle<engine::DisplayObject> eye_strip_right, eye_strip_left;
    engine::Handle<engine::DisplayObject> eye_right_cucumber, eye_left_cucumber;
    // Faded in small steps by wash, the dirt with the cleanser set and the freckles with the
    // exfoliator set.
    engine::Handle<engine::DisplayObject> dirt, freckles;
    engine::Handle<MultiEmitter> mist_effect;
};

class Spa : public DeskScene {
  public:
    static constexpr int hair_count = 40;
    static constexpr int eyelid_frames = 5;  // open (1) to closed
    static constexpr double frame_interval_ms = 50;
    static constexpr double greeting_delay_ms = 2000;
    static constexpr double wash_step = 0.03;

    explicit Spa(const SceneContext& ctx);
    void show(engine::ScenePhase phase, const engine::SceneParams& params) override;

    // Model and face.
    std::unique_ptr<engine::Group> draw_model();
    std::unique_ptr<engine::Group> draw_face_issues();
    void draw_frame(int n);
    void open_eyelids();
    void close_eyelids();
    void blink();
    void remove_current_makeup();

    // Navigation.
    void go_makeup();
    void go_home();
    void reload();

    // Desk.
    std::unique_ptr<engine::Group> draw_desk_and_items();
    void draw_desk_item(engine::Group& items_group, int i, const std::string& set_name);

    // Tools.
    bool tool_touch(engine::DisplayObject& tool, const engine::TouchEvent& e);
    void handle_eyebrow_collision(engine::Group& tweezers);

    // The tools' drawings and steps, as their rows name them.
    engine::DisplayObject* draw_reflected_tool(engine::Group& set, const DeskPlacement& place);
    engine::DisplayObject* draw_powder(engine::Group& set, const DeskPlacement& place);
    engine::DisplayObject* draw_tweezers(engine::Group& set, const DeskPlacement& place);
    engine::DisplayObject* draw_hose(engine::Group& set, const DeskPlacement& place);
    engine::DisplayObject* draw_eye_item(engine::Group& set, const DeskPlacement& place);
    void pick_up_mask(engine::DisplayObject& tool, SpaToolData& data);
    void pick_up_hose(engine::DisplayObject& tool, SpaToolData& data);
    void pick_up_tweezers(engine::DisplayObject& tool, SpaToolData& data);
    void pick_up_mist(engine::DisplayObject& tool, SpaToolData& data);
    void pick_up_powder(engine::DisplayObject& tool, SpaToolData& data);
    void paint_step(engine::DisplayObject& tool, SpaToolData& data);
    void hose_step(engine::DisplayObject& tool, SpaToolData& data);
    void pluck_step(engine::DisplayObject& tool, SpaToolData& data);
    void release_mask(engine::DisplayObject& tool, SpaToolData& data);
    void release_hose(engine::DisplayObject& tool, SpaToolData& data);
    void release_tweezers(engine::DisplayObject& tool, SpaToolData& data);
    void release_strip(engine::DisplayObject& tool, SpaToolData& data);
    void release_cucumber(engine::DisplayObject& tool, SpaToolData& data);
    void release_mist(engine::DisplayObject& tool, SpaToolData& data);
    void release_powder(engine::DisplayObject& tool, SpaToolData& data);
    void mask_back(engine::DisplayObject& tool, SpaToolData& data);
    void hose_back(engine::DisplayObject& tool, SpaToolData& data);
    void tweezers_back(engine::DisplayObject& tool, SpaToolData& data);
    void mist_back(engine::DisplayObject& tool, SpaToolData& data);
    void powder_back(engine::DisplayObject& tool, SpaToolData& data);

    // State, read by tests and the tools. The desk's pages are its sets, as the desk rows name
    // them.
    std::string current_itemset_name = "cleanser_hose";

    engine::Handle<engine::Group> model_group, desk_group;
    engine::Handle<engine::Group> eyelids_group, face_issues_group, face_mask_group;
    engine::Handle<PaintCanvas> current_makeup;
    FaceIssues face;
    engine::Handle<engine::DisplayObject> desk_surface;
    engine::Handle<engine::DisplayObject> desk_eye_strip_right, desk_eye_strip_left;
    engine::Handle<engine::DisplayObject> cucumber_right, cucumber_left;
    engine::Handle<engine::Emitter> powder_magic;
    // Guards against restarting the sparkle while its fade is still running.
    bool powder_magic_is_playing = false;
    // Stays 0 until draw_frame first runs with an eyelid group in place.
    int current_eyelid_frame = 0;

  private:
    void build(engine::Group& view, const engine::SceneParams& params) override;
    void tear_down(engine::Group& view) override;
    std::optional<HintGesture> next_hint() override;
    void show_scene(engine::Group& view);
    void play_eyelids(std::vector<int> frames);
    double content_width() const;
    double set_x(int index) const;
    engine::DisplayObject* slide_surface() const override;
    double page_width() const override;
    void page_turned(int set) override;
    engine::Group* add_tool_group(engine::Group& set, const DeskPlacement& place);
    engine::Point record_centre(const std::string& name);
    void fill_set(engine::Group& set, const std::string& set_name);
    void attach_tool(engine::DisplayObject& tool, SpaTool kind);

    void run_step(SpaStep step, engine::DisplayObject& tool, SpaToolData& data);
    void return_tool(engine::DisplayObject& tool, bool turn);
    void turn_to(engine::DisplayObject& object, double degrees);
    void make_canvas(const std::string& name);
    void paint(SpaToolData& data);
    void wash(SpaToolData& data);
    void fade_issue(engine::DisplayObject* issue);
    void pluck(engine::DisplayObject& hair);
    // Sends a desk eye strip or cucumber onto the eye (the record it lands on), then `place`.
    void fly_to_eye(engine::DisplayObject& item, SpaToolData& data, const std::string& record,
                    void (Spa::*place)(engine::DisplayObject&, Side));
    // The face's pair of eye covers (strips or cucumbers).
    struct EyeCovers {
        const engine::Handle<engine::DisplayObject>& right;
        const engine::Handle<engine::DisplayObject>& left;
    };
    // Shows the side's cover on the face in place of the desk's; once both eyes are covered,
    // `take_off` runs after the wait.
    void cover_eye(engine::DisplayObject& desk_cover, Side side, const EyeCovers& covers,
                   void (Spa::*take_off)());
    void place_strip(engine::DisplayObject& desk_strip, Side side);
    void strips_off();
    void place_cucumber(engine::DisplayObject& desk_cucumber, Side side);
    void cucumbers_off();
    void cucumber_back(engine::DisplayObject& face_cucumber, Side side);
    void let_mist_dry();
    void fade_out_mist();
    void play_powder_magic();
    void spa_roll();
    void mask_roll();
    // Keeps the eyelids' frames decoded while the scene shows, so that a blink only switches
    // between them.
    void hold_eyelids();
    std::string eyelid_frame_name(int n) const;
    // Starts decoding the canvases the tools of the page in view paint, so that a drag finds
    // them ready; those of the page before are let go.
    void hold_page_canvases();

    std::string model_;
    std::vector<engine::PictureHold> eyelids_ahead_, canvases_ahead_;
};

}  // namespace makeover
