/*
 * Checks how whole spells are read, derived and looked up. A spell element gives, in order: key,
 * name, colour, description, visual name with optional params, school, a difficulty element, save,
 * second skill and range. After these come effects, flag words, race lists and power requirements,
 * and effects are read under the spell's tier. MakeInstance builds a numbered power from a base
 * spell and a CSpellInstance, scaling colour, visual size and modify amounts. A spell list is
 * written as keys and read back through a SpellMap, each spell at most once.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "common/random.h"
#include "rules/magic/spell.h"
#include "rules/magic/spell_effects_motion.h"
#include "rules/magic/spell_effects_stat.h"
#include "rules/magic/spell_list.h"
#include "rules_test_util.h"
#include "support/error_code.h"

using namespace DRAV;
using RulesTest::ReaderOver;

namespace {

// A spell element around `body`, with the head given piece by piece.
std::string SpellText(const std::string& difficulty, const std::string& save, const std::string& body,
                      const std::string& school = "life_magic", const std::string& range = "short") {
    // The test head, in reading order: key, name, colour group, description, visual name 0,
    // school, difficulty, save, second skill 0, range, then the body words.
    return "<spell> test_spell \"Test Spell\" ( 10 20 30 ) \"A spell for tests.\" 0 " + school + " " + difficulty +
           " " + save + " 0 " + range + " " + body + " </spell>";
}

// The spell constructor reads the whole spell element; any token left after it fails the AtEnd
// check.
std::shared_ptr<CSpell> ReadSpell(const std::string& text) {
    auto reader = ReaderOver(text);
    auto spell = std::make_shared<CSpell>(*reader);
    EXPECT_TRUE(reader->AtEnd()) << reader->GetToken();
    return spell;
}

// Keeps only the code thrown while reading.
std::int32_t SpellError(const std::string& text) {
    return QuillmereTest::ErrorCodeOf([&] { ReadSpell(text); });
}

// Answers 0 for every damage type, so in CanAffect only races and targeting decide.
std::int32_t NoResistance(const CDamageType&) { return 0; }

}  // namespace

// A spell built from just a key has -1 for tier, level and bonus, targets self and counts as not
// hostile.
TEST(Spell, DefaultsOfAKeyName) {
    CSpell spell("plain");
    EXPECT_EQ(spell.GetKey(), "plain");
    EXPECT_EQ(spell.GetColour(), 0x00FFFFFFu);
    EXPECT_EQ(spell.GetVisualParams(), nullptr);
    EXPECT_EQ(spell.GetSchool(), SKILL_NONE);
    EXPECT_EQ(spell.GetTier(), -1);
    EXPECT_EQ(spell.GetLevel(), -1);
    EXPECT_EQ(spell.GetBonus(), -1);
    EXPECT_EQ(spell.GetSaveDamageType(), CDamageType{});
    EXPECT_EQ(spell.GetSaveOutcome(), (CSaveOutcome{100, true, true}));
    // A spell read with "<powerreqs> 0 0 </powerreqs>" gets this same 6.
    EXPECT_EQ(spell.GetPowerWeaponType(), 6);
    EXPECT_EQ(spell.GetPowerSkill(), SKILL_NONE);
    EXPECT_EQ(spell.GetTargetType(), SPELL_TARGET_SELF);
    EXPECT_DOUBLE_EQ(spell.GetRange(), 0.0);
    EXPECT_FALSE(spell.IsHostile());
}

TEST(Spell, ReadsTheHeadInOrder) {
    // The params element after the visual name holds a scale, then words. The save group gives a
    // damage element and a limit.
    auto spell = ReadSpell(
        "<spell> smoke \"Reed Smoke\" ( 110 120 130 ) \"Smoke rolls in.\" smoke_cloud <params> 1.5 grey dense </params>"
        " void_magic <tier> 2 </tier> <save> ( illusion 12 ) negate </save> arcane_magic long"
        " <effect> status 2rounds confused </effect> tiletarget </spell>");
    EXPECT_EQ(spell->GetKey(), "smoke");
    EXPECT_EQ(spell->GetName(), "Reed Smoke");
    // The three colour numbers pack one byte each, first highest: 110, 120 and 130 give 6E, 78 and
    // 82.
    EXPECT_EQ(spell->GetColour(), 0x006E7882u);
    EXPECT_EQ(spell->GetDescription(), "Smoke rolls in.");
    EXPECT_EQ(spell->GetVisualName(), "smoke_cloud");
    ASSERT_NE(spell->GetVisualParams(), nullptr);
    EXPECT_DOUBLE_EQ(spell->GetVisualParams()->GetScale(), 1.5);
    EXPECT_EQ(spell->GetVisualParams()->GetWords().size(), 2u);
    EXPECT_EQ(spell->GetSchool(), SKILL_VOID_MAGIC);
    EXPECT_EQ(spell->GetTier(), 2);
    EXPECT_EQ(spell->GetSaveDamageType(), (CDamageType{DAMAGE_SPIRITUAL, ELEMENT_ILLUSION}));
    EXPECT_EQ(spell->GetSaveLimit(), 12);
    // The outcome word negate gives 0 percent.
    EXPECT_EQ(spell->GetSaveOutcome().percent, 0);
    EXPECT_EQ(spell->GetSecondSkill(), SKILL_ARCANE_MAGIC);
    EXPECT_DOUBLE_EQ(spell->GetRange(), 75.0);
    EXPECT_EQ(spell->GetTargetType(), SPELL_TARGET_TILE);
    // Hostile because its one effect, a status, is hostile.
    EXPECT_TRUE(spell->IsHostile());
    EXPECT_EQ(spell->GetCastingDifficulty(), 7);
    EXPECT_EQ(spell->GetEnergyCost(), 5);
}

TEST(Spell, SaveForms) {
    // A bare save word gives only the damage type, with limit 0 and the full outcome.
    auto bare = ReadSpell(SpellText("<tier> 1 </tier>", "poison", ""));
    EXPECT_EQ(bare->GetSaveDamageType(), (CDamageType{DAMAGE_MATERIAL, ELEMENT_POISON}));
    EXPECT_EQ(bare->GetSaveLimit(), 0);
    EXPECT_EQ(bare->GetSaveOutcome(), (CSaveOutcome{100, true, true}));

    // A save element with an element word and the outcome word mintime.
    auto element = ReadSpell(SpellText("<tier> 1 </tier>", "<save> force mintime </save>", ""));
    EXPECT_EQ(element->GetSaveDamageType(), (CDamageType{DAMAGE_ENERGETIC, ELEMENT_FORCE}));
    EXPECT_TRUE(element->GetSaveOutcome().IsMinTime());

    // The save word 0 leaves the default damage type.
    EXPECT_EQ(ReadSpell(SpellText("<tier> 1 </tier>", "0", ""))->GetSaveDamageType(), CDamageType{});
    // Unknown save words, and save elements without a known outcome word (0 and quarter are not
    // ones), are all refused.
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "smoke", "")), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "<save> fire </save>", "")), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "<save> fire 0 </save>", "")), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "<save> fire quarter </save>", "")), DRAV_ERR_BAD_DATA);
}

TEST(Spell, DifficultyAndEnergy) {
    // At tier 0 the difficulty is 0 and the energy cost 2.
    auto tierZero = ReadSpell(SpellText("<tier> 0 </tier>", "0", ""));
    EXPECT_EQ(tierZero->GetCastingDifficulty(), 0);
    EXPECT_EQ(tierZero->GetEnergyCost(), 2);

    // A level-based power has difficulty 0 and here costs its level, 4. Level 0 still costs 1.
    auto level = ReadSpell(SpellText("<level> 4 </level>", "0", "power"));
    EXPECT_EQ(level->GetCastingDifficulty(), 0);
    EXPECT_EQ(level->GetEnergyCost(), 4);
    EXPECT_EQ(ReadSpell(SpellText("<level> 0 </level>", "0", "power"))->GetEnergyCost(), 1);

    // With a bonus element, the difficulty is the bonus itself.
    auto bonus = ReadSpell(SpellText("<bonus> -5 </bonus>", "0", ""));
    EXPECT_EQ(bonus->GetCastingDifficulty(), -5);

    // In the sneak school the cost is 0, even at level 3.
    EXPECT_EQ(ReadSpell(SpellText("<level> 3 </level>", "0", "power", "sneak"))->GetEnergyCost(), 0);

    // A difficulty element is required, and the message names <tier>.
    RulesTest::ExpectThrowsCode([] { ReadSpell(SpellText("", "0", "")); }, DRAV_ERR_BAD_DATA, "<tier>");
    EXPECT_EQ(SpellError(SpellText("<tier> high </tier>", "0", "")), DRAV_ERR_BAD_DATA);
}

// A tier, a level or a bonus no spell has, whose costs and durations would not fit, is refused.
TEST(Spell, AHugeTierLevelOrBonusIsRefused) {
    // Each of these throws the code 1.
    for (const char* difficulty : {"<tier> 2147483647 </tier>", "<tier> -1 </tier>", "<level> 31 </level>",
                                   "<bonus> -10001 </bonus>"})
        EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { ReadSpell(SpellText(difficulty, "0", "")); }), 1) << difficulty;
}

TEST(Spell, DefaultSavesOfPowersAndSongs) {
    // A power with school 0 and save 0 takes the power damage type as its save.
    auto power = ReadSpell(SpellText("<level> 2 </level>", "0", "power", "0"));
    EXPECT_EQ(power->GetSaveDamageType(), (CDamageType{DAMAGE_POWER, ELEMENT_NONE}));
    // A power in the singing school takes the musical type, and its effect speed is 750.
    auto song = ReadSpell(SpellText("<level> 1 </level>", "0", "power multitarget", "singing"));
    EXPECT_EQ(song->GetSaveDamageType(), (CDamageType{DAMAGE_MUSICAL, ELEMENT_NONE}));
    EXPECT_DOUBLE_EQ(song->GetEffectSpeed(), 750.0);
    // A save word given in the text wins over these defaults.
    auto given = ReadSpell(SpellText("<level> 1 </level>", "fire", "power", "singing"));
    EXPECT_EQ(given->GetSaveDamageType(), (CDamageType{DAMAGE_ENERGETIC, ELEMENT_FIRE}));
    // Without the power flag there is no default save, and the speed is 75.
    auto plain = ReadSpell(SpellText("<tier> 1 </tier>", "0", "multitarget", "singing"));
    EXPECT_EQ(plain->GetSaveDamageType(), CDamageType{});
    EXPECT_DOUBLE_EQ(plain->GetEffectSpeed(), 75.0);
}

TEST(Spell, HostileOnlyWhenEveryEffectHarms) {
    // With no effects a spell is not hostile. With effects it is hostile only when each one is.
    EXPECT_FALSE(ReadSpell(SpellText("<tier> 1 </tier>", "0", ""))->IsHostile());
    EXPECT_TRUE(ReadSpell(SpellText("<tier> 1 </tier>", "0", "<effect> damage 5 </effect> <effect> repulse </effect>"))
                    ->IsHostile());
    EXPECT_FALSE(ReadSpell(SpellText("<tier> 1 </tier>", "0", "<effect> damage 5 </effect> <effect> heal 5 </effect>"))
                     ->IsHostile());
}

TEST(Spell, EffectsReadUnderTheSpellsTier) {
    // Effects read at the spell's tier: at tier 2, levelrounds gives base 30 and a cap of 8
    // levels.
    auto spell = ReadSpell(SpellText("<tier> 2 </tier>", "0",
                                     "<effect> modify levelrounds 2 attack </effect> <effect> teleport party </effect>"));
    ASSERT_EQ(spell->GetEffects().size(), 2u);
    auto modify = std::dynamic_pointer_cast<CSpellEffectModify>(spell->GetEffects()[0]);
    ASSERT_NE(modify, nullptr);
    EXPECT_EQ(modify->GetDuration().GetBase(), 30);
    EXPECT_EQ(modify->GetDuration().GetLevelCap(), 8);
    // Without a tier the effects read as tier 0.
    auto untiered = ReadSpell(SpellText("<bonus> 3 </bonus>", "0", "<effect> modify levelrounds 2 attack </effect>"));
    EXPECT_EQ(std::static_pointer_cast<CSpellEffectModify>(untiered->GetEffects()[0])->GetDuration().GetLevelCap(), 0);

    // FindTeleportEffect returns whether the spell has a teleport effect. When given a pointer, it
    // also sets that pointer to the effect.
    const CSpellEffectTeleport* teleport = nullptr;
    EXPECT_TRUE(spell->FindTeleportEffect(&teleport));
    ASSERT_NE(teleport, nullptr);
    EXPECT_TRUE(teleport->GetParty());
    EXPECT_TRUE(spell->FindTeleportEffect());
    EXPECT_FALSE(untiered->FindTeleportEffect());
}

TEST(Spell, FlagWordsAndTargeting) {
    // Flag words map to bits. Targeting words such as tiletarget give no bit, and matching is case
    // sensitive.
    EXPECT_EQ(ParseSpellFlag("touch"), 1u);
    EXPECT_EQ(ParseSpellFlag("noresist"), 512u);
    EXPECT_EQ(ParseSpellFlag("tiletarget"), 0u);
    EXPECT_EQ(ParseSpellFlag("Power"), 0u);

    auto flags = ReadSpell(SpellText("<tier> 1 </tier>", "0", "touch potion wand nomanual noresist"));
    // The five words OR together.
    EXPECT_EQ(flags->GetFlags(), 1u | 64u | 128u | 256u | 512u);
    // HasFlag is true when any bit of its argument is set, so a wand spell matches WAND | POWER
    // but not POWER alone.
    EXPECT_TRUE(flags->HasFlag(SPELL_WAND | SPELL_POWER));
    EXPECT_FALSE(flags->HasFlag(SPELL_POWER));
    EXPECT_EQ(flags->GetTargetType(), SPELL_TARGET_ACTOR);

    // The later targeting word wins: multitarget after selftarget targets an actor, while
    // selftarget or tiletarget after multitarget also clears the multitarget bit.
    auto multiAfterSelf = ReadSpell(SpellText("<tier> 1 </tier>", "0", "selftarget multitarget"));
    EXPECT_EQ(multiAfterSelf->GetTargetType(), SPELL_TARGET_ACTOR);
    EXPECT_TRUE(multiAfterSelf->HasFlag(SPELL_MULTITARGET));
    auto selfAfterMulti = ReadSpell(SpellText("<tier> 1 </tier>", "0", "multitarget selftarget"));
    EXPECT_EQ(selfAfterMulti->GetTargetType(), SPELL_TARGET_SELF);
    EXPECT_FALSE(selfAfterMulti->HasFlag(SPELL_MULTITARGET));
    auto tileAfterMulti = ReadSpell(SpellText("<tier> 1 </tier>", "0", "multitarget tiletarget"));
    EXPECT_EQ(tileAfterMulti->GetTargetType(), SPELL_TARGET_TILE);
    EXPECT_FALSE(tileAfterMulti->HasFlag(SPELL_MULTITARGET));
    // summontarget after selftarget also targets an actor.
    auto summon = ReadSpell(SpellText("<tier> 1 </tier>", "0", "selftarget summontarget"));
    EXPECT_EQ(summon->GetTargetType(), SPELL_TARGET_ACTOR);

    // Unknown flag words, 0 and unknown elements in the body are refused.
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "0", "quick")), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "0", "0")), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "0", "<aura> 1 </aura>")), DRAV_ERR_BAD_DATA);
}

TEST(Spell, RangeWords) {
    // Range words: 0 gives 10, short gives 25 and long gives 75. Any other word is refused and
    // named in the message.
    EXPECT_DOUBLE_EQ(ReadSpell(SpellText("<tier> 1 </tier>", "0", "", "0", "0"))->GetRange(), 10.0);
    EXPECT_DOUBLE_EQ(ReadSpell(SpellText("<tier> 1 </tier>", "0", "", "0", "short"))->GetRange(), 25.0);
    EXPECT_DOUBLE_EQ(ReadSpell(SpellText("<tier> 1 </tier>", "0", "", "0", "long"))->GetRange(), 75.0);
    RulesTest::ExpectThrowsCode([] { ReadSpell(SpellText("<tier> 1 </tier>", "0", "", "0", "medium")); },
                                DRAV_ERR_BAD_DATA, "medium");
}

TEST(Spell, SchoolsRacesAndPowerRequirements) {
    // An unknown school is OUT_OF_RANGE. A spell with no school, or one cut off before its end, is
    // BAD_DATA.
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "0", "", "witchcraft")), DRAV_ERR_OUT_OF_RANGE);
    EXPECT_EQ(SpellError("<spell> s \"S\" 1 \"d\" 0 <tier> 1 </tier> 0 0 0 </spell>"), DRAV_ERR_BAD_DATA);
    EXPECT_EQ(SpellError("<spell> s \"S\" 1 \"d\" 0 life_magic <tier> 1 </tier> 0"), DRAV_ERR_BAD_DATA);

    // The race and notrace elements list races to include and to exclude.
    auto races = ReadSpell(SpellText("<tier> 1 </tier>", "0", "<race> civilized ghost </race> <notrace> elf </notrace>"));
    EXPECT_EQ(races->GetRaces(), (std::vector<Race>{RACE_CIVILIZED, RACE_GHOST}));
    EXPECT_EQ(races->GetExcludedRaces(), (std::vector<Race>{RACE_ELF}));
    // Unknown race words, and 0, are OUT_OF_RANGE in either list.
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "0", "<race> merfolk </race>")), DRAV_ERR_OUT_OF_RANGE);
    EXPECT_EQ(SpellError(SpellText("<tier> 1 </tier>", "0", "<notrace> 0 </notrace>")), DRAV_ERR_OUT_OF_RANGE);

    // The powerreqs element reads a weapon word and a skill word. 0 0 gives the same weapon value
    // and skill as a spell with none; an unknown weapon is OUT_OF_RANGE, and a missing skill word
    // is BAD_DATA.
    auto reqs = ReadSpell(SpellText("<level> 1 </level>", "0", "<powerreqs> staff staff_mastery </powerreqs> power"));
    EXPECT_EQ(reqs->GetPowerWeaponType(), WEAPON_STAFF);
    EXPECT_EQ(reqs->GetPowerSkill(), SKILL_STAFF_MASTERY);
    auto any = ReadSpell(SpellText("<level> 1 </level>", "0", "<powerreqs> 0 0 </powerreqs> power"));
    EXPECT_EQ(any->GetPowerWeaponType(), 6);
    EXPECT_EQ(any->GetPowerSkill(), SKILL_NONE);
    EXPECT_EQ(SpellError(SpellText("<level> 1 </level>", "0", "<powerreqs> spear 0 </powerreqs>")),
              DRAV_ERR_OUT_OF_RANGE);
    EXPECT_EQ(SpellError(SpellText("<level> 1 </level>", "0", "<powerreqs> staff </powerreqs>")), DRAV_ERR_BAD_DATA);
}

TEST(Spell, CanAffect) {
    auto races = ReadSpell(SpellText("<tier> 1 </tier>", "0", "<race> civilized ghost </race> <notrace> elf </notrace>"));
    EXPECT_TRUE(races->CanAffect(false, RACE_HUMAN, NoResistance));  // through its parent race
    EXPECT_TRUE(races->CanAffect(false, RACE_GHOST, NoResistance));
    EXPECT_FALSE(races->CanAffect(false, RACE_ELF, NoResistance));
    EXPECT_FALSE(races->CanAffect(false, RACE_SKELETON, NoResistance));
    // When a race list exists, RACE_NONE is refused.
    EXPECT_FALSE(races->CanAffect(false, RACE_NONE, NoResistance));

    auto excludeGroup = ReadSpell(SpellText("<tier> 1 </tier>", "0", "<notrace> undead </notrace>"));
    // Excluding a group such as undead refuses its members, and with only exclusions RACE_NONE is
    // accepted.
    EXPECT_FALSE(excludeGroup->CanAffect(false, RACE_CORPSE, NoResistance));
    EXPECT_TRUE(excludeGroup->CanAffect(false, RACE_NONE, NoResistance));

    auto summoned = ReadSpell(SpellText("<tier> 1 </tier>", "0", "summontarget"));
    // A summontarget spell affects a target only when the first argument is true.
    EXPECT_FALSE(summoned->CanAffect(false, RACE_HUMAN, NoResistance));
    EXPECT_TRUE(summoned->CanAffect(true, RACE_HUMAN, NoResistance));

    auto limited = ReadSpell(SpellText("<tier> 1 </tier>", "<save> ( charm 10 ) half </save>", ""));
    CDamageType asked;
    // Builds a resistance callback that records the damage type it is asked about and answers a
    // fixed value.
    auto resistance = [&](std::int32_t value) {
        return [&asked, value](const CDamageType& type) {
            asked = type;
            return value;
        };
    };
    // With a save limit of 10, resistance 10 passes and 11 is refused. The callback is asked about
    // the save's charm type.
    EXPECT_TRUE(limited->CanAffect(false, RACE_HUMAN, resistance(10)));
    EXPECT_EQ(asked, (CDamageType{DAMAGE_SPIRITUAL, ELEMENT_CHARM}));
    EXPECT_FALSE(limited->CanAffect(false, RACE_HUMAN, resistance(11)));
}

TEST(SpellInstance, ReadsLevelPercentAndSkills) {
    CSpellInstance plain;
    auto reader = ReaderOver("<instance> 6 150 </instance>");
    // Reads a level and a percent. Without a skills element, hasSkills stays false and the school
    // stays none.
    plain.Read(*reader);
    EXPECT_EQ(plain.level, 6);
    EXPECT_EQ(plain.percent, 150);
    EXPECT_FALSE(plain.hasSkills);
    EXPECT_EQ(plain.school, SKILL_NONE);

    CSpellInstance skilled;
    reader = ReaderOver("<instance> 1 50 <skills> heroic_music 0 </skills> </instance>");
    skilled.Read(*reader);
    EXPECT_EQ(skilled.level, 1);
    EXPECT_TRUE(skilled.hasSkills);
    EXPECT_EQ(skilled.school, SKILL_HEROIC_MUSIC);
    EXPECT_EQ(skilled.secondSkill, SKILL_NONE);

    // A missing percent, a skills element with one word, or an extra word are each BAD_DATA.
    for (const char* bad : {"<instance> 6 </instance>", "<instance> 6 150 <skills> heroic_music </skills> </instance>",
                            "<instance> 6 150 extra </instance>"}) {
        reader = ReaderOver(bad);
        EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { CSpellInstance().Read(*reader); }), DRAV_ERR_BAD_DATA) << bad;
    }
    // An unknown skill word is OUT_OF_RANGE.
    reader = ReaderOver("<instance> 6 150 <skills> lute 0 </skills> </instance>");
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { CSpellInstance().Read(*reader); }), DRAV_ERR_OUT_OF_RANGE);
}

TEST(SpellInstance, MakeInstanceDerivesANumberedPower) {
    // A power base with a save, a modify effect, a resist effect, power requirements, races and
    // four flags, for checking what MakeInstance keeps.
    auto base = ReadSpell(
        "<spell> rally \"Rally\" ( 255 200 2 ) \"A cry.\" rally_glow <params> 1.0 gold </params> battle_music"
        " <level> 1 </level> <save> ( charm 7 ) half </save> arcane_magic long"
        " <effect> modify 1round ( 0 4 ) attack </effect> <effect> resist 1hour charm 5 </effect>"
        " <powerreqs> bow 0 </powerreqs> <race> human </race> power multitarget touch wand </spell>");
    CSpellInstance instance;
    instance.level = 0;
    instance.percent = 150;
    // Index 0 gives the suffix 1, on both the key and the name.
    auto first = CSpell::MakeInstance(0, instance, *base);
    EXPECT_EQ(first->GetKey(), "rally1");
    EXPECT_EQ(first->GetName(), "Rally 1");
    EXPECT_EQ(first->GetDescription(), "A cry.");
    // Each channel is scaled by (level + 20) / 40. At level 0 that is 20 / 40, so 255, 200, 2
    // become 127, 100, 1.
    EXPECT_EQ(first->GetColour(), 0x007F6401u);  // half of 255, 200, 2
    EXPECT_EQ(first->GetSchool(), SKILL_BATTLE_MUSIC);
    EXPECT_EQ(first->GetSecondSkill(), SKILL_ARCANE_MAGIC);
    // The level comes from the instance; tier and bonus go back to -1, races are dropped, and the
    // power weapon is kept.
    EXPECT_EQ(first->GetLevel(), 0);
    EXPECT_EQ(first->GetTier(), -1);
    EXPECT_EQ(first->GetBonus(), -1);
    EXPECT_TRUE(first->GetRaces().empty());
    EXPECT_EQ(first->GetPowerWeaponType(), WEAPON_BOW);
    EXPECT_EQ(first->GetVisualName(), "rally_glow");
    ASSERT_NE(first->GetVisualParams(), nullptr);
    // The scale is replaced by the level band, 0.75 at level 0; the params words are kept.
    EXPECT_DOUBLE_EQ(first->GetVisualParams()->GetScale(), 0.75);
    EXPECT_EQ(first->GetVisualParams()->GetWords(), std::vector<std::string>{"gold"});
    EXPECT_DOUBLE_EQ(first->GetRange(), 75.0);
    EXPECT_EQ(first->GetSaveLimit(), 7);
    EXPECT_EQ(first->GetSaveOutcome().percent, 50);
    // Only the power and multitarget bits carry over; touch and wand are dropped.
    EXPECT_EQ(first->GetFlags(), static_cast<std::uint32_t>(SPELL_POWER | SPELL_MULTITARGET));
    EXPECT_EQ(first->GetTargetType(), SPELL_TARGET_ACTOR);
    EXPECT_FALSE(first->IsHostile());

    ASSERT_EQ(first->GetEffects().size(), 2u);
    auto modify = std::dynamic_pointer_cast<CSpellEffectModify>(first->GetEffects()[0]);
    ASSERT_NE(modify, nullptr);
    // The modify effect loses its duration, and its amount becomes 150 percent of 4, which is 6 at
    // any caster level.
    EXPECT_TRUE(modify->GetDuration().IsNone());
    EXPECT_EQ(modify->GetMagnitude().GetValue(9), 6);  // 150 percent of 4
    EXPECT_EQ(modify->GetMask(), ModifierBit(MOD_ATTACK));
    auto resist = std::dynamic_pointer_cast<CSpellEffectResist>(first->GetEffects()[1]);
    ASSERT_NE(resist, nullptr);
    // The resist effect keeps the base's duration record unchanged.
    EXPECT_EQ(resist->GetDurationRecord(),
              std::static_pointer_cast<CSpellEffectResist>(base->GetEffects()[1])->GetDurationRecord());

    // At level 20 the colour factor is 40 / 40, so the base colour is kept. With hasSkills set,
    // the instance's school and second skill replace the base's.
    instance.level = 20;
    instance.hasSkills = true;
    instance.school = SKILL_HEROIC_MUSIC;
    instance.secondSkill = SKILL_NONE;
    auto third = CSpell::MakeInstance(2, instance, *base);
    EXPECT_EQ(third->GetKey(), "rally3");
    EXPECT_EQ(third->GetColour(), base->GetColour());
    EXPECT_EQ(third->GetSchool(), SKILL_HEROIC_MUSIC);
    EXPECT_EQ(third->GetSecondSkill(), SKILL_NONE);
    EXPECT_DOUBLE_EQ(third->GetVisualParams()->GetScale(), 1.4);
}

TEST(SpellInstance, VisualScaleBandsAndSingleTarget) {
    // The base scale of 2.0 plays no part; only the instance level picks the scale band.
    auto base = ReadSpell(
        "<spell> b \"B\" 255 \"d\" glow <params> 2.0 </params> 0 <level> 1 </level> 0 0 0 power selftarget </spell>");
    struct Band {
        std::int32_t level;
        double scale;
    };
    for (Band band : {Band{1, 0.75}, Band{2, 0.85}, Band{5, 0.85}, Band{6, 1.0}, Band{10, 1.0}, Band{11, 1.2},
                      Band{15, 1.2}, Band{16, 1.4}}) {
        CSpellInstance instance;
        instance.level = band.level;
        EXPECT_DOUBLE_EQ(CSpell::MakeInstance(0, instance, *base)->GetVisualParams()->GetScale(), band.scale)
            << band.level;
    }
    // A default instance keeps selftarget, and its flags are power alone.
    auto single = CSpell::MakeInstance(0, CSpellInstance{}, *base);
    EXPECT_EQ(single->GetTargetType(), SPELL_TARGET_SELF);
    EXPECT_EQ(single->GetFlags(), static_cast<std::uint32_t>(SPELL_POWER));
}

TEST(SpellInstance, ColourOfLevelsFarOutsideTheGamesRange) {
    auto base = ReadSpell("<spell> b \"B\" ( 255 200 2 ) \"d\" 0 0 <level> 1 </level> 0 0 0 power </spell>");
    // Builds an instance at the given level and returns its colour.
    const auto colourAt = [&](std::int32_t level) {
        CSpellInstance instance;
        instance.level = level;
        return CSpell::MakeInstance(0, instance, *base)->GetColour();
    };
    // Each channel keeps the low 8 bits of channel x (level + 20) x 256 / 40 / 256.
    EXPECT_EQ(colourAt(std::numeric_limits<std::int32_t>::max()), 0x00785E67u);
    // Below level -20 there is nothing left to darken.
    EXPECT_EQ(colourAt(-21), 0u);
    EXPECT_EQ(colourAt(std::numeric_limits<std::int32_t>::min()), 0u);
}

TEST(SpellInstance, OnlyModifyAndResistCarryOver) {
    // Any other effect kind, such as damage, is refused with BAD_DATA, and the message names it.
    auto base = ReadSpell(SpellText("<level> 1 </level>", "0", "<effect> damage 4 </effect> power"));
    RulesTest::ExpectThrowsCode([&] { CSpell::MakeInstance(0, CSpellInstance{}, *base); }, DRAV_ERR_BAD_DATA,
                                "damage");
}

TEST(SneakPower, IsAFreeSelfPower) {
    // The sneak power is a built-in free self power with sneak as both skills, power as its save
    // type, range 10 and no effects.
    auto sneak = MakeSneakPower();
    EXPECT_EQ(sneak->GetKey(), "s_power-sneak");
    EXPECT_EQ(sneak->GetName(), "Sneak");
    EXPECT_EQ(sneak->GetSchool(), SKILL_SNEAK);
    EXPECT_EQ(sneak->GetSecondSkill(), SKILL_SNEAK);
    EXPECT_EQ(sneak->GetSaveDamageType(), (CDamageType{DAMAGE_POWER, ELEMENT_NONE}));
    EXPECT_EQ(sneak->GetLevel(), 0);
    EXPECT_EQ(sneak->GetEnergyCost(), 0);
    EXPECT_DOUBLE_EQ(sneak->GetRange(), 10.0);
    EXPECT_EQ(sneak->GetFlags(), static_cast<std::uint32_t>(SPELL_POWER));
    EXPECT_EQ(sneak->GetTargetType(), SPELL_TARGET_SELF);
    EXPECT_TRUE(sneak->GetEffects().empty());
    EXPECT_FALSE(sneak->IsHostile());
}

TEST(SpellList, WritesKeysAndReadsEachSpellOnce) {
    SpellMap spells;
    spells.emplace("mend", std::make_shared<CSpell>("mend"));
    spells.emplace("lash", std::make_shared<CSpell>("lash"));
    // A list holds shared pointers taken from the map through FindSpell.
    SpellList list{FindSpell(spells, "lash"), FindSpell(spells, "mend")};

    std::string text = RulesTest::WrittenText([&](auto& writer) { WriteSpellList(list, writer); });
    // Each key is written on its own line with one leading space, in list order.
    EXPECT_EQ(text, "<spells>\n lash\n mend\n</spells>\n");

    SpellList read;
    auto reader = ReaderOver("<spells> mend lash mend </spells>");
    // A repeated key is skipped, so the list keeps the order of first appearance.
    ReadSpellList(read, *reader, spells);
    EXPECT_EQ(read, (SpellList{FindSpell(spells, "mend"), FindSpell(spells, "lash")}));

    // Reading adds to what is there, still once each.
    reader = ReaderOver(text);
    // Reading the written text again adds nothing, since both spells are already in the list.
    ReadSpellList(read, *reader, spells);
    EXPECT_EQ(read.size(), 2u);
}

TEST(SpellList, UnknownKeyIsRefusedWithoutTouchingTheMap) {
    SpellMap spells;
    spells.emplace("mend", std::make_shared<CSpell>("mend"));
    SpellList read;
    auto reader = ReaderOver("<spells> mend drown </spells>");
    // An unknown key throws BAD_DATA naming the key. FindSpell then returns null and the map gains
    // no entry; GetSpell throws for the same key.
    RulesTest::ExpectThrowsCode([&] { ReadSpellList(read, *reader, spells); }, DRAV_ERR_BAD_DATA, "drown");
    EXPECT_EQ(spells.size(), 1u);
    EXPECT_EQ(FindSpell(spells, "drown"), nullptr);
    EXPECT_EQ(spells.count("drown"), 0u);
    RulesTest::ExpectThrowsCode([&] { GetSpell(spells, "drown"); }, DRAV_ERR_BAD_DATA, "drown");
}
