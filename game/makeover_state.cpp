/*
 * Each function walks makeover_slots and reaches the state through the row's member pointers, so a
 * slot added to that table is listed, reset and looked up with no change here.
 */
#include "game/makeover_state.hpp"

#include <nlohmann/json.hpp>

namespace makeover {

Table MakeoverState::to_json() const {
    Table state = {{"selected_model_name", selected_model_name},
                   {"is_music_enabled", is_music_enabled}};
    for (const SlotRow& row : makeover_slots) {
        const Slot& slot = this->*row.slot;
        state[row.name] = slot ? Table(*slot) : nullptr;
    }
    return state;
}

void reset_slots(MakeoverState& state, bool SlotRow::*which) {
    for (const SlotRow& row : makeover_slots)
        if (row.*which) {
            Slot& slot = state.*row.slot;
            slot.reset();
            // A null reset_to must not be assigned, since a string cannot be built from a null
            // pointer.
            if (row.reset_to)
                slot = row.reset_to;
        }
}

const SlotRow* slot_filled_by(const char* SlotRow::*category, const std::string& name) {
    for (const SlotRow& row : makeover_slots)
        if (row.*category && name == row.*category)
            return &row;
    return nullptr;
}

}  // namespace makeover
