/*
 * Builds short interface sounds from sines and filtered noise, without recorded samples. Each
 * recipe allocates a silent buffer of fixed length, mixes its layers into it and returns it.
 * synthesise_effect picks the recipe by key and passes the result through finish, which sets the
 * level and softens the ends; fallback_chime takes the same last step. The recipes share no
 * changing state, and their noise seeds are fixed. Helpers add to the buffer, while some recipes
 * assign their base layer, so such a base must come first.
 */
#include "content/sounds/effects.hpp"

#include <cmath>
#include <functional>
#include <map>

namespace content {
namespace {

constexpr int kRate = 44100;

// Fixes the length of the sound: 0.5 seconds gives 22050 samples. The helpers stop at the end of
// the buffer, so a layer that runs longer is cut off.
Pcm silence(double seconds) {
    Pcm pcm;
    pcm.rate = kRate;
    pcm.samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    return pcm;
}

double time_of(size_t i) {
    return static_cast<double>(i) / kRate;
}

// A decaying sine starting at `at` seconds, with a glide from f0 towards f1.
void add_tone(Pcm& pcm, double at, double f0, double f1, double glide, double attack, double decay,
              double gain) {
    // The phase is summed sample by sample because the frequency moves; computing it from the
    // current frequency and time would bend the pitch wrongly.
    double phase = 0;
    for (size_t i = static_cast<size_t>(at * kRate); i < pcm.samples.size(); ++i) {
        const double t = time_of(i) - at;
        // Starts at f0 and closes in on f1, with 37% of the gap left after `glide` seconds. In
        // pop, 950 towards 380 has reached about 590 Hz after 0.025 s. `glide` must not be zero;
        // when f0 equals f1 it has no effect.
        const double freq = f1 + (f0 - f1) * std::exp(-t / glide);
        phase += 2 * kPi * freq / kRate;
        pcm.samples[i] += static_cast<float>(gain * percussive(t, attack, decay) * std::sin(phase));
    }
}

// A bell-like note: fundamental plus inharmonic partials that fade faster.
void add_bell(Pcm& pcm, double at, double freq, double decay, double gain) {
    // The upper partials start quieter and die sooner, so the strike is bright and the tail nearly
    // pure. With a decay of 0.2 they get 0.07 and 0.03.
    add_tone(pcm, at, freq, freq, 1, 0.002, decay, gain);
    add_tone(pcm, at, freq * 2.76, freq * 2.76, 1, 0.001, decay * 0.35, gain * 0.35);
    add_tone(pcm, at, freq * 5.4, freq * 5.4, 1, 0.001, decay * 0.15, gain * 0.15);
}

// Band-passed noise whose centre follows `centre(t)`, shaped by `envelope(t)`.
void add_swept_noise(Pcm& pcm, uint64_t seed, double q, const std::function<double(double)>& centre,
                     const std::function<double(double)>& envelope, double gain) {
    Noise noise(seed);
    Biquad band = Biquad::bandpass(kRate, centre(0), q);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = time_of(i);
        // Moves the filter every 32 samples, about 0.7 ms, which follows the sweep closely without
        // new coefficients for each sample.
        if (i % 32 == 0)
            band.retune_bandpass(kRate, centre(t), q);
        pcm.samples[i] += static_cast<float>(gain * envelope(t) * band.process(noise.next()));
    }
}

// Short bursts of filtered noise ("grains") scattered over [from, to) seconds.
void add_grains(Pcm& pcm, uint64_t seed, int count, double from, double to, double low_hz,
                double high_hz, double gain) {
    // Places and noise come from separate streams, so the number of noise samples a grain uses
    // does not move the grains after it.
    Noise pick(seed), noise(seed + 7);
    for (int g = 0; g < count; ++g) {
        const double at = from + (to - from) * pick.uniform01();
        const double freq = low_hz + (high_hz - low_hz) * pick.uniform01();
        const double decay = 0.002 + 0.006 * pick.uniform01();
        const double level = gain * (0.4 + 0.6 * pick.uniform01());
        // A fresh filter for each grain, so no ringing carries over from the one before.
        Biquad band = Biquad::bandpass(kRate, freq, 4);
        const size_t start = static_cast<size_t>(at * kRate);
        // A grain lasts at most 0.05 s, 2205 samples, and is cut at the end of the buffer. One
        // that starts past the end adds nothing.
        const size_t end = std::min(pcm.samples.size(), start + static_cast<size_t>(0.05 * kRate));
        for (size_t i = start; i < end; ++i) {
            const double t = time_of(i) - at;
            pcm.samples[i] += static_cast<float>(level * percussive(t, 0.0005, decay) *
                                                 band.process(noise.next()));
        }
    }
}

// Normalises the mix first, so the gains inside a recipe matter as ratios between its layers. The
// fades of 1 ms and 10 ms then keep the ends from clicking.
Pcm finish(Pcm pcm) {
    normalise(pcm, -3.0);
    const double length = time_of(pcm.samples.size());
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] *= static_cast<float>(fade_window(time_of(i), length, 0.001, 0.01));
    return pcm;
}

