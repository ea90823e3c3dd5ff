/*
 * Runs DesktopPlatform and its helper functions against temporary folders, a replaced environment
 * and a captured open_url hook, so results can be read back without a real browser or home folder.
 * The first tests call free functions for paths, device ids and the system handler. The fixture
 * then builds an Engine that owns the platform and attaches the two, after which tests send
 * touches, text and keys and inspect the stage, the photo folder or the addresses handed over.
 * Objects taken off the stage are checked for after collect().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "../../../engine/src/platform/system_open.hpp"
#include "engine/audio_backends.hpp"
#include "engine/desktop.hpp"
#include "platform_fixture.hpp"

namespace engine {
namespace {

using testing::TempDir;

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    // A null value unsets the variable. The name is kept as a pointer, so it must outlive the
    // object; the callers here pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    // Empty when the variable was not set before, which differs from being set to an empty string:
    // the destructor unsets it in the first case and puts the empty string back in the second.
    std::optional<std::string> old_;
};

TEST(DesktopPaths, FollowXdgVariablesOrTheHomeDefaults) {
    ScopedEnv home("HOME", "/home/kid");
    // An empty config folder stands in for the real one, so a user-dirs.dirs file on the machine
    // running the test cannot change the expected photo folder.
    TempDir no_config;
    ScopedEnv config_home("XDG_CONFIG_HOME", no_config.path().c_str());
    {
        ScopedEnv cache("XDG_CACHE_HOME", nullptr), pictures("XDG_PICTURES_DIR", nullptr);
        const auto paths = default_desktop_paths("makeover");
        EXPECT_EQ(paths.temp_dir, "/home/kid/.cache/makeover");
        EXPECT_EQ(paths.photo_dir, "/home/kid/Pictures/makeover");
    }
    {
        ScopedEnv cache("XDG_CACHE_HOME", "/var/c"), pictures("XDG_PICTURES_DIR", "/media/p");
        const auto paths = default_desktop_paths("makeover");
        EXPECT_EQ(paths.temp_dir, "/var/c/makeover");
        EXPECT_EQ(paths.photo_dir, "/media/p/makeover");
    }
    {
        // Relative values are not valid XDG directories.
        ScopedEnv cache("XDG_CACHE_HOME", "rel"), pictures("XDG_PICTURES_DIR", "");
        // Both the relative cache path and the empty pictures path count as unset, so the results
        // equal the home defaults.
        const auto paths = default_desktop_paths("m");
        EXPECT_EQ(paths.temp_dir, "/home/kid/.cache/m");
        EXPECT_EQ(paths.photo_dir, "/home/kid/Pictures/m");
    }
}

TEST(DesktopPaths, ThePicturesFolderOfTheUserDirsFileComesBeforeTheHomeDefault) {
    TempDir config;
    ScopedEnv home("HOME", "/home/kid"), pictures("XDG_PICTURES_DIR", nullptr),
        config_home("XDG_CONFIG_HOME", config.path().c_str());
    // The first two lines are accepted: $HOME is replaced by its value and an absolute path is
    // taken as it is. A commented line, another variable, a backtick or a missing quote makes the
    // line count for nothing, and the photo folder falls back to Pictures under HOME.
    for (const auto& [line, expected] : std::vector<std::pair<std::string, std::string>>{
             {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/home/kid/Bilder/m"},
             {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos/m"},
             {"# XDG_PICTURES_DIR=\"/srv/photos\"", "/home/kid/Pictures/m"},
             {"XDG_PICTURES_DIR=\"$OTHER/x\"", "/home/kid/Pictures/m"},
             {"XDG_PICTURES_DIR=\"/srv/`id`\"", "/home/kid/Pictures/m"},
             {"XDG_PICTURES_DIR=/srv/unquoted", "/home/kid/Pictures/m"}}) {
        // The stream is a temporary, so the file is truncated, written and closed before
        // default_desktop_paths reads it in the next statement.
        std::ofstream(config.file("user-dirs.dirs")) << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                     << line << "\n";
        EXPECT_EQ(default_desktop_paths("m").photo_dir, expected) << line;
    }
    // A second guard on a variable that pictures already holds. Destruction runs in reverse order,
    // so this one unsets it again and pictures then restores the value from before the test.
    ScopedEnv set("XDG_PICTURES_DIR", "/media/p");
    EXPECT_EQ(default_desktop_paths("m").photo_dir, "/media/p/m");
}

// Lower-case version-4 UUID: xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx.
bool is_v4_uuid(const std::string& s) {
    // In the shape a dot accepts a lower-case hex digit and v accepts 8, 9, a or b; the hyphens
    // and the 4 must match themselves. The length check comes first so that both strings can be
    // indexed together.
    const std::string shape = "........-....-4...-v...-............";
    if (s.size() != shape.size())
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool hex = (s[i] >= '0' && s[i] <= '9') || (s[i] >= 'a' && s[i] <= 'f');
        const bool ok = shape[i] == '.'   ? hex
                        : shape[i] == 'v' ? std::string("89ab").find(s[i]) != std::string::npos
                                          : s[i] == shape[i];
        if (!ok)
            return false;
    }
    return true;
}

TEST(DesktopDeviceId, IsARandomUuidKeptInTheFolder) {
    EXPECT_TRUE(is_v4_uuid(random_uuid()));
    EXPECT_NE(random_uuid(), random_uuid());
    TempDir dir;
    // The test itself does not create this nested folder before asking for the id.
    const auto folder = dir.file("cache/app");
    const auto id = desktop_device_id(folder);
    EXPECT_TRUE(is_v4_uuid(id));
    EXPECT_EQ(desktop_device_id(folder), id);
    // Content that is no UUID must be replaced by a new id, and the last check shows that the
    // replacement was stored too.
    std::ofstream(folder + "/device_id") << "garbage\n";
    const auto replaced = desktop_device_id(folder);
    EXPECT_TRUE(is_v4_uuid(replaced));
    EXPECT_NE(replaced, id);
    EXPECT_EQ(desktop_device_id(folder), replaced);
}

// The address goes to xdg-open as its one argument, and a machine without the handler says so
// in the console instead of staying silent.
TEST(SystemHandler, IsStartedWithTheAddressOrReportedAsMissing) {
    TempDir bin, empty;
    const std::string handed = bin.file("handed.txt");
    std::ofstream(bin.file("xdg-open")) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << handed << "'\n";
    std::filesystem::permissions(bin.file("xdg-open"), std::filesystem::perms::owner_all);
    // The space, the ampersand and the $(x) would be split or expanded if the address passed
    // through a shell, so an exact match proves that it arrived as a single argument.
    const std::string url = "https://example.com/a b?c=1&d=$(x)";
    {
        ScopedEnv path("PATH", bin.path().c_str());
        EXPECT_TRUE(system_open::open_with_system_handler(url));
        // The handler runs on its own; the game does not wait for it.
        for (int i = 0; i < 500 && !std::filesystem::exists(handed); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the file when it opens the redirection, before printf writes to it.
        // Existence alone could therefore mean an empty file, and the short pause lets the text
        // arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(handed);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, url);
    }
    ScopedEnv path("PATH", empty.path().c_str());
    EXPECT_FALSE(system_open::open_with_system_handler(url));
    TempDir temp;
    EngineServices services;
    auto platform = std::make_unique<DesktopPlatform>(SystemInfo{}, temp.path() + "/photos");
    // The pointer is about to move into services and on to the engine, so the reference is taken
    // first. It can be used as long as the engine lives.
    DesktopPlatform& desktop = *platform;
    services.platform = std::move(platform);
    services.audio = make_headless_audio();
    services.http = std::make_unique<testing::FakeHttp>();
    Engine engine(testing::small_screen(temp.path()), std::move(services));
    std::vector<std::string> lines;
    engine.console().set_output([&lines](const std::string& line) { lines.push_back(line); });
    desktop.attach(engine);
    desktop.open_url(url);
    EXPECT_EQ(lines,
              std::vector<std::string>{"open_url: the system's handler could not be started"});
}

class DesktopPlatformTest : public ::testing::Test {
  protected:
    DesktopPlatformTest() {
        // The photo library is a subfolder that the fixture does not create, so a test that needs
        // a file there beforehand makes the folder itself.
        auto platform = std::make_unique<DesktopPlatform>(SystemInfo{}, photos_.path() + "/lib");
        platform_ = platform.get();
        // Takes the place of the system handler: addresses the platform agrees to open land in
        // handed_over_, and returning true reports success.
        platform_->on_open_url = [this](const std::string& url) {
            handed_over_.push_back(url);
            return true;
        };
        EngineServices services;
        services.platform = std::move(platform);
        services.audio = make_headless_audio();
        services.http = std::make_unique<testing::FakeHttp>();
        engine_ =
            std::make_unique<Engine>(testing::small_screen(temp_.path()), std::move(services));
        engine_->console().disable();
        platform_->attach(*engine_);
    }
    // Returns the topmost child of the stage as a Group, or null when the stage is empty or
    // something other than a Group is on top. It finds the platform's layer only while that layer
    // is the last child.
    Group* layer() {
        auto& stage = engine_->stage();
        return stage.child_count() ? dynamic_cast<Group*>(stage.child_at(stage.child_count() - 1))
                                   : nullptr;
    }

    // Declared before engine_, so the folders are removed after the engine is destroyed.
    TempDir temp_, photos_;
    std::unique_ptr<Engine> engine_;
    // Not owned: the engine holds the platform, and this pointer is valid until engine_ goes.
    DesktopPlatform* platform_ = nullptr;
    std::vector<std::string> handed_over_;
};

TEST_F(DesktopPlatformTest, OpensOnlyWebAndMailAddresses) {
    for (auto url :
         {"https://example.com/a?b=c", "HTTP://example.com", "mailto:a@b.c", "file:///etc/passwd",
          "--help", "javascript:alert(1)", "https://example.com/\nsecond", "app.desktop"})
        platform_->open_url(url);
    // The scheme is matched without regard to case. The address with a line break is refused
    // although it begins with https, as are file and javascript addresses and words without a
    // scheme.
    EXPECT_EQ(handed_over_, (std::vector<std::string>{"https://example.com/a?b=c",
                                                      "HTTP://example.com", "mailto:a@b.c"}));
    EXPECT_EQ(platform_->opened_urls().size(), 8u);  // every request is still recorded
}

TEST_F(DesktopPlatformTest, PhotosAreCopiedUnderFreeNames) {
    std::ofstream(temp_.file("photo.png")) << "png bytes";
    EXPECT_TRUE(platform_->save_to_photo_library(temp_.file("photo.png")));
    EXPECT_TRUE(platform_->save_to_photo_library(temp_.file("photo.png")));
    EXPECT_FALSE(platform_->save_to_photo_library(temp_.file("missing.png")));
    // The second copy of the same source gets -2 before the extension, and the failed save of the
    // missing file adds no entry.
    EXPECT_EQ(platform_->photo_library(), (std::vector<std::string>{"photo.png", "photo-2.png"}));
    std::ifstream copy(photos_.path() + "/lib/photo-2.png");
    std::string bytes;
    std::getline(copy, bytes);
    EXPECT_EQ(bytes, "png bytes");
}

TEST_F(DesktopPlatformTest, PhotosNeverReplaceAFile) {
    std::ofstream(temp_.file("photo.png")) << "new";
    std::filesystem::create_directories(photos_.path() + "/lib");
    std::ofstream(photos_.path() + "/lib/photo.png") << "kept";  // put there by someone else
    EXPECT_TRUE(platform_->save_to_photo_library(temp_.file("photo.png")));
    EXPECT_FALSE(platform_->save_to_photo_library(temp_.path()));  // a folder is no picture
    // The library lists what this platform saved, so the photo.png that was already in the folder
    // is absent from it.
    EXPECT_EQ(platform_->photo_library(), std::vector<std::string>{"photo-2.png"});
    std::string kept, copied;
    std::ifstream(photos_.path() + "/lib/photo.png") >> kept;
    std::ifstream(photos_.path() + "/lib/photo-2.png") >> copied;
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(copied, "new");
    // No temporary file is left beside the photos.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(photos_.path() + "/lib"),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(DesktopPhotoLibrary, PhotosAreNamedAfterTheAppAndTheTime) {
    TempDir temp, photos;
    SystemInfo info;
    info.app_name = "Princess Makeover";
    DesktopPlatform platform(info, photos.path());
    std::ofstream(temp.file("zestwickgamesllcgametmpshot@2x.jpeg")) << "jpeg";
    // Three quick saves will mostly fall within one second, where the time alone cannot tell them
    // apart; the set below shows that the names still differ.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(
            platform.save_to_photo_library(temp.file("zestwickgamesllcgametmpshot@2x.jpeg")));
    const auto& names = platform.photo_library();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    for (const auto& name : names) {
        // "Princess Makeover 2024-05-01 16.30.05.jpeg", a number before ".jpeg" from the second
        // photo of the same second.
        EXPECT_TRUE(name.starts_with("Princess Makeover 20") && name.ends_with(".jpeg")) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(photos.path() + "/" + name)) << name;
    }
}

TEST(DesktopRatingPopup, OpensTheStorePageOfTheBuildsStore) {
    SystemInfo info;
    info.package_name = "amazon.free.makeover.studio";
    // The request's fields are the Apple id, the Nook EAN, a list and the store. An empty page
    // means that nothing may be opened: the store is unknown or none, its id is missing, or the id
    // holds characters other than digits, as in 10473;x. The google and amazon pages are built
    // from the package name instead.
    const std::vector<std::pair<RatingRequest, std::string>> cases{
        {{"1047382915", "", {}, "apple"},
         "https://apps.apple.com/app/id1047382915?action=write-review"},
        {{"", "2940151234566", {}, "nook"}, "https://www.barnesandnoble.com/w/?ean=2940151234566"},
        {{"", "", {}, "google"},
         "https://play.google.com/store/apps/details?id=amazon.free.makeover.studio"},
        {{"", "", {}, "amazon"},
         "https://www.amazon.com/gp/mas/dl/android?p=amazon.free.makeover.studio"},
        {{"", "", {}, "none"}, ""},
        {{"", "", {}, "unknown"}, ""},
        {{"", "", {}, "apple"}, ""},
        {{"10473;x", "", {}, "apple"}, ""},
        {{"", "29401&a=b", {}, "nook"}, ""},
    };
    for (const auto& [request, page] : cases) {
        DesktopPlatform platform(info, "");
        std::vector<std::string> opened;
        platform.on_open_url = [&opened](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        platform.show_rating_popup(request);
        // The request is recorded even when no page is opened.
        EXPECT_EQ(platform.rating_popups().size(), 1u);
        EXPECT_EQ(opened, page.empty() ? std::vector<std::string>{} : std::vector{page})
            << request.store << " " << request.apple_id << " " << request.nook_ean;
    }
    // Package names that are empty, hold a space or slash, or have an empty part between dots must
    // not end up in a store address. The platform is built anew for each name because it receives
    // the info in its constructor.
    for (const char* package : {"", "no spaces.allowed", "a..b", "x/y"}) {
        info.package_name = package;
        DesktopPlatform platform(info, "");
        bool opened = false;
        platform.on_open_url = [&opened](const std::string&) { return opened = true; };
        platform.show_rating_popup({"", "", {}, "google"});
        EXPECT_FALSE(opened) << package;
    }
}

TEST_F(DesktopPlatformTest, AnAlertIsDrawnAboveTheStageAndTakesEveryTouch) {
    // With no alert and no field shown, the platform leaves the touch to the game.
    EXPECT_FALSE(platform_->take_touch(TouchPhase::began, 200, 300));
    platform_->take_touch(TouchPhase::ended, 200, 300);
    int answer = 0;
    platform_->show_alert({"Exit game", "Do you want to exit the game?", {"No", "Yes"}},
                          [&](int b) { answer = b; });
    Group* shown = layer();
    ASSERT_NE(shown, nullptr);
    // The new Rect becomes the topmost child, so layer() would return null here until before_frame
    // moves the platform's group back to the top.
    engine_->stage().add<Rect>(10, 10);  // something the game adds later
    platform_->before_frame();
    EXPECT_EQ(layer(), shown);

    // The second button sits right of the centre, in the panel's lower part.
    const Bounds panel = shown->content_bounds();
    double bx = 0, by = 0;
    // Searches by shape and place, since the button has no name to look up: a rounded rectangle
    // under 200 wide whose centre lies right of x = 200. If none matches, bx stays 0 and the
    // assertion below stops the test before it touches a wrong spot.
    for (const DisplayObject* o : descendants(*shown))
        if (o->kind() == ObjectKind::rounded_rect && o->width() < 200 &&
            o->content_bounds().center_x() > 200) {
            bx = o->content_bounds().center_x();
            by = o->content_bounds().center_y();
        }
    ASSERT_GT(bx, 0);
    EXPECT_TRUE(panel.contains({bx, by}));
    EXPECT_TRUE(platform_->take_touch(TouchPhase::began, 5, 5));  // the cover takes it
    EXPECT_TRUE(platform_->take_touch(TouchPhase::ended, bx, by));
    EXPECT_EQ(answer, 0);  // began elsewhere: not a press of the button
    EXPECT_TRUE(platform_->take_touch(TouchPhase::began, bx, by));
    EXPECT_TRUE(platform_->take_touch(TouchPhase::ended, bx, by));
    // Buttons are numbered from 1, so Yes, the second label, answers 2; 0 still means no answer.
    EXPECT_EQ(answer, 2);
    EXPECT_FALSE(platform_->alert_open());
    engine_->stage().collect();
    // With the alert's group gone the Rect is on top and layer() returns null. The old pointer is
    // just compared, as its object may no longer exist.
    EXPECT_NE(layer(), shown);
}

TEST_F(DesktopPlatformTest, TheTextFieldIsEditedAfterATouchOnIt) {
    // The first four numbers are the centre and the size: the field spans x 100 to 300 and y 80 to
    // 120. The touch at (150, 105) is therefore inside and the one at (200, 400) outside.
    platform_->show_text_field({200, 100, 200, 40, 14, true, {}});
    EXPECT_FALSE(platform_->take_touch(TouchPhase::began, 200, 400));  // elsewhere: the game's
    platform_->take_touch(TouchPhase::ended, 200, 400);
    EXPECT_FALSE(platform_->editing());
    EXPECT_TRUE(platform_->take_touch(TouchPhase::began, 150, 105));
    EXPECT_TRUE(platform_->take_touch(TouchPhase::ended, 150, 105));
    EXPECT_TRUE(platform_->editing());
    platform_->type_text("ana@x.");
    platform_->type_text("é");
    platform_->erase_last_character();  // a whole two-byte character
    platform_->type_text("fr");
    EXPECT_EQ(platform_->text_field_text(), "ana@x.fr");
    // A touch outside the field ends editing, and text typed after that is dropped.
    platform_->take_touch(TouchPhase::began, 200, 400);
    EXPECT_FALSE(platform_->editing());
    platform_->type_text("ignored");
    EXPECT_EQ(platform_->text_field_text(), "ana@x.fr");
    platform_->hide_text_field();
    engine_->stage().collect();
    // Hiding the field must also take away the group that held it, leaving the stage empty.
    EXPECT_EQ(engine_->stage().child_count(), 0u);
}

// The text nodes of the native layer, in drawing order.
std::vector<std::string> layer_texts(Group* layer) {
    // A null layer gives an empty list, so callers can pass layer() directly.
    std::vector<std::string> texts;
    if (layer)
        for (const DisplayObject* o : descendants(*layer))
            if (auto* t = dynamic_cast<const Text*>(o))
                texts.push_back(t->text());
    return texts;
}

TEST_F(DesktopPlatformTest, TheFieldPlacesItsCaretByTouchAndSelectsByDragging) {
    platform_->show_text_field({200, 100, 200, 40, 14, true, {}});
    platform_->set_text_field_text("friend@example.org");
    // Touching the left end puts the caret before the first letter.
    EXPECT_TRUE(platform_->take_touch(TouchPhase::began, 101, 100));
    EXPECT_EQ(platform_->editor().caret(), 0u);
    // Dragging to the right end selects the whole address.
    EXPECT_TRUE(platform_->take_touch(TouchPhase::moved, 299, 100));
    EXPECT_TRUE(platform_->take_touch(TouchPhase::ended, 299, 100));
    EXPECT_EQ(platform_->selected_text(), "friend@example.org");
    // Typing replaces the selection; without one the new text would be inserted beside the old.
    platform_->type_text("pal@example.org");
    EXPECT_EQ(platform_->text_field_text(), "pal@example.org");
    platform_->edit_key(EditKey::home);
    // Home puts the caret before the p, and deleting forward turns pal into al.
    platform_->edit_key(EditKey::delete_forward);
    EXPECT_EQ(platform_->text_field_text(), "al@example.org");
}

TEST_F(DesktopPlatformTest, ALongTextScrollsToKeepTheCaretInView) {
    // At 120 wide the field cannot show the 44 characters typed below. The single text node then
    // holds just the visible part: the end of the address while the caret is at the end, and its
    // beginning after the home key.
    platform_->show_text_field({200, 100, 120, 40, 14, true, {}});
    ASSERT_TRUE(platform_->take_touch(TouchPhase::began, 200, 100));
    platform_->take_touch(TouchPhase::ended, 200, 100);
    const std::string address = "a.very.long.address.for.a.friend@example.org";
    platform_->type_text(address);
    auto shown = layer_texts(layer());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(address.ends_with(shown[0])) << shown[0];
    EXPECT_LT(shown[0].size(), address.size());
    platform_->edit_key(EditKey::home);
    shown = layer_texts(layer());
    EXPECT_TRUE(address.starts_with(shown[0])) << shown[0];
    EXPECT_LT(shown[0].size(), address.size());
}

TEST_F(DesktopPlatformTest, TheCompositionShowsAtTheCaretUntilCommitted) {
    platform_->show_text_field({200, 100, 200, 40, 14, true, {}});
    ASSERT_TRUE(platform_->take_touch(TouchPhase::began, 200, 100));
    platform_->take_touch(TouchPhase::ended, 200, 100);
    platform_->type_text("ab");
    // Moves the caret between a and b, so the composition must appear in the middle and not at the
    // end.
    platform_->edit_key(EditKey::left);
    platform_->set_composition("\xe3\x81\x8b", 1);  // か, still being composed
    EXPECT_TRUE(platform_->composing());
    // The literal is split because a hex escape takes in as many hex digits as follow it, and the
    // letter b would be read as part of \x8b.
    EXPECT_EQ(layer_texts(layer()), std::vector<std::string>{"a\xe3\x81\x8b"
                                                             "b"});
    // The composition is drawn but is not yet part of the field's text.
    EXPECT_EQ(platform_->text_field_text(), "ab");
    platform_->type_text("\xe3\x81\x8b");  // the input method commits it
    EXPECT_FALSE(platform_->composing());
    EXPECT_EQ(platform_->text_field_text(),
              "a\xe3\x81\x8b"
              "b");
    platform_->stop_editing();
    platform_->edit_key(EditKey::backspace);  // not editing: the key does nothing
    EXPECT_EQ(platform_->text_field_text(),
              "a\xe3\x81\x8b"
              "b");
}

TEST_F(DesktopPlatformTest, TheNookPopupOpensTheStorePageOfANumericEan) {
    platform_->show_rating_popup({"", "2940151234566", {"nook"}, "nook"});
    platform_->show_rating_popup({"", "29401/../x", {"nook"}, "nook"});
    platform_->show_rating_popup({"", "", {"nook"}, "nook"});
    platform_->show_rating_popup({"1047382915", "", {"google"}, ""});
    // One of the four requests opens a page. The second EAN holds a slash and dots that would
    // change the path, the third is empty, and the last names no store although it has an Apple
    // id.
    EXPECT_EQ(handed_over_,
              std::vector<std::string>{"https://www.barnesandnoble.com/w/?ean=2940151234566"});
    EXPECT_EQ(platform_->rating_popups().size(), 4u);
}

}  // namespace
}  // namespace engine
