#pragma once
// The moments worth saving at, judged by the state a tick has left the game in
// (not by what the tick raised alone): someone winding up a blow, something still
// flying, a way out just reached or its question long unanswered, a talk or a page
// opening, and a walk held up, waiting, searching its own way or giving way, or two
// walkers in each other's way.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lockstep/lockstep_shell.h"

namespace QuillmereTest {

enum SavePoint : std::uint32_t {
    SAVE_ANY_TICK = 0,
    SAVE_WIND_UP = 1,
    SAVE_IN_FLIGHT = 2,
    SAVE_ARRIVING = 4,
    SAVE_TALK = 8,
    SAVE_PAGE = 16,
    SAVE_WALK_HELD = 32,
    SAVE_WALK_WAITING = 64,
    SAVE_WALK_SEARCHING = 128,
    SAVE_GIVING_WAY = 256,
    SAVE_IN_EACH_OTHERS_WAY = 512,
    SAVE_QUESTION_WAITING = 1024,
};
inline constexpr std::uint32_t kLastSavePoint = SAVE_QUESTION_WAITING;

// Ticks a question of leaving has waited before it counts as waiting long.
inline constexpr std::uint32_t kLongQuestionTicks = 30;

// Every point the game of `engine` is at now, as `shell` took the tick that left it so.
std::uint32_t SavePointsNow(const DRAV::CEngine& engine, const LockstepShell& shell);
std::string SavePointName(std::uint32_t point);

struct ChosenSave {
    int tick = 0;  // of the run, from 1
    std::uint32_t point = SAVE_ANY_TICK;
};
// The ticks of a whole run to save at, by the points each tick of it was at
// (`points[0]` the first's): for every kind the run met, a tick of that kind
// drawn by `chooser` from all that bear it, so a kind met late is saved at as
// readily as one met early; then, wherever those leave more than `plainEvery`
// ticks without a save, the middle tick of the gap. In the order of the run.
std::vector<ChosenSave> ChooseSavePoints(const std::vector<std::uint32_t>& points, std::mt19937& chooser,
                                         int plainEvery);

}  // namespace QuillmereTest
