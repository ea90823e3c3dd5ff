/*
 * Runs the treatments that follow a tool's contact with the face: hairs are caught and fall,
 * covers fly from the desk to an eye and later drop off, a mist canvas dries, and a powder effect
 * sparkles. Strips and cucumbers share one path: fly_to_eye ends in the place method it was given,
 * that method calls cover_eye, and once both eyes are covered a timer starts the matching take-off
 * method. Tweens and timers do all the waiting, and their callbacks are wrapped in while_alive.
 */
#include "engine/engine.hpp"
#include "game/game_config.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/helper_library.hpp"
#include "game/names.hpp"
#include "game/scenes/spa/spa.hpp"

namespace makeover {

namespace {

constexpr double hair_fall_ms = 500, hair_fall_distance = 50;
constexpr double cover_wait_ms = 3000;
constexpr double cover_fall_ms = 1000, cover_fall_distance = 100;
constexpr double cucumber_fade_in_ms = 2000;
constexpr double drying_ms = 2000, mist_fade_ms = 1200;
constexpr double powder_magic_ms = 5000;

// An empty handle or an object without EyeCover data counts as not on the eye, so a pair with one
// cover gone is not complete.
bool is_on_eye(const engine::Handle<engine::DisplayObject>& cover) {
    const auto* o = cover.get();
    const auto* flag = o ? o->data<EyeCover>() : nullptr;
    return flag && flag->is_on_eye;
}

}  // namespace

void Spa::handle_eyebrow_collision(engine::Group& tweezers) {
    engine::Group* hairs = face.eyebrow_hairs_group.get();
    auto* data = tweezers.data<SpaToolData>();
    if (!hairs || !data)
        return;
    // The handles are collected before any hair is touched, because child indexes shift when a
    // hair is destroyed. At most the first hair_count children are tested.
    std::vector<engine::Handle<engine::DisplayObject>> first;
    for (size_t i = 0; i < hairs->child_count() && i < size_t(hair_count); ++i)
        first.push_back(hairs->child_at(i)->handle());
    for (auto& handle : first) {
        engine::DisplayObject* hair = handle.get();
        if (!hair || !has_collided(hair, data->collision_rect.get()))
            continue;
        ctx_.audio_library.play_audio("tweezers");
        auto* open = data->tweezers_active_open.get();
        auto* closed = data->tweezers_active_closed.get();
        // Read before either image changes, so the two swap: if the open tweezers were showing,
        // they hide and the closed ones appear, and the next catch swaps them back.
        const bool open_shown = open && open->visible();
        if (open)
            open->set_visible(!open_shown);
        if (closed)
            closed->set_visible(open_shown);
        pluck(*hair);
    }
}

void Spa::pluck(engine::DisplayObject& hair) {
    auto& tweens = ctx_.tweens;
    // A hair caught again falls on from where it is.
    tweens.cancel_all(hair);
    engine::TweenTo to;
    to.alpha = 0;
    // The target is relative to the present height. A hair at y 120 heads for 170; caught again at
    // 140, it heads for 190 and gets the full 500 ms once more.
    to.y = hair.y() + hair_fall_distance;
    engine::TweenOptions options{hair_fall_ms};
    options.on_complete = while_alive([this](engine::DisplayObject& gone) {
        engine::Group* hairs = face.eyebrow_hairs_group.get();
        // The hairs group is looked up again when the fall ends, and a hair with another parent is
        // left alone, since destroy_child is called on the present group.
        if (!hairs || gone.parent() != hairs)
            return;
        hairs->destroy_child(&gone);
        // The hair leaves the group only after its fall, so the voice waits for the last one to
        // finish falling, not for the last catch.
        if (hairs->child_count() == 0)
            ctx_.audio_library.play_audio("voice_eyebrows");
    });
    tweens.to(hair, to, std::move(options));
}

void Spa::fly_to_eye(engine::DisplayObject& item, SpaToolData& data, const std::string& record,
                     void (Spa::*place)(engine::DisplayObject&, Side)) {
    // Copied before the flight, so the landing uses the side at take-off even if the tool's data
    // changes on the way.
    const Side side = data.side;
    const engine::Point at = record_centre(record);
    // The eye's place on the model, which may stand lower than its catalogue place.
    const engine::Group* model = model_group.get();
    engine::TweenTo to;
    to.x = at.x;
    // A record centre at y 200 on a model standing at y 30 gives 230. Only the height is
    // corrected; x comes straight from the record.
    to.y = at.y + (model ? model->y() : 0);
    Dragging(ctx_.input, ctx_.tweens)
        .go_back(item, to, while_alive([this, place, side](engine::DisplayObject& landed) {
                     (this->*place)(landed, side);
                 }));
}

void Spa::cover_eye(engine::DisplayObject& desk_cover, Side side, const EyeCovers& covers,
                    void (Spa::*take_off)()) {
    // Hidden rather than destroyed, which is what lets cucumber_back show the same desk item
    // again.
    desk_cover.set_visible(false);
    const auto& cover = side == Side::right ? covers.right : covers.left;
    if (auto* on_face = cover.get()) {
        on_face->set_visible(true);
        // The cover on the face must already carry EyeCover data, since the result is used
        // directly.
        on_face->data<EyeCover>()->is_on_eye = true;
    }
    // The first cover only sets its flag; the second completes the pair and starts the 3000 ms
    // wait.
    if (is_on_eye(covers.right) && is_on_eye(covers.left))
        ctx_.timers.start(cover_wait_ms, while_alive([this, take_off](const engine::TimerEvent&) {
                              (this->*take_off)();
                          }));
}

void Spa::place_strip(engine::DisplayObject& desk_strip, Side side) {
    cover_eye(desk_strip, side, {face.eye_strip_right, face.eye_strip_left}, &Spa::strips_off);
}

void Spa::strips_off() {
    // Done while the strips are still at full alpha, so the eyes they uncover no longer show the
    // puffy images.
    for (auto* puffy : {face.eye_puffy_right.get(), face.eye_puffy_left.get()})
        if (puffy)
            puffy->set_visible(false);
    spa_roll();
    for (auto* strip : {face.eye_strip_right.get(), face.eye_strip_left.get()}) {
        if (!strip)
            continue;
        engine::TweenTo to;
        to.alpha = 0;
        to.y = strip->y() + cover_fall_distance;
        ctx_.tweens.to(*strip, to, {cover_fall_ms});
    }
}

void Spa::place_cucumber(engine::DisplayObject& desk_cucumber, Side side) {
    cover_eye(desk_cucumber, side, {face.eye_right_cucumber, face.eye_left_cucumber},
              &Spa::cucumbers_off);
}

void Spa::cucumbers_off() {
    const std::pair<engine::DisplayObject*, Side> covers[] = {
        {face.eye_right_cucumber.get(), Side::right}, {face.eye_left_cucumber.get(), Side::left}};
    for (const auto& [cucumber, side] : covers) {
        if (!cucumber)
            continue;
        engine::TweenTo to;
        to.alpha = 0;
        to.y = cucumber->y() + cover_fall_distance;
        engine::TweenOptions options{cover_fall_ms};
        // The init-capture gives each callback its own copy of the side, as the loop is over long
        // before the tween ends.
        options.on_complete = while_alive(
            [this, side = side](engine::DisplayObject& off) { cucumber_back(off, side); });
        ctx_.tweens.to(*cucumber, to, std::move(options));
    }
}

void Spa::cucumber_back(engine::DisplayObject& face_cucumber, Side side) {
    const bool right = side == Side::right;
    if (engine::DisplayObject* desk = (right ? cucumber_right : cucumber_left).get()) {
        const engine::Point at =
            record_centre(std::string("cucumber_") + side_name(side) + "_eye_table");
        desk->set_position(at.x, at.y);
        // Made transparent before it is shown, so that it fades in from nothing.
        desk->set_alpha(0);
        desk->set_visible(true);
        engine::TweenTo to;
        to.alpha = 1;
        ctx_.tweens.to(*desk, to, {cucumber_fade_in_ms});
    }
    // Without this reset the next single cucumber would already complete the pair and start the
    // wait.
    if (auto* flag = face_cucumber.data<EyeCover>())
        flag->is_on_eye = false;
    // The fall left the cover transparent and 100 units too low. It is hidden and then restored,
    // because cover_eye only makes it visible and relies on its alpha and place being right.
    face_cucumber.set_visible(false);
    face_cucumber.set_alpha(1);
    const engine::Point home = record_centre(std::string("eye_") + side_name(side) + "_cucumber");
    face_cucumber.set_position(home.x, home.y);
    // Both cucumbers end their fall here, so tying the call to the left one makes it happen once
    // for a pair.
    if (!right)
        spa_roll();
}

void Spa::let_mist_dry() {
    PaintCanvas* canvas = current_makeup.get();
    if (!canvas)
        return;
    engine::TweenTo to;
    to.alpha = 0;
    engine::TweenOptions options{drying_ms};
    options.on_complete = while_alive([this](engine::DisplayObject& dried) {
        // Only the canvas that is still on the face: a set change may have replaced it.
        if (!current_makeup.same(&dried))
            return;
        remove_current_makeup();
        fade_out_mist();
        spa_roll();
    });
    ctx_.tweens.to(*canvas, to, std::move(options));
}

void Spa::fade_out_mist() {
    MultiEmitter* mist = face.mist_effect.get();
    // A mist already at alpha 0 is not faded again.
    if (mist && mist->alpha() > 0)
        mist->fade_out(mist_fade_ms);
}

void Spa::play_powder_magic() {
    engine::Emitter* magic = powder_magic.get();
    // While one run is still fading, another request is ignored, so neither the tween nor the
    // sound is doubled.
    if (!magic || powder_magic_is_playing)
        return;
    magic->start();
    // The previous run ended at alpha 0, so the emitter must be made opaque again before it can
    // fade.
    magic->set_alpha(1);
    powder_magic_is_playing = true;
    engine::TweenTo to;
    to.alpha = 0;
    engine::TweenOptions options{powder_magic_ms};
    options.on_complete = while_alive([this](engine::DisplayObject&) {
        powder_magic_is_playing = false;
        if (engine::Emitter* m = powder_magic.get())
            m->stop();
    });
    ctx_.tweens.to(*magic, to, std::move(options));
    ctx_.audio_library.play_audio("powder_sparkles");
}

}  // namespace makeover
