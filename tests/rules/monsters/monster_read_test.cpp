// Reading monster definitions: inheritance, advancement edge cases, flags,
// attacks in both forms, validation and malformed definitions.

#include <gtest/gtest.h>

#include <limits>

#include "monster_test_util.h"
#include "rules/monsters/actor_names.h"
#include "support/error_code.h"

namespace DRAV {
namespace {

using MonsterTest::ReadMonster;
using MonsterTest::SampleMonster;
using RulesTest::ExpectThrowsCode;

// A definition that is complete but for its brain.
const char* kComplete =
    " <name> \"Heron\" \"\" 0 0 </name> <graphic> m_heron </graphic> <type> none fey 0.8 1.2 </type>"
    " <level> 1 monster 0 </level> <stats> 10 10 10 10 10 10 </stats> ";

// Reads single <monster2> definitions through MonsterTest::ReadMonster, which may inherit from
// sample monsters such as ferryman and marsh_wisp, and checks the CActorTemplate it yields. The
// tests cover what inheritance copies, and the hit points, levels and attributes that advancement
// produces. They also cover flag words applied in order, attacks in bare and grouped forms, and
// the written and read-back attack. Reading does not demand a complete monster; Validate checks
// completeness separately and names the first part missing. Malformed text is refused with a
// file:line and quoted monster key prefix.
TEST(MonsterRead, InheritingOnlyChangesWhatIsWrittenAfter) {
    // Only the name is written, so the second name comes out empty. Everything else matches the
    // ferryman, including an action speed and movement speed of 5.
    auto heir = ReadMonster("<monster2> elder <inherit> ferryman </inherit>"
                            " <name> \"Old Hand\" \"\" 0 0 </name> </monster2>");
    const CActorTemplate& base = SampleMonster("ferryman");
    EXPECT_EQ(heir->GetName(), "Old Hand");
    EXPECT_EQ(heir->GetSecondName(), "");
    EXPECT_EQ(heir->GetGraphic(), base.GetGraphic());
    EXPECT_EQ(heir->GetColors(), base.GetColors());
    EXPECT_EQ(heir->GetHitPoints(), base.GetHitPoints());
    EXPECT_EQ(heir->GetAttributes(), base.GetAttributes());
    EXPECT_EQ(heir->GetResistances(), base.GetResistances());
    EXPECT_EQ(heir->GetActionSpeed(), 5);
    EXPECT_EQ(heir->GetMovementSpeed(), 5);
    EXPECT_EQ(heir->GetFaction(), base.GetFaction());
    EXPECT_EQ(heir->GetSkills(), base.GetSkills());
    EXPECT_EQ(heir->GetItems(), base.GetItems());
    EXPECT_TRUE(heir->GetDropItems().empty());  // drop items are not inherited
    EXPECT_EQ(heir->GetFlags(), base.GetFlags());
    ASSERT_EQ(heir->GetAttacks().size(), 1u);
    // A copy of the attack, equal to the base's but its own.
    EXPECT_NE(heir->GetAttacks()[0]->GetAttack(), base.GetAttacks()[0]->GetAttack());
    EXPECT_EQ(heir->GetAttacks()[0]->GetAttack()->attackBonus, base.GetAttacks()[0]->GetAttack()->attackBonus);
}

// With several bases, their attacks are appended in the order listed, the ferryman's and then the
// wisp's, followed by the heir's own. For single-valued fields such as race and gender, the last
// base wins.
TEST(MonsterRead, AttacksOfSeveralBasesComeInOrderBeforeTheOwnOnes) {
    auto heir = ReadMonster("<monster2> both <inherit> ferryman marsh_wisp </inherit>"
                            " <attack> \"Bite\" 1 2 0 </attack> </monster2>");
    ASSERT_EQ(heir->GetAttacks().size(), 3u);
    EXPECT_EQ(heir->GetAttacks()[0]->GetAttack()->name, "Pole strike");
    EXPECT_EQ(heir->GetAttacks()[1]->GetAttack()->name, "Cold touch");
    EXPECT_EQ(heir->GetAttacks()[1]->GetWord(), "fever_chill");
    EXPECT_EQ(heir->GetAttacks()[2]->GetAttack()->name, "Bite");
    // The wisp's race and size came last.
    EXPECT_EQ(heir->GetRace(), RACE_FEY);
    EXPECT_EQ(heir->GetGender(), GENDER_NONE);
}

// The unknown base is named in the message, after the same file:line and monster key prefix the
// other read errors use.
TEST(MonsterRead, AnInheritedKeyMustAlreadyBeDefined) {
    ExpectThrowsCode([] { ReadMonster("<monster2> x <inherit> river_troll </inherit> </monster2>"); }, 1,
                     "river_troll");
    ExpectThrowsCode([] { ReadMonster("<monster2> x <inherit> river_troll </inherit> </monster2>"); }, 1,
                     "test.drav:1: monster \"x\": ");
}

TEST(MonsterRead, ClassLevelsWithoutABaseLevelReplaceTheHitPoints) {
    // Base level -1 (no level element): only the new levels count. Rogue hit die 40,
    // durability 14: ((123 / 4) + 10) x 3.
    auto monster = ReadMonster("<monster2> x <stats> 99 10 10 14 10 10 </stats>"
                               " <advance> rogue 3 strength </advance> </monster2>");
    EXPECT_EQ(monster->GetHitPoints(), (30u + 10u) * 3u);
    EXPECT_EQ(monster->GetLevel(), 3u);
    EXPECT_EQ(monster->GetAttributes()[ATTR_STRENGTH], 10u);  // 3 / 4 raises nothing
    // Low durability cannot take the hit points below zero.
    auto frail = ReadMonster("<monster2> y <stats> 5 10 10 0 10 10 </stats>"
                             " <advance> spellcaster 1 strength </advance> </monster2>");
    EXPECT_EQ(frail->GetHitPoints(), 0u);
}

// Two monster levels take all five attribute scores from 10 to 18 and set the base level to 2.
TEST(MonsterRead, MonsterLevelsWithADefenseClass) {
    auto monster = ReadMonster("<monster2> x <level> 0 monster 0 </level> <stats> 10 10 10 10 10 10 </stats>"
                               " <monsterstats> 20 0 0 0 </monsterstats> <advance> monster 2 agility </advance>"
                               " </monster2>");
    EXPECT_EQ(monster->GetAttributes(), (AttributeScores{18, 18, 18, 18, 18}));
    EXPECT_EQ(monster->GetBaseLevel(), 2);
    // The change of the agility bonus, 20, and 10 once.
    EXPECT_EQ(monster->GetDefenseClass(), 20 + 20 + 10);
    EXPECT_EQ(monster->GetResistances(), (CategoryResistances{20, 20, 20}));
    // Base level below 2 counts as 1: 20 x (1 + 2).
    EXPECT_EQ(monster->GetHitPoints(), 10u + 60u);
}

// Counts and scores that would add up past what the numbers hold are refused.
TEST(MonsterRead, AdvancementByHugeCountsIsRefused) {
    for (const std::string numbers :
         {"<advance> fighter 2147483647 strength </advance>", "<advance> monster 31 agility </advance>",
          "<monsterstats> 20 2147483000 -5 0 </monsterstats>", "<stats> 10 101 10 10 10 10 </stats>"})
        EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { ReadMonster("<monster2> x " + numbers + " </monster2>"); }), 1)
            << numbers;
}

