/*
 * Plays sounds through SDL2_mixer. Sounds are decoded whole at load and kept until the object is
 * destroyed, so an id stays good for the object's life. Ids and channels count from 1 here,
 * leaving 0 to mean failure or none, while the mixer counts channels from 0. play() flags a
 * channel as started, and update() polls the flagged channels and reports those the mixer has
 * finished.
 */
#include "sdl_audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/files.hpp"

namespace engine {

std::unique_ptr<SdlAudio> SdlAudio::open(std::string& error, bool& subsystem_left) {
    subsystem_left = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        subsystem_left = true;
        return nullptr;
    }
    Mix_AllocateChannels(channel_count);
    // Mix_Pause stores the tick count as its paused flag: a pause in the first millisecond
    // after start-up would be lost.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The rate comes from what the device really got, not from what was asked for. With 16-bit
    // stereo at 44100 Hz it is 2 * 2 * 44100 / 1000 = 176.4 bytes per millisecond.
    return std::make_unique<SdlAudio>(double(SDL_AUDIO_BITSIZE(format) / 8) * channels * frequency /
                                      1000.0);
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    // Freed by hand because members are destroyed only after this body, when the mixer would
    // already be closed.
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlAudio::load(const std::string& path) {
    std::string error;
    FilePtr file = open_regular_file(path, &error);
    if (!file) {
        log("Unable to load sound " + path + ": " + error);
        return 0;
    }
    // The stream takes over the FILE only if it is created; otherwise FilePtr still closes it.
    SDL_RWops* rw = SDL_RWFromFP(file.get(), SDL_TRUE);
    if (rw)
        file.release();  // closed with the SDL stream
    Mix_Chunk* loaded = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!loaded) {
        log("Unable to load sound " + path + ": " + Mix_GetError());
        return 0;
    }
    chunks_.emplace_back(loaded);
    return SoundId(chunks_.size());
}

Mix_Chunk* SdlAudio::chunk(SoundId sound) const {
    if (sound < 1 || size_t(sound) > chunks_.size())
        return nullptr;
    return chunks_[size_t(sound - 1)].get();
}

double SdlAudio::length_ms(SoundId sound) const {
    const Mix_Chunk* c = chunk(sound);
    // alen counts decoded bytes in the device's format: 176400 bytes at 176.4 per millisecond give
    // 1000 ms.
    return c && bytes_per_ms_ > 0 ? c->alen / bytes_per_ms_ : 0;
}

int SdlAudio::find_free_channel() const {
    for (int c = 1; c <= channel_count; ++c)
        if (!Mix_Playing(c - 1))
            return c;
    return 0;
}

bool SdlAudio::play(int channel, SoundId sound, int loops, double fade_in_ms) {
    Mix_Chunk* c = chunk(sound);
    if (!valid(channel) || !c)
        return false;
    // A fade that is NaN or infinite becomes none, and the clamp keeps the conversion to int in
    // range.
    const int ms = std::isfinite(fade_in_ms) ? int(std::clamp(fade_in_ms, 0.0, 1e9)) : 0;
    const int started = ms > 0 ? Mix_FadeInChannel(channel - 1, c, loops, ms)
                               : Mix_PlayChannel(channel - 1, c, loops);
    if (started < 0) {
        log(std::string("Unable to play sound: ") + Mix_GetError());
        return false;
    }
    started_[size_t(channel - 1)] = true;
    return true;
}

void SdlAudio::pause(int channel) {
    if (valid(channel))
        Mix_Pause(channel - 1);
}

void SdlAudio::resume(int channel) {
    if (valid(channel))
        Mix_Resume(channel - 1);
}

void SdlAudio::stop(int channel) {
    if (!valid(channel))
        return;
    // With the flag down, update() does not report a stopped channel as finished.
    started_[size_t(channel - 1)] = false;
    Mix_HaltChannel(channel - 1);
}

bool SdlAudio::is_playing(int channel) const {
    // The mixer counts a paused channel as playing, so both states must be asked for.
    return valid(channel) && Mix_Playing(channel - 1) && !Mix_Paused(channel - 1);
}

bool SdlAudio::is_paused(int channel) const {
    return valid(channel) && Mix_Playing(channel - 1) && Mix_Paused(channel - 1);
}

void SdlAudio::update(double /*now_ms*/) {
    for (int c = 1; c <= channel_count; ++c) {
        bool& started = started_[size_t(c - 1)];
        if (started && !Mix_Playing(c - 1)) {
            // Cleared before the callback, which may start another sound on this same channel and
            // set the flag again.
            started = false;
            if (on_channel_finished)
                on_channel_finished(c);
        }
    }
}

void SdlAudio::log(const std::string& line) const {
    if (on_log)
        on_log(line);
}

}  // namespace engine
