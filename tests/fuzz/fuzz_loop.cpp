/*
 * Runs a fuzz target without libFuzzer: main loads the seeds, feeds each to LLVMFuzzerTestOneInput
 * unchanged, then feeds mutated copies until the time or the number of runs is used up. The input
 * being run is kept in a global pointer, so that a failed check or a dying sanitizer can write it
 * to a crash file. The mutations come from a seeded generator, so the same options and seeds give
 * the same sequence of inputs.
 */
#include "fuzz_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>

#include "engine/files.hpp"

// Weak, so the program also links without a sanitizer; the address is then null, and main tests it
// before the call.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

namespace fs = std::filesystem;

constexpr size_t max_seed_bytes = size_t(1) << 20;
constexpr size_t max_seeds = 4000;
constexpr size_t max_input_bytes = size_t(2) << 20;

struct Options {
    double seconds = 10;
    uint64_t runs = 0;  // 0: until the time is spent
    uint64_t seed = 1;
    std::vector<std::string> paths;
};

// A global because the death callback takes no arguments; main sets it before registering the
// callback.
std::string crash_file;
// Null between runs, and then keep_current_input writes nothing.
const std::string* current = nullptr;

// Called by the sanitizers before they end the process.
void keep_current_input() {
    if (!current)
        return;
    if (std::FILE* out = std::fopen(crash_file.c_str(), "wb")) {
        std::fwrite(current->data(), 1, current->size(), out);
        std::fclose(out);
        std::fprintf(stderr, "fuzz: the failing input is in %s\n", crash_file.c_str());
    }
}

}  // namespace

void fuzz::fail(const char* what) {
    std::fprintf(stderr, "fuzz: broken: %s\n", what);
    // Saved here directly, so a broken check leaves its input behind even when no sanitizer
    // callback is registered.
    keep_current_input();
    std::abort();
}

namespace {

void add_seed(std::vector<std::string>& seeds, const fs::path& path) {
    // The target's own seeds are loaded first and count towards the limit, but are never cut by
    // it.
    if (seeds.size() >= max_seeds)
        return;
    if (auto bytes = engine::read_file(path.string(), max_seed_bytes))
        seeds.push_back(std::move(*bytes));
}

std::vector<std::string> load_seeds(const std::vector<std::string>& paths) {
    std::vector<std::string> seeds = fuzz::extra_seeds();
    for (const auto& path : paths) {
        // With an error code the filesystem calls don't throw; a path that is neither a folder nor
        // a regular file is passed over.
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> files;
            for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->is_regular_file(ec))
                    files.push_back(it->path());
            // The mutator picks seeds by index, so a --seed value repeats a run only while this
            // order holds.
            std::sort(files.begin(), files.end());  // the same order on every machine
            for (const auto& file : files)
                add_seed(seeds, file);
        } else if (fs::is_regular_file(path, ec)) {
            add_seed(seeds, path);
        }
    }
    // The mutator indexes into the list without a check, so it needs at least one seed, if only an
    // empty one.
    if (seeds.empty())
        seeds.emplace_back();
    return seeds;
}

class Mutator {
  public:
    // The seeds are referenced, not copied, and must outlive the mutator.
    Mutator(uint64_t seed, const std::vector<std::string>& seeds) : random_(seed), seeds_(seeds) {}

    std::string next() {
        std::string input = seeds_[pick(seeds_.size())];
        // One to six mutations, applied one on top of the other.
        const int steps = 1 + int(pick(6));
        for (int i = 0; i < steps; ++i)
            mutate(input);
        if (input.size() > max_input_bytes)
            input.resize(max_input_bytes);
        return input;
    }

  private:
    // Gives 0 to n - 1. For n = 0 it gives 0 to avoid dividing by zero, which is no valid index,
    // so callers rule out empty strings first.
    size_t pick(size_t n) { return n == 0 ? 0 : size_t(random_() % n); }

