// The play scenes at every screen shape the game is held to, in the free flavour with its banner
// loaded (and the studio's sample document cached) and in the paid flavour: one game per shape
// and flavour walks home, spa, makeup (a tray open), dress-up (a category open) and show, and at
// each stop every text lies inside its box, every control (what has a touch area or answers a
// tap) lies wholly on screen (or wholly off it, as a closed menu) and answers over 44 units, no
// two controls' touch areas overlap, nothing a child needs lies under the banner, the open side
// menu has nothing drawn over it, the home scene's pictures are whole and no row of the screen is
// left empty; over the spa, each dialog is opened, checked the same way and closed by its close
// circle (the break's catalogue by its Play button, the e-mail dialog by sending an invitation,
// whose note is checked; the gate is checked again telling a wrong answer); the hint hand that
// comes to an idle child in the spa, makeup, dress-up and show lies wholly on screen and clear of
// the banner. Every failure begins with the shape, the flavour and the stop. With
// MAKEOVER_SCREENS_SHOTS set to a folder, each stop is also saved there as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/driver.hpp"
#include "engine/hit_area.hpp"
#include "engine/raster.hpp"
#include "engine/renderer.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/ads_scene.hpp"
#include "game/lib/dialogs.hpp"
#include "game/lib/hint_hand.hpp"
#include "game/lib/parental_gate.hpp"
#include "game/lib/privacy_policy.hpp"
#include "game/objects/accessory_menu.hpp"
#include "game/social/social_scene.hpp"
#include "game/support/ads_support.hpp"
#include "game/support/test_game.hpp"

namespace {

using namespace makeover;
using namespace makeover::testing;
using engine::Bounds;
using engine::DisplayObject;

struct ScreenShape {
    const char* name;
    int width, height;
    bool free;
};

void PrintTo(const ScreenShape& shape, std::ostream* out) {
    *out << shape.name;
}

// Strict overlap: boxes that only touch do not overlap.
bool overlap(const Bounds& a, const Bounds& b) {
    return a.x_min < b.x_max - 0.01 && b.x_min < a.x_max - 0.01 && a.y_min < b.y_max - 0.01 &&
           b.y_min < a.y_max - 0.01;
}

bool inside(const Bounds& inner, const Bounds& outer, double slack = 0.5) {
    return inner.x_min >= outer.x_min - slack && inner.y_min >= outer.y_min - slack &&
           inner.x_max <= outer.x_max + slack && inner.y_max <= outer.y_max + slack;
}

std::string box(const Bounds& b) {
    std::ostringstream out;
    out << "[" << b.x_min << ", " << b.y_min << ", " << b.x_max << ", " << b.y_max << "]";
    return out.str();
}

std::string name_of(const DisplayObject& o) {
    if (auto* text = dynamic_cast<const engine::Text*>(&o))
        return "text \"" + text->text() + "\"";
    return !o.key.empty() ? o.key : !o.file_name.empty() ? o.file_name : "(unnamed)";
}

bool shown(const DisplayObject& o) {
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0)
            return false;
    return true;
}

// Whether every mask above the object shows its centre: an item scrolled out of the side
// menu's window is out of reach.
bool within_masks(const DisplayObject& o) {
    const Bounds b = o.content_bounds();
    const engine::Point centre{b.center_x(), b.center_y()};
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (p->mask() && !p->mask_shows_at(p->content_to_local(centre)))
            return false;
    return true;
}

bool descends(const DisplayObject& o, const DisplayObject& ancestor) {
    for (const DisplayObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor)
            return true;
    return false;
}

void collect(DisplayObject& o, std::vector<DisplayObject*>& out) {
    out.push_back(&o);
    if (auto* group = dynamic_cast<engine::Group*>(&o))
        for (size_t i = 0; i < group->child_count(); ++i)
            collect(*group->child_at(i), out);
}

