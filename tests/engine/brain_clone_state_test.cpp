// Every actor gets its own copy of the definition's brain, and a brain's run-time
// state travels through saved games.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/brain/ai_cast.h"
#include "engine/brain/ai_simple.h"
#include "engine/brain/ai_wands_sing.h"
#include "engine/brain/brain.h"
#include "rules/rules_test_util.h"
#include "support/error_code.h"

namespace DRAV {
namespace {

using RulesTest::ReaderOver;
using RulesTest::WrittenText;

// Builds a prototype brain from definition text that the tests below check field by field:
// relation neutral with hostile-when-attacked on, proximity range 20 with tag alarm, the first
// tags block as trigger tags (bell), the second as fire tags (horn, drum), then the peaceful AI
// and the combat AI from the two arguments.
std::shared_ptr<CBrain> LoadBrain(const std::string& peaceful, const std::string& combat) {
    auto reader = ReaderOver("<brain> neutral true <proximity> 20 alarm </proximity> <tags> bell </tags>"
                             " <tags> horn drum </tags> <ai> " + peaceful + " </ai> <ai> " + combat +
                             " </ai> </brain>");
    auto brain = std::make_shared<CBrain>();
    brain->Load(*reader);
    return brain;
}

// Casts the AI held by a smart pointer to T through its raw address; on a mismatch it records a
// non-fatal test failure and still returns null to the caller.
template <typename T, typename AI>
T* As(const AI& ai) {
    auto* typed = dynamic_cast<T*>(std::to_address(ai));
    EXPECT_NE(typed, nullptr);
    return typed;
}

// Stands in for a spell definition: the AIs only keep the address.
const CSpell* FakeSpell(int n) { return reinterpret_cast<const CSpell*>(static_cast<std::uintptr_t>(0x1000 + 16 * n)); }

// Clone copies what came from the definition but not the actor's run-time state, and gives the
// clone AI objects of its own.
TEST(BrainClone, CopiesDefinitionDataAndStartsFresh) {
    auto prototype = LoadBrain("wander 12", "cast mist snare <ai> charge spellcaster </ai>");
    // Equipped state and queued fire tags are run-time state, so the assertions below expect the
    // clone to start without either.
    prototype->SetEquipped(true);
    prototype->QueueFireTags();
    As<CAIWander>(prototype->GetPeacefulAI())->SetHome(40.0, 52.5);

    // The prototype is changed before cloning, so each assertion tells copied data apart from
    // reset state.
    auto clone = prototype->Clone();
    EXPECT_EQ(clone->GetRelation(), RELATION_NEUTRAL);
    EXPECT_TRUE(clone->IsHostileWhenAttacked());
    EXPECT_DOUBLE_EQ(clone->GetProximityRange(), 20.0);
    EXPECT_EQ(clone->GetProximityTag(), "alarm");
    EXPECT_EQ(clone->GetTriggerTags(), (std::vector<std::string>{"bell"}));
    EXPECT_EQ(clone->GetFireTags(), (std::vector<std::string>{"horn", "drum"}));
    EXPECT_FALSE(clone->IsEquipped());
    EXPECT_TRUE(clone->GetPendingTags().empty());
    // QueueFireTags put the fire tags into the prototype's pending queue; only the clone's queue
    // is empty.
    EXPECT_EQ(prototype->GetPendingTags(), (std::vector<std::string>{"horn", "drum"}));

    // Each actor works on its own AI objects.
    EXPECT_NE(clone->GetPeacefulAI(), prototype->GetPeacefulAI());
    EXPECT_NE(clone->GetCombatAI(), prototype->GetCombatAI());
    auto wander = As<CAIWander>(clone->GetPeacefulAI());
    EXPECT_DOUBLE_EQ(wander->GetRadius(), 12.0);
    EXPECT_DOUBLE_EQ(wander->GetHomeX(), 40.0);  // the home is kept
    EXPECT_DOUBLE_EQ(wander->GetHomeY(), 52.5);
    // Moving the clone's home leaves the prototype's at 40, which shows the wander AI was copied
    // rather than shared.
    wander->SetHome(1.0, 2.0);
    EXPECT_DOUBLE_EQ(As<CAIWander>(prototype->GetPeacefulAI())->GetHomeX(), 40.0);
}

// Clones of casting AIs keep their spell names, categories and target flags, and reset every
// choice, timer and sorted spell list, in the nested backup too.
TEST(BrainClone, CastingAIsStartOver) {
    auto prototype = LoadBrain("autocast summon heal", "cast mist snare <ai> charge spellcaster </ai>");
    auto cast = As<CAICast>(prototype->GetCombatAI());
    cast->SetNextSpellIndex(2);
    cast->SetLastCastTick(9000);
    cast->SetOutOfPotions();
    cast->GetSpellLists().sorted = true;
    cast->GetSpellLists().damage.push_back(FakeSpell(1));
    // The cast AI's backup is the charge AI from the nested block; its spellcaster word gives the
    // TARGET_PREFER_CASTERS flag checked on the clone.
    As<CAICharge>(cast->GetBackup())->SetChosenPower(FakeSpell(2));
    As<CAICharge>(cast->GetBackup())->SetPowerStarted(true);
    auto autocast = As<CAIAutocast>(prototype->GetPeacefulAI());
    autocast->SetNextTick(AUTOCAST_TIMER_AID, 777);
    autocast->GetSpellLists().sorted = true;
    autocast->GetSpellLists().heal.push_back(FakeSpell(3));

    auto clone = prototype->Clone();
    auto castClone = As<CAICast>(clone->GetCombatAI());
    EXPECT_EQ(castClone->GetSpellNames(), (std::vector<std::string>{"mist", "snare"}));
    EXPECT_EQ(castClone->GetNextSpellIndex(), 0u);
    EXPECT_EQ(castClone->GetLastCastTick(), 0u);
    EXPECT_FALSE(castClone->IsOutOfPotions());
    EXPECT_FALSE(castClone->GetSpellLists().sorted);
    EXPECT_TRUE(castClone->GetSpellLists().damage.empty());
    ASSERT_NE(castClone->GetBackup(), cast->GetBackup());
    auto chargeClone = As<CAICharge>(castClone->GetBackup());
    EXPECT_EQ(chargeClone->GetFlags(), TARGET_PREFER_CASTERS);
    EXPECT_FALSE(chargeClone->IsPowerChosen());
    EXPECT_EQ(chargeClone->GetPower(), nullptr);
    EXPECT_FALSE(chargeClone->IsPowerStarted());

    auto autocastClone = As<CAIAutocast>(clone->GetPeacefulAI());
    // The autocast words summon and heal become the OR of their category flags.
    EXPECT_EQ(autocastClone->GetCategories(), static_cast<std::uint32_t>(AUTOCAST_SUMMON | AUTOCAST_HEAL));
    EXPECT_EQ(autocastClone->GetNextTick(AUTOCAST_TIMER_AID), 0u);
    EXPECT_FALSE(autocastClone->GetSpellLists().sorted);
    EXPECT_TRUE(autocastClone->GetSpellLists().heal.empty());

    // Changing the clone leaves the prototype alone.
    castClone->SetNextSpellIndex(5);
    // Clearing the clone's chosen power must not reach the prototype's backup, which still holds
    // FakeSpell(2).
    chargeClone->SetChosenPower(nullptr);
    EXPECT_EQ(cast->GetNextSpellIndex(), 2u);
    EXPECT_EQ(As<CAICharge>(cast->GetBackup())->GetPower(), FakeSpell(2));
}

// The sing and wands wrappers each clone their backup into a separate object and forget their
// chosen song or their out-of-wands flag.
TEST(BrainClone, WrappersCloneTheirBackupAndForgetTheirChoices) {
    auto prototype = LoadBrain("sing <ai> forcetalk 30 greeted </ai>", "wands <ai> stand sneak </ai>");
    auto sing = As<CAISing>(prototype->GetPeacefulAI());
    sing->SetChosenSong(FakeSpell(4));
    auto wands = As<CAIWands>(prototype->GetCombatAI());
    wands->SetOutOfWands();

    auto clone = prototype->Clone();
    auto singClone = As<CAISing>(clone->GetPeacefulAI());
    EXPECT_FALSE(singClone->IsSongChosen());
    EXPECT_EQ(singClone->GetSong(), nullptr);
    ASSERT_NE(singClone->GetBackup(), sing->GetBackup());
    auto talk = As<CAIForceTalk>(singClone->GetBackup());
    // The forcetalk words give a range of 30 and the single tag greeted.
    EXPECT_EQ(talk->GetRange(), 30u);
    EXPECT_EQ(talk->GetTags(), (std::vector<std::string>{"greeted"}));

    auto wandsClone = As<CAIWands>(clone->GetCombatAI());
    EXPECT_FALSE(wandsClone->IsOutOfWands());
    ASSERT_NE(wandsClone->GetBackup(), wands->GetBackup());
    // The sneak word of the stand backup survives cloning.
    EXPECT_TRUE(As<CAIStand>(wandsClone->GetBackup())->GetSneak());
    // The prototype keeps its chosen song after being cloned.
    EXPECT_TRUE(sing->IsSongChosen());
}

// A default brain has the party relation and no AIs, so its saved state is the equipped flag
// alone.
TEST(BrainClone, BrainThatWasNeverLoaded) {
    CBrain empty;
    auto clone = empty.Clone();
    EXPECT_EQ(clone->GetRelation(), RELATION_PARTY);
    EXPECT_EQ(clone->GetPeacefulAI(), nullptr);
    EXPECT_EQ(clone->GetCombatAI(), nullptr);
    const std::string text = WrittenText([&](DRAVCommon::CDataFileWriter& writer) { clone->SaveState(writer); });
    // With no AIs, the block holds only the equipped flag, false.
    EXPECT_EQ(text, "<brain>\n false\n</brain>\n");
    auto reader = ReaderOver("<brain> true </brain>");
    clone->LoadState(*reader);
    EXPECT_TRUE(clone->IsEquipped());
}

// Each QueueFireTags call appends the fire tags again, duplicates kept, and TakePendingTags hands
// them over once and empties the queue.
TEST(BrainClone, FireTagsQueueAndAreTakenOnce) {
    auto brain = LoadBrain("stand", "shoot");
    brain->QueueFireTags();
    brain->QueueFireTags();
    EXPECT_EQ(brain->TakePendingTags(), (std::vector<std::string>{"horn", "drum", "horn", "drum"}));
    EXPECT_TRUE(brain->GetPendingTags().empty());
    EXPECT_TRUE(brain->TakePendingTags().empty());
}

// Saved state nests one block per AI inside the brain block, after the equipped flag, with each
// backup's block inside its wrapper's and one more space of indent per level.
TEST(BrainState, CastWithNestedBackupLayout) {
    auto brain = LoadBrain("stand", "cast mist <ai> wander 8 </ai>");
    brain->SetEquipped(true);
    auto cast = As<CAICast>(brain->GetCombatAI());
    cast->SetNextSpellIndex(1);
    cast->SetLastCastTick(123456);
    As<CAIWander>(cast->GetBackup())->SetHome(37.5, 12.25);

    // The stand peaceful AI writes nothing, so the only AI block is the combat cast.
    const std::string text = WrittenText([&](DRAVCommon::CDataFileWriter& writer) { brain->SaveState(writer); });
    // The cast AI writes its next spell index, then its last cast tick, then its backup's block;
    // wander writes only its home x and y.
    EXPECT_EQ(text,
              "<brain>\n"
              " true\n"
              " <ai-cast>\n"
              "  1\n"
              "  123456\n"
              "  <ai-wander>\n"
              "   37.5\n"
              "   12.25\n"
              "  </ai-wander>\n"
              " </ai-cast>\n"
              "</brain>\n");

    // A fresh actor of the same definition picks the state up again.
    auto loaded = LoadBrain("stand", "cast mist <ai> wander 8 </ai>")->Clone();
    auto reader = ReaderOver(text);
    loaded->LoadState(*reader);
    // AtEnd shows that LoadState used up every token, closing tags included.
    EXPECT_TRUE(reader->AtEnd());
    EXPECT_TRUE(loaded->IsEquipped());
    auto loadedCast = As<CAICast>(loaded->GetCombatAI());
    EXPECT_EQ(loadedCast->GetNextSpellIndex(), 1u);
    EXPECT_EQ(loadedCast->GetLastCastTick(), 123456u);
    auto wander = As<CAIWander>(loadedCast->GetBackup());
    EXPECT_DOUBLE_EQ(wander->GetHomeX(), 37.5);
    EXPECT_DOUBLE_EQ(wander->GetHomeY(), 12.25);
    // The radius of 8 is not in the save; it comes from the definition the clone was made from.
    EXPECT_DOUBLE_EQ(wander->GetRadius(), 8.0);
}

// Every AI kind that keeps state writes a block that reads back into the same text, the nesting of
// wrappers inside wrappers included.
TEST(BrainState, EveryStateBlockRoundTrips) {
    auto brain = LoadBrain("sing <ai> autocast aid maybedamage </ai>",
                           "wands <ai> cast <ai> forcetalk 3 </ai> </ai>");
    auto autocast = As<CAIAutocast>(As<CAISing>(brain->GetPeacefulAI())->GetBackup());
    autocast->SetNextTick(AUTOCAST_TIMER_SUMMON, 11);
    autocast->SetNextTick(AUTOCAST_TIMER_HINDER, 22);
    // A tick above the signed 32-bit range checks that timers are written and read unsigned.
    autocast->SetNextTick(AUTOCAST_TIMER_AID, 4000000000u);
    autocast->SetNextTick(AUTOCAST_TIMER_MAYBEDAMAGE, 44);
    As<CAICast>(As<CAIWands>(brain->GetCombatAI())->GetBackup())->SetLastCastTick(5);
    As<CAIWands>(brain->GetCombatAI())->SetOutOfWands();

    const std::string text = WrittenText([&](DRAVCommon::CDataFileWriter& writer) { brain->SaveState(writer); });
    // The autocast timers come out in the order summon, hinder, aid, maybedamage, and wands writes
    // its out-of-wands flag before its backup's block.
    EXPECT_EQ(text,
              "<brain>\n false\n <ai-sing>\n  <ai-autocast>\n   11\n   22\n   4000000000\n   44\n  </ai-autocast>\n"
              " </ai-sing>\n <ai-wands>\n  true\n  <ai-cast>\n   0\n   5\n   <ai-forcetalk>\n    4294967295\n"
              "    false\n    0\n   </ai-forcetalk>\n  </ai-cast>\n </ai-wands>\n</brain>\n");

    auto loaded = brain->Clone();
    auto reader = ReaderOver(text);
    loaded->LoadState(*reader);
    EXPECT_TRUE(As<CAIWands>(loaded->GetCombatAI())->IsOutOfWands());
    // Saving the loaded clone again gives the same text, so nothing is lost or reordered on the
    // way through.
    const std::string again = WrittenText([&](DRAVCommon::CDataFileWriter& writer) { loaded->SaveState(writer); });
    EXPECT_EQ(again, text);

    // A save from before the wands' choice and the hail were kept loads as one
    // that looks at its wands again.
    auto older = brain->Clone();
    auto olderReader = ReaderOver("<brain> false <ai-sing> <ai-autocast> 1 2 3 4 </ai-autocast> </ai-sing>"
                                  " <ai-wands> <ai-cast> 0 5 </ai-cast> </ai-wands> </brain>");
    // ErrorCodeOf returns 0 when loading raises no error.
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { older->LoadState(*olderReader); }), 0);
    EXPECT_FALSE(As<CAIWands>(older->GetCombatAI())->IsOutOfWands());

