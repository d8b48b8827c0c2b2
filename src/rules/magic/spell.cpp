/*
 * Reads spell definitions and derives numbered instance spells for multispells. The reading
 * constructor takes the fields in a fixed order: key, name, colour, description, an optional
 * visual, school, one difficulty element, save, second skill and range. It then reads a body of
 * effects, race lists, power requirements and flag words until the block ends. MakeInstance copies
 * a base spell, scaled by an instance's level and percent, and keeps only its modify and resist
 * effects. The const queries derive casting difficulty, energy cost, whether a target can be
 * affected, and effect speed, and MakeSneakPower builds the one built-in power.
 */
#include "rules/magic/spell.h"

#include <algorithm>
#include <utility>

#include "common/exception.h"
#include "rules/vocabulary/vocabulary_table.h"
#include "rules/kinds/formulas.h"
#include "rules/kinds/number_bounds.h"
#include "rules/vocabulary/read_word.h"
#include "rules/vocabulary/skills.h"
#include "rules/magic/spell_effects_motion.h"
#include "rules/magic/spell_effects_stat.h"
#include "rules/monsters/actor_names.h"

namespace DRAV {

namespace {

struct SpellFlagWord {
    const char* word;
    std::uint32_t bit;
};

// Maps flag words to bits for ParseSpellFlag. Because an unknown word yields 0, no row may carry a
// zero bit, or that word would read as "not a flag".
constexpr SpellFlagWord kSpellFlagWords[] = {
    {"touch", SPELL_TOUCH},   {"multitarget", SPELL_MULTITARGET}, {"summontarget", SPELL_SUMMONTARGET},
    {"power", SPELL_POWER},   {"potion", SPELL_POTION},           {"wand", SPELL_WAND},
    {"nomanual", SPELL_NOMANUAL}, {"noresist", SPELL_NORESIST},
};

// One past the last weapon type, so it matches no real type; it stands for "any weapon" and is
// what "0" reads as in power requirements.
constexpr WeaponType kAnyWeapon = static_cast<WeaponType>(kWeaponTypeCount);

// A school or second skill: "0" for none, else a skill key.
SkillId ReadSkillOrNone(DRAVCommon::CDataFileReader& reader, const char* what) {
    // "0" is tested before ParseSkill sees the word, so it never has to be a skill key.
    return ReadParsedWord(reader, what, [](const std::string& word) {
        return word == "0" ? SKILL_NONE : ParseSkill(word);
    });
}

// Appends without clearing, so two "race" elements in one spell add up to a single list.
void ReadRaceList(DRAVCommon::CDataFileReader& reader, const char* element, std::vector<Race>& races) {
    reader.BeginBlock(element);
    while (!reader.AtBlockEnd()) races.push_back(ReadParsedWord(reader, "a race", ParseRace));
    reader.EndBlock();
}

bool RaceListed(const std::vector<Race>& races, Race race) {
    // A race whose parent is listed counts as listed. The parent is looked up only for a race
    // inside [0, kRaceCount); any other value is matched only directly.
    Race parent = race >= 0 && race < kRaceCount ? GetRaceParent(race) : RACE_NONE;
    return std::any_of(races.begin(), races.end(), [&](Race listed) { return listed == race || listed == parent; });
}

// Sizes an instance's visual by its level: level 1 gives 0.75, 4 gives 0.85, 7 gives 1.0, 12 gives
// 1.2, and 16 or more gives 1.4.
double InstanceVisualScale(std::int32_t level) {
    if (level < 2) return 0.75;
    if (level <= 5) return 0.85;
    if (level <= 10) return 1.0;
    if (level <= 15) return 1.2;
    return 1.4;
}

// Darkens each channel for instances below level 20; the channel keeps its low 8 bits.
// Computed in 64 bits for any level a module writes; below level -20 the channel is black.
std::uint32_t InstanceColour(std::uint32_t colour, std::int32_t level) {
    // The factor is a fraction of 256. Level 0 gives 20*256/40 = 128, half brightness, so a
    // channel of 200 becomes 200*128/256 = 100. Level 20 gives 256 and leaves the channel
    // unchanged, and level -20 gives 0.
    const std::int64_t factor = std::max<std::int64_t>((std::int64_t{level} + 20) * 256 / 40, 0);
    // The top byte is copied untouched; only the three low channels are scaled.
    std::uint32_t result = colour & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::int64_t channel = (colour >> shift) & 0xFFu;
        result |= (static_cast<std::uint32_t>(channel * factor / 256) & 0xFFu) << shift;
    }
    return result;
}

}  // namespace

