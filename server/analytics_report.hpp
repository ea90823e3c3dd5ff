// What the dashboard shows, read from the hits of a period with the same statements on SQLite
// and PostgreSQL:
// - the makeover funnel per model: makeovers begun (a model chosen on the home screen) and how
//   many of them reached the spa, makeup, dress-up and show scenes before the next choice (a
//   scene's hit that overtook the choice by up to `overtaking_us` on the way still counts);
// - sessions and players per day (UTC);
// - the most chosen items of each category in the makeup and dress-up side menus;
// - the ad breaks (a move on from one play scene to the next): an interstitial shown, the
//   more-games catalogue in its place (no interstitial, and the next scene came `catalogue_us`
//   or more after the move, the time a child takes to close the dialog), or straight on;
// - how the rating was asked for, the invitations, and the online errors by category.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database.hpp"

namespace studio_server {

struct Count {
    std::string name;
    int64_t count = 0;
    bool operator==(const Count&) const = default;
};

inline constexpr std::array<const char*, 5> funnel_steps{"home", "spa", "makeup", "dressup",
                                                         "show"};

struct FunnelRow {
    std::string model;
    std::array<int64_t, 5> reached{};  // per step of funnel_steps
};

struct DayRow {
    int64_t day = 0;  // days since 1970 (UTC)
    int64_t sessions = 0;
    int64_t players = 0;
};

struct ItemCategory {
    std::string category;
    std::vector<Count> items;  // the most chosen first
};

struct AdBreaks {
    int64_t shown = 0, catalogue = 0, straight_on = 0;
    int64_t rating = 0;  // moves through the rating popup (its "Rate" answered), no break
};

struct Report {
    int64_t since_us = 0, until_us = 0;
    int64_t hits = 0, players = 0, sessions = 0;
    std::vector<FunnelRow> funnel;  // the most chosen model first
    std::vector<DayRow> days;       // every day of the period, in order
    std::vector<ItemCategory> items;
    AdBreaks breaks;
    std::vector<Count> rating;
    std::vector<Count> invitations;
    std::vector<Count> errors;         // per category, the most frequent first
    std::vector<Count> error_actions;  // "category / action"
};

struct ReportOptions {
    int64_t since_us = 0, until_us = 0;
    int64_t catalogue_us = 2000000;
    int64_t overtaking_us = 1000000;  // how far a scene's hit may arrive before the choice
    size_t items_per_category = 5;
};

// False, with `error` set, when a statement fails.
bool make_report(Database& db, const ReportOptions& options, Report& report, std::string& error);

// The value of `name` in a label of "name=value " entries, or "".
std::string label_value(const std::string& label, const std::string& name);

}  // namespace studio_server
