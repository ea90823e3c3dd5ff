/*
 * Plays a game at random, by producing driver commands of the kind an automation script holds. For
 * each step next() looks at what is possible now (touchable objects, an open alert, a text field,
 * an ad, requests in flight), gives each kind of event a weight and draws one. The helpers then
 * choose a target and points, write a script line and have the script parser turn it into a
 * command. Along the way the coverage record counts events and collects the keys of objects used,
 * while observe() adds the scene and overlay names; MonkeyCoverage::line() sums it all up.
 */
#include "engine/monkey.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Content units and milliseconds in script lines: one decimal is plenty.
std::string num(double v) {
    char text[32];
    // Rounding first sends halves away from zero: 12.25 becomes 123 tenths and prints as 12.3.
    std::snprintf(text, sizeof text, "%.1f", std::round(v * 10) / 10);
    return text;
}

// Shown, or a hidden object that takes touches all the same (its parents shown).
bool touchable_now(const DisplayObject& object) {
    // The exception for hit-testable objects holds for the object itself only; one hidden or fully
    // transparent parent rules it out.
    for (const DisplayObject* o = &object; o; o = o->parent())
        if ((!o->visible() || o->alpha() <= 0) && !(o == &object && o->hit_testable()))
            return false;
    return true;
}

// Stricter than touchable_now: an invisible object that still takes touches does not pass.
bool shown(const DisplayObject& object) {
    return touchable_now(object) && object.visible() && object.alpha() > 0;
}

// A script line of the random player's own making, as the driver reads it.
DriverCommand line(const std::string& text) {
    DriverParse parsed = parse_driver_script(text);
    // A text from which the parser gets no command becomes a default DriverCommand, because
    // front() on an empty vector is undefined.
    return parsed.commands.empty() ? DriverCommand{} : std::move(parsed.commands.front());
}

const std::string& key_of(const DisplayObject& object) {
    return object.key.empty() ? object.file_name : object.key;
}

// Text of every kind a child (or a cat on the keyboard) types: long, control characters, UTF-8
// of several scripts and sizes, bytes that are no UTF-8, addresses good and bad.
const std::vector<std::string>& typed_texts() {
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> texts{
        "type friend@example.com",
        "type a@b",
        "type ",
        "type    spaces   ",
        "type-json \"line\\nbreak\\r\\nBcc: someone@example.com\"",
        "type-json \"\\u0000\\u0001\\u0007\\u001b[2J\\u007f\"",
        "type-json \"tab\\there\"",
        "type \xc3\xa9\xc3\xa8 \xe4\xbd\xa0\xe5\xa5\xbd \xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8"
        "\xd9\x8a\xd8\xa9 \xf0\x9f\x91\x91\xf0\x9f\x92\x84",
        "type e\xcc\x81\xcc\x81\xcc\x81 \xe2\x80\xae\xe2\x80\x8b\xef\xbb\xbf",
        "type \xff\xfe\xc3 \xed\xa0\x80 \xf4\x90\x80\x80",
        "type ../../../etc/passwd@example.com",
        "type <script>alert(1)</script>@x.y",
    };
    return texts;
}

// Gives 200 to 4199 random one-byte characters and then one two-byte character, so that a length
// limit may meet a character it must not split.
std::string long_text(std::mt19937_64& random) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz@.\xc3\xa9 ";
    std::string text = "type ";
    const size_t length = 200 + random() % 4000;
    // The last three of the 31 bytes are left out of the draw, a two-byte character and a space.
    // Picking single bytes from that character would produce broken UTF-8.
    for (size_t i = 0; i < length; ++i)
        text += letters[random() % (letters.size() - 3)];
    return text + "\xc3\xa9";
}

}  // namespace

