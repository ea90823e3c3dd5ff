// The libFuzzer side of a fuzz target: libFuzzer brings the main loop and the mutations; this
// puts the seeds a fuzzer makes itself (fuzz::extra_seeds) into a fresh corpus folder, the first
// folder on the command line, before libFuzzer reads it. A folder that holds files already is
// left alone, so that a seed folder of the tree is never written into.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_loop.hpp"

namespace {

namespace fs = std::filesystem;

void write_extra_seeds(const fs::path& corpus) {
    std::error_code ec;
    fs::create_directories(corpus, ec);
    if (!fs::is_directory(corpus, ec) || !fs::is_empty(corpus, ec))
        return;
    int n = 0;
    for (const std::string& seed : fuzz::extra_seeds())
        std::ofstream(corpus / ("extra_seed_" + std::to_string(n++)), std::ios::binary) << seed;
}

}  // namespace

// libFuzzer keeps the input of a run that aborts.
void fuzz::fail(const char* what) {
    std::fprintf(stderr, "fuzz: broken: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        if (!arg.starts_with("-")) {
            write_extra_seeds(fs::path(arg));
            break;
        }
    }
    return 0;
}
