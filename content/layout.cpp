/*
 * Loads a scene's placements from JSON, looks them up, changes them and writes them back. The
 * records sit in a vector in file order, so a file that is read and written again keeps its order.
 * Both read and merge take records through placement_of but treat a bad one differently: read
 * throws, while merge leaves its own record alone and lists the key as unknown.
 */
#include "content/layout.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "content/catalogue.hpp"

namespace content {
namespace {

// The order here must match the members of Placement: placement_of fills them by position, and
// placement_json pairs the names with them by index.
constexpr const char* fields[] = {"img_width_px", "img_height_px", "center_x_perc",
                                  "center_y_perc"};

// The four numbers of a catalogue or layout record, or nothing when one is missing.
std::optional<Placement> placement_of(const nlohmann::json& record) {
    if (!record.is_object())
        return std::nullopt;
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const auto it = record.find(fields[i]);
        if (it == record.end() || !it->is_number())
            return std::nullopt;
        values[i] = it->get<double>();
    }
    return Placement{values[0], values[1], values[2], values[3]};
}

}  // namespace

std::string layout_file(const std::string& layout_dir, const std::string& scene) {
    return layout_dir + "/" + scene + ".json";
}

nlohmann::ordered_json placement_json(const Placement& p) {
    return {{fields[0], p.width},
            {fields[1], p.height},
            {fields[2], p.center_x_perc},
            {fields[3], p.center_y_perc}};
}

Layout Layout::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw std::runtime_error("cannot read the layout " + path);
    // With exceptions off, a syntax error or an empty file yields a discarded value, which is not
    // an object and so ends in the throw below.
    const auto table = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (!table.is_object())
        throw std::runtime_error("the layout " + path + " is not a JSON object");
    Layout layout;
    for (const auto& [key, record] : table.items()) {
        const auto placement = placement_of(record);
        if (!placement)
            throw std::runtime_error("the layout " + path + " has no four numbers for " + key);
        layout.records_.emplace_back(key, *placement);
    }
    return layout;
}

void Layout::write(const std::string& path) const {
    // Put together by hand because dump would put either everything on one line or each field on
    // its own. Dumping the key as JSON quotes and escapes it. An empty layout gives "{}".
    std::string text = "{";
    for (size_t i = 0; i < records_.size(); ++i) {
        text += i ? ",\n  " : "\n  ";
        text += nlohmann::json(records_[i].first).dump() + ": " +
                placement_json(records_[i].second).dump();
    }
    text += records_.empty() ? "}" : "\n}";
    write_json_file(path, text);
}

// A linear scan. The pointer leads into records_, so a later set that appends a record can leave
// it dangling.
const Placement* Layout::find(const std::string& key) const {
    for (const auto& [name, placement] : records_)
        if (name == key)
            return &placement;
    return nullptr;
}

Placement* Layout::slot(const std::string& key) {
    for (auto& [name, placement] : records_)
        if (name == key)
            return &placement;
    return nullptr;
}

void Layout::set(const std::string& key, const Placement& placement) {
    if (Placement* existing = slot(key))
        *existing = placement;
    else
        records_.emplace_back(key, placement);
}

// Never adds a record. The catalogue is a plain nlohmann::json, which sorts its keys, so both
// lists come out in key order and not in the layout's. Placements are compared exactly, so the
// smallest difference in a double counts as a change.
std::vector<std::string> Layout::merge(const nlohmann::json& catalogue,
                                       std::vector<std::string>* unknown) {
    std::vector<std::string> changed;
    if (!catalogue.is_object())
        return changed;
    for (const auto& [key, record] : catalogue.items()) {
        const auto saved = placement_of(record);
        Placement* mine = slot(key);
        if (!mine || !saved) {
            if (unknown)
                unknown->push_back(key);
            continue;
        }
        if (*mine == *saved)
            continue;
        *mine = *saved;
        changed.push_back(key);
    }
    return changed;
}

}  // namespace content