class ScreenWalk {
  public:
    explicit ScreenWalk(const ScreenShape& shape)
        : shape_(shape), game_(options(shape)), driver_(*game_.engine, game_.platform()) {
        App& app = *game_.app;
        driver_.on_goto = [&app](const std::string& scene) { app.go_to(scene); };
        driver_.on_dump = [&app](nlohmann::ordered_json& dump) { app.fill_dump(dump); };
        driver_.on_close_ad = [&app] { return app.ads_library().close_test_interstitial(); };
        driver_.on_message = [](const std::string&) {};
        // The more-games dialog an ad break opens without an interstitial: closed at once.
        app.ads_scene().open_more_games = [this](std::function<void()> on_closed) {
            closes_.push_back(std::move(on_closed));
        };
        cache_sample_document();
        app.start();
        if (const char* dir = std::getenv("MAKEOVER_SCREENS_SHOTS"))
            shots_ = dir;
    }

    void run(const std::string& script) {
        ASSERT_EQ(driver_.run_script(script), 0) << shape_.name << ": " << driver_.error();
    }

    // Through an ad break: the interstitial is closed as soon as it lets itself be, an opened
    // more-games dialog is closed, and the next scene is given time to come in.
    void pass_break() {
        run("wait 2600");
        (void)game_.app->ads_library().close_test_interstitial();
        auto closes = std::move(closes_);
        closes_.clear();
        for (auto& close : closes)
            if (close)
                close();
        run("wait 2000");
    }

    void check(const std::string& stop) {
        at_ = std::string(shape_.name) + " " + stop + ": ";
        save_shot(stop);
        const Bounds visible = visible_bounds();
        std::vector<DisplayObject*> all;
        collect(game_.engine->stage(), all);
        const double banner = banner_bottom(all, stop);
        std::vector<DisplayObject*> controls;
        for (DisplayObject* o : all) {
            if (!shown(*o))
                continue;
            if (dynamic_cast<engine::Text*>(o))
                check_text(*o, visible);
            if (is_control(*o, visible) && within_masks(*o))
                controls.push_back(o);
        }
        for (DisplayObject* c : controls) {
            const Bounds area = engine::hit_area(*c);
            EXPECT_GE(area.width(), 43.99) << at_ << name_of(*c) << " answers over " << box(area);
            EXPECT_GE(area.height(), 43.99) << at_ << name_of(*c) << " answers over " << box(area);
            if (!overlap(area, visible))
                continue;  // wholly off screen: a closed menu
            // The drawing lies on screen; its touch area may run past the glass's edge.
            const Bounds drawing = c->content_bounds();
            EXPECT_TRUE(inside(drawing, visible)) << at_ << name_of(*c) << " " << box(drawing)
                                                  << " is cut by the screen " << box(visible);
            EXPECT_GE(area.y_min, banner - 0.5)
                << at_ << name_of(*c) << " " << box(area)
                << " lies under the banner, which ends at " << banner;
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                DisplayObject &a = *controls[i], &b = *controls[j];
                if (descends(a, b) || descends(b, a) || in_dialog(a) != in_dialog(b) ||
                    in_open_side_menu(a) != in_open_side_menu(b))
                    continue;  // a dialog or the open side menu lies over the scene
                const Bounds ba = engine::hit_area(a), bb = engine::hit_area(b);
                if (!overlap(ba, visible) || !overlap(bb, visible))
                    continue;
                EXPECT_FALSE(overlap(ba, bb)) << at_ << name_of(a) << " " << box(ba) << " and "
                                              << name_of(b) << " " << box(bb) << " overlap";
            }
        for (DisplayObject* o : all) {
            if (shown(*o) && is_face(*o)) {
                EXPECT_GE(o->content_bounds().y_min, banner - 0.5)
                    << at_ << "the face " << name_of(*o) << " " << box(o->content_bounds())
                    << " lies under the banner, which ends at " << banner;
            }
        }
        check_screen_covered();
        check_closed_side_menu(all, visible);
        check_open_side_menu(all, controls, banner);
        if (stop == "home")
            check_home_pictures(all, visible);
    }