Pcm pop() {
    Pcm pcm = silence(0.12);
    add_tone(pcm, 0, 950, 380, 0.025, 0.002, 0.03, 1.0);
    // The same drop an octave higher, quieter and shorter, adds a snap to the start.
    add_tone(pcm, 0, 1900, 760, 0.02, 0.001, 0.01, 0.2);
    return pcm;
}

Pcm menu_open() {
    Pcm pcm = silence(0.3);
    add_swept_noise(
        pcm, 11, 1.5, [](double t) { return 600 + 3000 * std::min(1.0, t / 0.22); },
        [](double t) { return fade_window(t, 0.24, 0.07, 0.14); }, 1.0);
    add_tone(pcm, 0.17, 700, 1100, 0.03, 0.002, 0.04, 0.35);
    return pcm;
}

Pcm shutter() {
    Pcm pcm = silence(0.26);
    Noise noise(21);
    Biquad high = Biquad::highpass(kRate, 2000);
    Biquad body = Biquad::bandpass(kRate, 1300, 6);
    // Two clicks 85 ms apart. The noise and both filters carry on from the first pass, so the
    // second click is not a copy.
    for (double at : {0.0, 0.085}) {
        for (size_t i = static_cast<size_t>(at * kRate); i < pcm.samples.size(); ++i) {
            const double t = time_of(i) - at;
            const float n = noise.next();
            pcm.samples[i] +=
                static_cast<float>(percussive(t, 0.0005, 0.006) * high.process(n) +
                                   1.8 * percussive(t, 0.001, 0.02) * body.process(n));
        }
    }
    return pcm;
}

Pcm next_previous() {
    Pcm pcm = silence(0.42);
    add_swept_noise(
        pcm, 31, 1.2, [](double t) { return 3200 - 2400 * std::min(1.0, t / 0.25); },
        [](double t) { return fade_window(t, 0.27, 0.05, 0.18); }, 0.9);
    add_bell(pcm, 0.12, 1318.5, 0.16, 0.5);
    return pcm;
}

Pcm bling() {
    Pcm pcm = silence(0.45);
    add_bell(pcm, 0, 1568, 0.13, 0.8);
    add_bell(pcm, 0.045, 2093, 0.16, 0.8);
    add_grains(pcm, 41, 10, 0.05, 0.3, 5000, 9000, 0.25);
    return pcm;
}

Pcm select_chime() {
    Pcm pcm = silence(0.32);
    // Each of the two notes has a faint partial two octaves up, 880 with 3520, that is gone almost
    // at once and marks the attack.
    add_tone(pcm, 0, 880, 880, 1, 0.002, 0.1, 0.8);
    add_tone(pcm, 0, 3520, 3520, 1, 0.001, 0.02, 0.25);
    add_tone(pcm, 0.05, 1174.7, 1174.7, 1, 0.002, 0.12, 0.7);
    add_tone(pcm, 0.05, 4698.6, 4698.6, 1, 0.001, 0.02, 0.18);
    return pcm;
}

Pcm desk_swipe() {
    Pcm pcm = silence(0.42);
    add_swept_noise(
        pcm, 51, 1.3, [](double t) { return 500 + 2200 * std::sin(kPi * std::min(1.0, t / 0.4)); },
        [](double t) { return fade_window(t, 0.4, 0.12, 0.22); }, 1.0);
    return pcm;
}

Pcm tweezers() {
    Pcm pcm = silence(0.1);
    add_tone(pcm, 0, 3300, 3300, 1, 0.0003, 0.006, 0.8);
    // The duller tone follows the metallic tick by 14 ms.
    add_tone(pcm, 0.014, 1500, 1200, 0.02, 0.001, 0.025, 0.7);
    add_grains(pcm, 61, 2, 0, 0.004, 4000, 6000, 0.6);
    return pcm;
}

Pcm face_mask() {
    Pcm pcm = silence(0.36);
    Noise noise(71);
    Biquad low = Biquad::lowpass(kRate, 900);
    Biquad bubble = Biquad::bandpass(kRate, 450, 3);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = time_of(i);
        // Swings between 0 and 1 thirteen times a second. Squaring it below narrows the peaks, so
        // the bubbling comes in separate gulps.
        const double wobble = 0.5 + 0.5 * std::sin(2 * kPi * 13 * t);
        const float n = noise.next();
        pcm.samples[i] =
            static_cast<float>(fade_window(t, 0.36, 0.04, 0.14) *
                               (0.6 * low.process(n) + 2.5 * wobble * wobble * bubble.process(n)));
    }
    return pcm;
}

