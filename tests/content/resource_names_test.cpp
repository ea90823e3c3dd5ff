// Every name the catalogues give the game resolves to a file of the resource directory, looked up
// the way the game looks it up, at each of the three picture resolutions.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/resource_dir.hpp"

namespace {

namespace fs = std::filesystem;
using content_test::position_only;
using content_test::read_json;
using content_test::resources;
using content_test::variant;

constexpr int scales[] = {1, 2, 4};

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string stem_of(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

// The game names a catalogued picture without its extension and takes ".jpg" before ".png".
bool catalogued(const nlohmann::json& table, const std::string& name) {
    return table.contains(name + ".jpg") || table.contains(name + ".png");
}

// What a side-menu item "<category>_accessory_<n>" puts on the model: "<category>_makeup_<n>",
// on both sides for the painted colours; a gem is its own picture.
std::vector<std::string> put_on_by(const std::string& category, const std::string& number) {
    const std::string name = category + "_makeup_" + number;
    if (category == "gem")
        return {};
    if (category == "eye_shadow" || category == "blush")
        return {name + "_right", name + "_left"};
    return {name};
}

// Walks the resource directory and lists every name that does not resolve.
class Walk {
  public:
    void scene_table(const std::string& scene, const nlohmann::json& table) {
        for (const auto& [key, record] : table.items()) {
            if (!position_only(scene, key))
                for (int scale : scales)
                    file("images/" + scene + "/" + variant(key, scale));
            const auto item = key.find("_accessory_");
            if (item == std::string::npos)
                continue;
            const std::string number =
                stem_of(key.substr(item + std::string("_accessory_").size()));
            for (const std::string& name : put_on_by(key.substr(0, item), number))
                expect(catalogued(table, name), scene + " has no " + name + " for " + key);
        }
    }

    // A scene's mask and paint-mask tables key a picture's mask by the picture's name with the
    // variant's suffix, "<picture>[@2x|@4x].png"; `file_of` is the file the game loads for one.
    using MaskFile = std::function<std::string(const std::string& key, const nlohmann::json&)>;
    void mask_table(const std::string& name, const nlohmann::json& table,
                    const nlohmann::json& scene, const MaskFile& file_of) {
        for (const auto& [key, record] : table.items()) {
            if (key.find('@') != std::string::npos)
                continue;
            expect(catalogued(scene, stem_of(key)),
                   name + " is for " + key + ", which its scene lacks");
            for (int scale : scales) {
                const auto it = table.find(variant(key, scale));
                if (expect(it != table.end() && it->is_object(),
                           name + " has no record " + variant(key, scale)))
                    file("images/" + name + "/" + file_of(it.key(), *it));
            }
        }
    }

    void audio_table(const nlohmann::json& table) {
        for (const auto& [key, record] : table.items()) {
            const auto path = record.find("file_path");
            if (expect(path != record.end() && path->is_string(), "sound " + key + " has no file"))
                file(path->get<std::string>());
        }
    }

    // An emitter's texture comes through the platform, which falls back on the plain file.
    void emitter(const std::string& file_name) {
        const nlohmann::json params = read_json(resources() / "particle_effects" / file_name);
        const auto texture = params.is_object() ? params.find("textureFileName") : params.end();
        if (!expect(params.is_object() && texture != params.end() && texture->is_string(),
                    file_name + " names no texture"))
            return;
        const std::string plain = "particle_effects/" + texture->get<std::string>();
        for (int scale : scales)
            expect(fs::is_regular_file(resources() / variant(plain, scale)) ||
                       fs::is_regular_file(resources() / plain),
                   file_name + ": no texture " + plain + " at scale " + std::to_string(scale));
        ++files_;
    }

    void file(const std::string& relative) {
        expect(fs::is_regular_file(resources() / relative), "no file " + relative);
        ++files_;
    }
    bool expect(bool ok, const std::string& problem) {
        if (!ok)
            problems_.insert(problem);
        return ok;
    }

    // Each problem once, however many records share the missing file.
    const std::set<std::string>& problems() const { return problems_; }
    int files() const { return files_; }

  private:
    std::set<std::string> problems_;
    int files_ = 0;
};

// Walks every catalogue of json/, every emitter of particle_effects/.
Walk walk_resources() {
    Walk walk;
    for (const std::string& scene : content_test::scene_tables())
        walk.expect(fs::is_regular_file(resources() / "json" / (scene + ".json")),
                    "no catalogue json/" + scene + ".json");
    walk.expect(fs::is_regular_file(resources() / "json/audio.json"), "no json/audio.json");
    for (const auto& entry : fs::directory_iterator(resources() / "json")) {
        const std::string name = entry.path().stem().string();
        const nlohmann::json table = read_json(entry.path());
        if (!walk.expect(table.is_object(), "json/" + name + ".json is not a table"))
            continue;
        const auto scene_of = [&](const std::string& ending) {
            return read_json(resources() / "json" /
                             (name.substr(0, name.size() - ending.size()) + ".json"));
        };
        if (name == "audio")
            walk.audio_table(table);
        else if (ends_with(name, "_paint_mask"))
            walk.mask_table(name, table, scene_of("_paint_mask"),
                            [](const std::string& key, const nlohmann::json&) { return key; });
        else if (ends_with(name, "_mask"))
            walk.mask_table(name, table, scene_of("_mask"),
                            [](const std::string&, const nlohmann::json& record) {
                                return stem_of(record.value("mask_filename", "")) + ".png";
                            });
        else
            walk.scene_table(name, table);
    }
    for (const auto& entry : fs::directory_iterator(resources() / "particle_effects"))
        if (entry.path().extension() == ".json")
            walk.emitter(entry.path().filename().string());
    return walk;
}

TEST(ContentNames, EveryCatalogueNameResolvesAtEveryResolution) {
    const Walk walk = walk_resources();
    std::string listed;
    for (const std::string& problem : walk.problems())
        listed += "  " + problem + "\n";
    EXPECT_TRUE(walk.problems().empty()) << walk.problems().size() << " missing:\n" << listed;
    EXPECT_GT(walk.files(), 2000);
}

// The whole directory ships inside the app: it stays well within a phone download.
TEST(ContentNames, TheResourceDirectoryStaysUnder150Megabytes) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(resources()))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    EXPECT_GT(bytes, 0u);
    EXPECT_LT(bytes, std::uintmax_t(150) * 1000 * 1000);
}

}  // namespace