    // The dialogs met over a play scene, each opened, checked and closed by its close circle:
    // the more-games catalogue from the menu and from an ad break (closed by its Play button),
    // the e-mail dialog (then an invitation sent and its note), the social panel and the
    // parental gate's keypad (then a wrong answer told).
    void check_dialogs(const std::string& stop) {
        App& app = *game_.app;
        if (AppstoreRecord* paid = app.helper_library().get_paid_appstore_config())
            record_ = *paid;
        struct DialogStop {
            const char* name;
            std::function<void()> open;
            const char* then = nullptr;  // a script played after the first look, checked again
            const char* then_name = nullptr;
            bool then_closes = false;  // the script closes the dialog itself
        };
        const DialogStop dialogs[] = {
            {"more_games", [&app] { app.more_games_scene().open_dialog(); }},
            {"more_games_break", [&app] { app.more_games_scene().open_dialog_to_go_on([] {}); },
             "tap-key more_games_play\nwait 800", "played", true},
            {"email", [&app] { app.send_email_scene().show_dialog(); },
             "type friend@example.org\ntap-key social/images/icon_send_email_action.png\n"
             "wait 450",
             "sent", true},
            {"social", [this, &app] { app.social_scene().show_dialog(record_); }},
            {"gate", [&app] { app.parental_gate().ask("layout_check", [] {}); },
             "tap-key gate_key_1\ntap-key gate_ok\nwait 600", "wrong"},
        };
        for (const DialogStop& dialog : dialogs) {
            dialog.open();
            run("wait 600");
            check(stop + "_" + dialog.name);
            if (dialog.then) {
                run(dialog.then);
                check(stop + "_" + dialog.name + "_" + dialog.then_name);
            }
            if (dialog.then_closes) {
                EXPECT_FALSE(front_dialog())
                    << shape_.name << " " << stop << ": " << dialog.name << " still open";
            } else {
                close_front_dialog(dialog.name);
            }
            run("wait 2600");  // the dialog gone, and any note faded
        }
    }

    // Waits for the hint hand to come (it waits for an idle child) and, while it shows its
    // gesture, checks at every step that it lies wholly on screen and clear of the banner.
    void check_hint(const std::string& stop) {
        const Bounds visible = visible_bounds();
        bool seen = false;
        for (int step = 0; step < 80; ++step) {
            run("wait 200");
            std::vector<DisplayObject*> all;
            collect(game_.engine->stage(), all);
            const double banner = banner_bottom(all, stop);
            const auto hand = std::find_if(all.begin(), all.end(), [](const DisplayObject* o) {
                return o->key == HintHand::picture && shown(*o);
            });
            if (hand == all.end()) {
                if (seen)
                    break;  // the showing ended
                continue;
            }
            if (!seen)
                save_shot(stop + "_hint");
            seen = true;
            const Bounds b = (*hand)->content_bounds();
            EXPECT_TRUE(inside(b, visible)) << shape_.name << " " << stop << ": the hint hand "
                                            << box(b) << " is cut by the screen " << box(visible);
            EXPECT_GE(b.y_min, banner - 0.5) << shape_.name << " " << stop << ": the hint hand "
                                             << box(b) << " lies under the banner";
        }
        EXPECT_TRUE(seen) << shape_.name << " " << stop << ": no hint hand after a long idle time";
    }

  private:
    // With MAKEOVER_SCREENS_SHOTS set, the screen as it is now, drawn afresh (a headless frame
    // is drawn only when something asks for it).
    void save_shot(const std::string& stop) {
        if (shots_.empty())
            return;
        run("screenshot " + shots_ + "/" + shape_.name + "_" + stop + ".png");
    }