// Flag words apply left to right, so the last of sneak and nosneak decides. surrender followed by
// nosurrender cancels out, leaving only the other four flags.
TEST(MonsterRead, FlagWordsSetAndClearInOrder) {
    EXPECT_EQ(ReadMonster("<monster2> a sneak nosneak </monster2>")->GetFlags(), 0u);
    EXPECT_EQ(ReadMonster("<monster2> a nosneak sneak </monster2>")->GetFlags(), MONSTER_SNEAK);
    EXPECT_EQ(ReadMonster("<monster2> a surrender nosurrender autospell shield nofidget nowandpotion </monster2>")
                  ->GetFlags(),
              MONSTER_AUTOSPELL | MONSTER_SHIELD | MONSTER_NOFIDGET | MONSTER_NOWANDPOTION);
}

// The Claw's touch and critical words give flags 3, and its ( 4 1 ) reads as die 4 and bonus 1.
// The Club's grouped ( blunt 5 ) sets both the element and the enhancement, while the Slam's bare
// blunt sets only the element. A fire group in the Claw is refused, naming the monster.
TEST(MonsterRead, AttackWordsAndGroups) {
    auto monster = ReadMonster("<monster2> a <attack> \"Claw\" 2 ( 4 1 ) touch critical </attack>"
                               " <attack> \"Club\" 0 0 6 2 ( blunt 5 ) heavy swing </attack>"
                               " <attack> \"Slam\" 1 8 0 blunt </attack> </monster2>");
    const auto& attacks = monster->GetAttacks();
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_EQ(attacks[0]->GetAttack()->flags, 3u);
    EXPECT_EQ(attacks[0]->GetAttack()->damageType, (CDamageType{DAMAGE_PHYSICAL, ELEMENT_SHARP}));
    EXPECT_EQ(attacks[0]->GetAttack()->dieA, 4);
    EXPECT_EQ(attacks[0]->GetAttack()->bonusA, 1);
    EXPECT_EQ(attacks[1]->GetAttack()->damageType, (CDamageType{DAMAGE_PHYSICAL, ELEMENT_BLUNT}));
    EXPECT_EQ(attacks[1]->GetAttack()->enhancement, 5);
    EXPECT_EQ(attacks[1]->GetAttack()->dieA, 6);
    EXPECT_EQ(attacks[1]->GetWord(), "swing");  // a later word replaces an earlier one
    EXPECT_EQ(attacks[2]->GetAttack()->damageType, (CDamageType{DAMAGE_PHYSICAL, ELEMENT_BLUNT}));
    EXPECT_EQ(attacks[2]->GetWord(), "");
    ExpectThrowsCode([] { ReadMonster("<monster2> a <attack> \"Claw\" 2 4 1 ( fire 3 ) </attack> </monster2>"); }, 1,
                     "monster \"a\"");
}

