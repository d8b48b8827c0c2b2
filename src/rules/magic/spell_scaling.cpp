/*
 * Magnitudes and durations that grow with the caster's level, up to a cap set by the spell's tier.
 * A magnitude holds dice and a bonus, each with an optional per-level increase; it rolls, scales
 * by a save outcome and keeps its sign. A duration is a fixed word, a level-scaled word, or "0",
 * and it is scaled by the save outcome when the outcome asks for that.
 */
#include "rules/magic/spell_scaling.h"

#include <algorithm>
#include <string>

#include "common/exception.h"
#include "common/random.h"
#include "rules/kinds/formulas.h"
#include "rules/kinds/number_bounds.h"

namespace DRAV {

// The level beyond which growth stops: tier 0 gives 0, meaning no growth, tier 1 gives 5 and tier
// 2 gives 8. Every other tier, including negative ones, gives 10.
std::int32_t GetTierLevelCap(std::int32_t tier) {
    switch (tier) {
        case 0: return 0;
        case 1: return 5;
        case 2: return 8;
        default: return 10;
    }
}

namespace {

// One part of a "value" element: "( base perlevel )" or a lone base.
void ReadValuePart(DRAVCommon::CDataFileReader& reader, std::int32_t& base, std::int32_t& perLevel, std::int32_t least,
                   std::int32_t most, const char* what) {
    // A group of two gives a base and a per-level increase; a lone number gives a base with no
    // growth.
    if (reader.BeginGroup(2, false)) {
        base = reader.ReadInt(least, most, what);
        perLevel = reader.ReadInt(least, most, what);
    } else {
        base = reader.ReadInt(least, most, what);
        perLevel = 0;
    }
}

}  // namespace

CSpellMagnitude::CSpellMagnitude(DRAVCommon::CDataFileReader& reader, std::int32_t tier) {
    if (reader.IsBlock("value")) {
        reader.BeginBlock("value");
        ReadValuePart(reader, m_dice, m_dicePerLevel, -kMostDie, kMostDie, "a die");
        ReadValuePart(reader, m_bonus, m_bonusPerLevel, -kMostBonus, kMostBonus, "a bonus");
        reader.EndBlock();
        // The cap is set only when something grows. A tier-0 spell gets cap 0, so its per-level
        // values are ignored.
        if (m_dicePerLevel != 0 || m_bonusPerLevel != 0) m_levelCap = GetTierLevelCap(tier);
        return;
    }
    // In the short form the dice stand only inside the pair group; the bonus always follows.
    if (reader.BeginPairGroup()) m_dice = reader.ReadInt(-kMostDie, kMostDie, "a die");
    m_bonus = ReadBonus(reader, "a bonus");
}

std::int32_t CSpellMagnitude::Evaluate(std::int32_t casterLevel, const CSaveOutcome* outcome) const {
    std::int64_t die = m_dice;
    std::int64_t flat = m_bonus;
    if (m_levelCap != 0) {
        // For example, with cap 5, caster level 9, dice 4 and dicePerLevel 2, the die becomes 4 +
        // 2*5 = 14.
        const std::int64_t level = std::min(m_levelCap, casterLevel);
        die += m_dicePerLevel * level;
        flat += m_bonusPerLevel * level;
    }
    std::int64_t value = DRAVCommon::RollDie(SaturateInt32(die)) + flat;
    // A save outcome scales by its percent when scaleEffect is set: 50% of 9 gives 4.
    if (outcome && outcome->scaleEffect && outcome->percent != 100) value = outcome->percent * value / 100;
    // The result is never 0: a positive magnitude gives at least 1, any other gives at most -1.
    if (IsPositive()) return SaturateInt32(std::max<std::int64_t>(value, 1));
    return SaturateInt32(std::min<std::int64_t>(value, -1));
}

std::int32_t CSpellMagnitude::GetValue(std::int32_t casterLevel) const { return Evaluate(casterLevel, nullptr); }

std::int32_t CSpellMagnitude::GetValue(std::int32_t casterLevel, const CSaveOutcome& outcome) const {
    return Evaluate(casterLevel, &outcome);
}

CSpellDuration::CSpellDuration(DRAVCommon::CDataFileReader& reader, std::int32_t tier) {
    struct FixedDuration {
        const char* word;
        std::int32_t seconds;
    };
    static constexpr FixedDuration kFixed[] = {
        {"1round", 10},  {"2rounds", 20},  {"3rounds", 30},  {"5rounds", 50},
        {"10rounds", 100}, {"1hour", 3600}, {"8hours", 28800},
    };
    if (reader.AtEnd()) reader.Fail(DRAV_ERR_BAD_DATA, "expected a duration");
    const std::string& word = reader.GetToken();
    // levelrounds at tier 2 starts at 30 seconds and adds 10 a level up to 8 levels, 110 at most.
    // levelminutes at tier 1 starts at 60 and adds 60 a level up to 5 levels, 360 at most.
    if (word == "levelrounds") {
        *this = CSpellDuration(SaturateInt32(20 * std::int64_t{tier} - 10), 10, GetTierLevelCap(tier));
    } else if (word == "levelminutes") {
        *this = CSpellDuration(SaturateInt32(120 * std::int64_t{tier} - 60), 60, GetTierLevelCap(tier));
    } else if (word != "0") {
        auto fixed = std::find_if(std::begin(kFixed), std::end(kFixed),
                                  [&](const FixedDuration& row) { return word == row.word; });
        if (fixed == std::end(kFixed)) reader.Fail(DRAV_ERR_BAD_DATA, "unknown duration");
        m_base = fixed->seconds;
    }
    reader.Advance();
}

std::int32_t CSpellDuration::GetValue(std::int32_t casterLevel, const CSaveOutcome& outcome) const {
    // Growth stops at the cap; the save outcome scales the total only when scaleTime is set and
    // its percent is not 100.
    std::int64_t value = m_base + std::int64_t{m_perLevel} * std::min(casterLevel, m_levelCap);
    if (outcome.scaleTime && outcome.percent != 100) value = outcome.percent * value / 100;
    return SaturateInt32(value);
}

}  // namespace DRAV
