// content_gen --out DIR [--previews]: writes the game's whole resource directory.
// content_gen --more-games-icons DIR: writes the sample server's more-games icons into DIR.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/art/more_games_icons.hpp"
#include "content/generators.hpp"

int main(int argc, char** argv) {
    std::string out;
    bool previews = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--previews") == 0) {
            previews = true;
        } else if (std::strcmp(argv[i], "--more-games-icons") == 0 && i + 1 < argc) {
            // Only the icons of the sample server documents.
            content::generate_more_games_icons(argv[++i]);
            return 0;
        } else {
            std::cerr << "usage: content_gen --out DIR [--previews] | --more-games-icons DIR\n";
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << "content_gen: --out DIR is required\n";
        return 2;
    }
    std::filesystem::create_directories(out);
    content::generate_pictures(out);
    content::generate_emitters(out);
    content::generate_sounds(out);
    if (previews)
        content::generate_previews(out);
    return 0;
}
