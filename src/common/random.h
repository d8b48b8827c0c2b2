#pragma once
// The one random source of the game rules: a global mt19937, seeded 5489 at program
// start and reseeded from the tick count when SDL starts. What is only shown
// (flickering lights, particles, the shaking view, an idle fidget) draws from a
// source of its own, so the rules roll the same however many frames the display
// draws, and alike in a game and in its loaded copy.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace DRAVCommon {

std::mt19937& GetRandomEngine();

// A source as a saved game keeps it, for a loaded game to go on drawing where it
// stood: the last 624 words it drew before tempering, oldest first, as the
// standard defines its state. Of the oldest word only the top bit counts; the
// rest is written as 0.
using RandomState = std::array<std::uint32_t, std::mt19937::state_size>;
RandomState GetRandomState(const std::mt19937& engine);
// Whether `state` is one a source seeded as the game seeds it reaches: of the
// 19,937 bits that count, about half are set, as in any state drawn by chance.
// One far from half (every bit 0, which draws 0 for ever; a bit or two set, or
// all but a few, which draw long runs of the same numbers) is not.
bool IsStateOfChance(const RandomState& state);
// The source that goes on from `state`; none for a state not of chance.
std::optional<std::mt19937> MakeRandomEngine(const RandomState& state);
// The same from the text the standard library writes of a source (its words and
// where it stands in them), as saves kept it before: none for text no source of
// this kind wrote (a sign, a word past 32 bits, a place past the last word, too
// few or too many numbers, or a state not of chance).
std::optional<std::mt19937> ReadRandomText(const std::string& text);

// Uniform in [0, 1), built from two draws of the engine.
double Random();

// 0 for n = 0; uniform over 1..n for n > 0 and over n..-1 for n < 0.
std::int32_t RollDie(std::int32_t n);

// The display's source, and a number from it uniform in [0, 1).
std::mt19937& GetDisplayRandomEngine();
double DisplayRandom();

}  // namespace DRAVCommon