    void mutate(std::string& s) {
        static constexpr uint8_t interesting[] = {0,    1,    0x7f, 0x80, 0xff, 0xfe,
                                                  0x40, 0x20, '{',  '[',  '"',  '\\'};
        switch (pick(9)) {
            case 0:  // flip a bit
                if (!s.empty())
                    s[pick(s.size())] ^= char(1u << pick(8));
                break;
            case 1:  // an interesting byte
                if (!s.empty())
                    s[pick(s.size())] = char(interesting[pick(sizeof interesting)]);
                break;
            case 2:  // a random byte inserted
                // The + 1 allows the position after the last byte, which also makes this work on
                // an empty input.
                s.insert(s.begin() + std::ptrdiff_t(pick(s.size() + 1)), char(random_()));
                break;
            case 3:  // a run deleted
                if (!s.empty()) {
                    const size_t at = pick(s.size());
                    // The length stays within the string: with 10 bytes and at = 7 it is 1 to 3.
                    s.erase(at, 1 + pick(std::min<size_t>(64, s.size() - at)));
                }
                break;
            case 4:  // a run repeated
                // Repetition adds at most 64 times 256 bytes, and inputs of half the limit or more
                // are left alone.
                if (!s.empty() && s.size() < max_input_bytes / 2) {
                    const size_t at = pick(s.size());
                    const std::string run = s.substr(at, 1 + pick(256));
                    for (size_t n = 1 + pick(64); n > 0; --n)
                        s.insert(at, run);
                }
                break;
            case 5:  // cut short
                s.resize(pick(s.size() + 1));
                break;
            case 6: {  // a piece of another seed spliced in
                const std::string& other = seeds_[pick(seeds_.size())];
                if (!other.empty()) {
                    const size_t from = pick(other.size());
                    s.insert(pick(s.size() + 1), other.substr(from, 1 + pick(512)));
                }
                break;
            }
            case 7:  // a 32-bit field set to an extreme (sizes in headers)
                if (s.size() >= 4) {
                    static constexpr uint32_t extremes[] = {
                        0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffffff0, 65535, 20000};
                    const uint32_t v = extremes[pick(std::size(extremes))];
                    // The last allowed start is size - 4, so all four bytes fit; with exactly 4
                    // bytes it is 0.
                    const size_t at = pick(s.size() - 3);
                    for (int i = 0; i < 4; ++i)
                        s[at + i] = char(random_() & 1 ? v >> (8 * i) : v >> (8 * (3 - i)));
                }
                break;
            default:  // a decimal number changed (text formats)
                // Tries up to 16 random places for a digit, so input with few or no digits may
                // stay unchanged. A single digit is replaced, not the whole number: "450" can
                // become "41e3080".
                for (size_t tries = 0; tries < 16 && !s.empty(); ++tries) {
                    const size_t at = pick(s.size());
                    if (s[at] >= '0' && s[at] <= '9') {
                        static const char* numbers[] = {"1e308",  "-1e308",     "0",   "-1",
                                                        "1e-320", "2147483648", "NaN", "1e30"};
                        s.replace(at, 1, numbers[pick(std::size(numbers))]);
                        break;
                    }
                }
                break;
        }
    }

    std::mt19937_64 random_;
    const std::vector<std::string>& seeds_;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool valued = arg == "--seconds" || arg == "--runs" || arg == "--seed";
        // An option at the very end has no value to read, so parsing stops before argv is read
        // past its last argument.
        if (valued && i + 1 >= argc)
            return false;
        if (arg == "--seconds")
            o.seconds = std::atof(argv[++i]);
        else if (arg == "--runs")
            o.runs = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed")
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (arg.starts_with("--"))
            return false;
        else
            o.paths.emplace_back(arg);
    }
    return true;
}

void run_one(const std::string& input) {
    current = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seconds S] [--runs N] [--seed K] [SEEDS...]\n", argv[0]);
        return 2;
    }
    // Only the file name is used, so the crash file lands in the working directory:
    // build/fuzz_emitter gives fuzz_emitter.crash.
    crash_file = fs::path(argv[0]).filename().string() + ".crash";
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(keep_current_input);
    const std::vector<std::string> seeds = load_seeds(options.paths);
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    uint64_t runs = 0;
    // Seeds count as runs, but only the time can stop this loop: with --runs 5 and 20 seeds all 20
    // are run and no mutation follows.
    for (const auto& seed : seeds) {
        if (spent() >= options.seconds)
            break;
        run_one(seed);
        ++runs;
    }
    Mutator mutator(options.seed, seeds);
    while ((options.runs == 0 || runs < options.runs) && spent() < options.seconds) {
        run_one(mutator.next());
        ++runs;
    }
    // Reached only when no input ended the process, since a failed check aborts.
    std::printf("fuzz: %llu inputs from %zu seeds in %.1f s, no fault\n",
                static_cast<unsigned long long>(runs), seeds.size(), spent());
    return 0;
}