    // The studio's sample document and its games' icons, as the last exchange left them in the
    // game's temporary folder: the catalogue lists its games and the banner strip its title.
    void cache_sample_document() {
        const std::filesystem::path sample = std::filesystem::path(MAKEOVER_SERVER_SAMPLE_DIR) /
                                             "documents" / store_key("google").key;
        std::ifstream in(sample / "config.json");
        std::stringstream document;
        document << in.rdbuf();
        ASSERT_FALSE(document.str().empty()) << "no sample document in " << sample;
        game_.temp.write("config.json", document.str());
        game_.temp.write("config_metadata.json",
                         R"({"config_hash": "sample", "resource_etags": {}})");
        for (const auto& icon : std::filesystem::directory_iterator(sample / "files"))
            std::filesystem::copy_file(
                icon.path(), std::filesystem::path(game_.temp.str()) / icon.path().filename());
    }

    // The frontmost dialog window on screen, if any.
    engine::Group* front_dialog() {
        std::vector<DisplayObject*> all;
        collect(game_.engine->stage(), all);
        engine::Group* front = nullptr;
        for (DisplayObject* o : all)
            if (auto* window = dynamic_cast<engine::Group*>(o);
                window && window->data<DialogWindow>() && shown(*window))
                front = window;
        return front;
    }

    // Taps the close circle of the frontmost dialog window, as a finger would.
    void close_front_dialog(const std::string& name) {
        engine::Group* window = front_dialog();
        ASSERT_NE(window, nullptr) << "no dialog window for " << name;
        const DisplayObject* circle = Dialogs::close_circle(*window);
        ASSERT_NE(circle, nullptr) << "no close circle on " << name;
        const Bounds b = circle->content_bounds();
        game_.tap(b.center_x(), b.center_y());
    }

    Bounds visible_bounds() const {
        const engine::Screen& screen = game_.engine->screen();
        return Bounds::of(screen.screen_origin_x(), screen.screen_origin_y(),
                          screen.screen_origin_x() + screen.actual_content_width(),
                          screen.screen_origin_y() + screen.actual_content_height());
    }

    static GameOptions options(const ScreenShape& shape) {
        AdsIdentity identity;
        identity.version = shape.free ? "1.0.0-free" : "1.0.0-paid";
        GameOptions o = ads_options(identity);
        o.pixel_width = shape.width;
        o.pixel_height = shape.height;
        o.build.parental_gate = true;
        return o;
    }

    // The banner's strip in the free flavour's play scenes (it must be there, loaded), else the
    // screen's top.
    double banner_bottom(const std::vector<DisplayObject*>& all, const std::string& stop) {
        const double top = game_.engine->screen().screen_origin_y();
        for (DisplayObject* o : all)
            if (auto* strip = o->data<BannerBackground>(); strip && shown(*o))
                return top + strip->height;
        EXPECT_FALSE(shape_.free && stop != "home")
            << shape_.name << " " << stop << ": no banner in a play scene";
        return top;
    }

    // The text lies inside the picture or shape drawn beneath it that holds its centre, or, on
    // nothing, inside the screen.
    void check_text(DisplayObject& text, const Bounds& visible) {
        const Bounds t = text.content_bounds();
        if (t.empty())
            return;
        const engine::Group* parent = text.parent();
        Bounds holder = visible;
        std::string holder_name = "the screen";
        for (size_t i = parent ? parent->index_of(&text) : 0; parent && i-- > 0;) {
            const DisplayObject& under = *parent->child_at(i);
            if (dynamic_cast<const engine::Text*>(&under) ||
                dynamic_cast<const engine::Group*>(&under))
                continue;
            const Bounds u = under.content_bounds();
            if (shown(under) && u.contains({t.center_x(), t.center_y()})) {
                holder = u;
                holder_name = name_of(under);
                break;
            }
        }
        EXPECT_TRUE(inside(t, holder, 1)) << at_ << name_of(text) << " " << box(t) << " leaves "
                                          << holder_name << " " << box(holder);
    }

