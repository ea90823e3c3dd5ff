/*
 * Stores and loads sample buffers as WAV files and supplies the level, trimming, noise, filter and
 * envelope steps used to shape sounds. File numbers are built and parsed byte by byte, so the
 * host's byte order does not matter. Noise and filters carry state from one sample to the next and
 * must be called once per sample in order. The envelopes depend only on their arguments and may be
 * evaluated at any time.
 */
#include "content/sounds/pcm.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace content {
namespace fs = std::filesystem;

namespace {

void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put_u16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

uint32_t get_u32(const std::string& s, size_t at) {
    uint32_t v = 0;
    // Starts from the highest byte, as the file stores the lowest first. The unsigned cast stops
    // bytes above 127 from sign-extending into the rest. The caller must make sure four bytes
    // exist at this position.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

uint16_t get_u16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 (static_cast<unsigned char>(s[at + 1]) << 8));
}

int16_t to_int16(float v) {
    // Without the clamp, a sample beyond full scale would not fit in 16 bits. Both ends map
    // symmetrically, to -32767 and 32767.
    const double clamped = std::clamp(static_cast<double>(v), -1.0, 1.0);
    return static_cast<int16_t>(std::lround(clamped * 32767.0));
}

}  // namespace

void write_wav(const std::string& path, const Pcm& pcm) {
    const uint32_t data_bytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte preamble, hence 36 rather than the full 44 header
    // bytes.
    put_u32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, static_cast<uint32_t>(pcm.rate));
    put_u32(out, static_cast<uint32_t>(pcm.rate * 2));
    put_u16(out, 2);
    put_u16(out, 16);
    out += "data";
    put_u32(out, data_bytes);
    for (float s : pcm.samples)
        put_u16(out, static_cast<uint16_t>(to_int16(s)));

    fs::create_directories(fs::path(path).parent_path());
    const std::string tmp = path + ".tmp";
    {
        // The enclosing block closes the stream, flushing its buffer, before the file is renamed.
        std::ofstream file(tmp, std::ios::binary);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file)
            throw std::runtime_error("cannot write " + path);
    }
    fs::rename(tmp, path);
}

std::optional<Pcm> read_wav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string s((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    int channels = 0, bits = 0, rate = 0;
    size_t at = 12;
    // Walks the chunks after the 12-byte header, skipping unknown ones. The format chunk must come
    // before the data, or the zero defaults make the read fail.
    while (at + 8 <= s.size()) {
        const std::string id = s.substr(at, 4);
        // espeak-ng streams its WAV and leaves the data size at a placeholder; clamp to the file.
        const size_t size = std::min<size_t>(get_u32(s, at + 4), s.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            if (get_u16(s, body) != 1)
                return std::nullopt;
            channels = get_u16(s, body + 2);
            rate = static_cast<int>(get_u32(s, body + 4));
            bits = get_u16(s, body + 14);
        } else if (id == "data") {
            if (channels < 1 || bits != 16 || rate <= 0)
                return std::nullopt;
            Pcm pcm;
            pcm.rate = rate;
            const size_t frame = static_cast<size_t>(channels) * 2;
            // Steps a whole frame at a time and reads its first two bytes, which are the first
            // channel. An incomplete frame at the end is dropped.
            for (size_t i = body; i + frame <= body + size; i += frame)
                pcm.samples.push_back(static_cast<int16_t>(get_u16(s, i)) / 32768.0f);
            return pcm;
        }
        // Chunks are padded to even length: one with 5 bytes of content starting at 20 is followed
        // by the next at 26.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

void normalise(Pcm& pcm, double peak_db) {
    float peak = 0;
    for (float s : pcm.samples)
        peak = std::max(peak, std::fabs(s));
    // A peak this small would give an enormous or infinite gain.
    if (peak < 1e-6f)
        return;
    // Decibels become a linear factor: with a peak of 0.5 and a target of -9 dB, the gain is 0.355
    // / 0.5 = 0.71.
    const float gain = static_cast<float>(std::pow(10.0, peak_db / 20.0) / peak);
    for (float& s : pcm.samples)
        s *= gain;
}

void trim_silence(Pcm& pcm, double keep_ms, float threshold) {
    auto& v = pcm.samples;
    const auto loud = [threshold](float s) { return std::fabs(s) >= threshold; };
    const auto first = std::find_if(v.begin(), v.end(), loud);
    // With nothing above the threshold the buffer ends up empty, so callers must be ready for zero
    // samples.
    if (first == v.end()) {
        v.clear();
        return;
    }
    // The base of the reverse iterator points one past the last loud sample, which serves directly
    // as an exclusive end.
    const auto last = std::find_if(v.rbegin(), v.rend(), loud).base();
    const auto keep = static_cast<ptrdiff_t>(keep_ms * pcm.rate / 1000.0);
    const ptrdiff_t begin = std::max<ptrdiff_t>(0, (first - v.begin()) - keep);
    const ptrdiff_t end =
        std::min<ptrdiff_t>(static_cast<ptrdiff_t>(v.size()), (last - v.begin()) + keep);
    v = std::vector<float>(v.begin() + begin, v.begin() + end);
}

float Noise::next() {
    return static_cast<float>(uniform01() * 2.0 - 1.0);
}

double Noise::uniform01() {
    // Xorshift step; a state of zero would stay zero, and the constructor's + 1 prevents that for
    // seed 0. The top 53 bits fill a double exactly, so the result stays below 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
}

namespace {

FilterCoeffs rbj(double rate, double freq, double q, int kind) {
    // Caps the frequency below half the sample rate, where the formulas stop being usable: at
    // 44100 Hz the limit is 19845 Hz. Kind 0 is low-pass, 1 high-pass and anything else band-pass.
    const double w = 2 * kPi * std::min(freq, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    switch (kind) {
        case 0:
            return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        case 1:
            return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
        default:
            return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    }
}

}  // namespace

Biquad Biquad::lowpass(double rate, double freq, double q) {
    Biquad f;
    f.set(rbj(rate, freq, q, 0));
    return f;
}

Biquad Biquad::highpass(double rate, double freq, double q) {
    Biquad f;
    f.set(rbj(rate, freq, q, 1));
    return f;
}

Biquad Biquad::bandpass(double rate, double freq, double q) {
    Biquad f;
    f.set(rbj(rate, freq, q, 2));
    return f;
}

void Biquad::retune_bandpass(double rate, double freq, double q) {
    set(rbj(rate, freq, q, 2));
}

// Dividing by a0 here spares process() that work on every sample. The sample history is left
// alone, which lets a sweep retune without a jump.
void Biquad::set(const FilterCoeffs& k) {
    b0_ = k.b0 / k.a0;
    b1_ = k.b1 / k.a0;
    b2_ = k.b2 / k.a0;
    a1_ = k.a1 / k.a0;
    a2_ = k.a2 / k.a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move first, or both history slots would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

double percussive(double t, double attack, double decay) {
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    // Starts at 1 where the attack ends and falls to 37% after each `decay` seconds. A zero attack
    // skips the division above and begins here.
    return std::exp(-(t - attack) / decay);
}

double fade_window(double t, double length, double in, double out) {
    if (t < 0 || t > length)
        return 0;
    // A fade of zero length is skipped, avoiding a division by zero. If the two fades overlap in a
    // short sound, their factors multiply.
    double g = 1;
    if (in > 0 && t < in)
        g *= 0.5 - 0.5 * std::cos(kPi * t / in);
    if (out > 0 && t > length - out)
        g *= 0.5 - 0.5 * std::cos(kPi * (length - t) / out);
    return g;
}

}  // namespace content