// Writes the attack with a word and with an empty word, then reads each back with ReadAttack. The
// reader must stop exactly at the end of the text, and writing the result again must give the same
// text.
TEST(MonsterRead, SavedAttackRoundTrip) {
    CActorMonsterAttack attack(
        std::make_shared<CAttackInfo>("Tail sweep", 5, 8, 2, 4, 1, CDamageType{DAMAGE_PHYSICAL, ELEMENT_BLUNT}, 1, 2),
        "sweep");
    for (const std::string word : {"sweep", ""}) {
        CActorMonsterAttack written(attack.GetAttack(), word);
        const std::string text = RulesTest::WrittenText([&](auto& writer) { WriteAttack(writer, written); });
        auto reader = RulesTest::ReaderOver(text);
        auto read = ReadAttack(*reader, true);
        EXPECT_TRUE(reader->AtEnd());
        EXPECT_EQ(read->GetWord(), word);
        EXPECT_EQ(RulesTest::WrittenText([&](auto& writer) { WriteAttack(writer, *read); }), text);
        EXPECT_EQ(read->GetAttack()->name, "Tail sweep");
        EXPECT_EQ(read->GetAttack()->dieB, 4);
    }
}

// Validate names what is missing. A size of 0 0 counts as no size, and kComplete supplies
// everything but the brain, so its message reads "no brain".
TEST(MonsterRead, ValidateNamesWhatIsMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"<monster2> v </monster2>", "no name"},
        {"<monster2> v <name> \"V\" \"\" 0 0 </name> </monster2>", "no graphic"},
        {"<monster2> v <inherit> marsh_wisp </inherit> <size> 0 0 </size> </monster2>", "no size"},
    };
    for (const auto& [text, missing] : cases)
        ExpectThrowsCode([&] { ReadMonster(text)->Validate(); }, 1, missing);
    auto complete = ReadMonster(std::string("<monster2> v ") + kComplete + "</monster2>");
    ExpectThrowsCode([&] { complete->Validate(); }, 1, "monster \"v\" cannot be made into an actor: no brain");
}

// Each malformed definition is refused with its code and the file:line plus quoted key prefix.
// Unknown race, class and attribute words give code 2; empty or ill-formed values give code 1. The
// name and the description may each be exactly kActorNameLimit characters long, while one more is
// refused.
TEST(MonsterRead, MalformedDefinitionsNameTheFileAndKey) {
    const auto named = [](std::size_t name, std::size_t description) {
        return "<monster2> m <name> \"" + std::string(name, 'n') + "\" \"" + std::string(description, 'd') +
               "\" 0 0 </name> </monster2>";
    };
    const std::pair<std::string, std::int32_t> cases[] = {
        {"<monster2> m <colour> 1 </colour> </monster2>", 1},
        {"<monster2> m flying </monster2>", 1},
        {"<monster2> m <race> </race> </monster2>", 1},
        {"<monster2> m <race> heron </race> </monster2>", 2},
        {"<monster2> m <level> 1 wizard 2 </level> </monster2>", 2},
        {"<monster2> m <advance> fighter 2 luck </advance> </monster2>", 2},
        {"<monster2> m <advance> fighter -2 strength </advance> </monster2>", 1},
        {"<monster2> m <sex> unknown </sex> </monster2>", 1},
        {"<monster2> m <monsterstats> 1 0 0 0 </monsterstats> <monsterstats> 1 0 0 0 </monsterstats> </monster2>", 1},
        {"<monster2> m <inherit> ferryman </inherit> <monsterstats> 9 0 0 0 </monsterstats> </monster2>", 1},
        {"<monster2> m <stats> 10 10 ten 10 10 10 </stats> </monster2>", 1},
        {"<monster2> m <items> ( rusty_hook 1 ) </items> <brain> </monster2>", 1},
        {named(kActorNameLimit + 1, 1), 1},
        {named(1, kActorNameLimit + 1), 1},
    };
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        ExpectThrowsCode([&] { ReadMonster(text); }, code, "test.drav:1: monster \"m\": ");
    }
    EXPECT_EQ(ReadMonster(named(kActorNameLimit, kActorNameLimit))->GetName().size(), kActorNameLimit);
}

// A faction key the module does not know leaves the faction null but keeps the rank 3, and reading
// does not fail.
TEST(MonsterRead, FactionOfAnotherModuleIsNoError) {
    auto monster = ReadMonster("<monster2> m <faction> river_kings 3 </faction> </monster2>");
    EXPECT_EQ(monster->GetFaction(), nullptr);
    EXPECT_EQ(monster->GetFactionRank(), 3u);
}

}  // namespace
}  // namespace DRAV
