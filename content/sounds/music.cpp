/*
 * Composes the background loop from two tables, one chord and eight melody steps per bar. Each bar
 * is turned into voices, functions of time with a start and a length in samples, which are first
 * collected in a mix and only then rendered, by several threads over separate stretches of the
 * loop. Voices that ring past the last bar are added onto the first, which makes the loop
 * seamless. The finished sum is scaled to a fixed peak, so the gains given to the instruments
 * matter only relative to each other.
 */
#include "content/sounds/music.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace content {
namespace {

constexpr int kRate = 44100;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 16;
// 44100 * 60 / 110 is 24054.5, rounded to whole samples; 64 such beats make a loop of 1,539,520
// samples, about 34.9 s.
constexpr size_t kSamplesPerBeat = 24055;  // 110 beats per minute
constexpr size_t kLoop = kSamplesPerBeat * kBeatsPerBar * kBars;
// Halving the odd beat drops half a sample, so eight eighths fall 4 samples short of a bar. The
// error does not build up, because add_bar() counts each bar's start in whole beats.
constexpr size_t kEighth = kSamplesPerBeat / 2;
constexpr int kHold = -1;

struct Chord {
    int root;  // MIDI note in the octave below middle C
    bool minor;
};

// C G Am F | C G F G | Am Em F C | F G C G: the last bar leads back into the first.
constexpr std::array<Chord, kBars> kChords = {{{48, false},
                                               {55, false},
                                               {57, true},
                                               {53, false},
                                               {48, false},
                                               {55, false},
                                               {53, false},
                                               {55, false},
                                               {57, true},
                                               {52, true},
                                               {53, false},
                                               {48, false},
                                               {53, false},
                                               {55, false},
                                               {48, false},
                                               {55, false}}};

// The bell tune, one MIDI note per eighth (kHold lets the previous note ring on).
constexpr std::array<std::array<int, 8>, kBars> kMelody = {{
    {76, kHold, 79, kHold, 84, kHold, 79, kHold},
    {83, kHold, 79, kHold, 74, kHold, 79, kHold},
    {81, kHold, 76, kHold, 72, 76, 81, kHold},
    {77, kHold, 81, kHold, 84, kHold, 81, kHold},
    {79, 76, 72, 76, 79, kHold, 84, kHold},
    {83, kHold, 86, kHold, 83, 79, 74, kHold},
    {81, kHold, 77, kHold, 72, kHold, 77, 81},
    {79, kHold, 83, kHold, 86, kHold, 83, kHold},
    {84, kHold, 81, kHold, 76, kHold, 81, kHold},
    {83, kHold, 79, kHold, 76, kHold, 79, kHold},
    {77, 81, 84, 81, 77, kHold, 72, kHold},
    {76, kHold, 79, kHold, 84, kHold, kHold, kHold},
    {81, kHold, 84, kHold, 89, kHold, 84, kHold},
    {86, kHold, 83, kHold, 79, kHold, 74, kHold},
    {76, 79, 84, 79, 76, 79, 72, kHold},
    {74, kHold, 79, kHold, 83, kHold, 79, 74},
}};

double frequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The voices of the loop, summed once all are added; samples past the end wrap to the start, so
// the loop is seamless. Each sample takes its voices in the order they were added, whichever
// thread sums its stretch of the loop, so the sums are the same to the last bit.
class LoopMix {
  public:
    // `start` must lie inside the loop and the voice must end before a second loop is over, as
    // sum() looks at two laps only. Several threads may call `voice` at once and not in time
    // order, so it must depend on its time argument alone.
    void add(size_t start, size_t length, std::function<double(double)> voice) {
        voices_.push_back({start, length, std::move(voice)});
    }
    std::vector<double> mixed() const {
        std::vector<double> samples(kLoop, 0.0);
        // hardware_concurrency() may answer 0 when the count is unknown; the clamp then leaves one
        // thread.
        const size_t stretches = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
        std::vector<std::thread> threads;
        // Neighbouring stretches share their boundary value, so they cover the loop without gap or
        // overlap and no two threads write the same sample; that is why no lock is needed.
        for (size_t s = 0; s < stretches; ++s)
            threads.emplace_back(
                [&, s] { sum(samples, kLoop * s / stretches, kLoop * (s + 1) / stretches); });
        for (auto& t : threads)
            t.join();
        return samples;
    }

