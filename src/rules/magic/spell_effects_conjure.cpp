/*
 * Constructors that read the effects which bring something into play. Each first reads a duration
 * scaled by the spell's tier, then the key of what it brings.
 */
#include "rules/magic/spell_effects_conjure.h"

#include "rules/vocabulary/read_word.h"

namespace DRAV {

CSpellEffectSummon::CSpellEffectSummon(DRAVCommon::CDataFileReader& reader, std::int32_t tier)
    : CSpellEffect(EFFECT_SUMMON), m_duration(std::make_shared<CSpellDuration>(reader, tier)) {
    // The place is taken before the key is read, so a later check, such as the one on carried
    // spells in CheckSpellReferences, can name where the key stands.
    m_monsterPlace = reader.Place();
    m_monsterKey = ReadKeyOrEmpty(reader, "a monster key or 0");
    m_relation = ReadParsedWord(reader, "a relation", ParseRelation);
}

CSpellEffectOngoing::CSpellEffectOngoing(DRAVCommon::CDataFileReader& reader, std::int32_t tier)
    : CSpellEffect(EFFECT_ONGOING), m_duration(std::make_shared<CSpellDuration>(reader, tier)) {
    m_spellPlace = reader.Place();
    m_spellKey = ReadKeyOrEmpty(reader, "a spell key");
}

CSpellEffectItem::CSpellEffectItem(DRAVCommon::CDataFileReader& reader, std::int32_t tier)
    : CSpellEffect(EFFECT_ITEM), m_duration(std::make_shared<CSpellDuration>(reader, tier)) {
    m_itemKey = ReadKeyOrEmpty(reader, "an item key or 0");
}

}  // namespace DRAV
