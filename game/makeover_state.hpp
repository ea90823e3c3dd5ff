// The makeover state: which model the player chose and the catalogue name of the item in every
// slot of her look, with the slot table that every reset and listing of the state reads.
#pragma once

#include <optional>
#include <string>

#include "game/lib/table.hpp"

namespace makeover {

using Slot = std::optional<std::string>;

// Which model the player chose and the catalogue name of the item in every slot of her look.
struct MakeoverState {
    std::string selected_model_name = "hazel";
    bool is_music_enabled = true;
    Slot selected_hair_file_name = "hair_makeup_6";
    Slot selected_contacts_file_name = "contacts_makeup_5";
    Slot selected_eyeliner_right_file_name, selected_eyeliner_left_file_name;
    Slot selected_eyeshadow_right_file_name, selected_eyeshadow_left_file_name;
    Slot selected_blush_right_file_name, selected_blush_left_file_name;
    Slot selected_mascara_right_file_name, selected_mascara_left_file_name;
    Slot selected_lipstick_file_name;
    Slot selected_necklace_file_name;
    Slot selected_earrings_file_name;
    Slot selected_crown_file_name;
    Slot selected_tights_file_name;
    Slot selected_dress_file_name = "dress_makeup_1";
    Slot selected_cape_file_name;
    Slot selected_gloves_file_name;
    Slot selected_shoes_file_name;
    Slot selected_wand_file_name;
    Slot selected_creature_file_name;

    // Every field under its name, empty slots as null.
    Table to_json() const;
};

// One item slot of the look: its name, and what the two resets do to it.
struct SlotRow {
    const char* name;
    Slot MakeoverState::*slot;
    bool new_look;                   // reset by makeup_reinit
    bool new_outfit;                 // reset by dressup_reload
    const char* reset_to = nullptr;  // what a reset leaves in it; nothing when null
};

// Every item slot, in the order the state is listed. The hair and the contact lenses are reset
// to the chosen model's defaults.
inline constexpr SlotRow makeover_slots[] = {
    {"selected_hair_file_name", &MakeoverState::selected_hair_file_name, true, false},
    {"selected_contacts_file_name", &MakeoverState::selected_contacts_file_name, true, false},
    {"selected_eyeliner_right_file_name", &MakeoverState::selected_eyeliner_right_file_name, true,
     false},
    {"selected_eyeliner_left_file_name", &MakeoverState::selected_eyeliner_left_file_name, true,
     false},
    {"selected_eyeshadow_right_file_name", &MakeoverState::selected_eyeshadow_right_file_name, true,
     false},
    {"selected_eyeshadow_left_file_name", &MakeoverState::selected_eyeshadow_left_file_name, true,
     false},
    {"selected_blush_right_file_name", &MakeoverState::selected_blush_right_file_name, true, false},
    {"selected_blush_left_file_name", &MakeoverState::selected_blush_left_file_name, true, false},
    {"selected_mascara_right_file_name", &MakeoverState::selected_mascara_right_file_name, true,
     false},
    {"selected_mascara_left_file_name", &MakeoverState::selected_mascara_left_file_name, true,
     false},
    {"selected_lipstick_file_name", &MakeoverState::selected_lipstick_file_name, true, false},
    {"selected_necklace_file_name", &MakeoverState::selected_necklace_file_name, true, false},
    {"selected_earrings_file_name", &MakeoverState::selected_earrings_file_name, true, false},
    {"selected_crown_file_name", &MakeoverState::selected_crown_file_name, true, true},
    {"selected_tights_file_name", &MakeoverState::selected_tights_file_name, true, true},
    {"selected_dress_file_name", &MakeoverState::selected_dress_file_name, true, true,
     "dress_makeup_1"},
    {"selected_cape_file_name", &MakeoverState::selected_cape_file_name, true, true},
    {"selected_gloves_file_name", &MakeoverState::selected_gloves_file_name, true, true},
    {"selected_shoes_file_name", &MakeoverState::selected_shoes_file_name, true, true},
    {"selected_wand_file_name", &MakeoverState::selected_wand_file_name, true, true},
    {"selected_creature_file_name", &MakeoverState::selected_creature_file_name, true, true},
};

// Resets every slot whose row has `which` set (new_look, new_outfit).
void reset_slots(MakeoverState& state, bool SlotRow::*which);

}  // namespace makeover
