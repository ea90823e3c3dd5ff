// The game the fuzzers of outside input feed: the Google free build on the generated resources,
// on a small screen, its console off, and an HTTP client that refuses every request, so that
// nothing leaves the machine and nothing waits.
#pragma once

#include <string_view>
#include <utility>

#include "game/support/test_game.hpp"

namespace fuzz {

makeover::testing::TestGame& game();

// Frames of the game's loop, network answers delivered between them.
void run_frames(int count);

// The input cut at its first line holding only "--": (before, after); without one, (all, "").
std::pair<std::string_view, std::string_view> split_input(std::string_view input);

}  // namespace fuzz
