/*
 * Works out which store and which flavour the game is running as, and installs the engine-wide
 * handlers for errors, keys and console output. The constructor derives the identity strings from
 * the platform's data through two static functions that depend on their arguments alone. The
 * joined store and build name then serves as the key for looking up the store record, once
 * init_config has supplied the records.
 */
#include "game/lib/helper_library.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/engine.hpp"
#include "game/app.hpp"

namespace makeover {

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7f can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Expects text in upper case already; only the mark is trimmed and raised here. An empty mark must
// be ruled out, as every string ends with the empty one.
bool ends_with_mark(const std::string& text, const std::string& mark) {
    const std::string m = upper(HelperLibrary::trim_string(mark));
    return !m.empty() && text.ends_with(m);
}

// Turns an empty platform string into an absent one, the form the static functions test for.
std::optional<std::string> present(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

const std::string banner_rule(45, '#');

}  // namespace

// Order matters: store_build is joined from store, and the banner prints the fields set before it.
// A free Google build gets "google_free".
HelperLibrary::HelperLibrary(App& app) : app_(app) {
    register_compiled_plugins(plugins_);
    const auto& info = app.engine().platform().info();
    version = info.version;
    device_id = info.device_id;
    platform = info.platform;
    store = get_store_type();
    build = get_app_free_or_paid();
    store_build = store + "_" + get_app_free_or_paid();
    display_game_config();
}

std::string HelperLibrary::get_store_type(const std::optional<std::string>& package_name,
                                          const std::string& target_store) {
    std::string result = "google";
    std::optional<std::string> prefix;
    if (package_name) {
        const size_t dot = package_name->find('.');
        if (dot == std::string::npos)
            result = "unknown";
        else
            prefix = lower(package_name->substr(0, dot));
    }
    // A google target yields to a different package prefix: "Amazon.studio.game" gives "amazon".
    // Any other target skips this step.
    if (target_store == "google" && prefix && *prefix != "google")
        return *prefix;
    static constexpr std::array<std::string_view, 5> known{"google", "amazon", "apple", "nook",
                                                           "none"};
    // A known target wins over the result set above, so "unknown" comes out only when the target
    // is not listed and the package name has no dot.
    if (std::find(known.begin(), known.end(), target_store) != known.end())
        return target_store;
    return result;
}

std::string HelperLibrary::get_app_free_or_paid(const std::optional<std::string>& version,
                                                const std::string& free_mark,
                                                const std::string& paid_mark) {
    if (!version)
        return "free";
    // With a paid mark of "p", version " 1.2p" becomes "1.2P" and counts as paid. Texts shorter
    // than four characters are free whatever they hold, so a bare "FTU" is free while "FTU1" is
    // ftu.
    const std::string text = upper(trim_string(version));
    if (text.size() < 4)
        return "free";
    // The paid mark is tested first and wins if both marks fit; the FTU prefix counts only when
    // neither does.
    if (ends_with_mark(text, paid_mark))
        return "paid";
    if (ends_with_mark(text, free_mark))
        return "free";
    return text.starts_with("FTU") ? "ftu" : "free";
}

std::string HelperLibrary::get_store_type() const {
    const auto& info = app_.engine().platform().info();
    return get_store_type(present(info.package_name), info.target_store);
}

std::string HelperLibrary::get_app_free_or_paid() const {
    const auto& config = app_.build_config();
    return get_app_free_or_paid(present(app_.engine().platform().info().version), config.free_mark,
                                config.paid_mark);
}

// Keeps a pointer, not a copy: the records must outlive this object.
void HelperLibrary::init_config(AppstoreConfig& records) {
    appstore_config = &records;
}

// Null before init_config and when no record exists under store_build.
AppstoreRecord* HelperLibrary::get_appstore_config() const {
    if (!appstore_config)
        return nullptr;
    auto it = appstore_config->find(store_build);
    return it == appstore_config->end() ? nullptr : &it->second;
}

// Looks up the paid record of the current store whatever the running build is, so a free build can
// reach it too.
AppstoreRecord* HelperLibrary::get_paid_appstore_config() const {
    if (!appstore_config)
        return nullptr;
    auto it = appstore_config->find(store + "_paid");
    return it == appstore_config->end() ? nullptr : &it->second;
}

void HelperLibrary::display_game_config() const {
    log(banner_rule);
    log("#  Store:       \t" + store);
    log("#  Store build: \t" + store_build);
    log("#  Build:       \t" + build);
    log("#  Version:     \t" + version);
    log(banner_rule);
}

void HelperLibrary::disable_console_output() {
    app_.engine().console().set_output([](const std::string&) {});
}

// The handler captures this, so the library must live as long as the engine may call it. The same
// holds for the key handler below.
void HelperLibrary::attach_unhandled_exception_handler() {
    app_.engine().on_unhandled_error = [this](const std::string& message) {
        log("Handling the unhandled error\t" + message);
        return true;
    };
}

void HelperLibrary::handle_default_keys_press() {
    app_.engine().on_key = [this](const engine::KeyEvent& e) {
        if (std::string_view(e.name) != "back" || platform != "Android")
            return false;
        // The platform sends the key going down and coming up: one question per press.
        if (e.down)
            answer_back_key();
        return true;
    };
}

void HelperLibrary::answer_back_key() {
    auto& engine = app_.engine();
    // Another press while an alert is open must not stack a second question.
    if (engine.platform().alert_open())
        return;
    engine::AlertRequest alert{"Exit game", "Do you want to exit the game?", {"No", "Yes"}};
    engine.platform().show_alert(std::move(alert), [&engine](int button) {
        // Buttons count from 1 in the order of the labels, so 2 is "Yes". Focus is released after
        // either answer.
        if (button == 2)
            engine.platform().request_exit();
        engine.input().release_focus();
    });
}

void HelperLibrary::log(const std::string& line) const {
    app_.log(line);
}

}  // namespace makeover