    // A song and a power chosen, loaded and saved again before the AI next decides,
    // are kept as they were saved: the choice of none too.
    auto chooser = LoadBrain("sing <ai> stand </ai>", "charge")->Clone();
    // The charge block carries the chosen power's name and a second value; sing's block carries
    // its own value.
    const std::string chosen = "<brain>\n true\n <ai-sing>\n  0\n </ai-sing>\n <ai-charge>\n  reed_lash\n  true\n"
                               " </ai-charge>\n</brain>\n";
    auto chosenReader = ReaderOver(chosen);
    chooser->LoadState(*chosenReader);
    // Loading does not count the power as chosen yet, but the save written next still repeats the
    // loaded values.
    EXPECT_FALSE(As<CAICharge>(chooser->GetCombatAI())->IsPowerChosen()) << "until it next decides";
    EXPECT_EQ(WrittenText([&](DRAVCommon::CDataFileWriter& writer) { chooser->SaveState(writer); }), chosen);
}

// Each malformed or mismatched text makes LoadState fail with code 1.
TEST(BrainState, MismatchedOrMalformedBlocksFail) {
    // Each case loads into a fresh clone, so one failed load leaves no state behind for the next.
    auto castBrain = [] { return LoadBrain("stand", "cast mist <ai> wander 8 </ai>")->Clone(); };
    auto codeOf = [&](const std::string& text) {
        auto brain = castBrain();
        auto reader = ReaderOver(text);
        return QuillmereTest::ErrorCodeOf([&] { brain->LoadState(*reader); });
    };
    const std::string good = "<brain> true <ai-cast> 1 2 <ai-wander> 3 4 </ai-wander> </ai-cast> </brain>";
    EXPECT_EQ(codeOf(good), 0);
    // A saved game written while the definition had another AI.
    EXPECT_EQ(codeOf("<brain> true <ai-autocast> 1 2 3 4 </ai-autocast> </brain>"), 1);
    // The backup block names a different AI kind from the definition's wander.
    EXPECT_EQ(codeOf("<brain> true <ai-cast> 1 2 <ai-sing> </ai-sing> </ai-cast> </brain>"), 1);
    // The cast AI's block is missing altogether.
    EXPECT_EQ(codeOf("<brain> true </brain>"), 1);
    // The equipped flag is not a boolean.
    EXPECT_EQ(codeOf("<brain> maybe <ai-cast> 1 2 <ai-wander> 3 4 </ai-wander> </ai-cast> </brain>"), 1);
    // A negative spell index is refused.
    EXPECT_EQ(codeOf("<brain> true <ai-cast> -1 2 <ai-wander> 3 4 </ai-wander> </ai-cast> </brain>"), 1);
    // A coordinate that is not a number is refused.
    EXPECT_EQ(codeOf("<brain> true <ai-cast> 1 2 <ai-wander> 3 x </ai-wander> </ai-cast> </brain>"), 1);
    // An extra value in the wander block is left before its closing tag.
    EXPECT_EQ(codeOf("<brain> true <ai-cast> 1 2 <ai-wander> 3 4 5 </ai-wander> </ai-cast> </brain>"), 1);
    // With the tick missing, the cast AI meets the wander block where it expects a number.
    EXPECT_EQ(codeOf("<brain> true <ai-cast> 1 <ai-wander> 3 4 </ai-wander> </ai-cast> </brain>"), 1);

    // Stateless AIs read nothing: a block where none belongs is left over for the brain's end.
    auto stand = LoadBrain("stand", "shoot")->Clone();
    auto reader = ReaderOver("<brain> false <ai-wander> 1 2 </ai-wander> </brain>");
    // The stand and shoot AIs read nothing, so the brain finds the wander block where it expects
    // its own closing tag.
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { stand->LoadState(*reader); }), 1);
}

}  // namespace
}  // namespace DRAV

namespace DRAV {
namespace {

// The cast, wands and sing constructors fail with DRAV_ERR_UNEXPECTED when given no backup; the
// last line shows a sing with a backup builds without error.
TEST(BrainClone, WrappingAIsRefuseAMissingBackup) {
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([] { CAICast({"mist"}, nullptr); }), DRAV_ERR_UNEXPECTED);
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([] { CAIWands(nullptr); }), DRAV_ERR_UNEXPECTED);
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([] { CAISing(nullptr); }), DRAV_ERR_UNEXPECTED);
    EXPECT_EQ(QuillmereTest::ErrorCodeOf([] { CAISing(std::make_shared<CAIShoot>()); }), 0);
}

}  // namespace
}  // namespace DRAV