std::uint32_t ParseSpellFlag(const std::string& word) {
    // A negative row means the word is in no row of the table.
    const int row = FindTableKey(kSpellFlagWords, &SpellFlagWord::word, word);
    return row < 0 ? 0 : kSpellFlagWords[row].bit;
}

// Reads level, percent and an optional skills element. Without skills, hasSkills is false and both
// skills reset to none, so MakeInstance falls back on the base spell's skills.
void CSpellInstance::Read(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("instance");
    level = reader.ReadInt(0, kMostLevel, "an instance's level");
    percent = reader.ReadInt(0, kMostPercent, "a percentage");
    hasSkills = reader.IsBlock("skills");
    school = SKILL_NONE;
    secondSkill = SKILL_NONE;
    if (hasSkills) {
        reader.BeginBlock("skills");
        school = ReadSkillOrNone(reader, "a school");
        secondSkill = ReadSkillOrNone(reader, "a second skill");
        reader.EndBlock();
    }
    reader.EndBlock();
}

CSpell::CSpell(std::string keyName) : m_key(std::move(keyName)) {}

CSpell::CSpell(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("spell");
    m_key = reader.ReadWord();
    // Also the name of the lasting harms it gives, which a save holds.
    m_name = KeptName(reader, reader.ReadQuoted(), "a name");
    reader.ReadColour(m_colour);
    m_description = reader.ReadQuoted();
    m_visualName = ReadKeyOrEmpty(reader, "a visual name or 0");
    // Effect parameters follow in the file only when a visual name is given; with "0" there is
    // nothing to read and m_visualParams stays empty.
    if (!m_visualName.empty()) m_visualParams = std::make_shared<DRAVGraph::CEffectParams>(reader);
    m_school = ReadSkillOrNone(reader, "a school");
    ReadDifficulty(reader);
    ReadSave(reader);
    m_secondSkill = ReadSkillOrNone(reader, "a second skill");
    ReadRange(reader);
    ReadBody(reader);
    // ReadBody already clears m_hostile when any effect is not hostile; a spell with no effects at
    // all is also not hostile.
    if (m_effects.empty()) m_hostile = false;
    // A power whose save names no damage category gets power damage, or musical damage when its
    // school is singing.
    if (HasFlag(SPELL_POWER) && m_saveDamageType.category == DAMAGE_NONE)
        m_saveDamageType = {m_school == SKILL_SINGING ? DAMAGE_MUSICAL : DAMAGE_POWER, ELEMENT_NONE};
    reader.EndBlock();
}

// Exactly one of tier, level or bonus must stand here. The first element present is read and the
// method returns, so the other two keep whatever they held; with none present the read fails.
void CSpell::ReadDifficulty(DRAVCommon::CDataFileReader& reader) {
    struct Difficulty {
        const char* element;
        std::int32_t CSpell::*field;
        std::int32_t least, most;
        const char* what;
    };
    static constexpr Difficulty kDifficulties[] = {
        {"tier", &CSpell::m_tier, 0, kMostTier, "a tier"},
        {"level", &CSpell::m_level, 0, kMostLevel, "a level"},
        {"bonus", &CSpell::m_bonus, -kMostBonus, kMostBonus, "a bonus"},
    };
    for (const Difficulty& difficulty : kDifficulties) {
        if (!reader.IsBlock(difficulty.element)) continue;
        reader.BeginBlock(difficulty.element);
        // The pointer to member picks which of the three fields receives the number.
        this->*difficulty.field = reader.ReadInt(difficulty.least, difficulty.most, difficulty.what);
        reader.EndBlock();
        return;
    }
    reader.Fail(DRAV_ERR_BAD_DATA, "expected <tier>, <level> or <bonus>");
}

