/*
 * Tests a running engine against rules meant to hold after any event and answers the first broken
 * one as a message, or an empty string. check() starts with the scenes and goes through the other
 * checks in a fixed order, skipping the rest once one fails. The checks are not purely passive:
 * one finishes pending saves, one renders a frame and one calls the game's own function. Files
 * already found whole are remembered between calls, so an unchanged file is not read again.
 */
#include "engine/invariants.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/files.hpp"
#include "engine/json.hpp"
#include "engine/raster.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// 4 x 1048576 = 4194304 bytes, the limit given to read_file.
constexpr size_t max_json_check_bytes = size_t(4) << 20;

std::string count_text(size_t n, const char* what) {
    return std::to_string(n) + " " + what;
}

// The length is tested first, because for a shorter string the subtraction would wrap round and
// compare would throw.
bool ends_with(const std::string& s, const char* tail) {
    return s.size() >= std::char_traits<char>::length(tail) &&
           s.compare(s.size() - std::char_traits<char>::length(tail), std::string::npos, tail) == 0;
}

// A PNG file ends with its IEND chunk (type, then its four CRC bytes).
bool whole_png(const std::string& path) {
    FilePtr file = open_regular_file(path);
    if (!file)
        return false;
    unsigned char head[8], tail[12];
    // The last 12 bytes are the final chunk's length, type and CRC, four bytes each, so the type
    // sits at 4 to 7. A file too short for either read, or for the seek, is not whole.
    if (std::fread(head, 1, 8, file.get()) != 8 || std::fseek(file.get(), -12, SEEK_END) != 0 ||
        std::fread(tail, 1, 12, file.get()) != 12)
        return false;
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return std::equal(head, head + 8, signature) && std::equal(tail + 4, tail + 8, "IEND");
}

}  // namespace

Invariants::Invariants(Engine& engine, HeadlessPlatform& platform, const MonkeyWorld& world,
                       InvariantLimits limits)
    : engine_(engine), platform_(platform), world_(world), limits_(limits) {}

std::string Invariants::check() {
    std::string failure = check_scenes();
    for (auto next :
         {&Invariants::check_timing, &Invariants::check_temp_dir, &Invariants::check_frame,
          &Invariants::check_memory, &Invariants::check_platform, &Invariants::check_game})
        if (failure.empty())
            failure = (this->*next)();
    return failure;
}

// The game's own rules are optional; without a function for them this check passes.
std::string Invariants::check_game() {
    std::string failure;
    if (world_.invariants)
        engine_.guarded([&] { failure = world_.invariants(); });
    return failure;
}

std::string Invariants::check_scenes() {
    std::string alive;
    size_t count = 0;
    for (const std::string& name : world_.scenes) {
        const Scene* scene = engine_.scenes().find(name);
        // A scene counts while it has a view; one that is merely known by name does not.
        if (scene && scene->view()) {
            alive += (count++ ? ", " : "") + name;
        }
    }
    // During a transition the scene that leaves and the one that enters may both have a view.
    const size_t allowed = engine_.scenes().transitioning() ? 2 : 1;
    if (count > allowed)
        return count_text(count, "game scenes exist at once: ") + alive;
    return {};
}

std::string Invariants::check_timing() {
    // A single orphaned tween is a failure, whereas running timers and tweens are held against
    // limits, and a count equal to its limit passes.
    if (const size_t orphaned = engine_.tweens().orphaned_count(); orphaned > 0)
        return std::to_string(orphaned) +
               " tweens lost their object while they still drove it (it was destroyed without "
               "stopping them; the last drove \"" +
               engine_.tweens().last_orphan() + "\")";
    if (engine_.timers().active_count() > limits_.timers)
        return count_text(engine_.timers().active_count(), "timers are running");
    if (engine_.tweens().active_count() > limits_.tweens)
        return count_text(engine_.tweens().active_count(), "tweens are running");
    return {};
}

// Judges by the ending of the name: PNG files by their two ends, JSON files by parsing them. Other
// files have no known form to test and count as whole.
bool Invariants::whole_file(const std::string& path) {
    if (ends_with(path, ".png"))
        return whole_png(path);
    if (ends_with(path, ".json")) {
        const auto text = read_file(path, max_json_check_bytes);
        return text && parse_json(*text).has_value();
    }
    return true;
}

