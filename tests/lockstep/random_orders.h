#pragma once
// The random player of the lockstep harness.

#include <random>
#include <vector>

#include "engine/engine.h"

namespace QuillmereTest {

// Gives a party member of each game the same order, chosen by `chooser`: a walk
// near where she stands, an attack, a spell or a talk at someone of the area, a
// walk to a way out, or a trade of places with another member, each walking to
// where the other stands; false when there was nobody to give one.
bool GiveRandomOrder(std::mt19937& chooser, const std::vector<DRAV::CEngine*>& engines);

}  // namespace QuillmereTest
