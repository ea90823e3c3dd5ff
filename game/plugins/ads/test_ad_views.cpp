// The simulated network's test banner and interstitial card, clearly marked as test ads.
#include <algorithm>
#include <memory>
#include <string>

#include "game/plugins/ads/simulated_ad_network.hpp"

namespace makeover::test_ad_views {

namespace {

constexpr engine::Color ink{0.16f, 0.17f, 0.22f, 1};
constexpr engine::Color muted{0.38f, 0.40f, 0.46f, 1};
constexpr engine::Color paper{0.98f, 0.98f, 0.97f, 1};
constexpr engine::Color badge{1.0f, 0.80f, 0.22f, 1};
constexpr engine::Color backdrop{0.11f, 0.12f, 0.19f, 0.97f};
// In content units, like the other sizes in these views.
constexpr double close_radius = 18;

engine::Text* add_text(engine::Group& group, const std::string& text, double size,
                       engine::Color color, double x, double y) {
    engine::Text::Style style;
    style.size = size;
    style.color = color;
    auto* label = group.add<engine::Text>(text, style);
    label->set_position(x, y);
    return label;
}

// Shrinks a label that is wider than `room`.
void fit(engine::Text& label, double room) {
    // Both axes get the same factor, so the letters keep their proportions: a label 200 wide in a
    // room of 150 is scaled to 0.75. A label that fits is left alone.
    if (label.width() > room && label.width() > 0)
        label.set_scale(room / label.width(), room / label.width());
}

// Consumes every touch and tap that reaches it.
void swallow_touches(engine::DisplayObject& object) {
    object.on_touch = [](const engine::TouchEvent&) { return true; };
    object.on_tap = [](const engine::TapEvent&) { return true; };
}

}  // namespace

std::unique_ptr<engine::Group> banner(const engine::Screen& screen, const BannerPlace& place) {
    const double left = screen.screen_origin_x(), top = screen.screen_origin_y();
    const double across = screen.actual_content_width(), down = screen.actual_content_height();
    // Gives the banner's centre. A value other than "left" or "center" puts it at the right edge,
    // and one other than "bottom" puts it at the top. A banner as wide as the screen lands in the
    // same place whichever horizontal value is given.
    const double x = place.horizontal == "left"     ? left + place.width / 2
                     : place.horizontal == "center" ? left + across / 2
                                                    : left + across - place.width / 2;
    const double y =
        place.vertical == "bottom" ? top + down - place.height / 2 : top + place.height / 2;

    auto group = std::make_unique<engine::Group>();
    // The group sits at the banner's centre, so the children's positions below are offsets from
    // there and the left edge is at -width / 2.
    group->set_position(x, y);
    auto* ground = group->add<engine::Rect>(place.width, place.height);
    ground->key = banner_key;
    ground->set_fill_color(paper);
    ground->set_stroke(1, muted);
    swallow_touches(*ground);

    const double h = place.height;
    // The badge follows the height but takes at most a third of the width. For 320 by 50 that is
    // min(110, 106.7) = 106.7, with its centre at -160 + 53.3 + 7.5 = -99.2.
    const double badge_width = std::min(2.2 * h, place.width / 3);
    const double badge_x = -place.width / 2 + badge_width / 2 + h * 0.15;
    auto* tag = group->add<engine::Rect>(badge_width, h * 0.62, h * 0.12);
    tag->set_fill_color(badge);
    tag->set_x(badge_x);
    add_text(*group, "Test ad", h * 0.3, ink, badge_x, 0);
    // The ad unit is centred between the badge's right edge and the banner's. In the 320 by 50
    // case these are -45.8 and 160, so the centre is 57.1 and the room 205.8 - 15 = 190.8, leaving
    // 7.5 free on either side.
    const double rest_x = (badge_x + badge_width / 2 + place.width / 2) / 2;
    const double room = place.width / 2 - (badge_x + badge_width / 2) - h * 0.3;
    fit(*add_text(*group, place.ad_unit, h * 0.24, muted, rest_x, 0), room);
    return group;
}

std::unique_ptr<engine::Group> interstitial(const engine::Screen& screen,
                                            const std::string& ad_unit, int countdown_s,
                                            engine::Handle<engine::Text>& close_label,
                                            std::function<void()> on_close) {
    const double left = screen.screen_origin_x(), top = screen.screen_origin_y();
    const double across = screen.actual_content_width(), down = screen.actual_content_height();
    const double cx = left + across / 2, cy = top + down / 2;

    auto group = std::make_unique<engine::Group>();
    // Added first so that the panel, the labels and the button are drawn in front of it.
    auto* cover = group->add<engine::Rect>(across, down);
    cover->key = interstitial_key;
    cover->set_position(cx, cy);
    cover->set_fill_color(backdrop);
    swallow_touches(*cover);

    // Leaves at least 20 units on each side of a narrow screen: 320 across gives a panel of 280,
    // while 380 or more gives the full 340.
    const double panel_width = std::min(across - 40, 340.0), panel_height = 300;
    auto* panel = group->add<engine::Rect>(panel_width, panel_height, 16);
    panel->set_position(cx, cy);
    panel->set_fill_color(paper);
    auto* tag = group->add<engine::Rect>(150, 52, 10);
    tag->set_position(cx, cy - 80);
    tag->set_fill_color(badge);
    add_text(*group, "Test ad", 30, ink, cx, cy - 80);
    add_text(*group, "Interstitial", 22, ink, cx, cy - 10);
    fit(*add_text(*group, ad_unit, 14, muted, cx, cy + 30), panel_width - 32);
    add_text(*group, "No ad network was contacted.", 13, muted, cx, cy + 90);

    auto button = std::make_unique<engine::Group>();
    // The centre is 18 + 12 = 30 units in from the right and top edges, which leaves a gap of 12
    // around the circle.
    button->set_position(left + across - close_radius - 12, top + close_radius + 12);
    auto* circle = button->add<engine::Circle>(close_radius);
    circle->key = close_key;
    circle->set_fill_color(paper);
    circle->set_stroke(2, muted);
    engine::Text* label = add_text(*button, std::to_string(countdown_s), 18, ink, 0, 0);
    // The network rewrites this label as the countdown runs, and the handle lets it check that the
    // label still exists.
    close_label = label->handle_as<engine::Text>();
    circle->on_touch = [](const engine::TouchEvent&) { return true; };
    // The tap is passed on even during the countdown. The callback decides whether to close, so an
    // early tap is consumed without effect.
    circle->on_tap = [on_close = std::move(on_close)](const engine::TapEvent&) {
        on_close();
        return true;
    };
    // Inserted last, so the button lies in front of the cover that swallows touches.
    group->insert(std::move(button));
    return group;
}

}  // namespace makeover::test_ad_views
