// Skills, skill picks, attributes and levels.

#include <algorithm>

#include "common/exception.h"
#include "common/random.h"
#include "rules/kinds/formulas.h"
#include "world/actor.h"

namespace DRAV {
namespace {

// AdvanceLevel refuses to raise m_level at or past this value.
constexpr std::uint32_t kMaxLevel = 20;

// The base magic schools that a prerequisite of "any magic" accepts.
constexpr SkillId kBaseSchools[] = {SKILL_VOID_MAGIC, SKILL_MATTER_MAGIC, SKILL_ENERGY_MAGIC, SKILL_SPIRIT_MAGIC};

}  // namespace

// Cost to raise an attribute from `value` to value+1: 1 below 6, then (value-4)/2 rounded down (6
// costs 1, 9 costs 2, 19 costs 7), and 72 from 20 on. DecreaseAttribute refunds the cost of the
// lowered value, so a normal raise and then a lower gives every point back.
std::uint32_t AttributeRaiseCost(std::uint32_t value) {
    if (value < 6) return 1;
    if (value < 20) return (value - 4) / 2;
    return 72;
}

// An unknown skill gives 0. Fighter skills follow the base attack bonus and spellcaster skills the
// magic level. Other skills give (baseLevel+1+level)*5, worked in 64 bits and saturated: base 0 at
// level 3 gives 20, or 40 for a rogue skill on a rogue.
std::int32_t CActor::GetSkillBase(SkillId skill) const {
    if (!HasSkill(skill)) return 0;
    const SkillInfo& info = GetSkillInfo(skill);
    switch (info.skillClass) {
        case CLASS_FIGHTER: return GetBaseAttackBonus();
        case CLASS_SPELLCASTER: return GetMagicLevel();
        default: {
            std::int64_t base = (std::int64_t{m_baseLevel} + 1 + m_level) * 5;
            if (info.skillClass == CLASS_ROGUE && m_class == CLASS_ROGUE) base += 20;
            return SaturateInt32(base);
        }
    }
}

std::int32_t CActor::GetSkillValue(SkillId skill) const {
    std::int64_t value = GetSkillBase(skill);
    Attribute attribute = static_cast<Attribute>(GetSkillInfo(skill).attribute);
    // A zero base gets no attribute bonus, so an unknown skill stays at 0.
    if (value != 0 && attribute != ATTR_NONE) value += GetAttributeBonus(attribute);
    return SaturateInt32(value);
}

void CActor::ResetSkills() {
    m_skills.clear();
    // Only the class's free skill remains; NoteSkills then rebuilds the bits from the set.
    m_skills.insert(GetClassInfo(m_class).freeSkill);
    NoteSkills();
}

void CActor::NoteSkills() {
    // Ids outside 0..kSkillCount are kept in the set but get no bit.
    m_skillBits.reset();
    for (SkillId skill : m_skills)
        if (skill >= 0 && skill < kSkillCount) m_skillBits.set(static_cast<std::size_t>(skill));
}

// Picks earned up to the current level, less those spent. The free skill costs nothing. A class
// skill (any skill for a rogue) takes a class pick while one is left, otherwise a general pick.
// Counts stop at 0: with 2 class and 1 general pick, three class skills use all of them, and a
// fourth changes nothing. Monsters and summoned actors get none.
void CActor::GetUnspentSkillPicks(std::int32_t& classPicks, std::int32_t& generalPicks) const {
    classPicks = 0;
    generalPicks = 0;
    if (m_class == CLASS_MONSTER || IsSummoned()) return;
    GetSkillPicksForLevels(m_class, SaturateInt32(m_level), classPicks, generalPicks);
    const SkillId freeSkill = GetClassInfo(m_class).freeSkill;
    for (SkillId skill : m_skills) {
        if (skill == freeSkill || skill < 0 || skill >= kSkillCount) continue;
        bool classSkill = m_class == CLASS_ROGUE || GetSkillInfo(skill).skillClass == m_class;
        if (classSkill && classPicks > 0) --classPicks;
        else if (generalPicks > 0) --generalPicks;
    }
}

bool CActor::HasLevelPoints() const {
    std::int32_t classPicks = 0;
    std::int32_t generalPicks = 0;
    GetUnspentSkillPicks(classPicks, generalPicks);
    return classPicks > 0 || generalPicks > 0 || m_unspentPoints > 0;
}

bool CActor::CanLearnSkill(SkillId skill) const {
    const SkillInfo& info = GetSkillInfo(skill);
    std::int32_t classPicks = 0;
    std::int32_t generalPicks = 0;
    GetUnspentSkillPicks(classPicks, generalPicks);
    // A pick must be free that fits the skill. A SKILL_ANY_MAGIC prerequisite is met by any one of
    // the base schools. A skill level of 0 means no level requirement.
    bool classPick = classPicks > 0 && (m_class == CLASS_ROGUE || info.skillClass == m_class);
    if (!classPick && generalPicks <= 0) return false;
    if (info.skillClass == CLASS_MONSTER) return false;
    for (std::int32_t prerequisite : info.prerequisites) {
        if (prerequisite == SKILL_NONE) continue;
        if (prerequisite == SKILL_ANY_MAGIC) {
            if (std::none_of(std::begin(kBaseSchools), std::end(kBaseSchools), [&](SkillId s) { return HasSkill(s); }))
                return false;
        } else if (!HasSkill(static_cast<SkillId>(prerequisite))) {
            return false;
        }
    }
    return info.level == 0 || static_cast<std::uint32_t>(info.level) <= m_level;
}

bool CActor::CanForgetSkill(SkillId skill) const {
    // Forgetting is allowed only while AdvanceLevel's skill edit is open (ResetStats closes it),
    // and never for a skill that a known skill lists as a prerequisite.
    if (!m_skillEdit || !HasSkill(skill)) return false;
    for (SkillId known : m_skills) {
        if (known < 0 || known >= kSkillCount) continue;
        for (std::int32_t prerequisite : GetSkillInfo(known).prerequisites)
            if (prerequisite == skill) return false;
    }
    return true;
}

void CActor::ResetStats() {
    // Experience is set to the threshold of the current level; GetNextLevelExperience asks for the
    // following one (+2).
    m_experience = GetXpThreshold(SaturateInt32(std::int64_t{m_baseLevel} + m_level + 1));
    m_unspentPoints = 0;
    m_skillEdit = 0;
    m_attributes.fill(6);
    m_baseHitPoints = 1;
    m_hitPointsRolled = false;
    m_damageTaken = 0;
    m_defenseAdjustment = 0;
    m_actionSpeed = 0;
    m_movementSpeed = 0;
    m_baseResistances = {};
}

void CActor::IncreaseAttribute(Attribute attribute, bool flatCost) {
    std::uint32_t& value = m_attributes.at(attribute);
    std::uint32_t cost = flatCost ? 1 : AttributeRaiseCost(value);
    if (cost > m_unspentPoints)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "not enough points to raise " + GetAttributeName(attribute));
    ++value;
    m_unspentPoints -= cost;
}