  private:
    struct Voice {
        size_t start, length;
        std::function<double(double)> sound;
    };
    // Samples [from, to) of the loop, and the same stretch one loop later (a voice's wrapped end).
    void sum(std::vector<double>& samples, size_t from, size_t to) const {
        // The second lap catches wrapped ends: the last bar's pads run about 26,460 samples past
        // the loop and land on its first 0.6 s. Where voice and stretch do not meet, begin is not
        // below end and nothing is added.
        for (const Voice& v : voices_)
            for (size_t lap : {size_t(0), kLoop}) {
                const size_t begin = std::max(v.start, from + lap);
                const size_t end = std::min(v.start + v.length, to + lap);
                for (size_t g = begin; g < end; ++g)
                    samples[g - lap] += v.sound(static_cast<double>(g - v.start) / kRate);
            }
    }
    std::vector<Voice> voices_;
};

// Root, third, fifth and octave: C major (48) shifted by 12 gives 60, 64, 67, 72.
std::array<int, 4> chord_tones(const Chord& c, int octave_shift) {
    const int r = c.root + octave_shift;
    return {r, r + (c.minor ? 3 : 4), r + 7, r + 12};
}

void add_bell(LoopMix& mix, size_t at, int midi, double seconds, double gain) {
    const double f = frequency(midi);
    mix.add(at, static_cast<size_t>(seconds * kRate), [=](double t) {
        const double body = std::sin(2 * kPi * f * t) * percussive(t, 0.003, 0.55);
        // Partials at 2.76 and 5.4 times the pitch are not whole multiples, which gives the
        // metallic ring; they die away much sooner than the body.
        const double shine = 0.3 * std::sin(2 * kPi * f * 2.76 * t) * percussive(t, 0.001, 0.12) +
                             0.12 * std::sin(2 * kPi * f * 5.4 * t) * percussive(t, 0.001, 0.05);
        return gain * (body + shine) * fade_window(t, seconds, 0, 0.05);
    });
}

void add_marimba(LoopMix& mix, size_t at, int midi, double gain) {
    const double f = frequency(midi), seconds = 0.5;
    mix.add(at, static_cast<size_t>(seconds * kRate), [=](double t) {
        const double tone = std::sin(2 * kPi * f * t) * percussive(t, 0.002, 0.18) +
                            0.25 * std::sin(2 * kPi * f * 3.93 * t) * percussive(t, 0.001, 0.03);
        return gain * tone * fade_window(t, seconds, 0, 0.05);
    });
}

void add_pad(LoopMix& mix, size_t at, int midi, double seconds, double gain) {
    const double f = frequency(midi);
    mix.add(at, static_cast<size_t>(seconds * kRate), [=](double t) {
        double v = 0;
        // Two copies 0.3 % apart beat slowly against each other, about 0.8 times a second at
        // middle C, which keeps the held chord moving.
        for (double detune : {0.9985, 1.0015}) {
            const double w = 2 * kPi * f * detune * t;
            v += std::sin(w) + 0.25 * std::sin(2 * w) + 0.08 * std::sin(3 * w);
        }
        return gain * v * fade_window(t, seconds, 0.45, 0.7);
    });
}

void add_bass(LoopMix& mix, size_t at, int midi, double gain) {
    const double f = frequency(midi), seconds = 0.9;
    mix.add(at, static_cast<size_t>(seconds * kRate), [=](double t) {
        const double w = 2 * kPi * f * t;
        return gain * (std::sin(w) + 0.2 * std::sin(2 * w)) * percussive(t, 0.015, 0.4) *
               fade_window(t, seconds, 0, 0.1);
    });
}

// Noise and filter carry state from sample to sample, so the burst is rendered here in order and
// the voice merely looks samples up.
void add_shaker(LoopMix& mix, size_t at, uint64_t seed, double gain) {
    Noise noise(seed);
    Biquad high = Biquad::highpass(kRate, 6000);
    std::vector<double> burst(static_cast<size_t>(0.06 * kRate));
    for (size_t i = 0; i < burst.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        burst[i] = gain * high.process(noise.next()) * percussive(t, 0.004, 0.015);
    }
    // Read before the move below, since the order in which arguments are evaluated is unspecified.
    const size_t length = burst.size();
    mix.add(at, length, [burst = std::move(burst)](double t) {
        // Adding 0.5 rounds to the nearest index; plain truncation could repeat a sample when t *
        // kRate comes out just under a whole number.
        return burst[std::min(burst.size() - 1, static_cast<size_t>(t * kRate + 0.5))];
    });
}

void add_bar(LoopMix& mix, int bar) {
    const Chord& chord = kChords[bar];
    const size_t bar_start = bar * kBeatsPerBar * kSamplesPerBeat;
    const double bar_seconds = static_cast<double>(kBeatsPerBar * kSamplesPerBeat) / kRate;
    // The extra 0.6 s lets each chord fade out under the next one's fade-in.
    for (int note : chord_tones(chord, 12))
        add_pad(mix, bar_start, note, bar_seconds + 0.6, 0.035);
    add_bass(mix, bar_start, chord.root - 12, 0.2);
    add_bass(mix, bar_start + 2 * kSamplesPerBeat, chord.root - 12 + 7, 0.14);

    // Roots below 53 go up an octave, which keeps the arpeggio's lowest notes close together from
    // chord to chord: C starts at 60, F stays at 53.
    const std::array<int, 4> arp = chord_tones(chord, chord.root < 53 ? 12 : 0);
    constexpr std::array<int, 8> kPattern = {0, 2, 1, 2, 3, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
        const size_t at = bar_start + e * kEighth;
        add_marimba(mix, at, arp[kPattern[e]] + 12, e % 2 == 0 ? 0.1 : 0.07);
        if (e % 2 == 1)
            add_shaker(mix, at, 1000 + bar * 8 + e, 0.05);
    }
    for (int e = 0; e < 8; ++e) {
        const int note = kMelody[bar][e];
        if (note == kHold)
            continue;
        // Counts the eighths up to the next note, within this bar only, so a row opening with
        // kHold would not prolong the previous bar's note. In the twelfth bar the 84 holds for 4
        // eighths: 1.09 s plus 0.25 s of ring.
        int held = 1;
        while (e + held < 8 && kMelody[bar][e + held] == kHold)
            ++held;
        add_bell(mix, bar_start + e * kEighth, note,
                 0.25 + static_cast<double>(held * kEighth) / kRate, 0.2);
    }
}

}  // namespace

Pcm compose_music() {
    LoopMix mix;
    for (int bar = 0; bar < kBars; ++bar)
        add_bar(mix, bar);
    const std::vector<double> samples = mix.mixed();
    Pcm pcm;
    pcm.rate = kRate;
    pcm.samples.assign(samples.begin(), samples.end());
    // Done on the whole mix, as the summed voices may exceed 1; a peak of -9 dBFS is about 0.35.
    normalise(pcm, -9.0);
    return pcm;
}

}  // namespace content
