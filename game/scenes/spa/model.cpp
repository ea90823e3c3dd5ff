/*
 * Builds the layers of the model and her face, plays the eyelid frames over them and takes the
 * painted mask off again. draw_model owns the new group tree until its caller inserts it, while
 * the scene keeps only handles to the parts that change later. The eyelid, opening and blinking
 * calls all end in draw_frame, which swaps the single picture in the eyelid layer. A picture that
 * cannot be made leaves an empty handle, and the rest of the face is still built.
 */
#include "engine/engine.hpp"
#include "engine/monkey_world.hpp"
#include "game/lib/effects.hpp"
#include "game/lib/painted_image.hpp"
#include "game/lib/particle_effects.hpp"
#include "game/lib/render.hpp"
#include "game/names.hpp"
#include "game/scenes/spa/spa.hpp"

namespace makeover {

namespace {

// The group takes ownership of the picture and the caller gets a handle, which is empty when the
// renderer has no such picture.
engine::Handle<engine::DisplayObject> insert_image(const SceneContext& ctx, engine::Group& group,
                                                   const std::string& name, bool visible = true) {
    auto image = ctx.render.new_positioned_image(catalogues::spa, name);
    if (!image)
        return {};
    image->set_visible(visible);
    return group.insert(std::move(image))->handle();
}

// A cover starts hidden with is_on_eye false; it is made along with the face, so that covering an
// eye later needs no new picture.
engine::Handle<engine::DisplayObject> insert_cover(const SceneContext& ctx, engine::Group& group,
                                                   const std::string& name) {
    auto cover = insert_image(ctx, group, name, false);
    if (cover)
        cover->attach<EyeCover>();
    return cover;
}

}  // namespace

// The order of insertion is the order of the layers: base picture, eyelids, face issues, then the
// painted mask. eyelids_group has to be set before draw_frame(1), which returns without drawing
// when that handle is empty.
std::unique_ptr<engine::Group> Spa::draw_model() {
    auto group = std::make_unique<engine::Group>();
    insert_image(ctx_, *group, "model_" + model_);
    eyelids_group = group->add<engine::Group>()->handle_as<engine::Group>();
    draw_frame(1);
    engine::Group* issues = group->insert(draw_face_issues());
    // The driver's random player drags the tools to the face more often than elsewhere.
    issues->attach<engine::MonkeyHint>().drop_target = true;
    face_issues_group = issues->handle_as<engine::Group>();
    face_mask_group = group->add<engine::Group>()->handle_as<engine::Group>();
    // The new mask layer is empty, and make_canvas makes nothing while this handle is still set.
    current_makeup.reset();
    return group;
}

std::unique_ptr<engine::Group> Spa::draw_face_issues() {
    auto group = std::make_unique<engine::Group>();
    // Starts from empty handles, so that nothing from an earlier build of the face remains in a
    // field whose picture fails to load.
    face = FaceIssues{};
    auto* hairs = group->add<engine::Group>();
    for (int i = 1; i <= hair_count; ++i)
        insert_image(ctx_, *hairs, model_ + "_eyebrow_hair_" + std::to_string(i));
    face.eyebrow_hairs_group = hairs->handle_as<engine::Group>();
    face.eye_puffy_right = insert_image(ctx_, *group, "eye_puffy_right");
    face.eye_puffy_left = insert_image(ctx_, *group, "eye_puffy_left");
    face.eye_strip_right = insert_cover(ctx_, *group, "eye_strip_right");
    face.eye_strip_left = insert_cover(ctx_, *group, "eye_strip_left");
    face.eye_right_cucumber = insert_cover(ctx_, *group, "eye_right_cucumber");
    face.eye_left_cucumber = insert_cover(ctx_, *group, "eye_left_cucumber");
    face.dirt = insert_image(ctx_, *group, "dirt");
    face.freckles = insert_image(ctx_, *group, "freckles");

    auto mist = ctx_.particle_effects.new_multi_emitter("mist.json", 3);
    if (mist) {
        // The mist waits stopped and fully transparent until pick_up_mist starts its emitters and
        // fades them in.
        mist->stop_all();
        mist->set_alpha(0);
        if (auto info = ctx_.render.get_image_info(catalogues::spa, "mist"))
            mist->set_position(info->value("center_x", 0.0), info->value("center_y", 0.0));
        face.mist_effect = group->insert(std::move(mist))->handle_as<MultiEmitter>();
    }
    return group;
}

void Spa::draw_frame(int n) {
    engine::Group* eyelids = eyelids_group.get();
    if (!eyelids)
        return;
    auto frame = ctx_.render.new_positioned_image(catalogues::spa, eyelid_frame_name(n));
    // Clearing before the insert keeps at most one eyelid picture in the layer.
    eyelids->clear();
    if (frame)
        eyelids->insert(std::move(frame));
    current_eyelid_frame = n;
}

// Uses the same names as draw_frame, for frames 1 to 5. Letting the old holds go first keeps a
// second call from doubling the list.
void Spa::hold_eyelids() {
    eyelids_ahead_.clear();
    for (int n = 1; n <= eyelid_frames; ++n)
        if (auto hold = ctx_.render.hold_image(catalogues::spa, eyelid_frame_name(n)))
            eyelids_ahead_.push_back(std::move(hold));
}

std::string Spa::eyelid_frame_name(int n) const {
    return model_ + "_eyelids_" + std::to_string(n);
}

void Spa::play_eyelids(std::vector<int> frames) {
    ctx_.effects.play_frame_sequence(frame_interval_ms, std::move(frames),
                                     while_alive([this](int frame, bool) { draw_frame(frame); }),
                                     false);
}

void Spa::close_eyelids() {
    // Frame 1 is the open eye already on view, so closing starts at 2; four frames at 50 ms take
    // about 200 ms.
    play_eyelids({2, 3, 4, 5});
}

void Spa::open_eyelids() {
    play_eyelids({4, 3, 2, 1});
}

void Spa::blink() {
    play_eyelids({1, 2, 3, 4, 5, 4, 3, 2, 1});
}

// The mask layer owns the canvas, so unregistering it and cancelling its tweens must come before
// the layer is cleared, while the reference is still valid. Without a canvas nothing happens, so
// it can be called at any time.
void Spa::remove_current_makeup() {
    PaintCanvas* canvas = current_makeup.get();
    if (!canvas)
        return;
    ctx_.painted_image.unregister_image(*canvas);
    // Its drying fade ends with it.
    ctx_.tweens.cancel_all(*canvas);
    if (engine::Group* layer = face_mask_group.get())
        layer->clear();
    current_makeup.reset();
}

}  // namespace makeover