    static bool in_dialog(const DisplayObject& o) {
        for (const DisplayObject* p = &o; p; p = p->parent())
            if (p->data<DialogWindow>())
                return true;
        return false;
    }

    // The face: the spa's and the makeup scene's drop target, the dress-up head, the show's girl.
    bool is_face(const DisplayObject& o) const {
        if (auto* hint = o.data<engine::MonkeyHint>(); hint && hint->drop_target)
            return true;
        if (o.key.starts_with("head_")) {
            const auto above = all_ancestors(o);
            return std::none_of(above.begin(), above.end(), [](const DisplayObject* p) {
                auto* hint = p->data<engine::MonkeyHint>();
                return hint && hint->drop_target;
            });
        }
        return o.file_name == game_.app->game_config().dressup_full_load;
    }
    static std::vector<const DisplayObject*> all_ancestors(const DisplayObject& o) {
        std::vector<const DisplayObject*> out;
        for (const DisplayObject* p = o.parent(); p; p = p->parent())
            out.push_back(p);
        return out;
    }

    // Nothing of the glass is left empty: no row of the frame is the bare black it is cleared
    // to (a backdrop shorter than a tall phone left bands at the top and the bottom).
    void check_screen_covered() {
        engine::Renderer& renderer = game_.engine->renderer();
        renderer.render(game_.engine->stage());
        const engine::Raster& frame = renderer.frame();
        int empty_rows = 0, first = -1;
        for (int y = 0; y < frame.height(); ++y) {
            bool bare = true;
            for (int x = 0; x < frame.width() && bare; x += 2) {
                const auto p = frame.rgba(x, y);
                bare = p.r == 0 && p.g == 0 && p.b == 0;
            }
            if (bare && !empty_rows++)
                first = y;
        }
        EXPECT_EQ(empty_rows, 0) << at_ << empty_rows << " rows of the " << frame.width() << " x "
                                 << frame.height() << " frame show nothing, the first at " << first;
    }

    // A closed side menu leaves the screen whole: nothing of its frame peeks in.
    void check_closed_side_menu(const std::vector<DisplayObject*>& all, const Bounds& visible) {
        for (DisplayObject* o : all)
            if (auto* menu = o->data<SideMenuGroup>(); menu && menu->menu_state == "closed") {
                EXPECT_FALSE(overlap(o->content_bounds(), visible))
                    << at_ << "the closed side menu " << box(o->content_bounds())
                    << " peeks into the screen " << box(visible);
            }
    }

    static bool in_open_side_menu(const DisplayObject& o) {
        for (const DisplayObject* p = &o; p; p = p->parent())
            if (auto* menu = p->data<SideMenuGroup>())
                return menu->menu_state == "open";
        return false;
    }

    // The open side menu's frame (its first child) lies below the banner, and no control drawn
    // in front of it but its own items lies over it (the top row's arrows).
    void check_open_side_menu(const std::vector<DisplayObject*>& all,
                              const std::vector<DisplayObject*>& controls, double banner) {
        for (size_t i = 0; i < all.size(); ++i) {
            DisplayObject* o = all[i];
            auto* menu = o->data<SideMenuGroup>();
            auto* group = dynamic_cast<engine::Group*>(o);
            if (!menu || menu->menu_state != "open" || !group || !group->child_at(0))
                continue;
            const Bounds frame = group->child_at(0)->content_bounds();
            EXPECT_GE(frame.y_min, banner - 0.5)
                << at_ << "the open side menu " << box(frame)
                << " lies under the banner, which ends at " << banner;
            // The tree in drawing order: what comes after the menu's own objects is in front.
            for (DisplayObject* c : controls) {
                const bool in_front =
                    std::find(all.begin(), all.end(), c) > all.begin() + long(i) &&
                    !descends(*c, *o);
                if (in_front) {
                    EXPECT_FALSE(overlap(engine::hit_area(*c), frame))
                        << at_ << name_of(*c) << " " << box(engine::hit_area(*c))
                        << " lies over the open side menu " << box(frame);
                }
            }
        }
    }