void CActor::DecreaseAttribute(Attribute attribute) {
    std::uint32_t& value = m_attributes.at(attribute);
    // 6 is the floor, the same value ResetStats gives every attribute.
    if (value < 7) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, GetAttributeName(attribute) + " cannot go below 6");
    --value;
    m_unspentPoints += AttributeRaiseCost(value);
}

std::uint32_t CActor::GetNextLevelExperience() const {
    return GetXpThreshold(SaturateInt32(std::int64_t{m_baseLevel} + m_level + 2));
}

bool CActor::AdvanceLevel() {
    if (m_level >= kMaxLevel) return false;
    // Each call gains at most one level, so a large experience gain needs repeated calls.
    if (m_experience < GetNextLevelExperience()) return false;
    ++m_level;
    // Hit points grow by half the hit die plus RollDie of that half; an odd die drops its
    // remainder, so 9 gives 4 plus the roll.
    std::int32_t half = GetClassInfo(m_class).hitDie / 2;
    m_baseHitPoints += static_cast<std::uint32_t>(half + DRAVCommon::RollDie(half));
    // An attribute point is granted at levels 4, 8, 12, 16 and 20.
    if (m_level % 4 == 0) ++m_unspentPoints;
    m_skillEdit = 1;
    return true;
}

}  // namespace DRAV