// Writes for example "monkey: 3 events, seed 7; scenes 2 (game menu); dialogs 0 (); tools 0; items
// 1; events tap 3". The seed and the number of events are passed in, not kept here.
std::string MonkeyCoverage::line(uint64_t events_run, uint64_t seed) const {
    auto list = [](const std::set<std::string>& names) {
        std::string text = std::to_string(names.size()) + " (";
        size_t n = 0;
        for (const auto& name : names)
            text += (n++ ? " " : "") + name;
        return text + ")";
    };
    std::string text = "monkey: " + std::to_string(events_run) + " events, seed " +
                       std::to_string(seed) + "; scenes " + list(scenes) + "; dialogs " +
                       list(overlays) + "; tools " + std::to_string(tools.size()) + "; items " +
                       std::to_string(items.size()) + "; events";
    for (const auto& [kind, count] : events)
        text += " " + kind + " " + std::to_string(count);
    return text;
}

// XOR with a fixed number is one-to-one, so different seeds still start the generator differently.
Monkey::Monkey(Engine& engine, HeadlessPlatform& platform, MonkeyWorld world, uint64_t seed)
    : engine_(engine),
      platform_(platform),
      world_(std::move(world)),
      random_(seed ^ 0x6d6f6e6b6579ull) {}

// The part of the content plane that is really on screen; its origin need not be 0, 0.
Bounds Monkey::screen_box() const {
    const Screen& s = engine_.screen();
    return Bounds::of(s.screen_origin_x(), s.screen_origin_y(),
                      s.screen_origin_x() + s.actual_content_width(),
                      s.screen_origin_y() + s.actual_content_height());
}

// Lists what could take a touch now. It does not test whether another object lies on top, so a
// chosen target may be covered. The targets hold plain object pointers and are good only until the
// display tree changes, which is why next() collects them afresh.
std::vector<Monkey::Target> Monkey::touchable() const {
    // The root can be missing in two ways, with no function set or with a function that returns
    // null; both fall back to the whole stage.
    Group* root = engine_.input().dispatch_root ? engine_.input().dispatch_root() : nullptr;
    if (!root)
        root = &engine_.stage();
    const Bounds screen = screen_box();
    std::vector<Target> targets;
    for (DisplayObject* object : descendants(*root)) {
        if ((!object->on_touch && !object->on_tap) || !touchable_now(*object))
            continue;
        // Clipping to the screen keeps the points chosen later on it; what is left must be at
        // least one unit wide and high.
        const Bounds box = object->content_bounds().intersected(screen);
        if (box.empty() || box.width() < 1 || box.height() < 1)
            continue;
        const auto* hint = object->data<MonkeyHint>();
        // A hint decides whether the object is dragged. Without one, a touch listener makes it a
        // drag source and a mere tap listener does not.
        targets.push_back(
            {object, box, key_of(*object), hint ? hint->drag_source : bool(object->on_touch)});
    }
    return targets;
}

// Where drags end: the drop targets a game marked, else the centres of the larger pictures.
std::vector<Point> Monkey::drop_points() const {
    std::vector<Point> marked, pictures;
    const Bounds screen = screen_box();
    // A fortieth of the screen's area: on 720 by 1280 units that is 23040, so a picture of 160 by
    // 144 just counts.
    const double large = screen.width() * screen.height() / 40;
    for (DisplayObject* object : descendants(engine_.stage())) {
        const Bounds box = object->content_bounds().intersected(screen);
        if (box.empty() || !shown(*object))
            continue;
        const Point centre{box.center_x(), box.center_y()};
        if (const auto* hint = object->data<MonkeyHint>(); hint && hint->drop_target)
            marked.push_back(centre);
        else if (object->kind() == ObjectKind::image && box.width() * box.height() >= large)
            pictures.push_back(centre);
    }
    // A single marked target is enough to leave all the pictures out.
    return marked.empty() ? pictures : marked;
}

