/*
 * Reads the typed attribute blocks that follow an item definition's fixed fields: weapon, armor,
 * attribute requirement, spell, quest tag, modifier and resistance. ReadItemAttribute peeks at the
 * name of the next block and hands the reader to the matching constructor, which opens that block,
 * reads its fields in a fixed order and closes it. The modifier and resistance attributes wrap
 * their effect in a permanent spell record named after the item. This lets items reuse the spell
 * machinery.
 */
#include "rules/items/item_attribute.h"

#include "common/exception.h"
#include "rules/kinds/modifiers.h"
#include "rules/kinds/number_bounds.h"
#include "rules/vocabulary/read_word.h"
#include "rules/vocabulary/skills.h"

namespace DRAV {

namespace {

// Item modifiers last as long as the item is worn and never show as a cast spell.
std::shared_ptr<CSpellApply> MakePermanentRecord(const std::string& sourceName, const CDamageType& damageType,
                                                 std::shared_ptr<CSpellApplyEffect> part) {
    // The record carries no effect of its own until the single part is pushed below.
    auto record = std::make_shared<CSpellApply>(sourceName, damageType, 0, 0, true, true);
    record->GetParts().push_back(std::move(part));
    return record;
}

}  // namespace

CItemAttributeWeapon::CItemAttributeWeapon(DRAVCommon::CDataFileReader& reader) : CItemAttribute(kType) {
    reader.BeginBlock("weapon");
    // Fields are read strictly in this order, so a file must list the weapon type, the two-handed
    // flag, the attack bonus, the die, the damage bonus and the enhancement in sequence.
    m_weaponType = ReadParsedWord(reader, "a weapon type", ParseWeaponType);
    m_twoHanded = reader.ReadBool();
    m_attackBonus = ReadBonus(reader, "an attack bonus");
    // A die of 0 is accepted here; the upper bound is shared with spell dice.
    m_damageDie = reader.ReadInt(0, kMostDie, "a damage die");
    m_damageBonus = ReadBonus(reader, "a damage bonus");
    m_enhancement = ReadBonus(reader, "an enhancement");
    reader.EndBlock();
}

CItemAttributeArmor::CItemAttributeArmor(DRAVCommon::CDataFileReader& reader) : CItemAttribute(kType) {
    reader.BeginBlock("armor");
    // The word "0" stands for no armor skill; any other word must name a skill.
    m_armorSkill = ReadParsedWord(reader, "an armor skill or 0", [](const std::string& word) {
        return word == "0" ? SKILL_NONE : ParseSkill(word);
    });
    m_defenseClass = ReadBonus(reader, "a defense");
    // The agility cap is an optional pair. When it is absent both fields keep their initial values
    // and reading goes straight on to the penalties.
    if (reader.BeginGroup(2, true)) {
        m_hasMaxAgilityBonus = reader.ReadBool();
        m_maxAgilityBonus = ReadBonus(reader, "a most agility bonus");
    }
    m_nonProficientPenalty = ReadBonus(reader, "a non-proficient penalty");
    m_spellcastingPenalty = ReadBonus(reader, "a spellcasting penalty");
    reader.EndBlock();
}

CItemAttributeAttributeReq::CItemAttributeAttributeReq(DRAVCommon::CDataFileReader& reader)
    : CItemAttribute(kType) {
    reader.BeginBlock("attribute");
    m_attribute = ReadAttribute(reader);
    // The least score is bounded by the same ceiling as an attribute score itself, so a
    // requirement can never exceed what a character can have.
    m_minimum = reader.ReadUInt(0, kMostAttribute, "a least score");
    reader.EndBlock();
}

CItemAttributeSpell::CItemAttributeSpell(DRAVCommon::CDataFileReader& reader, const SpellMap& spells)
    : CItemAttribute(kType) {
    reader.BeginBlock("spell");
    // The token is checked to be a word before lookup, so a number or a block gives this message
    // rather than a failed search.
    if (!AtWord(reader)) reader.Fail(DRAV_ERR_BAD_DATA, "expected a spell key");
    m_spell = FindSpell(spells, reader.GetToken());
    if (m_spell == nullptr) reader.Fail(DRAV_ERR_BAD_DATA, "no spell of this key");
    // The key token is consumed only after the lookup succeeds, so a failure is reported while the
    // reader still stands on the bad key.
    reader.Advance();
    reader.EndBlock();
}

CItemAttributeQuest::CItemAttributeQuest(DRAVCommon::CDataFileReader& reader) : CItemAttribute(kType) {
    reader.BeginBlock("quest");
    if (!AtWord(reader)) reader.Fail(DRAV_ERR_BAD_DATA, "expected a quest tag");
    m_questTag = KeptWord(reader, reader.ReadWord(), "a quest tag");
    reader.EndBlock();
}

CItemAttributeModify::CItemAttributeModify(DRAVCommon::CDataFileReader& reader, const std::string& sourceName)
    : CItemAttribute(kType) {
    reader.BeginBlock("modify");
    // The amount comes before the damage type and the mask, unlike the resistance block, which
    // reads the type first.
    const std::int32_t amount = ReadBonus(reader, "an amount");
    const CDamageType category = ReadParsedWord(reader, "a damage type or 0", ParseDamageType);
    const ModifierMask mask = ParseModifierMask(reader);
    // The block is closed before the record is built, so a bad mask fails inside the block and
    // nothing is allocated.
    reader.EndBlock();
    // The damage type goes on the record, while the mask and amount go on the modify effect.
    m_modifier = MakePermanentRecord(sourceName, category, std::make_shared<CSpellApplyEffectModify>(0, mask, amount));
}

CItemAttributeResist::CItemAttributeResist(DRAVCommon::CDataFileReader& reader, const std::string& sourceName)
    : CItemAttribute(kType) {
    reader.BeginBlock("resist");
    const CDamageType damageType = ReadParsedWord(reader, "a damage type", ParseDamageType);
    const std::int32_t amount = ReadBonus(reader, "an amount");
    reader.EndBlock();
    // Here the damage type belongs to the effect, and the record itself gets a default damage
    // type.
    m_resistance =
        MakePermanentRecord(sourceName, CDamageType{}, std::make_shared<CSpellApplyEffectResist>(0, damageType, amount));
}

std::shared_ptr<CItemAttribute> ReadItemAttribute(DRAVCommon::CDataFileReader& reader, const SpellMap& spells,
                                                  const std::string& sourceName) {
    // Only the name is peeked; the chosen constructor's own BeginBlock consumes the opening tag.
    const std::string name = reader.PeekBlockName();
    if (name == "weapon") return std::make_shared<CItemAttributeWeapon>(reader);
    if (name == "armor") return std::make_shared<CItemAttributeArmor>(reader);
    if (name == "attribute") return std::make_shared<CItemAttributeAttributeReq>(reader);
    if (name == "spell") return std::make_shared<CItemAttributeSpell>(reader, spells);
    if (name == "quest") return std::make_shared<CItemAttributeQuest>(reader);
    if (name == "modify") return std::make_shared<CItemAttributeModify>(reader, sourceName);
    if (name == "resist") return std::make_shared<CItemAttributeResist>(reader, sourceName);
    // Reached for any block name not in the seven above.
    reader.Fail(DRAV_ERR_BAD_DATA, "expected an item attribute element (weapon, armor, attribute, spell, quest, "
                                   "modify or resist)");
}

}  // namespace DRAV
