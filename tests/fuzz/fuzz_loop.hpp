// A small mutation fuzzer run as a loop: every seed file is tried as it is, then mutated copies
// of the seeds (bit flips, interesting bytes, insertions, deletions, repeats, splices) until the
// time or the run count is spent. Each fuzzer defines LLVMFuzzerTestOneInput (the entry point
// libFuzzer also uses) and may add seeds of its own; the sanitizers catch the faults, and the
// input being tried is written to "<fuzzer>.crash" in the working directory first.
//
//   fuzz_NAME [--seconds S] [--runs N] [--seed K] [SEED_FILE_OR_DIRECTORY ...]
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Seeds a fuzzer makes itself (formats with no sample file in the tree); defined by the
// fuzzers that have some.
std::vector<std::string> extra_seeds();

// A fuzzer's own check that does not hold: names it and ends the process, keeping the input as
// a fault found by the sanitizers is kept.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz
