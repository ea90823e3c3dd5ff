/*
 * Holds the constant tables that drive the spa's tools and desk, with small lookups over them.
 * Each desk row points at a tool row, and the tool row names the member functions that draw the
 * tool and run its drag. Both tables live as long as the program, so pointers and references to
 * their rows can be kept freely.
 */
#include "game/scenes/spa/tool_rows.hpp"

#include <iterator>

#include "game/scenes/spa/spa.hpp"

namespace makeover {

namespace {

// The values follow the field order of SpaToolRow, ending with draw, pick-up, move, release and
// back home. Empty strings and null steps are skipped by the code that reads them. Eye strips and
// cucumbers have no back_home step, because their release sends them to an eye instead of back to
// the desk. A canvas is named just for the tools whose pick-up calls make_canvas.
constexpr SpaToolRow tool_rows[] = {
    {SpaTool::cleanser, "cleanser", "", "apply_face_mask", "table_cleanser_tapped", 35,
     "cleanser_mask", &Spa::draw_reflected_tool, &Spa::pick_up_mask, &Spa::paint_step,
     &Spa::release_mask, &Spa::mask_back},
    {SpaTool::exfoliator, "exfoliator", "", "apply_face_mask", "table_exfoliator_tapped", -115,
     "exfoliator_mask", &Spa::draw_reflected_tool, &Spa::pick_up_mask, &Spa::paint_step,
     &Spa::release_mask, &Spa::mask_back},
    {SpaTool::gel, "gel", "", "apply_face_mask", "table_gel_tapped", 35, "gel_mask",
     &Spa::draw_reflected_tool, &Spa::pick_up_mask, &Spa::paint_step, &Spa::release_mask,
     &Spa::mask_back},
    {SpaTool::hose, "hose", "", "shower", "table_hose_tapped", 0, "", &Spa::draw_hose,
     &Spa::pick_up_hose, &Spa::hose_step, &Spa::release_hose, &Spa::hose_back},
    {SpaTool::tweezers, "tweezers", "", "", "table_tweezers_tapped", 35, "", &Spa::draw_tweezers,
     &Spa::pick_up_tweezers, &Spa::pluck_step, &Spa::release_tweezers, &Spa::tweezers_back},
    {SpaTool::eye_strip, "eye_strips", "eye_strips", "", "table_eye_strip_tapped", 0, "",
     &Spa::draw_eye_item, nullptr, nullptr, &Spa::release_strip, nullptr},
    {SpaTool::cucumber, "cucumbers", "", "", "table_cucumber_tapped", 0, "", &Spa::draw_eye_item,
     nullptr, nullptr, &Spa::release_cucumber, nullptr},
    {SpaTool::mist, "mist", "", "humidifier", "table_mist_tapped", 0, "mist",
     &Spa::draw_reflected_tool, &Spa::pick_up_mist, &Spa::paint_step, &Spa::release_mist,
     &Spa::mist_back},
    {SpaTool::powder, "powder", "", "powder_falling", "table_powder_tapped", -180, "",
     &Spa::draw_powder, &Spa::pick_up_powder, nullptr, &Spa::release_powder, &Spa::powder_back},
};

// Being constexpr, the search lets desk_rows below hold ready pointers into tool_rows. A tool
// without a row gives null.
constexpr const SpaToolRow* row(SpaTool tool) {
    for (const SpaToolRow& r : tool_rows)
        if (r.tool == tool)
            return &r;
    return nullptr;
}

// Rows of one set must stay next to each other, as spa_desk_sets compares a name only with the one
// before. The hose appears in three sets and shares one tool row. The names "cleanser_hose" and
// "exfoliator_hose" are also compared in Spa::wash, so renaming them here means changing them
// there.
constexpr DeskPlacement desk_rows[] = {
    {"cleanser_hose", "cleanser_table", row(SpaTool::cleanser), "cleanser_cloth"},
    {"cleanser_hose", "", row(SpaTool::hose), "hose_table"},
    {"exfoliator_hose", "exfoliator_table", row(SpaTool::exfoliator), "exfoliator_cloth"},
    {"exfoliator_hose", "", row(SpaTool::hose), "hose_table"},
    {"tweezers_eye_strips", "", row(SpaTool::tweezers), "tweezers_table"},
    {"tweezers_eye_strips", "eye_strip_plate_table", row(SpaTool::eye_strip),
     "eye_strip_right_table", Side::right, &Spa::desk_eye_strip_right},
    {"tweezers_eye_strips", "", row(SpaTool::eye_strip), "eye_strip_left_table", Side::left,
     &Spa::desk_eye_strip_left},
    {"gel_hose", "gel_table", row(SpaTool::gel), "gel_cloth"},
    {"gel_hose", "", row(SpaTool::hose), "hose_table"},
    {"cucumbers_mist", "", row(SpaTool::mist), "mist_table"},
    {"cucumbers_mist", "cucumber_plate_table", row(SpaTool::cucumber), "cucumber_right_eye_table",
     Side::right, &Spa::cucumber_right},
    {"cucumbers_mist", "", row(SpaTool::cucumber), "cucumber_left_eye_table", Side::left,
     &Spa::cucumber_left},
    {"powder", "powder_table", row(SpaTool::powder), "powder_cloth"},
};

}  // namespace

std::span<const SpaToolRow> spa_tools() {
    return tool_rows;
}

std::span<const DeskPlacement> spa_desk() {
    return desk_rows;
}

// Collapses runs of equal names, keeping the table's order: the first two rows both say
// "cleanser_hose" and give one entry, and the 13 rows give six sets. The result becomes the desk's
// pages through the Spa constructor.
std::vector<std::string> spa_desk_sets() {
    std::vector<std::string> sets;
    for (const DeskPlacement& place : desk_rows)
        if (sets.empty() || sets.back() != place.set)
            sets.emplace_back(place.set);
    return sets;
}

// Dereferences the search result unchecked, so every SpaTool value needs a row in tool_rows; all
// nine have one.
const SpaToolRow& spa_tool(SpaTool tool) {
    return *row(tool);
}

}  // namespace makeover
