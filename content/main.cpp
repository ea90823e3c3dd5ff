// content_gen --out DIR [--previews] [--layout DIR]: writes the game's whole resource directory,
// placing every catalogue record where the scene's layout file says.
// content_gen --merge-layout CATALOGUE [--layout DIR]: carries the places and sizes of a scene
// catalogue the game saved (json/<scene>.json) back into that scene's layout file.
// content_gen --more-games-icons DIR: writes the sample server's more-games icons into DIR.
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/art/more_games_icons.hpp"
#include "content/generators.hpp"
#include "content/jobs.hpp"
#include "content/merge.hpp"

namespace {

constexpr const char* usage =
    "usage: content_gen --out DIR [--previews] [--layout DIR]\n"
    "       content_gen --merge-layout CATALOGUE [--layout DIR]\n"
    "       content_gen --more-games-icons DIR\n";

// The writers hand over every picture and sound as a job; the jobs then run on every core.
int generate(content::Site site, bool previews) {
    std::filesystem::create_directories(site.out_dir);
    content::Jobs jobs;
    site.jobs = &jobs;
    content::generate_pictures(site);
    jobs.now([&] { content::generate_emitters(site); });
    jobs.now([&] { content::generate_sounds(site); });
    jobs.run();
    if (previews)
        content::generate_previews(site.out_dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    content::Site site{"", MAKEOVER_LAYOUT_DIR};
    std::string merge;
    bool previews = false;
    for (int i = 1; i < argc; ++i) {
        const bool valued = i + 1 < argc;
        if (std::strcmp(argv[i], "--out") == 0 && valued) {
            site.out_dir = argv[++i];
        } else if (std::strcmp(argv[i], "--layout") == 0 && valued) {
            site.layout_dir = argv[++i];
        } else if (std::strcmp(argv[i], "--merge-layout") == 0 && valued) {
            merge = argv[++i];
        } else if (std::strcmp(argv[i], "--previews") == 0) {
            previews = true;
        } else if (std::strcmp(argv[i], "--more-games-icons") == 0 && valued) {
            // Only the icons of the sample server documents.
            content::generate_more_games_icons(argv[++i]);
            return 0;
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    if (merge.empty() == site.out_dir.empty()) {
        std::cerr << usage;
        return 2;
    }
    try {
        return merge.empty() ? generate(site, previews)
                             : content::merge_layout(merge, site.layout_dir, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "content_gen: " << e.what() << "\n";
        return 1;
    }
}
