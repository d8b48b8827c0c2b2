#pragma once
// How large the numbers of a module's files may be. Play adds, multiplies and rolls
// them: each bound is wide enough for any story and narrow enough that no sum of a
// few of them wraps, no die has fewer than no sides, no count makes play loop for
// long and no distance reaches past an area. A file with a number outside its
// bound does not load; the refusal names the file, the line and the number.

#include <cstdint>
#include <string>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "common/refusal_text.h"

namespace DRAV {

// A bonus or a penalty: to attack, damage, defense or casting, a resistance, a
// modifier's amount, an enhancement, a spell's fixed term. A speed's modifier
// carries it across its whole range.
inline constexpr std::int32_t kMostBonus = 10000;
// The sides of a die, and the sides a spell adds for each level; a spell's die
// below 0 rolls down as far.
inline constexpr std::int32_t kMostDie = 1000;
// A level: of a class, a race or monster, a power, a spell's instance, a chapter's
// start. Past it the experience a level needs no longer fits the character sheet.
inline constexpr std::int32_t kMostLevel = 30;
// A spell's tier: its casting difficulty is 5 x tier - 3.
inline constexpr std::int32_t kMostTier = 20;
// An attribute score (strength and the others), and an item's least score to use it.
inline constexpr std::uint32_t kMostAttribute = 100;
// A monster's hit points.
inline constexpr std::uint32_t kMostHitPoints = 1000000;
// The difficulty of a lock, a trap or a check against a skill.
inline constexpr std::int32_t kMostDifficulty = 1000;
// A percentage that scales an effect, a chance in a hundred is at most 100.
inline constexpr std::int32_t kMostPercent = 1000;
// A price or a value in gold: as much as the party's purse holds.
inline constexpr std::uint32_t kMostGold = 2147483647;
// Experience a quest gives: the most that the highest level needs.
inline constexpr std::uint32_t kMostExperience = 1000000000;
// An item's weight in pounds.
inline constexpr double kMostWeight = 10000.0;
// A distance in world units that someone watches, wanders or hears across, and the
// size of an object: 100 cells of 2.5 units.
inline constexpr double kMostReach = 250.0;
// Seconds: a trap's rearming, a visual's period or lifetime.
inline constexpr double kMostSeconds = 86400.0;

// A bonus or a penalty, from -kMostBonus to kMostBonus.
inline std::int32_t ReadBonus(DRAVCommon::CDataFileReader& reader, const char* what) {
    return reader.ReadInt(-kMostBonus, kMostBonus, what);
}

// A number above 0 and at most `most`: a size or a length that play divides by.
inline double ReadPositive(DRAVCommon::CDataFileReader& reader, double most, const char* what) {
    const DRAVCommon::CDataFilePlace place = reader.Place();
    const std::string token = reader.GetToken();
    const double value = reader.ReadDouble(0.0, most, what);
    if (value == 0.0)
        reader.FailAt(place, DRAV_ERR_BAD_DATA, std::string("expected ") + what + " above 0 at " + DRAVCommon::QuotedPiece(token));
    return value;
}

}  // namespace DRAV
