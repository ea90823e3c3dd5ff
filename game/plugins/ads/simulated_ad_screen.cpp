// What the simulated network puts on screen: one layer in front of the whole stage, as a phone
// draws its ad views over the game, holding the banner below the interstitial card.
#include "game/plugins/ads/simulated_ad_network.hpp"

namespace makeover {

engine::Group& SimulatedAdNetwork::layer() {
    if (engine::Group* existing = layer_.get())
        return *existing;
    engine::Group* made = engine_.stage().add<engine::Group>();
    // A phone's ad views are not in the game's pictures of its screen.
    made->set_in_captures(false);
    layer_ = made->handle_as<engine::Group>();
    return *made;
}

void SimulatedAdNetwork::keep_on_top() {
    engine::Group* group = layer_.get();
    if (!group || !group->parent())
        return;
    if (group->parent()->index_of(group) + 1 != group->parent()->child_count())
        group->to_front();
    // While anything is shown, the layer goes back in front every frame: scenes and dialogs
    // that open later are put above it.
    const bool showing = group->child_count() > 0;
    if (showing && (!on_top_ || on_top_->cancelled()))
        on_top_ = engine_.timers().start_for(
            engine::Handle<SimulatedAdNetwork>(this, life_), 0,
            [this](const engine::TimerEvent&) { keep_on_top(); }, 0);
    else if (!showing)
        engine_.timers().cancel(on_top_);
}

void SimulatedAdNetwork::put_banner_on_screen(test_ad_views::BannerPlace place) {
    remove_banner();
    const auto& screen = engine_.screen();
    const std::string device = device_type_for(screen);
    const double units_per_dp = density_for(screen) / screen.pixel_scale();
    place.height = banner_height_dp(device, place.type) * units_per_dp;
    const bool smart = place.type != "banner";
    place.width = smart ? screen.actual_content_width() : banner_width_dp * units_per_dp;
    auto view = test_ad_views::banner(screen, place);
    // Below the card, when one is up.
    banner_view_ = layer().insert_at(0, std::move(view))->handle_as<engine::Group>();
    banner_ = std::move(place);
    keep_on_top();
}

void SimulatedAdNetwork::remove_banner() {
    if (engine::Group* view = banner_view_.get())
        view->remove_self();
    banner_view_.reset();
    banner_.reset();
    keep_on_top();
}

void SimulatedAdNetwork::put_card_on_screen() {
    interstitial_.on_screen = true;
    interstitial_.countdown_left = close_countdown_s;
    auto view = test_ad_views::interstitial(
        engine_.screen(), interstitial_.ad_unit, close_countdown_s, close_label_,
        [alive = engine::Handle<SimulatedAdNetwork>(this, life_)] {
            if (SimulatedAdNetwork* self = alive.get();
                self && self->interstitial_.countdown_left == 0)
                self->close_card();
        });
    card_view_ = layer().insert(std::move(view))->handle_as<engine::Group>();
    engine_.timers().start_for(
        engine::Handle<SimulatedAdNetwork>(this, life_), 1000,
        [this](const engine::TimerEvent&) { count_down(); }, close_countdown_s);
    keep_on_top();
}

void SimulatedAdNetwork::count_down() {
    if (!interstitial_.on_screen || interstitial_.countdown_left <= 0)
        return;
    --interstitial_.countdown_left;
    if (engine::Text* label = close_label_.get())
        label->set_text(interstitial_.countdown_left > 0
                            ? std::to_string(interstitial_.countdown_left)
                            : std::string("X"));
}

void SimulatedAdNetwork::close_card() {
    if (engine::Group* view = card_view_.get())
        view->remove_self();
    card_view_.reset();
    close_label_.reset();
    interstitial_.on_screen = false;
    interstitial_.countdown_left = 0;
    keep_on_top();
    after(presentation_ms, [this] { emit({"interstitial", "closed"}); });
}

}  // namespace makeover
