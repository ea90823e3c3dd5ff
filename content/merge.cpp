/*
 * Applies a saved scene catalogue to the layout file of the same name and reports the outcome.
 * Both files are read and checked before anything is changed, so a bad one throws while the layout
 * on disk is still untouched. The merge happens in memory, and the file is rewritten only if a
 * placement differs.
 */
#include "content/merge.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "content/layout.hpp"

namespace content {
namespace {

nlohmann::json read_catalogue(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw std::runtime_error("cannot read the catalogue " + path);
    auto table = nlohmann::json::parse(text.str(), nullptr, false);
    if (!table.is_object())
        throw std::runtime_error("the catalogue " + path + " is not a JSON object");
    return table;
}

std::string describe(const Placement& p) {
    std::ostringstream out;
    out << "centre " << p.center_x_perc << " %, " << p.center_y_perc << " %, size " << p.width
        << " x " << p.height;
    return out.str();
}

}  // namespace

int merge_layout(const std::string& catalogue_path, const std::string& layout_dir,
                 std::ostream& report) {
    // The file name alone picks the layout: "json/spa.json" gives the scene "spa", so a renamed
    // catalogue would be merged into another scene.
    const std::string scene = std::filesystem::path(catalogue_path).stem().string();
    const std::string path = layout_file(layout_dir, scene);
    const nlohmann::json catalogue = read_catalogue(catalogue_path);
    Layout layout = Layout::read(path);
    // Kept because merge overwrites placements in place and the report needs the old values.
    const Layout before = layout;
    std::vector<std::string> unknown;
    const std::vector<std::string> changed = layout.merge(catalogue, &unknown);
    // Neither find can return null: merge lists only keys the layout already had, and it removes
    // none.
    for (const std::string& key : changed)
        report << "  " << key << ": " << describe(*layout.find(key)) << " (was "
               << describe(*before.find(key)) << ")\n";
    for (const std::string& key : unknown)
        report << "  " << key << ": not in the layout (or not a placed record), left out\n";
    if (!changed.empty())
        layout.write(path);
    report << path << ": " << changed.size() << (changed.size() == 1 ? " record" : " records")
           << " changed\n";
    return 0;
}

}  // namespace content