void CSpell::ReadSave(DRAVCommon::CDataFileReader& reader) {
    // A bare damage-type word is the whole save: no outcome is read and m_saveLimit is left as it
    // was.
    if (!reader.IsBlock("save")) {
        m_saveDamageType = ReadParsedWord(reader, "a save damage type", ParseDamageType);
        return;
    }
    reader.BeginBlock("save");
    // A group of two gives a damage type and a limit; a lone word gives the type only and leaves
    // the limit unchanged.
    if (reader.BeginGroup(2, false)) {
        m_saveDamageType = ReadParsedWord(reader, "a save damage type", ParseDamageType);
        // The highest resistance the spell takes hold against; 0 for any.
        m_saveLimit = reader.ReadInt(0, kMostBonus, "a save limit");
    } else {
        m_saveDamageType = ReadParsedWord(reader, "a save damage type", ParseDamageType);
    }
    m_saveOutcome = ReadParsedWord(reader, "a save outcome", [](const std::string& word) {
        // "0" reaches ParseSaveOutcome as an empty string, meaning no outcome.
        return ParseSaveOutcome(word == "0" ? std::string() : word);
    });
    reader.EndBlock();
}

void CSpell::ReadRange(DRAVCommon::CDataFileReader& reader) {
    // Range words map to distances: "0" gives 10, "short" gives 25 and "long" gives 75. Advance
    // then moves past the word.
    if (reader.IsWord("0")) m_range = 10.0;
    else if (reader.IsWord("short")) m_range = 25.0;
    else if (reader.IsWord("long")) m_range = 75.0;
    else reader.Fail(DRAV_ERR_BAD_DATA, "expected a range: 0, short or long");
    reader.Advance();
}

void CSpell::ReadBody(DRAVCommon::CDataFileReader& reader) {
    // Resets the defaults the body's words may change, so a spell read again does not keep an
    // earlier spell's flags or targeting.
    m_hostile = true;
    m_flags = 0;
    m_targetType = SPELL_TARGET_ACTOR;
    m_powerWeaponType = kAnyWeapon;
    m_powerSkill = SKILL_NONE;
    // A spell set by level or bonus has a negative tier; its effects are scaled as if it were tier
    // 0.
    const std::int32_t effectTier = m_tier < 0 ? 0 : m_tier;
    while (!reader.AtBlockEnd()) {
        if (reader.IsBlock("effect")) {
            reader.BeginBlock("effect");
            std::shared_ptr<CSpellEffect> effect = ReadSpellEffect(reader, effectTier);
            reader.EndBlock();
            // A single effect that is not hostile makes the whole spell not hostile.
            if (!effect->IsHostile()) m_hostile = false;
            m_effects.push_back(std::move(effect));
        } else if (reader.IsBlock("race")) {
            ReadRaceList(reader, "race", m_races);
        } else if (reader.IsBlock("notrace")) {
            ReadRaceList(reader, "notrace", m_excludedRaces);
        } else if (reader.IsBlock("powerreqs")) {
            reader.BeginBlock("powerreqs");
            m_powerWeaponType = ReadParsedWord(reader, "a weapon type or 0", [](const std::string& word) {
                return word == "0" ? kAnyWeapon : ParseWeaponType(word);
            });
            m_powerSkill = ReadSkillOrNone(reader, "a skill or 0");
            reader.EndBlock();
        } else {
            ReadTargetWord(reader);
        }
    }
}

