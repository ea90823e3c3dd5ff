/*
 * Runs the window that lists other games. Opening asks for a fresh configuration and stores the
 * callback and the play flag until create_dialog takes them; show then builds the window and fills
 * the list from the document in memory, and a document with another hash rebuilds it. A tap on a
 * row passes an address check and the way-out question before anything opens. An icon that cannot
 * be loaded is replaced by a default one and tried again on a timer.
 */
#include "game/social/more_games_scene.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/engine.hpp"
#include "game/lib/analytics_library.hpp"
#include "game/lib/build_identity.hpp"
#include "game/lib/dynamic_config.hpp"
#include "game/lib/render.hpp"
#include "game/lib/text.hpp"
#include "game/lib/touch_size.hpp"
#include "game/names.hpp"
#include "game/social/more_games_catalogue.hpp"

namespace makeover {

namespace {

constexpr const char* header_image = "social/images/more_games.png";
constexpr const char* reload_image = "social/images/icon_reload_games.png";
constexpr const char* default_icon_image = "social/images/default_icon.png";
constexpr const char* list_mask_image = "social/images/more_games_mask.png";
constexpr double header_width = 225, header_height = 60, reload_size = 40;
constexpr double reload_offset_x = 280;
constexpr double pressed_scale = 0.9;
constexpr engine::Color pressed_tint{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color white{1, 1, 1, 1};
constexpr engine::Color item_border{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color item_fill{0.95f, 0.95f, 0.95f, 1};
constexpr engine::Color title_color{0.13f, 0.34f, 0.6f, 1};
constexpr engine::Color description_color{0, 0, 0, 1};
constexpr double title_size = 16, description_size = 12;
// The icon's centre measured from the row's centre: half a 60-unit icon and 7 units of margin in
// from the left border. A row 300 wide would give -150 + 30 + 7 = -113.
constexpr double icon_x = -MoreGamesScene::item_container_width / 2 + 60 / 2 + 7;
constexpr size_t max_ean_digits = 20;
constexpr engine::Color play_face{0.29f, 0.69f, 0.36f, 1};  // the green of a go-ahead
constexpr double play_border_width = 3, play_badge_radius = 18, play_sign_size = 20;

// The texts keep this far inside the row above and below (their emboss reaches one unit out)
// and `text_right` from its right border: from the icon's right to the row's right border, one
// title line above at most three lines of description, the two centred together on the row's
// height.
constexpr double text_margin = 4, text_right = 9, text_gap = 2;
constexpr double text_left = icon_x + MoreGamesScene::icon_size / 2 + 13;
// Both ends are measured from the row's centre. With a row 300 wide and a 60-unit icon, text_left
// is -113 + 30 + 13 = -70 and the column is 150 - 9 + 70 = 211 wide.
constexpr double text_width = MoreGamesScene::item_container_width / 2 - text_right - text_left;
constexpr double text_room = MoreGamesScene::item_container_height - 2 * text_margin;
constexpr int description_lines = 3;
constexpr double size_step = 0.5, smallest_size = 1;

// The title on one line at the largest size up to `size` whose width fits the text column, in
// steps of half a unit. The width grows with the size, so the first try is the size the width
// asks for.
std::unique_ptr<engine::Text> fitted_title(const std::string& text, double size,
                                           engine::Color color) {
    // A wrap width of 0 keeps the title on one line, so its width can be compared with the column.
    auto shown = Dialogs::embossed_text(text, size, 0, color, true);
    if (shown->width() > text_width) {
        // A title 300 wide at size 16 in a column of 211 asks for 11.25, which is rounded down to
        // 11, the next half step. This saves drawing every size in between.
        size = std::max(smallest_size,
                        std::floor(size * text_width / shown->width() / size_step) * size_step);
        shown = Dialogs::embossed_text(text, size, 0, color, true);
    }
    // Catches the case where the text is still too wide at the estimated size. At smallest_size it
    // stops, so an extremely long title may stay wider than the column.
    while (shown->width() > text_width && size > smallest_size) {
        size -= size_step;
        shown = Dialogs::embossed_text(text, size, 0, color, true);
    }
    return shown;
}

// The description at the largest size up to `size` at which it keeps to three lines of the
// text column and to `height`.
std::unique_ptr<engine::Text> fitted_description(const std::string& text, double size,
                                                 double height, engine::Color color) {
    // Wrapping makes the height jump from size to size, so each size is drawn and measured instead
    // of calculated.
    for (;; size -= size_step) {
        auto shown = Dialogs::embossed_text(text, size, text_width, color);
        const double line = Dialogs::embossed_text("Ag", size, text_width, color)->height();
        const bool fits =
            shown->height() <= description_lines * line + 0.5 && shown->height() <= height;
        // The last size above the limit is returned even if it does not fit, which guarantees an
        // end to the loop and a text to show.
        if (fits || size - size_step < smallest_size)
            return shown;
    }
}

bool is_web_address(const std::string& url) {
    std::string scheme = url.substr(0, 8);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Spaces, control characters and DEL anywhere in the address refuse it. The unsigned char
    // matters: as a signed char, the bytes of a UTF-8 letter would be negative and count as
    // control characters.
    const bool clean = std::none_of(url.begin(), url.end(),
                                    [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return clean && (scheme.starts_with("http://") || scheme.starts_with("https://"));
}

// Accepts 1 to 20 ASCII digits, whatever the locale. The check digit is not verified.
bool is_ean(const std::string& text) {
    return !text.empty() && text.size() <= max_ean_digits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

MoreGamesScene::MoreGamesScene(Dialogs& dialogs, const WayOut& way_out,
                               DynamicConfig& dynamic_config, AnalyticsLibrary& analytics,
                               const BuildIdentity& identity, engine::Assets& assets,
                               engine::Timers& timers, engine::Tweens& tweens, engine::Input& input,
                               engine::Platform& platform, const engine::Console& console)
    : dialogs_(dialogs),
      way_out_(way_out),
      dynamic_config_(dynamic_config),
      analytics_(analytics),
      identity_(identity),
      assets_(assets),
      timers_(timers),
      tweens_(tweens),
      input_(input),
      platform_(platform),
      console_(console) {}

void MoreGamesScene::log_event(const std::string& category, const std::string& action,
                               const Table& parameters) {
    analytics_.log_event(category, action, parameters);
}

void MoreGamesScene::open_dialog(std::function<void()> on_dialog_closed) {
    open(std::move(on_dialog_closed), false);
}

void MoreGamesScene::open_dialog_to_go_on(std::function<void()> on_dialog_closed) {
    open(std::move(on_dialog_closed), true);
}

void MoreGamesScene::open(std::function<void()> on_dialog_closed, bool with_play) {
    dynamic_config_.request_config_timed();
    // Both wait for the window, which may be drawn before the overlay call returns.
    pending_on_closed_ = std::move(on_dialog_closed);
    pending_play_ = with_play;
    dialogs_.open_dialog(scene_names::more_games_scene);
}

void MoreGamesScene::create(engine::Group& view, const engine::SceneParams&) {
    // Only the view is remembered here; the window is built by show, so that each showing takes
    // the callback and play flag of its own opening.
    view_ = view.handle_as<engine::Group>();
}

void MoreGamesScene::show(engine::ScenePhase phase, const engine::SceneParams&) {
    if (phase != engine::ScenePhase::will)
        return;
    if (engine::Group* view = view_.get())
        create_dialog(*view);
    // The new window starts with no rows. If the hash of the last showing were kept,
    // reload_games_func would take the list for current and leave it empty.
    loaded_config_hash.reset();
    // Fills the list from what is already in memory; the subscription below covers only documents
    // accepted later.
    reload_games_func();
    // While this showing lasts, a newly accepted document rebuilds the list.
    dynamic_config_.config_processed_subscribers.subscribe(
        showing_watch(), [this](const Table&, const Table&) { reload_games_func(); });
}

void MoreGamesScene::destroy(engine::Group&) {
    if (engine::Group* window = dialog_window.get())
        window->remove_self();
    dialog_window.reset();
}

void MoreGamesScene::create_dialog(engine::Group& view) {
    auto& dialogs = dialogs_;
    // The callback comes with each opening.
    auto window = dialogs.draw_window(std::exchange(pending_on_closed_, {}));
    // Taking the flag also clears it, so a later opening does not inherit the Play button.
    const bool play = std::exchange(pending_play_, false);
    // The last argument is the room the Play button needs under the frame, or 0 without one.
    engine::Group* shown =
        dialogs.put_window(view, std::move(window), play ? play_gap + play_height : 0);
    dialog_window = shown->handle_as<engine::Group>();
    shown->insert(create_header());
    engine::Group* container = shown->insert(create_game_container());
    // item_container finds the list's parent through this record, so it must be set before the
    // first load_game_items.
    shown->attach<MoreGamesWindow>().item_container_group = container->handle_as<engine::Group>();
    if (play)
        shown->insert(create_play_button(*shown));
}

std::unique_ptr<engine::Group> MoreGamesScene::create_header() {
    auto header = std::make_unique<engine::Group>();
    auto& assets = assets_;
    // An image that cannot be loaded is left out, and the rest of the header still appears.
    if (auto title = assets.new_image(header_image, header_width, header_height)) {
        // The title is placed by its top-left corner, while the reload icon below is placed by its
        // centre, half the header's height further down.
        title->set_anchor(0, 0);
        title->set_position(item_x, item_y);
        header->insert(std::move(title));
    }
    if (auto reload = assets.new_image(reload_image, reload_size, reload_size)) {
        reload->set_position(item_x + reload_offset_x, item_y + header_height / 2);
        make_touchable(*reload);
        // The raw pointer is sound because the handler belongs to the very icon it points to.
        reload->on_touch = while_shown([this, icon = reload.get()](const engine::TouchEvent& e) {
            return reload_touched(*icon, e);
        });
        header->insert(std::move(reload));
    }
    return header;
}

std::unique_ptr<engine::Group> MoreGamesScene::create_game_container() {
    auto container = std::make_unique<engine::Group>();
    // Inserted first, so it lies behind the list. It carries no MoreGamesList mark and therefore
    // survives each rebuild.
    auto* back = container->add<engine::Rect>(Dialogs::frame_width, Dialogs::frame_height,
                                              Dialogs::frame_corner_radius);
    back->set_position(0, item_container_height);
    back->set_fill_color(Render::from_web_color(Dialogs::frame_background_color));
    if (auto mask = assets_.new_mask(list_mask_image))
        container->set_mask(std::move(mask));
    return container;
}

std::unique_ptr<engine::Group> MoreGamesScene::create_play_button(engine::Group& window) {
    auto button = std::make_unique<engine::Group>();
    button->key = play_key;
    // Half of the border is drawn outside the frame: a frame 400 high with a border of 4 ends at
    // 202 below the centre.
    const double outer_bottom = Dialogs::frame_height / 2 + Dialogs::frame_border_width / 2;
    // The position is the button's centre, hence the half height on top of the gap.
    button->set_position(0, outer_bottom + play_gap + play_height / 2);
    // A corner radius of half the height rounds both ends into semicircles.
    auto* face = button->add<engine::Rect>(play_width, play_height, play_height / 2);
    face->set_fill_color(play_face);
    face->set_stroke(play_border_width, white);
    // A play sign on a white badge, for a child who cannot read the word beside it.
    auto* badge = button->add<engine::Circle>(play_badge_radius);
    badge->set_fill_color(white);
    // Sits in the rounded left end, 2 units further in than the centre of its curve.
    badge->set_position(-play_width / 2 + play_height / 2 + 2, 0);
    auto sign = Dialogs::embossed_text("\u25B6", play_sign_size, 0, play_face, true,
                                       engine::TextAlign::center);
    sign->set_position(badge->x() + 2, 0);
    button->insert(std::move(sign));
    auto word = Dialogs::embossed_text(play_text, play_text_size, 0, white, true,
                                       engine::TextAlign::center);
    // Moved right by the badge's radius to make up for the space the badge takes on the left.
    word->set_position(play_badge_radius, 0);
    button->insert(std::move(word));
    make_touchable(*button);
    button->on_tap =
        while_shown([this, target = window.handle_as<engine::Group>()](const engine::TapEvent&) {
            dialogs_.close_window(target.get());
            return true;
        });
    return button;
}

// Looked up afresh on each use, and null once the window is gone or if it has no record.
engine::Group* MoreGamesScene::item_container() const {
    const engine::Group* window = dialog_window.get();
    const auto* record = window ? window->data<MoreGamesWindow>() : nullptr;
    return record ? record->item_container_group.get() : nullptr;
}

void MoreGamesScene::load_game_items() {
    engine::Group* container = item_container();
    if (!container) {
        log_event("more_games_error", "dialog_window_missing");
        return;
    }
    // Runs backwards because destroying a child shifts those after it, while the indexes still to
    // come stay valid. Only marked lists go.
    for (size_t i = container->child_count(); i-- > 0;)
        if (container->child_at(i)->data<MoreGamesList>())
            container->destroy_child(container->child_at(i));
    // The new list is in place before the document is tested, so without games the window shows an
    // empty list and not the old rows.
    auto* list = container->add<engine::Group>();
    list->set_position(0, item_y + header_y_spacer);
    list->attach<MoreGamesList>().frame = container->handle_as<engine::Group>();
    list->on_touch =
        while_shown([this, list](const engine::TouchEvent& e) { return menu_move(*list, e); });
    const auto& document = dynamic_config_.config;
    if (!document) {
        log_event("more_games_error", "dynamic_config_was_null");
        return;
    }
    const Table* games = more_games::games_of(document);
    if (!games)
        return;
    size_t index = 0;
    // listed_games stops at the first gap, so counting the entries from 1 gives each row the
    // number of its own key.
    for (const Table* entry : more_games::listed_games(*games, max_games))
        create_game_item(*list, *entry, ++index);
}

void MoreGamesScene::create_game_item(engine::Group& list, const Table& entry, size_t index) {
    // The icon has a group of its own, so icon_refresh can exchange it later without touching the
    // rest of the row.
    auto icon_group = std::make_unique<engine::Group>();
    auto icon = get_game_icon(entry);
    if (!icon) {
        icon = assets_.new_image(default_icon_image, icon_size, icon_size);
        const std::string file = more_games::text_of(entry, "file_name").value_or("");
        // An ETag lets a server answer that a file is unchanged without sending it. As the file
        // cannot be used here, its value is reset.
        dynamic_config_.reset_etag_value(file);
        log_event("more_games_error", "icon_was_null", {{"file_name", file}});
        // The handle is taken before the group moves into the row; the move passes on ownership
        // only, so it still refers to the same object.
        schedule_icon_refresh({icon_group->handle_as<engine::Group>(), entry, {}});
    }
    if (icon)
        icon_group->insert(std::move(icon));

    auto* item = list.add<engine::Group>();
    // Index 1 lies at 0 and index 3 two spacings lower.
    item->set_position(0, item_spacing * double(index - 1));
    auto* back = item->add<engine::Rect>(item_container_width, item_container_height,
                                         Dialogs::frame_corner_radius);
    back->set_stroke(1, item_border);
    back->set_fill_color(item_fill);
    // The row keeps a copy of the entry, because the document it came from may be replaced while
    // the row is on screen.
    back->attach<MoreGamesEntry>().entry = entry;
    back->key = more_games::game_key(index);
    back->on_tap = while_shown([this, back](const engine::TapEvent&) {
        handle_game_tap(back->data<MoreGamesEntry>()->entry);
        return true;
    });
    icon_group->set_position(icon_x, 0);
    item->insert(std::move(icon_group));
    auto limited = [&entry](const char* field, size_t limit) {
        return get_limited_string(more_games::text_of(entry, field), limit, "...");
    };
    // The title is fitted first because its height decides what is left: with a room of 62 and a
    // title 20 high, the description gets 62 - 20 - 2 = 40.
    auto title = fitted_title(limited("title", title_limit), title_size, title_color);
    auto description =
        fitted_description(limited("description", description_limit), description_size,
                           text_room - title->height() - text_gap, description_color);
    // Placed by their top-left corners, the block centred on the row.
    double top = -(title->height() + text_gap + description->height()) / 2;
    // With a title 20 high and a description 30 high, top starts at -26. The description then
    // begins at -4 and ends at 26, level with the title's start above the centre.
    for (auto* shown : {&title, &description}) {
        (*shown)->set_position(text_left, top);
        top += (*shown)->height() + text_gap;
        item->insert(std::move(*shown));
    }
}

std::unique_ptr<engine::Image> MoreGamesScene::get_game_icon(const Table& entry) {
    return more_games::load_icon(assets_, entry, icon_size, icon_size);
}

void MoreGamesScene::schedule_icon_refresh(IconRefresh record) {
    // The callback needs the timer's handle to cancel it, but that handle exists only once
    // start_for has returned. Sharing the record lets it be filled in afterwards and seen by the
    // callback.
    auto shared = std::make_shared<IconRefresh>(std::move(record));
    shared->timer = timers_.start_for(
        shared->icon_group, icon_refresh_time,
        while_shown([this, shared](const engine::TimerEvent&) { icon_refresh(*shared); }),
        icon_refresh_firings);
}

void MoreGamesScene::icon_refresh(IconRefresh& record) {
    engine::Group* group = record.icon_group.get();
    if (!group)
        return;  // the item is gone: the dialog closed or the list was rebuilt
    auto icon = get_game_icon(record.entry);
    // Tested before the group is cleared, so the default icon stays until a real one can take its
    // place.
    if (!icon)
        return;
    group->clear();
    group->insert(std::move(icon));
    // The first success ends the tries that remain of icon_refresh_firings.
    timers_.cancel(record.timer);
    log_event("more_games", "cancelled_ui_reload_timer",
              {{"file_name", more_games::text_of(record.entry, "file_name").value_or("")}});
}

bool MoreGamesScene::reload_touched(engine::DisplayObject& icon, const engine::TouchEvent& e) {
    auto& input = input_;
    if (e.phase == engine::TouchPhase::began) {
        icon.set_fill_color(pressed_tint);
        icon.set_scale(pressed_scale, pressed_scale);
        // With the focus set, the icon also receives the end of a touch that has slid off it, so
        // the pressed look is undone. Each way out of the touch must release the focus again.
        input.set_focus(&icon);
    } else if (e.phase == engine::TouchPhase::ended || e.phase == engine::TouchPhase::cancelled) {
        input.release_focus();
        icon.set_fill_color(white);
        icon.set_scale(1, 1);
        // Sent on release, not on press. The list changes only if the answer brings a document
        // with another hash.
        dynamic_config_.request_config_timed();
    }
    return true;
}

bool MoreGamesScene::opens_safely(const Table& entry, const std::string& url) const {
    // The address comes from the network: only web pages are opened, only numbers are EANs.
    const bool nook = identity_.store_traits().games_by_ean;
    if (nook ? is_ean(url) : is_web_address(url))
        return true;
    // A refused entry is named on the console by its title; the player sees no reaction to the
    // tap.
    console_.print("more_games: " + more_games::text_of(entry, "title").value_or("") +
                   (nook ? ": the EAN is not a number, not opened"
                         : ": not an http or https address, not opened"));
    return false;
}

void MoreGamesScene::handle_game_tap(const Table& entry) {
    // An entry without a url is passed over silently; one with an unfit url leaves a console line.
    const auto url = more_games::text_of(entry, "url");
    if (!url || !opens_safely(entry, *url))
        return;
    // The entry and url are captured by value because the list may be rebuilt while the question
    // is open, which destroys the row they came from. while_shown ties the answer to this showing.
    way_out_.ask("more_games_game",
                 while_shown([this, entry, url = *url] { open_game(entry, url); }));
}

void MoreGamesScene::open_game(const Table& entry, const std::string& url) {
    const std::string& store = identity_.store;
    // In this branch url holds the EAN, which the popup receives in place of a web address.
    if (identity_.store_traits().games_by_ean)
        platform_.show_rating_popup({"", url, {store}, store});
    else
        platform_.open_url(url);
    // Logged after the way-out question has been passed, so refused entries and abandoned
    // questions are not counted as clicks.
    log_event("more_games", "game_clicked",
              {{"game_name", more_games::text_of(entry, "title").value_or("")},
               {"url", url},
               {"store", store}});
}

void MoreGamesScene::reload_games_func() {
    const auto& metadata = dynamic_config_.config_metadata;
    // The hash stays unset on this path, so the first configuration accepted afterwards is loaded.
    if (!metadata)
        return;  // no configuration accepted yet: the list stays empty
    const auto hash = more_games::text_of(*metadata, "config_hash").value_or("");
    // An unchanged document leaves the rows alone, along with the icon timers that belong to them.
    // Right after show the stored hash is empty, so the first call with metadata goes on to load.
    if (loaded_config_hash && *loaded_config_hash == hash)
        return;
    loaded_config_hash = hash;
    load_game_items();
}

}  // namespace makeover