    // The home scene shows every picture whole (the title, the models, their buttons), but the
    // backdrop, which is larger than the screen.
    void check_home_pictures(const std::vector<DisplayObject*>& all, const Bounds& visible) {
        for (DisplayObject* o : all) {
            if (!shown(*o) || !dynamic_cast<engine::Image*>(o))
                continue;
            const Bounds b = o->content_bounds();
            if (b.width() >= visible.width() || b.height() >= visible.height())
                continue;
            EXPECT_TRUE(inside(b, visible))
                << at_ << name_of(*o) << " " << box(b) << " is cut by the screen " << box(visible);
        }
    }

    // What a finger can use: an object with a touch area, or one that answers a tap and is not
    // a cover across the whole width (a dialog's screen cover, the desk, the ad's own banner).
    // The grown-ups' privacy link stands where the design puts it, in the home scene's corner.
    static bool is_control(const DisplayObject& o, const Bounds& visible) {
        if (o.data<engine::HitArea>())
            return true;
        if (!o.on_tap || (o.parent() && o.parent()->data<PrivacyPolicyButton>()))
            return false;
        const Bounds b = o.content_bounds();
        return overlap(b, visible) && b.width() < visible.width() - 0.5;
    }

    ScreenShape shape_;
    std::string at_;  // the shape and the stop checked, to begin every failure's message
    TestGame game_;
    engine::Driver driver_;
    std::vector<std::function<void()>> closes_;
    std::string shots_;
    AppstoreRecord record_;
};

class Screens : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(Screens, EveryStopOfTheMakeoverFitsTheScreen) {
    ScreenWalk walk(GetParam());
    walk.run("wait 1500");
    walk.check("home");
    walk.run("tap-key button_hazel.png");
    walk.pass_break();
    walk.check("spa");
    walk.check_hint("spa");
    walk.check_dialogs("spa");
    walk.run("goto makeup\nwait 2000");
    walk.check("makeup");
    walk.check_hint("makeup");
    walk.run("tap-key hair_comb_table.png\nwait 800");
    walk.check("makeup_hair");
    walk.run("tap-key hair_comb_table.png\nwait 800\ngoto dressup\nwait 2000");
    walk.check("dressup");
    walk.run("tap-key icon_capes.png\nwait 800");
    walk.check("dressup_capes");
    walk.check_hint("dressup_capes");
    walk.run("tap-key icon_capes.png\nwait 800\ngoto show\nwait 2000");
    walk.check("show");
    walk.check_hint("show");
}

INSTANTIATE_TEST_SUITE_P(Shapes, Screens,
                         ::testing::Values(ScreenShape{"free_1080x1920", 1080, 1920, true},
                                           ScreenShape{"free_640x1136", 640, 1136, true},
                                           ScreenShape{"free_768x1024", 768, 1024, true},
                                           ScreenShape{"free_1536x2048", 1536, 2048, true},
                                           ScreenShape{"free_640x960", 640, 960, true},
                                           ScreenShape{"free_1080x2400", 1080, 2400, true},
                                           ScreenShape{"free_1170x2532", 1170, 2532, true},
                                           ScreenShape{"paid_1080x1920", 1080, 1920, false},
                                           ScreenShape{"paid_640x1136", 640, 1136, false},
                                           ScreenShape{"paid_768x1024", 768, 1024, false},
                                           ScreenShape{"paid_1536x2048", 1536, 2048, false},
                                           ScreenShape{"paid_640x960", 640, 960, false},
                                           ScreenShape{"paid_1080x2400", 1080, 2400, false},
                                           ScreenShape{"paid_1170x2532", 1170, 2532, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
