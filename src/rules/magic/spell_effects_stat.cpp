/*
 * Constructors for stat effects. A modify reads a duration, a magnitude and a modifier mask; a
 * resist reads a duration, a damage type and a bonus amount; a status reads a duration and a
 * status word.
 */
#include "rules/magic/spell_effects_stat.h"

#include "rules/kinds/number_bounds.h"
#include "rules/vocabulary/read_word.h"

namespace DRAV {

// Members are initialized in declaration order, not list order, so the file is read correctly only
// while the duration, magnitude and mask are declared in that order.
CSpellEffectModify::CSpellEffectModify(DRAVCommon::CDataFileReader& reader, std::int32_t tier)
    : CSpellEffect(EFFECT_MODIFY),
      m_duration(std::make_shared<CSpellDuration>(reader, tier)),
      m_magnitude(std::make_shared<CSpellMagnitude>(reader, tier)),
      m_mask(ParseModifierMask(reader)) {}

// Builds a modify with a fixed amount and a default duration, as MakeInstance does for multispell
// instances.
CSpellEffectModify::CSpellEffectModify(std::int32_t amount, ModifierMask mask)
    : CSpellEffect(EFFECT_MODIFY),
      m_duration(std::make_shared<CSpellDuration>()),
      m_magnitude(std::make_shared<CSpellMagnitude>(amount)),
      m_mask(mask) {}

CSpellEffectResist::CSpellEffectResist(DRAVCommon::CDataFileReader& reader, std::int32_t tier)
    : CSpellEffect(EFFECT_RESIST), m_duration(std::make_shared<CSpellDuration>(reader, tier)) {
    m_damageType = ReadParsedWord(reader, "a damage type", ParseDamageType);
    m_amount = ReadBonus(reader, "an amount");
}

CSpellEffectStatus::CSpellEffectStatus(DRAVCommon::CDataFileReader& reader, std::int32_t tier)
    : CSpellEffect(EFFECT_STATUS), m_duration(std::make_shared<CSpellDuration>(reader, tier)) {
    m_status = ReadParsedWord(reader, "a status", ParseStatus);
}

}  // namespace DRAV