std::string Invariants::check_temp_dir() {
    const std::string dir = engine_.assets().temp_dir();
    if (dir.empty())
        return {};
    // The files as the saves asked for so far leave them (each replaced whole, in the end).
    engine_.assets().saves().finish();
    size_t files = 0;
    uintmax_t bytes = 0;
    const bool transfers = engine_.http().in_flight() > 0;
    std::error_code ec;
    // With the error_code overloads, a directory that cannot be opened or walked further ends the
    // loop instead of throwing.
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string path = it->path().string();
        const uintmax_t size = it->file_size(ec);
        ++files;
        bytes += size;
        // A download being written has a temporary name until it is complete.
        if (is_temporary_name(it->path().filename().string())) {
            // Temporary names are expected while a transfer is in flight. Such a file counts
            // towards the limits, but its unfinished content is not judged.
            if (!transfers)
                return "a stray temporary file in the temporary directory: " + path;
            continue;
        }
        // Size and time of change together stand for the content: while both are the same, the
        // earlier verdict holds. A torn file is never stored, so it fails again at the next check.
        const auto changed = it->last_write_time(ec).time_since_epoch().count();
        const std::pair<uintmax_t, int64_t> stamp{size, int64_t(changed)};
        if (auto known = checked_files_.find(path);
            known != checked_files_.end() && known->second == stamp)
            continue;
        if (!whole_file(path))
            return "a torn file in the temporary directory: " + path;
        checked_files_[path] = stamp;
    }
    if (files > limits_.temp_files)
        return count_text(files, "files in the temporary directory");
    if (bytes > limits_.temp_bytes)
        return std::to_string(bytes) + " bytes in the temporary directory";
    // Entries of deleted files stay in the map. With a limit of 100 files it is emptied once it
    // holds more than 400, and the next check reads the files afresh.
    if (checked_files_.size() > 4 * limits_.temp_files)
        checked_files_.clear();
    return {};
}

std::string Invariants::check_memory() {
    long pages = 0, resident = 0;
    // The second number is the resident size in pages. Where this file does not exist, resident
    // stays 0 and the check passes.
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    // The product is taken before the shift: 51200 pages of 4096 bytes are 209715200 bytes, or 200
    // MB. Parts of a megabyte are dropped.
    const size_t mb = size_t(resident) * size_t(::sysconf(_SC_PAGESIZE)) >> 20;
    if (mb > limits_.resident_mb)
        return std::to_string(mb) + " MB resident";
    return {};
}

std::string Invariants::check_platform() {
    // answer_alert accepts numbers from 1 to the count of buttons, so an alert without any could
    // not be answered and would hold up those behind it.
    if (const AlertRequest* alert = platform_.open_alert(); alert && alert->buttons.empty())
        return "the open alert \"" + alert->title + "\" has no button to answer it";
    if (platform_.waiting_alerts() > limits_.waiting_alerts)
        return count_text(platform_.waiting_alerts(), "alerts wait to be answered");
    const std::pair<const char*, size_t> records[] = {
        {"opened pages", platform_.opened_urls().size()},
        {"rating popups", platform_.rating_popups().size()},
        {"photos", platform_.photo_library().size()}};
    for (const auto& [what, size] : records)
        if (size > limits_.platform_records)
            return count_text(size, what) + " are remembered by the platform";
    return {};
}

std::string Invariants::check_frame() {
    // Rendering comes first, so that the damage read below belongs to the current stage.
    engine_.renderer().render(engine_.stage());
    const Raster& frame = engine_.renderer().frame();
    // A rectangle may touch the edge: on a frame 320 wide, x 300 with width 20 passes and width 21
    // fails.
    for (const PixelRect& r : engine_.renderer().last_stats().damage)
        if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x + r.w > frame.width() ||
            r.y + r.h > frame.height())
            return "the frame's damage " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                   std::to_string(r.w) + "x" + std::to_string(r.h) + " leaves the screen";
    return {};
}

}  // namespace engine