Point Monkey::inside(const Bounds& box) {
    // Four in ten points are the exact centre, since the corners of a box may lie outside the
    // object's real shape.
    if (chance() < 0.4)
        return {box.center_x(), box.center_y()};
    // Braces evaluate from left to right, so x takes the earlier draw and y the later one with
    // every compiler. Parentheses would leave that order open.
    return {box.x_min + chance() * box.width(), box.y_min + chance() * box.height()};
}

Point Monkey::anywhere() {
    return inside(screen_box());
}

// `kind` is only the name under which the event is counted and may differ from the script word:
// "tap-anywhere" sends a "tap" line.
DriverCommand Monkey::command(const std::string& kind, const std::string& text) {
    ++coverage_.events[kind];
    return line(text);
}

// Needs at least one target; next() offers taps only when there is one.
std::vector<DriverCommand> Monkey::tap_object(const std::vector<Target>& targets) {
    const Target& t = targets[pick(targets.size())];
    const Point p = inside(t.box);
    if (!t.key.empty())
        coverage_.items.insert(t.key);
    return {command("tap", "tap " + num(p.x) + " " + num(p.y))};
}

// Needs a non-empty list. Prefers drag sources, but drags any target if there are none.
std::vector<DriverCommand> Monkey::drag_object(const std::vector<Target>& all, bool suspend) {
    std::vector<const Target*> sources;
    for (const Target& t : all)
        if (t.drag_source)
            sources.push_back(&t);
    const Target& t = sources.empty() ? all[pick(all.size())] : *sources[pick(sources.size())];
    if (!t.key.empty())
        coverage_.tools.insert(t.key);
    const Point from = inside(t.box);
    Point to;
    // One draw decides the way: below 0.45 to a drop point, below 0.75 a scroll, else to any place
    // on screen. With no drop points the first share falls through to the scroll, which then gets
    // 75 percent.
    const double way = chance();
    const std::vector<Point> drops = way < 0.45 ? drop_points() : std::vector<Point>{};
    if (!drops.empty()) {
        to = drops[pick(drops.size())];
    } else if (way < 0.75) {
        // A scroll: along one axis, as a side menu or a list is moved.
        const double distance = (chance() < 0.5 ? -1 : 1) * (40 + chance() * 320);
        to = chance() < 0.5 ? Point{from.x + distance, from.y} : Point{from.x, from.y + distance};
    } else {
        to = anywhere();
    }
    // Drawn before the branch on `suspend`, although only the plain drag uses it.
    const double ms = 50 + std::floor(chance() * 900);
    if (!suspend)
        return {command("drag", "drag " + num(from.x) + " " + num(from.y) + " " + num(to.x) + " " +
                                    num(to.y) + " " + num(ms))};
    // The device goes to sleep with the finger down, halfway.
    std::vector<DriverCommand> steps;
    const Point half{(from.x + to.x) / 2, (from.y + to.y) / 2};
    // Only this first step goes through command(), so the whole sequence counts as one event.
    steps.push_back(command("drag-suspend", "touch began " + num(from.x) + " " + num(from.y)));
    // The loop variable hides the function line(), hence the direct call of the parser. front()
    // requires that these fixed texts parse.
    for (const char* line : {"wait 17", "wait 17"})
        steps.push_back(parse_driver_script(line).commands.front());
    steps.push_back(
        parse_driver_script("touch moved " + num(half.x) + " " + num(half.y)).commands.front());
    // The finger is not lifted before the suspend; after the resume the same touch goes on to its
    // end, which tests whether a game copes with a drag cut in two.
    for (const char* line : {"suspend", "wait 500", "resume", "wait 17"})
        steps.push_back(parse_driver_script(line).commands.front());
    steps.push_back(
        parse_driver_script("touch moved " + num(to.x) + " " + num(to.y)).commands.front());
    steps.push_back(parse_driver_script("wait 17").commands.front());
    steps.push_back(
        parse_driver_script("touch ended " + num(to.x) + " " + num(to.y)).commands.front());
    return steps;
}

