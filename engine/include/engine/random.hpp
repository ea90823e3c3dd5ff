// The engine's seeded random generator: headless runs with the same seed repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // Whole number in [lo, hi], both included.
    int64_t integer(int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(gen_);
    }
    // Real in [0, 1).
    double real() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }
    double real(double lo, double hi) { return lo + (hi - lo) * real(); }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
