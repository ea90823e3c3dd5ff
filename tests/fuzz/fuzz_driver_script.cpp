// The automation driver's script parser: any text gives commands or one error line.
#include <string_view>

#include "engine/driver.hpp"
#include "fuzz_loop.hpp"

std::vector<std::string> fuzz::extra_seeds() {
    return {"wait 500\ntap 10 20\ndrag 1 2 3 4 100\ntouch moved 5 6\nalert 2\ntype hello world\n",
            "tap-key button_hazel.png\ndrag-key cleanser_cloth.png 200 300 400\r\n# note\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::DriverParse parsed =
        engine::parse_driver_script({reinterpret_cast<const char*>(data), size});
    if (!parsed.error.empty() && parsed.error.find("line ") != 0)
        fuzz::fail("every error names its line");
    return 0;
}