std::vector<DriverCommand> Monkey::type_text() {
    const auto& texts = typed_texts();
    if (chance() < 0.15)
        return {command("type", long_text(random_))};
    return {command("type", texts[pick(texts.size())])};
}

// Returns the commands of one event, to be run in order before the next call, as the choice rests
// on the present state of the game.
std::vector<DriverCommand> Monkey::next() {
    const std::vector<Target> targets = touchable();
    const AlertRequest* alert = platform_.open_alert();
    const bool ad = world_.ad_closable && world_.ad_closable();
    // Weights of the kinds that apply now.
    struct Choice {
        double weight;
        int kind;
    };
    enum {
        tap,
        drag,
        drag_suspend,
        tap_anywhere,
        wait,
        back,
        sleep,
        alert_button,
        type,
        close_ad,
        settle,
        jump
    };
    // These four are always possible, so the list is never empty. They weigh 18.5 together;
    // targets add 57.5, which makes a plain tap 34 in 76, or about 45 percent.
    std::vector<Choice> choices{{4, tap_anywhere}, {10, wait}, {3, back}, {1.5, sleep}};
    if (!targets.empty())
        choices.insert(choices.end(), {{34, tap}, {22, drag}, {1.5, drag_suspend}});
    // An alert without buttons is not offered, as there would be no number to press. It also means
    // `alert` is not null in the alert_button case below.
    if (alert && !alert->buttons.empty())
        choices.push_back({40, alert_button});
    if (platform_.text_field_open())
        choices.push_back({20, type});
    if (ad)
        choices.push_back({30, close_ad});
    if (engine_.http().in_flight() > 0)
        choices.push_back({6, settle});
    if (!world_.scenes.empty())
        choices.push_back({0.8, jump});
    double total = 0;
    for (const Choice& c : choices)
        total += c.weight;
    // Walks along the weights laid end to end. With only the first four choices and `at` 12, the 4
    // of tap_anywhere is passed, 8 is left, and that is below the 10 of wait.
    double at = chance() * total;
    // Stands if rounding in the subtractions lets the walk run past the last weight.
    int kind = choices.back().kind;
    for (const Choice& c : choices) {
        if (at < c.weight) {
            kind = c.kind;
            break;
        }
        at -= c.weight;
    }
    switch (kind) {
        case tap:
            return tap_object(targets);
        case drag:
            return drag_object(targets, false);
        case drag_suspend:
            return drag_object(targets, true);
        case tap_anywhere: {
            const Point p = anywhere();
            return {command("tap-anywhere", "tap " + num(p.x) + " " + num(p.y))};
        }
        case back:
            return {command("back", "key back")};
        case sleep: {
            // The wait and the resume use line() and not command(), so that one sleep is counted
            // once.
            return {command("suspend", "suspend"), line("wait 1000"), line("resume")};
        }
        case alert_button:
            // Alert buttons are numbered from 1 in the script.
            return {command("alert", "alert " + std::to_string(1 + pick(alert->buttons.size())))};
        case type:
            return type_text();
        case close_ad:
            return {command("close-ad", "close-ad")};
        case settle:
            return {command("network-settle", "network-settle 200")};
        case jump:
            return {command("goto", "goto " + world_.scenes[pick(world_.scenes.size())])};
        // Also the place where the `wait` kind arrives, as it has no case of its own.
        default: {
            static constexpr int waits[] = {17, 50, 200, 400, 1000, 3500};
            return {command("wait", "wait " + std::to_string(waits[pick(std::size(waits))]))};
        }
    }
}

// next() does not call this, so scenes and dialogs get into the coverage only when the caller
// does. Empty names are left out.
void Monkey::observe() {
    const std::string scene = engine_.scenes().current_name();
    if (!scene.empty())
        coverage_.scenes.insert(scene);
    const std::string overlay = engine_.scenes().overlay_name();
    if (!overlay.empty())
        coverage_.overlays.insert(overlay);
}

}  // namespace engine
