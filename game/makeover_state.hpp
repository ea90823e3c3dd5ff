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

// Where the makeup scene shows a slot's item: a picture on one of the model's item groups, or
// the colour painted on one side of a painted layer (the layer table names its slot).
enum class MakeupPlace { none, hair, contacts, painted, necklace, earrings, crown };
// The dress-up model's layer a slot's item is put on.
enum class DressupPlace {
    none,
    creature,
    shoes,
    dress,
    cape,
    gloves,
    wand,
    necklace,
    tights,
    hair,
    earrings,
    crown
};
// What the dress-up scene plays when an item is chosen: the voice-overs of its own name, or any
// of the scene's others.
enum class ItemVoice { named, dressup };
// Where the sparkle of a chosen dress-up item plays: nowhere, at the item, at the model's body.
enum class ItemEffect { none, at_item, at_body };

// One item slot of the look: its name, what the two resets do to it, and how the makeup and the
// dress-up scenes show and fill it.
struct SlotRow {
    const char* name;
    Slot MakeoverState::*slot;
    bool new_look;                   // reset by makeup_reinit
    bool new_outfit;                 // reset by dressup_reload
    const char* reset_to = nullptr;  // what a reset leaves in it; nothing when null

    MakeupPlace makeup = MakeupPlace::none;
    const char* makeup_category = nullptr;  // the makeup side-menu category that fills it
    bool makeup_can_empty = false;          // the makeup side menu's stop item empties it

    DressupPlace dressup = DressupPlace::none;
    // Drawn from the makeup catalogue, at the hair's scale as the scene is entered; else from
    // the dress-up catalogue.
    bool dressup_from_makeup = false;
    const char* dressup_category = nullptr;  // the dress-up side-menu category that fills it
    ItemVoice voice = ItemVoice::dressup;
    const char* voice_name = nullptr;  // the voice-overs of ItemVoice::named
    ItemEffect effect = ItemEffect::none;
};

// Every item slot, in the order the state is listed and the scenes draw them back as they are
// entered (the painted sides in the order they are restored). The hair and the contact lenses
// are reset to the chosen model's defaults.
inline constexpr SlotRow makeover_slots[] = {
    {.name = "selected_hair_file_name",
     .slot = &MakeoverState::selected_hair_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::hair,
     .makeup_category = "hair",
     .dressup = DressupPlace::hair,
     .dressup_from_makeup = true},
    {.name = "selected_contacts_file_name",
     .slot = &MakeoverState::selected_contacts_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::contacts,
     .makeup_category = "contacts"},
    {.name = "selected_eyeliner_right_file_name",
     .slot = &MakeoverState::selected_eyeliner_right_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_eyeliner_left_file_name",
     .slot = &MakeoverState::selected_eyeliner_left_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_eyeshadow_right_file_name",
     .slot = &MakeoverState::selected_eyeshadow_right_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_eyeshadow_left_file_name",
     .slot = &MakeoverState::selected_eyeshadow_left_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_blush_right_file_name",
     .slot = &MakeoverState::selected_blush_right_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_blush_left_file_name",
     .slot = &MakeoverState::selected_blush_left_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_mascara_right_file_name",
     .slot = &MakeoverState::selected_mascara_right_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_mascara_left_file_name",
     .slot = &MakeoverState::selected_mascara_left_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_lipstick_file_name",
     .slot = &MakeoverState::selected_lipstick_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::painted},
    {.name = "selected_necklace_file_name",
     .slot = &MakeoverState::selected_necklace_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::necklace,
     .makeup_category = "necklace",
     .makeup_can_empty = true,
     .dressup = DressupPlace::necklace,
     .dressup_from_makeup = true},
    {.name = "selected_earrings_file_name",
     .slot = &MakeoverState::selected_earrings_file_name,
     .new_look = true,
     .new_outfit = false,
     .makeup = MakeupPlace::earrings,
     .makeup_category = "earrings",
     .makeup_can_empty = true,
     .dressup = DressupPlace::earrings,
     .dressup_from_makeup = true},
    {.name = "selected_crown_file_name",
     .slot = &MakeoverState::selected_crown_file_name,
     .new_look = true,
     .new_outfit = true,
     .makeup = MakeupPlace::crown,
     .makeup_category = "crown",
     .makeup_can_empty = true,
     .dressup = DressupPlace::crown,
     .dressup_from_makeup = true,
     .dressup_category = "crown",
     .effect = ItemEffect::at_item},
    {.name = "selected_tights_file_name",
     .slot = &MakeoverState::selected_tights_file_name,
     .new_look = true,
     .new_outfit = true,
     .dressup = DressupPlace::tights,
     .dressup_category = "power",
     .voice = ItemVoice::named,
     .voice_name = "voice_wow",
     .effect = ItemEffect::at_item},
    {.name = "selected_dress_file_name",
     .slot = &MakeoverState::selected_dress_file_name,
     .new_look = true,
     .new_outfit = true,
     .reset_to = "dress_makeup_1",
     .dressup = DressupPlace::dress,
     .dressup_category = "dress",
     .voice = ItemVoice::named,
     .voice_name = "voice_dress",
     .effect = ItemEffect::at_body},
    {.name = "selected_cape_file_name",
     .slot = &MakeoverState::selected_cape_file_name,
     .new_look = true,
     .new_outfit = true,
     .dressup = DressupPlace::cape,
     .dressup_category = "cape",
     .effect = ItemEffect::at_item},
    {.name = "selected_gloves_file_name",
     .slot = &MakeoverState::selected_gloves_file_name,
     .new_look = true,
     .new_outfit = true,
     .dressup = DressupPlace::gloves,
     .dressup_category = "gloves"},
    {.name = "selected_shoes_file_name",
     .slot = &MakeoverState::selected_shoes_file_name,
     .new_look = true,
     .new_outfit = true,
     .dressup = DressupPlace::shoes,
     .dressup_category = "shoes",
     .voice = ItemVoice::named,
     .voice_name = "voice_shoes",
     .effect = ItemEffect::at_item},
    {.name = "selected_wand_file_name",
     .slot = &MakeoverState::selected_wand_file_name,
     .new_look = true,
     .new_outfit = true,
     .dressup = DressupPlace::wand,
     .dressup_category = "wand",
     .effect = ItemEffect::at_item},
    {.name = "selected_creature_file_name",
     .slot = &MakeoverState::selected_creature_file_name,
     .new_look = true,
     .new_outfit = true,
     .dressup = DressupPlace::creature,
     .dressup_category = "creature",
     .voice = ItemVoice::named,
     .voice_name = "voice_butterflies"},
};

// The row of the slot a side menu's category fills in a scene (SlotRow::makeup_category,
// SlotRow::dressup_category); null when none does.
const SlotRow* slot_filled_by(const char* SlotRow::*category, const std::string& name);

// Resets every slot whose row has `which` set (new_look, new_outfit).
void reset_slots(MakeoverState& state, bool SlotRow::*which);

}  // namespace makeover
