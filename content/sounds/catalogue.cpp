// json/audio.json and every sound it names: voices, effects and the music loop.
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/catalogue.hpp"
#include "content/generators.hpp"
#include "content/sounds/effects.hpp"
#include "content/sounds/music.hpp"
#include "content/sounds/pcm.hpp"
#include "content/sounds/voice.hpp"

namespace content {
namespace {

// Each key is the entry's name in the JSON table, the stem of its file name and the argument of
// synthesise_effect(), which gives an empty sound for a key it does not know. A key added here
// therefore needs its effect there too.
const std::vector<std::string>& effect_keys() {
    static const std::vector<std::string> keys = {"top_menu_item_tap",
                                                  "top_menu_open",
                                                  "picture",
                                                  "next_previous",
                                                  "side_menu_item_tap",
                                                  "deskitem_selected",
                                                  "desk_swipe",
                                                  "tweezers",
                                                  "apply_face_mask",
                                                  "shower",
                                                  "eye_strips",
                                                  "humidifier",
                                                  "powder_falling",
                                                  "powder_sparkles"};
    return keys;
}

// Pairs of catalogue key and spoken phrase. Only the key reaches the JSON table; the phrase goes
// to speak() alone, so rewording a line changes the sound but neither its path nor its record.
const std::vector<std::pair<std::string, std::string>>& voice_phrases() {
    static const std::vector<std::pair<std::string, std::string>> phrases = {
        {"voice_hazel", "Hazel!"},
        {"voice_ruby", "Ruby!"},
        {"voice_ivy", "Ivy!"},
        {"voice_time", "It's spa time!"},
        {"voice_experimenting", "Let's start experimenting!"},
        {"voice_fashionable", "Let's get fashionable!"},
        {"voice_day", "Ready for the big day!"},
        {"voice_eyebrows", "Perfect eyebrows!"},
        {"voice_masks", "I love face masks!"},
        {"voice_shoes", "Love those shoes!"},
        {"voice_butterflies", "Beautiful butterflies!"},
        {"voice_dress", "What a pretty dress!"},
        {"voice_wow", "Wow!"},
        {"voice_spa_fun", "Spa fun!"},
        {"voice_sweet", "Sweet!"},
        {"voice_very_cool", "Very cool!"},
        {"voice_fantastic", "Fantastic!"},
        {"voice_wicked", "Wicked!"},
        {"voice_impressive", "Impressive!"},
        {"voice_rad", "Rad!"},
        {"voice_unique", "So unique!"},
        {"voice_creative", "How creative!"},
        {"voice_love_fashion", "I love fashion!"},
        {"voice_cute", "So cute!"},
        // The parental gate's line as it opens.
        {"voice_ask_grown_up", "Ask a grown-up"},
    };
    return phrases;
}

// Relative to the output directory, because the same string goes into the JSON and, prefixed with
// out_dir, names the file on disk: "shower" gives "sounds/shower.wav" in both places.
std::string sound_path(const std::string& key) {
    return "sounds/" + key + ".wav";
}

nlohmann::ordered_json record(const std::string& key) {
    return {{"file_path", sound_path(key)}, {"preload", true}, {"is_repeating", key == "music"}};
}

}  // namespace

// Every sound is a job of its own; the music, the longest, is made first.
void generate_sounds(const Site& site) {
    const std::string out_dir = site.out_dir;
    // Made before the first job is handed over, since the jobs write their files into it.
    std::filesystem::create_directories(out_dir + "/sounds");
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    // The directory is captured by value, and each job below gets its finished path as a string of
    // its own, so no job refers to this function's locals or to the loop variables.
    const auto path = [out_dir](const std::string& key) { return out_dir + "/" + sound_path(key); };
    table["music"] = record("music");
    run_job(site, 1e8, [file = path("music")] { write_wav(file, compose_music()); });
    for (const std::string& key : effect_keys()) {
        table[key] = record(key);
        run_job(site, 1e5, [key, file = path(key)] { write_wav(file, synthesise_effect(key)); });
    }
    for (const auto& [key, phrase] : voice_phrases()) {
        table[key] = record(key);
        // The init-captures copy the structured bindings, which C++17 does not let a lambda
        // capture by plain name. The scratch file carries the key, as in "voice_wow.speech.tmp",
        // so two voices in the making cannot overwrite each other's speech.
        run_job(site, 1e7, [key = key, phrase = phrase, file = path(key), out_dir] {
            std::optional<Pcm> voice = speak(phrase, out_dir + "/sounds/" + key + ".speech.tmp");
            if (!voice)
                std::cerr << "content: " << key << " falls back to a chime\n";
            // A voice that could not be spoken still gets a file, so the path recorded in the
            // table leads to a sound either way.
            write_wav(file, voice ? *voice : fallback_chime());
        });
    }
    // The records follow from the keys alone, not from what the jobs produce. The ordered object
    // keeps insertion order: music, effects, then voices.
    write_json_file(out_dir + "/json/audio.json", table.dump(2));
}

}  // namespace content
