/*
 * Builds monster definitions from a "monster2" element. Bare words set or clear flags, some
 * elements are read by readers that enter them themselves, and the rest are entered here and read
 * field by field. An "inherit" element copies the parts an earlier definition set, so whatever
 * comes later overrides them. A pending "advance" is applied after the block closes, raising
 * attributes, hit points, attack bonuses and resistances from the finished numbers. When the
 * module carries faults, an element at fault is passed over and the definition is marked unread,
 * which Validate then excuses.
 */
#include "rules/monsters/actor_template.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/data_file_faults.h"
#include "common/exception.h"
#include "rules/vocabulary/vocabulary_table.h"
#include "rules/items/item_attribute.h"
#include "rules/kinds/damage.h"
#include "rules/kinds/formulas.h"
#include "rules/kinds/number_bounds.h"
#include "rules/module.h"
#include "rules/monsters/actor_names.h"
#include "rules/vocabulary/read_word.h"
#include "script/script_loader.h"

namespace DRAV {
namespace {

// The attribute bonus: ((score - 10) x 5) / 2, truncated toward zero.
std::int64_t Bonus(std::int64_t score) { return ((score - 10) * 5) / 2; }
// The same bonus, counted down from the score.
std::int64_t NegBonus(std::int64_t score) { return ((10 - score) * 5) / 2; }

// Module numbers are 32-bit, so sums of a few of them and their bonuses fit 64
// bits; a product of two may not, and saturates instead. Every result is then
// held to what its field stores, as the rules curves do for absurd values.
std::int64_t SaturatingProduct(std::int64_t a, std::int64_t b) {
    // __builtin_mul_overflow is the GCC and Clang builtin. It reports a wrapped product instead of
    // storing one, so the sign of the true product picks the bound: 2^40 times -2^40 gives the
    // int64 minimum.
    std::int64_t product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

// Negative results become 0 and results past 4294967295 become that maximum. For example, -5 gives
// 0.
std::uint32_t SaturateUInt32(std::int64_t value) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Hit points never wrap: a total below zero leaves none. `change` may be a saturated product.
std::uint32_t AddHitPoints(std::uint32_t hitPoints, std::int64_t change) {
    // The change is held to plus or minus the uint32 range first, so adding it to the hit points
    // cannot overflow 64 bits even when the change is a saturated product. For example, 10 hit
    // points with a change of -30 gives -20, which is clamped to 0.
    const std::int64_t limit = std::numeric_limits<std::uint32_t>::max();
    return SaturateUInt32(std::clamp(change, -limit, limit) + hitPoints);
}

// The sum is formed in 64 bits before it is narrowed, so a 32-bit field near its bound does not
// wrap on the way.
void AddTo(std::int32_t& field, std::int64_t change) { field = SaturateInt32(field + change); }


// One flag word names a bit and whether the word sets it or clears it.
struct FlagWord {
    const char* word;
    std::uint32_t bit;
    bool set;
};

// The "no" words only clear a bit that is already set. Inherit ORs a base's flags back in, so
// "nosneak" placed before an "inherit" is undone if that base sneaks.
constexpr FlagWord kFlagWords[] = {
    {"autospell", MONSTER_AUTOSPELL, true},       {"sneak", MONSTER_SNEAK, true},
    {"surrender", MONSTER_SURRENDER, true},       {"shield", MONSTER_SHIELD, true},
    {"nofidget", MONSTER_NOFIDGET, true},         {"nosneak", MONSTER_SNEAK, false},
    {"nosurrender", MONSTER_SURRENDER, false},    {"nowandpotion", MONSTER_NOWANDPOTION, true},
};

}  // namespace

// Holds the key alone. MakeUnread uses it for a definition a check passed over.
CActorTemplate::CActorTemplate(std::string key) : m_key(std::move(key)) {}

CActorTemplate::CActorTemplate(DRAVCommon::CDataFileReader& reader, const CModule& module) {
    reader.BeginBlock("monster2");
    // The key comes first, so every error message below can name the monster.
    m_key = reader.ReadWord();
    const std::string context = "monster \"" + m_key + "\"";
    // A check reads on past an element at fault: the monster it held is still
    // there, as far as it could be read, for what names it.
    PendingAdvance advance;
    // The first callback reads one element. The second callback runs for an element the fault list
    // took, and marks the definition unread.
    DRAVCommon::ReadEachElement(
        reader, module.GetFaults(),
        [&] {
            try {
                const std::string element = reader.PeekBlockName();
                // A token that opens no block is a bare word, so it can only be a flag.
                if (element.empty())
                    ReadFlag(reader);
                else if (!ReadWholeElement(element, reader, module))
                    ReadSimpleElement(element, reader, module, advance);
            } catch (const CDRAVException& error) {
                // Adds the monster's key to the failure, so the report says which definition it
                // came from.
                reader.FailWithin(error, context);
            }
        },
        [&](const std::string&) { m_unread = true; });
    // The advance waits until the block is closed, so it works from the final stats, attacks and
    // skills wherever "advance" stood. Only the last "advance" element counts, because each one
    // overwrites the pending values.
    reader.EndBlock();
    try {
        // CLASS_MONSTER takes the monster's own advancement. kClassNotSet means the block had no
        // "advance" element, so nothing is raised.
        if (advance.actorClass == CLASS_MONSTER)
            AdvanceMonster(advance.count);
        else if (advance.actorClass != kClassNotSet)
            Advance(advance.actorClass, advance.count, advance.attribute);
    } catch (const CDRAVException& error) {
        reader.FailWithin(error, context);
    }
}

// The definition is marked unread, so Validate does not report it as incomplete: the check has
// already reported it where it could not be read.
std::shared_ptr<CActorTemplate> CActorTemplate::MakeUnread(std::string key) {
    auto definition = std::make_shared<CActorTemplate>(std::move(key));
    definition->m_unread = true;
    return definition;
}

// Elements whose readers enter and leave the element themselves.
bool CActorTemplate::ReadWholeElement(const std::string& element, DRAVCommon::CDataFileReader& reader,
                                      const CModule& module) {
    // Returns false for elements that need the caller to enter the block. ReadSimpleElement then
    // takes them.
    if (element == "inherit") {
        ReadInherit(reader, module);
    } else if (element == "name") {
        ReadName(reader);
    } else if (element == "graphic") {
        ReadGraphic(reader);
    } else if (element == "monsterstats") {
        ReadMonsterStats(reader);
    } else if (element == "attack") {
        // Each "attack" element adds one attack, after any inherited attacks.
        m_attacks.push_back(ReadAttack(reader, false));
    } else if (element == "skills") {
        ReadSkills(m_skills, reader, false);
    } else if (element == "spells") {
        ReadSpellList(m_spells, reader, module.GetSpells());
    } else if (element == "items") {
        ReadItemList(reader, module.GetItemTemplates(), m_items, true);
    } else if (element == "store") {
        m_store = std::make_shared<CStoreTemplate>(reader, module, true);
    } else if (element == "talk") {
        // Clearing first drops the talk states taken from a base or from an earlier "talk"
        // element, so this element replaces them rather than adding to them.
        m_talkStates.clear();
        ReadTalkStates(m_talkStates, reader, "monster " + m_key);
    } else if (element == "brain") {
        ReadBrain(reader, module);
    } else if (element == "modify") {
        ReadModify(reader);
    } else if (element == "resist") {
        ReadResist(reader);
    } else {
        return false;
    }
    return true;
}

void CActorTemplate::ReadSimpleElement(const std::string& element, DRAVCommon::CDataFileReader& reader,
                                       const CModule& module, PendingAdvance& advance) {
    // The block is entered here and left at the end of this method, so each branch reads only the
    // element's values.
    reader.BeginBlock(element);
    if (element == "sex") {
        m_gender = ReadGender(reader);
    } else if (element == "race") {
        m_race = ReadParsedWord(reader, "a race", ParseRace);
    } else if (element == "size") {
        ReadSize(reader);
    } else if (element == "type") {
        // "type" reads sex, race and size in that order, as three separate elements would.
        m_gender = ReadGender(reader);
        m_race = ReadRace(reader);
        ReadSize(reader);
    } else if (element == "level") {
        // The base level may be negative; the class level read after the class may not.
        m_baseLevel = reader.ReadInt(-kMostLevel, kMostLevel, "a base level");
        m_class = ReadClass(reader);
        m_level = reader.ReadUInt(0, kMostLevel, "a class level");
    } else if (element == "advance") {
        // These values are only stored here. The constructor applies them after the block has
        // closed.
        advance.actorClass = ReadClass(reader);
        // A negative count would take levels away; nothing means that.
        advance.count = reader.ReadInt(0, kMostLevel, "a level count");
        advance.attribute = ReadAttribute(reader);
    } else if (element == "faction") {
        const DRAVCommon::CDataFilePlace place = reader.Place();
        const std::string faction = reader.ReadWord();
        m_faction = FindFaction(module.GetFactions(), faction);
        // Play leaves a monster of a faction no file defines of none, and unseen by
        // its allies: a check tells it.
        if (!m_faction && module.GetFaults())
            module.GetFaults()->Note(CDRAVException(DRAV_ERR_BAD_DATA, place.Where() + ": monster \"" + m_key +
                                                                            "\": the faction \"" + faction +
                                                                            "\", which no file defines"));
        // The rank names a title of the faction's, counted from 0. A faction the
        // module lacks gives no rank to bound.
        const std::size_t ranks = m_faction ? m_faction->GetRankTitles().size() : 0;
        // The rank must name one of the faction's titles. With three titles the highest rank is 2,
        // with one or no titles it is 0, and without a faction any uint32 is allowed.
        const std::uint32_t highest = !m_faction  ? std::numeric_limits<std::uint32_t>::max()
                                      : ranks > 1 ? static_cast<std::uint32_t>(ranks - 1)
                                                  : 0;
        m_factionRank = reader.ReadUInt(0, highest, "a rank");
    } else if (element == "stats") {
        // The hit points are followed by one score for each entry of m_attributes, in the order of
        // that array.
        m_hitPoints = reader.ReadUInt(0, kMostHitPoints, "hit points");
        for (std::uint32_t& score : m_attributes) score = reader.ReadUInt(0, kMostAttribute, "an attribute score");
    } else if (element == "dropitems") {
        ReadItemList(reader, module.GetItemTemplates(), m_dropItems, true);
    } else if (element == "heartbeat") {
        m_heartbeat = LoadScript(reader, "monster " + m_key + ", heartbeat");
    } else {
        // An element that neither reader knows fails here, naming the element.
        reader.Fail(DRAV_ERR_BAD_DATA, "<" + element + "> is no element of a monster definition");
    }
    reader.EndBlock();
}

void ReadActorSize(DRAVCommon::CDataFileReader& reader, double& radius, double& height) {
    // The radius waits in a local until the height has been read. A failed height read then leaves
    // both outputs as they were.
    const double read = reader.ReadDouble(0.0, kMaxActorSize, "a radius");
    height = reader.ReadDouble(0.0, kMaxActorSize, "a height");
    radius = read;
}

void CActorTemplate::ReadSize(DRAVCommon::CDataFileReader& reader) {
    // A radius of 0 leaves the size to a base definition; below 0 it would stand for
    // no size at all, and only the definitions made from this one would say so.
    double radius = 0.0, second = 0.0;
    // Reading into locals means a failure leaves m_radius and m_secondSize unchanged.
    ReadActorSize(reader, radius, second);
    m_radius = radius;
    m_secondSize = second;
}

void CActorTemplate::ReadInherit(DRAVCommon::CDataFileReader& reader, const CModule& module) {
    reader.BeginBlock("inherit");
    // Each word names one base. Bases are applied in the order written, so a later base overrides
    // the parts an earlier one set.
    while (!reader.AtBlockEnd()) {
        if (!AtWord(reader)) reader.Fail(DRAV_ERR_BAD_DATA, "expected the key of a monster to inherit from");
        const auto& monsters = module.GetMonsterTemplates();
        const auto found = monsters.find(reader.GetToken());
        // The lookup uses the module's map as it stands, so only monsters read before this one can
        // be found. A key whose definition is null also fails.
        if (found == monsters.end() || !found->second)
            reader.Fail(DRAV_ERR_BAD_DATA, "no monster of that key is defined before this one");
        Inherit(*found->second);
        // The base's key is recorded after its parts have been copied.
        m_bases.push_back(found->first);
        reader.Advance();
    }
    reader.EndBlock();
}

void CActorTemplate::ReadName(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("name");
    // The two quoted strings are the name and the description, followed by a colour and an
    // optional word.
    m_name = KeptName(reader, reader.ReadQuoted(), "a name");
    m_secondName = KeptName(reader, reader.ReadQuoted(), "a description");
    reader.ReadColour(m_nameColor);
    m_nameWord = KeptWord(reader, reader.ReadWordOrEmpty(), "a name word");
    reader.EndBlock();
}

void CActorTemplate::ReadGraphic(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("graphic");
    // The place is kept so that a later message about the graphic can point to where it was
    // written.
    m_graphicPlace = reader.Place(reader.GetTokenStart());
    m_graphic = reader.ReadWord();
    // The colour block is optional. Without it, m_colors keeps whatever an earlier element or base
    // gave.
    if (reader.IsBlock("color")) m_colors = std::make_shared<DRAVGraph::CGraphicColors>(reader);
    reader.EndBlock();
}

void CActorTemplate::ReadMonsterStats(DRAVCommon::CDataFileReader& reader) {
    // One set of combat numbers per definition, inherited ones included.
    if (m_defenseClass != 0 || m_actionSpeed != 0 || m_movementSpeed != 0)
        reader.Fail(DRAV_ERR_BAD_DATA, "the defense and speeds are already set");
    reader.BeginBlock("monsterstats");
    m_defenseClass = ReadBonus(reader, "a defense");
    for (std::int32_t& resistance : m_resistances) resistance = ReadBonus(reader, "a resistance");
    // The two speeds are optional. When they are left out, they keep their earlier values.
    if (!reader.AtBlockEnd()) {
        reader.BeginPairGroup();
        m_actionSpeed = reader.ReadInt(-kMostSpeed, kMostSpeed, "an action speed");
        m_movementSpeed = reader.ReadInt(-kMostSpeed, kMostSpeed, "a movement speed");
    }
    reader.EndBlock();
}

void CActorTemplate::ReadBrain(DRAVCommon::CDataFileReader& reader, const CModule& module) {
    const BrainFunctions& functions = module.GetBrainFunctions();
    // Passing the brain over would drop it without a word, and every actor made from
    // the definition would then stand idle.
    if (!functions.read) reader.Fail(DRAV_ERR_BAD_DATA, "a brain, but no brain reader was handed to the module");
    // The same brain functions provide the clone function stored beside the brain, so CopyBrain
    // can copy it later.
    m_brain = functions.read(reader);
    m_cloneBrain = functions.clone;
}

void CActorTemplate::ReadModify(DRAVCommon::CDataFileReader& reader) {
    // Only the modifier is kept from the attribute object. Each "modify" or "resist" element adds
    // one entry.
    m_modifiers.push_back(CItemAttributeModify(reader, "").GetModifier());
}

void CActorTemplate::ReadResist(DRAVCommon::CDataFileReader& reader) {
    m_modifiers.push_back(CItemAttributeResist(reader, "").GetResistance());
}

void CActorTemplate::ReadFlag(DRAVCommon::CDataFileReader& reader) {
    // A token that is not a word, or a word missing from the table, gives -1 and fails below.
    const int row = AtWord(reader) ? FindTableKey(kFlagWords, &FlagWord::word, reader.GetToken()) : -1;
    if (row < 0) reader.Fail(DRAV_ERR_BAD_DATA, "expected an element or a flag word of a monster definition");
    const FlagWord& flag = kFlagWords[row];
    // Because the bit is set or cleared in place, a later flag word overrides an earlier one.
    m_flags = flag.set ? (m_flags | flag.bit) : (m_flags & ~flag.bit);
    reader.Advance();
}

// A scalar part is copied only when the base set it, judged by its unset marker. Lists are
// appended: attacks, items and modifiers. Skills are merged, and spells are added without repeats.
// Flags are ORed in. Copied parts overwrite whatever this definition read before the inherit.
void CActorTemplate::Inherit(const CActorTemplate& base) {
    if (!base.m_name.empty()) {
        m_name = base.m_name;
        m_secondName = base.m_secondName;
        m_nameColor = base.m_nameColor;
        m_nameWord = base.m_nameWord;
    }
    if (!base.m_graphic.empty()) {
        m_graphic = base.m_graphic;
        m_graphicPlace = base.m_graphicPlace;
        m_colors = base.m_colors;
    }
    if (base.m_gender != kGenderNotSet) m_gender = base.m_gender;
    if (base.m_race != RACE_NONE) m_race = base.m_race;
    // Radius and height travel together and depend only on the radius being positive.
    if (base.m_radius > 0.0) {
        m_radius = base.m_radius;
        m_secondSize = base.m_secondSize;
    }
    if (base.m_class != kClassNotSet) {
        m_baseLevel = base.m_baseLevel;
        m_class = base.m_class;
        m_level = base.m_level;
    }
    if (base.m_faction) {
        m_faction = base.m_faction;
        m_factionRank = base.m_factionRank;
    }
    // Hit points and attribute scores are copied together only when the base has hit points. A
    // base with scores but 0 hit points gives neither.
    if (base.m_hitPoints != 0) {
        m_hitPoints = base.m_hitPoints;
        m_attributes = base.m_attributes;
    }
    // The combat numbers are keyed on the defense. A base with speeds but a defense of 0 passes on
    // none of them.
    if (base.m_defenseClass != 0) {
        m_defenseClass = base.m_defenseClass;
        m_resistances = base.m_resistances;
        m_actionSpeed = base.m_actionSpeed;
        m_movementSpeed = base.m_movementSpeed;
    }
    // Copies: advancing this definition raises its attacks in place.
    for (const auto& attack : base.m_attacks)
        m_attacks.push_back(std::make_shared<CActorMonsterAttack>(std::make_shared<CAttackInfo>(*attack->GetAttack()),
                                                                  attack->GetWord()));
    m_skills.insert(base.m_skills.begin(), base.m_skills.end());
    for (const CSpell* spell : base.m_spells)
        if (std::find(m_spells.begin(), m_spells.end(), spell) == m_spells.end()) m_spells.push_back(spell);
    m_items.insert(m_items.end(), base.m_items.begin(), base.m_items.end());
    if (base.m_store) m_store = base.m_store;
    if (base.m_heartbeat) m_heartbeat = base.m_heartbeat;
    if (base.m_brain) {
        m_brain = base.m_brain;
        m_cloneBrain = base.m_cloneBrain;
    }
    // The talk states are copied unconditionally, so a base without talk clears any talk states
    // read before the inherit.
    m_talkStates = base.m_talkStates;
    m_modifiers.insert(m_modifiers.end(), base.m_modifiers.begin(), base.m_modifiers.end());
    m_flags |= base.m_flags;
}

void CActorTemplate::Advance(ActorClass actorClass, std::int32_t count, Attribute attribute) {
    // Only the chosen attribute rises, by a quarter of the level count, truncated. For example, 9
    // levels give +2.
    const ClassInfo& info = GetClassInfo(actorClass);
    const AttributeScores old = m_attributes;
    AttributeScores raised = old;
    raised.at(attribute) = SaturateUInt32(std::int64_t{raised.at(attribute)} + count / 4);

    // The free skill is added before the resistance loop, so it already counts there.
    if (info.freeSkill != SKILL_NONE) m_skills.insert(info.freeSkill);

    const std::int64_t oldDurability = old[ATTR_DURABILITY];
    const std::int64_t newDurability = raised[ATTR_DURABILITY];
    // With a positive base level, the change in the durability bonus applies to every base level.
    // For example, durability from 12 to 13 gives NegBonus 12 = -5 and Bonus 13 = 7, so +2 per
    // level, or +8 over 4 base levels. Otherwise the hit points start again from 0.
    if (m_baseLevel > 0)
        m_hitPoints = AddHitPoints(
            m_hitPoints, SaturatingProduct(NegBonus(oldDurability) + Bonus(newDurability), m_baseLevel));
    else
        m_hitPoints = 0;
    // Each class level adds three quarters of the hit die, rounded up, plus the new durability
    // bonus. For example, a hit die of 8 and durability 14 give 6 + 10, so 48 over 3 levels.
    m_hitPoints =
        AddHitPoints(m_hitPoints, SaturatingProduct((info.hitDie * 3 + 3) / 4 + Bonus(newDurability), count));

    // The count is read as 0 or more, so every attack gains attackRate times count over 24. For
    // example, rate 18 over 4 levels gives +3.
    if (count >= 0)
        for (const auto& attack : m_attacks) AddTo(attack->GetAttack()->attackBonus, (info.attackRate * std::int64_t{count}) / 24);

    // Resistances rise only for a definition with a defense. Each category gains count times 10/3
    // with its improved skill, otherwise count times 5/3: 13 or 6 over 4 levels. The greater skill
    // adds at least 10 more.
    if (m_defenseClass != 0) {
        for (int category = DAMAGE_ENERGETIC; category <= DAMAGE_SPIRITUAL; ++category) {
            const DamageCategoryInfo& row = GetDamageCategoryInfo(static_cast<DamageCategory>(category));
            std::int32_t& resistance = m_resistances[category];
            AddTo(resistance, m_skills.count(row.improvedSkill) ? (std::int64_t{count} * 10) / 3 : (std::int64_t{count} * 5) / 3);
            if (m_skills.count(row.greaterSkill)) AddTo(resistance, std::max<std::int64_t>(Bonus(raised.at(row.attribute)), 10));
        }
    }

    // The level is replaced by the count, not added to it. The attributes are stored last, because
    // every step above reads the old scores.
    m_class = actorClass;
    m_level = static_cast<std::uint32_t>(count);
    m_attributes = raised;
}

void CActorTemplate::AdvanceMonster(std::int32_t count) {
    const AttributeScores old = m_attributes;
    AttributeScores raised = old;
    // Every attribute rises by 4 for each level of the count.
    for (std::uint32_t& score : raised) score = SaturateUInt32(std::int64_t{score} + 4 * std::int64_t{count});

    // A base level below 2 counts as 1. For example, base level 3 with count 2 gives 5 levels.
    // Durability from 12 to 20 then gives -5 + 25 = 20 per level, so +100 hit points.
    const std::int64_t levels = (m_baseLevel < 2 ? 1 : std::int64_t{m_baseLevel}) + count;
    m_hitPoints = AddHitPoints(
        m_hitPoints, SaturatingProduct(NegBonus(old[ATTR_DURABILITY]) + Bonus(raised[ATTR_DURABILITY]), levels));

    // The change in the strength bonus raises both the attack bonus and bonusA of every attack.
    const std::int64_t strengthGain = Bonus(raised[ATTR_STRENGTH]) + NegBonus(old[ATTR_STRENGTH]);
    for (const auto& attack : m_attacks) {
        AddTo(attack->GetAttack()->attackBonus, strengthGain);
        AddTo(attack->GetAttack()->bonusA, strengthGain);
    }

    // Each resistance follows the bonus change of its category's attribute. The defense takes the
    // agility bonus change plus a fixed 10.
    if (m_defenseClass != 0) {
        for (int category = DAMAGE_ENERGETIC; category <= DAMAGE_SPIRITUAL; ++category) {
            const Attribute attribute = GetDamageCategoryInfo(static_cast<DamageCategory>(category)).attribute;
            AddTo(m_resistances[category], NegBonus(old.at(attribute)) + Bonus(raised.at(attribute)));
        }
        AddTo(m_defenseClass, Bonus(raised[ATTR_AGILITY]) + 10 + NegBonus(old[ATTR_AGILITY]));
    }

    // The base level grows by the count. The attributes are stored last, because the steps above
    // need the old scores.
    AddTo(m_baseLevel, count);
    m_attributes = raised;
}

void CActorTemplate::Validate() const {
    // What it lacks, a check has told where it could not be read.
    if (m_unread) return;
    // The checks run in order and only the first missing part is reported.
    const char* missing = nullptr;
    if (m_name.empty())
        missing = "name";
    else if (m_graphic.empty())
        missing = "graphic";
    else if (m_gender == kGenderNotSet)
        missing = "sex";
    else if (m_race == RACE_NONE)
        missing = "race";
    else if (!(m_radius > 0.0))
        missing = "size";
    else if (m_class == kClassNotSet)
        missing = "class";
    else if (m_hitPoints == 0)
        missing = "hit points";
    else if (!m_brain)
        // Its actors would have no relation to start from and nothing to think with.
        missing = "brain";
    if (missing)
        throw CDRAVException(DRAV_ERR_BAD_DATA, "monster \"" + m_key + "\" cannot be made into an actor: no " + missing);
}

// Gives null when the definition has no brain, or when no clone function was stored with it. The
// clone function comes from the brain reader or from the base the brain was inherited from.
std::shared_ptr<CBrain> CActorTemplate::CopyBrain() const {
    if (!m_brain || !m_cloneBrain) return nullptr;
    return m_cloneBrain(*m_brain);
}

}  // namespace DRAV