Pcm shower() {
    Pcm pcm = silence(0.6);
    Noise noise(81), flutter_noise(82);
    Biquad high = Biquad::highpass(kRate, 1400), low = Biquad::lowpass(kRate, 7500);
    Biquad flutter = Biquad::lowpass(kRate, 18);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = time_of(i);
        // Noise below 18 Hz varies the loudness slowly and irregularly around 0.75. The factor of
        // 3 makes up for how little of the noise the filter lets through.
        const double f = 0.75 + 3.0 * flutter.process(flutter_noise.next());
        pcm.samples[i] = static_cast<float>(fade_window(t, 0.6, 0.05, 0.22) * f *
                                            low.process(high.process(noise.next())));
    }
    // The drips are added after the loop because the loop assigns its samples and would erase
    // them.
    Noise drops(83);
    for (int d = 0; d < 9; ++d) {
        const double at = 0.03 + 0.45 * drops.uniform01();
        const double freq = 1800 + 2200 * drops.uniform01();
        add_tone(pcm, at, freq, freq * 1.5, 0.006, 0.0005, 0.01, 0.12);
    }
    return pcm;
}

Pcm eye_strips() {
    Pcm pcm = silence(0.24);
    Noise noise(91), crackle(92);
    Biquad peel = Biquad::bandpass(kRate, 2800, 1.5);
    Biquad pat = Biquad::lowpass(kRate, 700);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = time_of(i);
        const float n = noise.next();
        // About 30% of the samples pass at full strength and the rest at a quarter, which roughens
        // the peel into a crackle.
        const double grit = crackle.uniform01() > 0.7 ? 1.0 : 0.25;
        const double peel_part = fade_window(t, 0.08, 0.01, 0.03) * grit * peel.process(n);
        // The pat begins at 0.09 s, after the 0.08 s peel; before that its time is negative.
        const double pat_part = percussive(t - 0.09, 0.002, 0.03) * pat.process(n) * 2.5;
        pcm.samples[i] = static_cast<float>(0.6 * peel_part + pat_part);
    }
    add_tone(pcm, 0.09, 220, 160, 0.02, 0.002, 0.04, 0.3);
    return pcm;
}

Pcm humidifier() {
    Pcm pcm = silence(0.5);
    Noise noise(101);
    Biquad high = Biquad::highpass(kRate, 4000), band = Biquad::bandpass(kRate, 7000, 0.8);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = time_of(i);
        // Swells between 0.7 and 1.0 six times a second, so three times over the half second.
        const double pulse = 0.85 + 0.15 * std::sin(2 * kPi * 6 * t);
        pcm.samples[i] = static_cast<float>(fade_window(t, 0.5, 0.06, 0.22) * pulse *
                                            band.process(high.process(noise.next())));
    }
    return pcm;
}

Pcm powder_falling() {
    Pcm pcm = silence(0.5);
    Noise noise(111);
    Biquad puff = Biquad::lowpass(kRate, 500);
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = time_of(i);
        pcm.samples[i] =
            static_cast<float>(1.5 * fade_window(t, 0.16, 0.01, 0.12) * puff.process(noise.next()));
    }
    // Added after the loop that assigns the puff. The grains go on until 0.45 s, long after the
    // puff's 0.16 s.
    add_grains(pcm, 112, 70, 0.02, 0.45, 3000, 8000, 0.5);
    return pcm;
}

Pcm powder_sparkles() {
    Pcm pcm = silence(0.9);
    // Notes enter 70 ms apart, the last at 0.21 s, and ring over one another.
    const double notes[] = {2093.0, 2637.0, 3136.0, 4186.0};
    for (int n = 0; n < 4; ++n)
        add_bell(pcm, 0.07 * n, notes[n], 0.22, 0.7);
    add_grains(pcm, 121, 24, 0.05, 0.7, 6000, 11000, 0.3);
    Noise twinkle(122);
    for (int n = 0; n < 6; ++n) {
        const double freq = 3000 + 3000 * twinkle.uniform01();
        // Twinkles start between 0.25 and 0.65 s, which leaves at least a quarter of a second for
        // them to fade.
        add_tone(pcm, 0.25 + 0.4 * twinkle.uniform01(), freq, freq, 1, 0.002, 0.06, 0.2);
    }
    return pcm;
}

}  // namespace

// An unknown key gives an empty Pcm that skips finish, so callers must cope with a sound of no
// samples.
Pcm synthesise_effect(const std::string& key) {
    static const std::map<std::string, Pcm (*)()> kEffects = {
        {"top_menu_item_tap", pop},
        {"top_menu_open", menu_open},
        {"picture", shutter},
        {"next_previous", next_previous},
        {"side_menu_item_tap", bling},
        {"deskitem_selected", select_chime},
        {"desk_swipe", desk_swipe},
        {"tweezers", tweezers},
        {"apply_face_mask", face_mask},
        {"shower", shower},
        {"eye_strips", eye_strips},
        {"humidifier", humidifier},
        {"powder_falling", powder_falling},
        {"powder_sparkles", powder_sparkles},
    };
    const auto it = kEffects.find(key);
    return it == kEffects.end() ? Pcm{} : finish(it->second());
}

// Two bells a fifth apart, 1046.5 and 1568 Hz, levelled by the same finish as the effects.
Pcm fallback_chime() {
    Pcm pcm = silence(0.5);
    add_bell(pcm, 0, 1046.5, 0.2, 0.7);
    add_bell(pcm, 0.12, 1568, 0.25, 0.7);
    return finish(pcm);
}

}  // namespace content
