// Mono sample buffers and the small signal toolkit the sound generator builds its effects from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

struct Pcm {
    int rate = 44100;
    std::vector<float> samples;  // -1 .. 1
};

// 16-bit mono PCM WAV, written under a temporary name and renamed into place.
void write_wav(const std::string& path, const Pcm& pcm);
// Reads a 16-bit PCM WAV (mono, or the first channel of a multi-channel file).
std::optional<Pcm> read_wav(const std::string& path);

// Scales so that the highest peak sits at `peak_db` dBFS (a silent buffer stays silent).
void normalise(Pcm& pcm, double peak_db);
// Cuts leading and trailing near-silence, keeping `keep_ms` of it at each end.
void trim_silence(Pcm& pcm, double keep_ms, float threshold = 0.01f);

// Seeded white noise, the same sequence on every platform.
class Noise {
  public:
    explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    float next();        // -1 .. 1
    double uniform01();  // 0 .. 1
  private:
    uint64_t state_;
};

struct FilterCoeffs {
    double b0, b1, b2, a0, a1, a2;
};

// Second-order filter section (RBJ cookbook forms).
class Biquad {
  public:
    static Biquad lowpass(double rate, double freq, double q = 0.707);
    static Biquad highpass(double rate, double freq, double q = 0.707);
    static Biquad bandpass(double rate, double freq, double q);
    float process(float x);
    // Re-tunes a band-pass in place (for sweeps) without resetting its state.
    void retune_bandpass(double rate, double freq, double q);

  private:
    void set(const FilterCoeffs& k);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack/decay envelope value at time t (seconds): linear attack, exponential decay.
double percussive(double t, double attack, double decay);
// Raised-cosine fade in over `in` and out over `out` for a sound of `length` seconds.
double fade_window(double t, double length, double in, double out);

constexpr double kPi = 3.14159265358979323846;

}  // namespace content
