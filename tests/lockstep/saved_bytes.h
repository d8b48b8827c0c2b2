#pragma once
// The save itself as the lockstep harness compares it: the game that went on and
// its loaded copy, at the same tick, write saves that must be equal byte for
// byte. Both are written to the same path, the one thing a save's head holds of
// the moment of writing (it keeps no date or time), so nothing is let be.

#include <cstdint>
#include <optional>
#include <string>

#include "lockstep/lockstep_run.h"

namespace QuillmereTest {

// The first line at which `loaded` differs from `unsaved`, named by its number and
// the elements it lies in, an actor by its name; none when they are equal.
std::optional<LockstepDifference> CompareSaves(std::uint32_t tick, const std::string& unsaved,
                                               const std::string& loaded);

}  // namespace QuillmereTest