// Later words override earlier ones. "multitarget" or "summontarget" sets an actor target, while
// "tiletarget" or "selftarget" clears multitarget, so "multitarget selftarget" ends as a self
// target with no multitarget flag.
void CSpell::ReadTargetWord(DRAVCommon::CDataFileReader& reader) {
    const std::string& word = reader.GetToken();
    // ParseSpellFlag returns 0 for non-flag words, so the declaration in the condition also serves
    // as the test.
    if (std::uint32_t bit = ParseSpellFlag(word)) {
        m_flags |= bit;
        if (bit == SPELL_MULTITARGET || bit == SPELL_SUMMONTARGET) m_targetType = SPELL_TARGET_ACTOR;
    } else if (word == "tiletarget" || word == "selftarget") {
        m_targetType = word == "tiletarget" ? SPELL_TARGET_TILE : SPELL_TARGET_SELF;
        m_flags &= ~static_cast<std::uint32_t>(SPELL_MULTITARGET);
    } else {
        reader.Fail(DRAV_ERR_BAD_DATA, "expected an effect, a race list, power requirements or a spell flag");
    }
    reader.Advance();
}

// index counts from 0, but the key and name get index+1: base key k with index 0 becomes k1, and
// name N becomes "N 1". Fields not copied here, such as races, tier and bonus, keep the defaults
// of the key-only constructor.
std::shared_ptr<CSpell> CSpell::MakeInstance(std::int32_t index, const CSpellInstance& instance,
                                             const CSpell& base) {
    const std::string number = std::to_string(index + 1);
    auto spell = std::make_shared<CSpell>(base.m_key + number);
    spell->m_name = base.m_name + " " + number;
    spell->m_description = base.m_description;
    spell->m_school = instance.hasSkills ? instance.school : base.m_school;
    spell->m_secondSkill = instance.hasSkills ? instance.secondSkill : base.m_secondSkill;
    spell->m_level = instance.level;
    // The colour is darkened or brightened by the instance level through InstanceColour.
    spell->m_colour = InstanceColour(base.m_colour, instance.level);
    spell->m_powerWeaponType = base.m_powerWeaponType;
    spell->m_powerSkill = base.m_powerSkill;
    spell->m_visualName = base.m_visualName;
    if (!base.m_visualName.empty()) {
        // The base's parameter words are kept; only the scale comes from the instance level.
        std::vector<std::string> words = base.m_visualParams ? base.m_visualParams->GetWords() : std::vector<std::string>{};
        spell->m_visualParams =
            std::make_shared<DRAVGraph::CEffectParams>(InstanceVisualScale(instance.level), std::move(words));
    }
    spell->m_range = base.m_range;
    spell->m_saveDamageType = base.m_saveDamageType;
    spell->m_saveOutcome = base.m_saveOutcome;
    spell->m_saveLimit = base.m_saveLimit;
    // Only the power and multitarget flags carry over. Touch, potion, wand and the other flags are
    // dropped.
    spell->m_flags = base.m_flags & (SPELL_POWER | SPELL_MULTITARGET);
    if (spell->HasFlag(SPELL_MULTITARGET)) spell->m_targetType = SPELL_TARGET_ACTOR;

    for (const std::shared_ptr<CSpellEffect>& effect : base.m_effects) {
        if (effect->GetKind() == EFFECT_MODIFY) {
            const auto& modify = static_cast<const CSpellEffectModify&>(*effect);
            // The base magnitude is evaluated once, at caster level 0, and that result is then
            // scaled. For example, a value of 10 at percent 150 gives 15, and 7 at percent 50
            // gives 3 after truncation.
            std::int32_t value = modify.GetMagnitude().GetValue(0);
            spell->m_effects.push_back(
                std::make_shared<CSpellEffectModify>(SaturateInt32(std::int64_t{instance.percent} * value / 100), modify.GetMask()));
        } else if (effect->GetKind() == EFFECT_RESIST) {
            spell->m_effects.push_back(
                std::make_shared<CSpellEffectResist>(static_cast<const CSpellEffectResist&>(*effect)));
        } else {
            // Any effect kind other than modify or resist stops the instance with an error that
            // names the base spell.
            throw CDRAVException(DRAV_ERR_BAD_DATA, "multispell " + base.m_key + ": an instance takes only modify and resist effects, not " +
                                                        GetSpellEffectKindKey(effect->GetKind()));
        }
    }
    return spell;
}

