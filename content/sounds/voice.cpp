/*
 * Turns a phrase into samples by running espeak-ng into a scratch WAV, reading that back and
 * cleaning it up. The public function repeats this at rising speeds until the result is short
 * enough. A failure at any stage comes back as an empty optional.
 */
#include "content/sounds/voice.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <vector>

extern char** environ;

namespace content {
namespace {

constexpr double kMaxSeconds = 1.5;
constexpr double kKeepSilenceMs = 30;

// Runs espeak-ng directly (no shell), so the phrase is never interpreted.
bool run_espeak(const std::string& phrase, int words_per_minute, const std::string& wav_path) {
    // The strings must outlive the spawn call because argv only points into them. The "--" ends
    // the options, so a phrase starting with a dash is still read as text.
    std::vector<std::string> args = {
        "espeak-ng", "-v",     "en-us+f3", "-p",  "68", "-s", std::to_string(words_per_minute),
        "-w",        wav_path, "--",       phrase};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<Pcm> speak_at(const std::string& phrase, int wpm, const std::string& tmp) {
    const bool spoken = run_espeak(phrase, wpm, tmp);
    std::optional<Pcm> pcm = spoken ? read_wav(tmp) : std::nullopt;
    std::error_code ignored;
    // Removed whether or not speech succeeded; the error code keeps a missing file from throwing.
    std::filesystem::remove(tmp, ignored);
    if (!pcm)
        return std::nullopt;
    trim_silence(*pcm, kKeepSilenceMs);
    if (pcm->samples.empty())
        return std::nullopt;
    // Measured after trimming, so the short fades fall on the new ends and hide the cuts.
    const double length = static_cast<double>(pcm->samples.size()) / pcm->rate;
    for (size_t i = 0; i < pcm->samples.size(); ++i)
        pcm->samples[i] *= static_cast<float>(
            fade_window(static_cast<double>(i) / pcm->rate, length, 0.005, 0.015));
    normalise(*pcm, -1.0);
    return pcm;
}

}  // namespace

std::optional<Pcm> speak(const std::string& phrase, const std::string& tmp) {
    std::optional<Pcm> best;
    // Tries six speeds. If even 200 words per minute runs over the limit, that last and fastest
    // take is returned anyway.
    for (int wpm = 150; wpm <= 200; wpm += 10) {
        best = speak_at(phrase, wpm, tmp);
        if (!best)
            break;
        if (best->samples.size() <= kMaxSeconds * best->rate)
            return best;
    }
    if (!best)
        std::cerr << "content: espeak-ng could not speak \"" << phrase << "\"\n";
    return best;
}

}  // namespace content
