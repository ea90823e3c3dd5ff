/*
 * Builds the folding menu and the scene arrows as display groups and carries out what their taps
 * ask for. Each drawing makes new objects and hands them to the caller, while this object keeps
 * handles to the latest groups, so that banner events and the folding reach the current menu. An
 * icon carries its folded and unfolded places as attached data, which the menu button's change
 * callback uses to move it. The tap handlers join their own work to a logged event and an optional
 * scene hook.
 */
#include "game/lib/top_menu.hpp"

#include "engine/engine.hpp"
#include "game/lib/ads_library.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/audio_library.hpp"
#include "game/lib/cutscene.hpp"
#include "game/lib/helper_library.hpp"
#include "game/lib/img_button.hpp"
#include "game/lib/render.hpp"
#include "game/lib/way_out.hpp"
#include "game/makeover_state.hpp"
#include "game/names.hpp"
#include "game/scene_flow.hpp"

namespace makeover {

namespace {

constexpr const char* music_on_image = "images/misc/icon_music_on.png";
constexpr const char* music_off_image = "images/misc/icon_music_off.png";
constexpr const char* menu_open_image = "images/misc/icon_close.png";
constexpr const char* menu_closed_image = "images/misc/icon_expand.png";
constexpr double more_games_button_y = 50;

// Shared by the icons and the separate more-games button, so that they all move for the same time.
engine::TweenOptions menu_tween() {
    engine::TweenOptions options;
    options.time = TopMenu::menu_tween_time;
    return options;
}

}  // namespace

// Everything but the actions is kept by reference, so the modules passed in must outlive this
// object.
TopMenu::TopMenu(TopMenuActions actions, Render& render, ImgButton& img_button, AudioLibrary& audio,
                 AnalyticsLibrary& analytics, AdsLibrary& ads, Cutscene& cutscene,
                 MakeoverState& state, HelperLibrary& helper, const WayOut& way_out,
                 const SceneFlow& scene_flow, engine::Scenes& scenes, engine::Tweens& tweens,
                 const engine::Screen& screen)
    : actions_(std::move(actions)),
      render_(render),
      img_button_(img_button),
      audio_(audio),
      analytics_(analytics),
      ads_(ads),
      cutscene_(cutscene),
      state_(state),
      helper_(helper),
      way_out_(way_out),
      scene_flow_(scene_flow),
      scenes_(scenes),
      tweens_(tweens),
      screen_(screen) {}

bool TopMenu::is_ftu() const {
    return helper_.is_ftu();
}

bool TopMenu::is_free() const {
    return helper_.is_free();
}

void TopMenu::log_event(const std::string& category, const std::string& action) {
    analytics_.log_event(category, action);
}

void TopMenu::play(const std::string& sound, bool force) {
    audio_.play_audio(sound, force);
}

void TopMenu::call(const std::function<void()>& hook) {
    if (hook) {
        // The copy keeps the function alive while it runs, since a hook may lead to a new scene
        // that replaces the very member it was called from.
        auto action = hook;
        action();
    }
}

std::unique_ptr<engine::Group> TopMenu::draw_menus(const std::string& home_scene) {
    // The old handles go first: the button callbacks that run while the new menu is being built
    // must not find the previous scene's groups.
    top_menu_group.reset();
    main_menu_group.reset();
    more_games_icon_group.reset();
    home_scene_name = home_scene;
    auto top = std::make_unique<engine::Group>();
    top->set_position(menu_x, without_banner_position_y);
    auto main = std::make_unique<engine::Group>();
    build_main_menu(*main, scenes_.current_name() == scene_names::show);
    // Taken before the move below, which leaves `main` empty.
    main_menu_group = main->handle_as<engine::Group>();
    top->insert(std::move(main));
    top_menu_group = top->handle_as<engine::Group>();
    return top;
}

void TopMenu::build_main_menu(engine::Group& main, bool for_show_scene) {
    add_icon_item(main, "icon_main_menu", "home", item_space_x, 0, &TopMenu::home_tap);
    add_music_item(main, 2 * item_space_x);
    if (!is_ftu())
        add_icon_item(main, "icon_rate", "rate", 3 * item_space_x, 0, &TopMenu::rate_tap);
    // Slots count from 1, as y 0 is the folded place. An item left out takes no slot: with
    // is_ftu() true outside the show scene, take_photo lies at 50 and reload at 100. An item whose
    // picture cannot be made still uses up its slot.
    int slot = 0;
    auto down = [&](const char* picture, const char* name, void (TopMenu::*tap)()) {
        ++slot;
        add_icon_item(main, picture, name, 0, slot * item_space_y, tap);
    };
    down("icon_take_photo", "take_photo", &TopMenu::take_photo_tap);
    if (!is_ftu())
        down("icon_send_email", "send_email", &TopMenu::send_email_tap);
    if (!for_show_scene)
        down("icon_reload", "reload", &TopMenu::reload_tap);
    // The store's traits choose between an entry in the column and a separate button, so the two
    // never appear together.
    const bool in_column = helper_.store_traits().more_games == MoreGamesPlacement::menu_item;
    if (in_column && !is_ftu())
        down("icon_more_games", "more_games", &TopMenu::more_games_tap);
    if (!in_column && !is_ftu())
        add_more_games_button(main);
    add_menu_button(main);
}

void TopMenu::add_item(engine::Group& main, std::unique_ptr<engine::DisplayObject> object,
                       const std::string& name, double expanded_x, double expanded_y) {
    // This data marks the object as one that move_items may fold. The collapsed place keeps its
    // default of (0, 0), so every item starts there, fully transparent.
    auto& item = object->attach<MenuItem>();
    item.item_name = name;
    item.expanded_x = expanded_x;
    item.expanded_y = expanded_y;
    object->set_position(item.collapsed_x, item.collapsed_y);
    object->set_alpha(0);
    main.insert(std::move(object));
}

void TopMenu::add_icon_item(engine::Group& main, const std::string& picture,
                            const std::string& name, double expanded_x, double expanded_y,
                            void (TopMenu::*tap)()) {
    auto icon = render_.new_image(catalogues::misc, picture);
    // Without its picture the item is simply left out, and the rest of the menu is still built.
    if (!icon)
        return;
    // The tap holds a plain pointer to this object, which must therefore outlive the menus it has
    // drawn.
    icon->on_tap = [this, tap](const engine::TapEvent&) {
        (this->*tap)();
        return true;
    };
    add_item(main, std::move(icon), name, expanded_x, expanded_y);
}

void TopMenu::add_music_item(engine::Group& main, double expanded_x) {
    auto button = std::make_unique<engine::Group>();
    // Starting from the stored state makes each newly drawn menu agree with the choice made in an
    // earlier scene.
    img_button_.create(
        *button, music_on_image, music_off_image, button_size, button_size,
        [this](engine::Group& b) { music_tap(b); }, state_.is_music_enabled);
    add_item(main, std::move(button), "music", expanded_x, 0);
}

void TopMenu::add_more_games_button(engine::Group& main) {
    if (!actions_.draw_more_games_button)
        return;
    auto button = actions_.draw_more_games_button();
    button->set_position(0, more_games_button_y);
    button->on_tap = [this](const engine::TapEvent&) {
        more_games_tap();
        return true;
    };
    // This button has no MenuItem data, so move_items needs a handle of its own to reach it.
    more_games_icon_group = button->handle_as<engine::Group>();
    main.insert(std::move(button));
}

void TopMenu::add_menu_button(engine::Group& main) {
    auto button = std::make_unique<engine::Group>();
    // Its first change call comes before main_menu_group is set, so it moves nothing.
    img_button_.create(
        *button, menu_open_image, menu_closed_image, button_size, button_size,
        [this](engine::Group& b) { expand_event(b); }, false);
    main.insert(std::move(button));
}

void TopMenu::expand_event(engine::Group& button) {
    const bool open = ImgButton::is_enabled(button);
    if (main_menu_group) {
        if (open)
            play("top_menu_open", true);
        move_items(open);
    }
    // Outside the check above, so the hook also runs when there is no menu to move. It is copied
    // for the same reason as in call(), which cannot pass the button on.
    if (on_expanded_tapped) {
        auto action = on_expanded_tapped;
        action(button);
    }
}

void TopMenu::move_items(bool open) {
    auto& tweens = tweens_;
    // Unfolding puts take_photo at (0, 50), where this button rests, so it steps aside to (50, 50)
    // and returns on folding. Its transparency is left alone: it shows in both states.
    if (engine::Group* more = more_games_icon_group.get()) {
        engine::TweenTo to;
        to.x = open ? item_space_x : 0;
        to.y = more_games_button_y;
        tweens.to(*more, to, menu_tween());
    }
    // The handle must be live here; expand_event checks it before calling.
    engine::Group& main = *main_menu_group.get();
    for (size_t i = 0; i < main.child_count(); ++i) {
        engine::DisplayObject* object = main.child_at(i);
        auto* item = object->data<MenuItem>();
        // The group also holds the menu button and perhaps the more-games button, which add_item
        // did not mark; they are passed over.
        if (!item || !item->is_child_item)
            continue;
        // A quick second tap may come while the icon is still moving; without this, the old and
        // new tweens would pull it towards opposite places.
        tweens.cancel(item->transition);
        engine::TweenTo to;
        to.alpha = open ? 1 : 0;
        // The rate icon, for example, goes from (0, 0) to (150, 0) when the menu opens.
        to.x = open ? item->expanded_x : item->collapsed_x;
        to.y = open ? item->expanded_y : item->collapsed_y;
        item->transition = tweens.to(*object, to, menu_tween());
    }
}

std::unique_ptr<engine::Group> TopMenu::draw_navigation_menu(const std::string& which) {
    auto group = std::make_unique<engine::Group>();
    const double right = screen_.content_width - 50;
    const bool both = which == "both";
    auto add_arrow = [&](const char* picture, double x, void (TopMenu::*tap)()) {
        auto arrow = render_.new_image(catalogues::misc, picture);
        if (!arrow)
            return;
        arrow->set_size(arrow_size, arrow_size);
        arrow->set_position(x, 0);
        arrow->on_tap = [this, tap](const engine::TapEvent&) {
            (this->*tap)();
            return true;
        };
        group->insert(std::move(arrow));
    };
    if (both || which == "next")
        add_arrow("icon_next_scene", right, &TopMenu::next_scene_tap);
    // At a content width of 400 "both" puts next at 350 and previous at 300, while previous alone
    // takes 350. These are places inside the group, so the parent's own offset adds to them.
    if (both || which == "previous")
        add_arrow("icon_previous_scene", both ? right - 50 : right, &TopMenu::prev_scene_tap);
    return group;
}

void TopMenu::attach_banner_load_shift_down() {
    // The free edition makes room at once, before a banner has loaded; on_banner_loaded later sets
    // the measured place.
    if (is_free())
        if (engine::Group* top = top_menu_group.get())
            top->set_y(with_banner_position_y);
    // Assigned rather than added, so calling this for each scene leaves one handler. It looks the
    // menu up through the handle at the time of the event.
    ads_.on_admob_event = [this](const AdEvent& event) { on_banner_loaded(event); };
}

void TopMenu::on_banner_loaded(const AdEvent& event) {
    auto& ads = ads_;
    if (event.type != "banner" || event.phase != "loaded" || !is_free() ||
        ads.last_banner_position_vert != "top")
        return;
    // Counted from the fixed top place and not from the present y, so repeated loads do not add
    // up: a distance of 60 gives 85 each time.
    if (engine::Group* top = top_menu_group.get())
        top->set_y(without_banner_position_y + ads.get_menu_banner_distance());
}

void TopMenu::more_games_tap() {
    play("top_menu_item_tap");
    call(actions_.open_more_games);
    log_event("top_nav_menu", "more_games_tapped");
    call(on_more_games_tapped);
}

void TopMenu::home_tap() {
    play("top_menu_item_tap");
    scene_flow_.go_to(home_scene_name);
    log_event("top_nav_menu", "home_tapped");
    call(on_home_tapped);
}

void TopMenu::reload_tap() {
    // The scene's hook comes first, while its view still exists.
    call(on_reload_tapped);
    play("top_menu_item_tap");
    log_event("top_nav_menu", "reload_tapped");
    // The name is read now, because the cutscene will be the current scene by the time the
    // function below needs it.
    const std::string scene = scenes_.current_name();
    // Set before going to the cutscene, which stands in while the old view is removed; going back
    // then needs a new view.
    cutscene_.did_show_function = [this, scene] {
        scenes_.remove_view(scene);
        scene_flow_.go_to(scene, scene_params);
    };
    scene_flow_.go_to(Cutscene::scene_name);
}

void TopMenu::take_photo_tap() {
    play("picture");
    // Without a paid record no panel opens, but the tap is still logged and the hook still runs.
    if (AppstoreRecord* record = helper_.get_paid_appstore_config()) {
        ExternalControls hidden;
        if (engine::Group* top = top_menu_group.get())
            hidden["top_menu"] = top->handle();
        if (actions_.open_social_panel)
            actions_.open_social_panel(*record, std::move(hidden));
    }
    log_event("top_nav_menu", "take_photo_tapped");
    call(on_take_photo_tapped);
}

void TopMenu::rate_tap() {
    play("top_menu_item_tap");
    // Everything but the sound waits for the guard: after a refusal nothing is opened or logged,
    // and the hook is not called.
    way_out_.ask("top_nav_rate", [this] {
        call(actions_.rate_game);
        log_event("rate", "top_nav");
        call(on_rate_tapped);
    });
}

void TopMenu::music_tap(engine::Group& button) {
    const bool on = ImgButton::is_enabled(button);
    state_.is_music_enabled = on;
    if (on)
        audio_.resume_audio("music");
    else
        audio_.pause_audio("music");
    log_event("top_nav_menu", on ? "music_on_tapped" : "music_off_tapped");
    call(on_music_tapped);
}

void TopMenu::send_email_tap() {
    play("top_menu_item_tap");
    way_out_.ask("top_nav_send_email", [this] {
        call(actions_.open_send_email);
        log_event("top_nav_menu", "send_email_tapped");
        call(on_send_email_tapped);
    });
}

void TopMenu::next_scene_tap() {
    play("next_previous");
    // The change of scene is left entirely to the hook; with none set, the tap only sounds and is
    // logged.
    call(on_next_tap);
    log_event("top_nav_menu", "next_tapped");
}

void TopMenu::prev_scene_tap() {
    play("next_previous");
    call(on_previous_tap);
    log_event("top_nav_menu", "previous_tapped");
}

}  // namespace makeover