std::int32_t CSpell::GetCastingDifficulty() const {
    // A tier spell's difficulty is 5*tier-3, floored at 0: tier 0 gives 0, tier 1 gives 2 and tier
    // 3 gives 12. A level spell gives 0; a spell set by bonus gives its bonus.
    if (m_tier != -1) return SaturateInt32(std::max<std::int64_t>(5 * std::int64_t{m_tier} - 3, 0));
    if (m_level != -1) return 0;
    return m_bonus;
}

std::int32_t CSpell::GetEnergyCost() const {
    // The sneak school costs nothing, a power costs its level but at least 1, and every other
    // spell costs by its tier.
    if (m_school == SKILL_SNEAK) return 0;
    if (HasFlag(SPELL_POWER)) return std::max(m_level, 1);
    return GetEnergyCostForTier(m_tier);
}

// effect may be null when only the yes or no answer is wanted; it receives the first teleport
// effect found.
bool CSpell::FindTeleportEffect(const CSpellEffectTeleport** effect) const {
    for (const std::shared_ptr<CSpellEffect>& candidate : m_effects) {
        if (candidate->GetKind() != EFFECT_TELEPORT) continue;
        if (effect) *effect = static_cast<const CSpellEffectTeleport*>(candidate.get());
        return true;
    }
    return false;
}

bool CSpell::CanAffect(bool summoned, Race race,
                       const std::function<std::int32_t(const CDamageType&)>& categoryResistance) const {
    // Tests run in order: summon-only, then the race list, then the excluded races.
    // categoryResistance is called only when a save limit is set.
    if (HasFlag(SPELL_SUMMONTARGET) && !summoned) return false;
    if (!m_races.empty() && !RaceListed(m_races, race)) return false;
    if (!m_excludedRaces.empty() && RaceListed(m_excludedRaces, race)) return false;
    if (m_saveLimit != 0 && categoryResistance(m_saveDamageType) > m_saveLimit) return false;
    return true;
}

double CSpell::GetEffectSpeed() const {
    // Only a power that is also multitarget moves at 750; every other spell moves at 75.
    return HasFlag(SPELL_MULTITARGET) && HasFlag(SPELL_POWER) ? 750.0 : 75.0;
}

const CSpell* FindSpell(const SpellMap& spells, const std::string& key) {
    auto found = spells.find(key);
    return found == spells.end() ? nullptr : found->second.get();
}

// Unlike FindSpell, an unknown key is an error rather than a null result.
const CSpell& GetSpell(const SpellMap& spells, const std::string& key) {
    const CSpell* spell = FindSpell(spells, key);
    if (!spell) throw CDRAVException(DRAV_ERR_BAD_DATA, "unknown spell \"" + key + "\"");
    return *spell;
}

// A self-targeted power with no effects; its sneak school makes GetEnergyCost return 0.
std::shared_ptr<CSpell> MakeSneakPower() {
    auto power = std::make_shared<CSpell>("s_power-sneak");
    power->m_name = "Sneak";
    power->m_description =
        "The actor hides in the shadows, becoming invisible until spotted by an observant enemy.";
    power->m_school = SKILL_SNEAK;
    power->m_secondSkill = SKILL_SNEAK;
    power->m_saveDamageType = {DAMAGE_POWER, ELEMENT_NONE};
    power->m_level = 0;
    power->m_range = 10.0;
    power->m_flags = SPELL_POWER;
    power->m_targetType = SPELL_TARGET_SELF;
    return power;
}

}  // namespace DRAV
