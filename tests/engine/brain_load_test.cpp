// Reading the "brain" element of a monster definition and the AIs inside it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/brain/ai_cast.h"
#include "engine/brain/ai_simple.h"
#include "engine/brain/ai_wands_sing.h"
#include "engine/brain/brain.h"
#include "rules/rules_test_util.h"
#include "support/expect_drav.h"
#include "support/error_code.h"

namespace DRAV {
namespace {

using RulesTest::ReaderOver;

// Loads a brain through a reader over the text and also checks that the load read every token. If
// any are left, the test fails and prints the first one, so a trailing word that the loader
// stopped short of cannot pass unnoticed.
std::shared_ptr<CBrain> LoadBrain(const std::string& text) {
    auto reader = ReaderOver(text);
    auto brain = std::make_shared<CBrain>();
    brain->Load(*reader);
    EXPECT_TRUE(reader->AtEnd()) << "left over: " << reader->GetToken();
    return brain;
}

// A brain whose peaceful AI is `peaceful` and whose combat AI charges.
std::string BrainWith(const std::string& peaceful) {
    // Sets the fixed parts: relation neutral, not hostile when attacked, proximity range 0, two
    // empty tag lists, then the two AI elements with the peaceful one first. An empty argument
    // yields "<ai>  </ai>", which the malformed tests use for a missing type word.
    return "<brain> neutral false 0 <tags> </tags> <tags> </tags> <ai> " + peaceful + " </ai> <ai> charge </ai> </brain>";
}

// The brain's peaceful or combat AI as a T (null when it is not one), keeping the brain.
template <typename T>
std::shared_ptr<T> PeacefulAs(const std::shared_ptr<CBrain>& brain) {
    // Uses the shared_ptr aliasing constructor, so the result shares ownership with the brain and
    // keeps the AI alive as long as it exists. It holds null when dynamic_cast fails, so tests can
    // compare it with nullptr.
    return {brain, dynamic_cast<T*>(brain->GetPeacefulAI())};
}
template <typename T>
std::shared_ptr<T> CombatAs(const std::shared_ptr<CBrain>& brain) {
    return {brain, dynamic_cast<T*>(brain->GetCombatAI())};
}

// Returns the code that ErrorCodeOf reports for loading the text; a well-formed brain gives 0, as
// the first case of MalformedBrainElements shows.
std::int32_t LoadCode(const std::string& text) {
    return QuillmereTest::ErrorCodeOf([&] { LoadBrain(text); });
}

// Fields are read in this order: relation word, hostile-when-attacked flag, proximity, first tag
// list (trigger tags), second tag list (fire tags), peaceful AI, then combat AI. A bare number
// stands for the proximity range, and the proximity tag then stays empty.
TEST(BrainLoad, BareRangeAndTagLists) {
    auto brain = LoadBrain(R"(
        <brain>
          hostile true 12.5
          <tags> bell_rung smugglers_alarm </tags>
          <tags> warden_called </tags>
          <ai> stand </ai>
          <ai> shoot </ai>
        </brain>)");
    EXPECT_EQ(brain->GetRelation(), RELATION_HOSTILE);
    EXPECT_TRUE(brain->IsHostileWhenAttacked());
    EXPECT_DOUBLE_EQ(brain->GetProximityRange(), 12.5);
    EXPECT_EQ(brain->GetProximityTag(), "");
    EXPECT_EQ(brain->GetTriggerTags(), (std::vector<std::string>{"bell_rung", "smugglers_alarm"}));
    EXPECT_EQ(brain->GetFireTags(), (std::vector<std::string>{"warden_called"}));
    EXPECT_NE(PeacefulAs<CAIStand>(brain), nullptr);
    EXPECT_NE(CombatAs<CAIShoot>(brain), nullptr);
    // Equipment state and pending tags are not part of the text, so a freshly loaded brain is
    // unequipped and has no pending tags.
    EXPECT_FALSE(brain->IsEquipped());
    EXPECT_TRUE(brain->GetPendingTags().empty());
}

// Inside the proximity block the second word is the tag. The untagged case writes 0 in that place,
// and the getter then returns an empty string.
TEST(BrainLoad, ProximityBlockWithAndWithoutTag) {
    auto tagged = LoadBrain(
        "<brain> neutral false <proximity> 30 ferry_closed </proximity> <tags> </tags> <tags> </tags>"
        " <ai> followparty </ai> <ai> charge </ai> </brain>");
    EXPECT_DOUBLE_EQ(tagged->GetProximityRange(), 30.0);
    EXPECT_EQ(tagged->GetProximityTag(), "ferry_closed");
    EXPECT_TRUE(tagged->GetTriggerTags().empty());
    EXPECT_TRUE(tagged->GetFireTags().empty());

    auto untagged = LoadBrain(
        "<brain> berserk false <proximity> 7.5 0 </proximity> <tags> </tags> <tags> </tags>"
        " <ai> stand </ai> <ai> charge </ai> </brain>");
    EXPECT_EQ(untagged->GetRelation(), RELATION_BERSERK);
    EXPECT_DOUBLE_EQ(untagged->GetProximityRange(), 7.5);
    EXPECT_EQ(untagged->GetProximityTag(), "");
}

// Checks each of the six relation words against its Relation value; streaming the word names the
// failing case.
TEST(BrainLoad, EveryRelationWord) {
    const std::pair<const char*, Relation> words[] = {
        {"party", RELATION_PARTY},     {"friendly", RELATION_FRIENDLY}, {"neutral", RELATION_NEUTRAL},
        {"hostile", RELATION_HOSTILE}, {"berserk", RELATION_BERSERK},   {"surrender", RELATION_SURRENDER},
    };
    for (const auto& [word, relation] : words) {
        auto brain = LoadBrain(std::string("<brain> ") + word +
                               " false 0 <tags> </tags> <tags> </tags> <ai> stand </ai> <ai> stand </ai> </brain>");
        EXPECT_EQ(brain->GetRelation(), relation) << word;
    }
}

// Each simple AI reads its own words after the type word. Stand takes an optional sneak, and
// charge an optional spellcaster that sets TARGET_PREFER_CASTERS. Forcetalk takes a range and then
// any number of tags, wander a radius with its home at 0,0, and shoot and followparty take
// nothing.
TEST(BrainLoad, SimpleAIData) {
    auto stand = PeacefulAs<CAIStand>(LoadBrain(BrainWith("stand sneak")));
    ASSERT_NE(stand, nullptr);
    EXPECT_TRUE(stand->GetSneak());
    auto plain = PeacefulAs<CAIStand>(LoadBrain(BrainWith("stand")));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetSneak());

    auto charge = PeacefulAs<CAICharge>(LoadBrain(BrainWith("charge spellcaster")));
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->GetFlags(), TARGET_PREFER_CASTERS);
    // BrainWith always gives a bare charge as the combat AI, so this checks the defaults: no flags
    // and no power chosen.
    auto combat = CombatAs<CAICharge>(LoadBrain(BrainWith("stand")));
    ASSERT_NE(combat, nullptr);
    EXPECT_EQ(combat->GetFlags(), 0u);
    EXPECT_FALSE(combat->IsPowerChosen());

    auto talk =
        PeacefulAs<CAIForceTalk>(LoadBrain(BrainWith("forcetalk 40 met_ferrywoman fare_paid")));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->GetRange(), 40u);
    EXPECT_EQ(talk->GetTags(), (std::vector<std::string>{"met_ferrywoman", "fare_paid"}));
    auto quiet = PeacefulAs<CAIForceTalk>(LoadBrain(BrainWith("forcetalk 15")));
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(quiet->GetTags().empty());

    auto wander = PeacefulAs<CAIWander>(LoadBrain(BrainWith("wander 17.5")));
    ASSERT_NE(wander, nullptr);
    EXPECT_DOUBLE_EQ(wander->GetRadius(), 17.5);
    EXPECT_EQ(wander->GetHomeX(), 0.0);
    EXPECT_EQ(wander->GetHomeY(), 0.0);

    EXPECT_NE(PeacefulAs<CAIShoot>(LoadBrain(BrainWith("shoot"))), nullptr);
    EXPECT_NE(PeacefulAs<CAIFollowParty>(LoadBrain(BrainWith("followparty"))),
              nullptr);
}

// Cast lists spell names, then takes a nested ai element as its backup, which is loaded as a full
// AI with its own data. The spell index and last cast tick start at 0, and the spell lists start
// unsorted.
TEST(BrainLoad, CastingAIData) {
    auto cast = PeacefulAs<CAICast>(LoadBrain(BrainWith("cast river_mist reed_snare <ai> charge spellcaster </ai>")));
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->GetSpellNames(), (std::vector<std::string>{"river_mist", "reed_snare"}));
    auto backup = std::dynamic_pointer_cast<CAICharge>(cast->GetBackup());
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->GetFlags(), TARGET_PREFER_CASTERS);
    EXPECT_EQ(cast->GetNextSpellIndex(), 0u);
    EXPECT_EQ(cast->GetLastCastTick(), 0u);
    EXPECT_FALSE(cast->GetSpellLists().sorted);

    auto noSpells = PeacefulAs<CAICast>(LoadBrain(BrainWith("cast <ai> shoot </ai>")));
    ASSERT_NE(noSpells, nullptr);
    EXPECT_TRUE(noSpells->GetSpellNames().empty());

    auto autocast = PeacefulAs<CAIAutocast>(LoadBrain(BrainWith("autocast summon hinder aid heal damage maybedamage")));
    ASSERT_NE(autocast, nullptr);
    // Six category words give 63, all six low bits set. Repeating heal yields just AUTOCAST_HEAL,
    // so the words combine as flags and a duplicate adds nothing.
    EXPECT_EQ(autocast->GetCategories(), 63u);
    auto healer = PeacefulAs<CAIAutocast>(LoadBrain(BrainWith("autocast heal heal")));
    ASSERT_NE(healer, nullptr);
    EXPECT_EQ(healer->GetCategories(), static_cast<std::uint32_t>(AUTOCAST_HEAL));
    // The summon, hinder, aid and maybedamage timers all start at 0 after loading.
    for (auto timer : {AUTOCAST_TIMER_SUMMON, AUTOCAST_TIMER_HINDER, AUTOCAST_TIMER_AID, AUTOCAST_TIMER_MAYBEDAMAGE})
        EXPECT_EQ(healer->GetNextTick(timer), 0u);
}

// Backups nest: sing holds wands, which holds cast, which holds wander, each reached through
// GetBackup. The first three start with no song chosen, wands available, and the listed spell.
TEST(BrainLoad, NestedBackupAIs) {
    auto brain = LoadBrain(BrainWith("sing <ai> wands <ai> cast river_mist <ai> wander 10 </ai> </ai> </ai>"));
    auto sing = PeacefulAs<CAISing>(brain);
    ASSERT_NE(sing, nullptr);
    EXPECT_FALSE(sing->IsSongChosen());
    auto wands = std::dynamic_pointer_cast<CAIWands>(sing->GetBackup());
    ASSERT_NE(wands, nullptr);
    EXPECT_FALSE(wands->IsOutOfWands());
    auto cast = std::dynamic_pointer_cast<CAICast>(wands->GetBackup());
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(cast->GetSpellNames(), (std::vector<std::string>{"river_mist"}));
    auto wander = std::dynamic_pointer_cast<CAIWander>(cast->GetBackup());
    ASSERT_NE(wander, nullptr);
    EXPECT_DOUBLE_EQ(wander->GetRadius(), 10.0);
}

// Each malformed AI definition fails with code 1. This covers unknown or miscased type words, a
// missing, non-numeric or negative number, and an unknown or extra word. It also covers a backup
// that is missing, is not an ai element, is malformed itself, or is followed by a stray word.
TEST(BrainLoad, MalformedAIDefinitions) {
    EXPECT_EQ(LoadCode(BrainWith("Stand")), 1);           // type words are case-sensitive
    EXPECT_EQ(LoadCode(BrainWith("idle")), 1);
    EXPECT_EQ(LoadCode(BrainWith("wander")), 1);          // the radius is required
    EXPECT_EQ(LoadCode(BrainWith("wander far")), 1);
    EXPECT_EQ(LoadCode(BrainWith("wander 5 6")), 1);      // a word left over
    EXPECT_EQ(LoadCode(BrainWith("stand sneak quietly")), 1);
    EXPECT_EQ(LoadCode(BrainWith("charge sneak")), 1);
    EXPECT_EQ(LoadCode(BrainWith("forcetalk")), 1);
    EXPECT_EQ(LoadCode(BrainWith("forcetalk -3")), 1);
    EXPECT_EQ(LoadCode(BrainWith("forcetalk near met")), 1);
    EXPECT_EQ(LoadCode(BrainWith("shoot arrows")), 1);
    EXPECT_EQ(LoadCode(BrainWith("followparty closely")), 1);
    EXPECT_EQ(LoadCode(BrainWith("autocast summon burn")), 1);
    EXPECT_EQ(LoadCode(BrainWith("cast river_mist")), 1);  // no backup AI
    EXPECT_EQ(LoadCode(BrainWith("cast river_mist <tags> </tags>")), 1);
    EXPECT_EQ(LoadCode(BrainWith("cast <ai> Charge </ai>")), 1);
    EXPECT_EQ(LoadCode(BrainWith("wands")), 1);
    EXPECT_EQ(LoadCode(BrainWith("sing stand")), 1);
    EXPECT_EQ(LoadCode(BrainWith("wands <ai> stand </ai> extra")), 1);
    EXPECT_EQ(LoadCode(BrainWith("")), 1);                 // no type word
}

// An unknown or miscased relation word fails with 2, the relation parser's code, and the message
// includes the word. Structural faults fail with 1: data ending early, a flag other than false
// here, or a missing range. So do a proximity block with one or three words, a missing tag list,
// an ai token inside a tag list, and one or three AI elements.
TEST(BrainLoad, MalformedBrainElements) {
    const std::string rest = " <tags> </tags> <tags> </tags> <ai> stand </ai> <ai> stand </ai> </brain>";
    EXPECT_EQ(LoadCode("<brain> neutral false 0" + rest), 0);
    EXPECT_EQ(LoadCode("<brain> enemy false 0" + rest), 2);   // the relation parser's verdict
    const std::string message = DRAV_MESSAGE(LoadBrain("<brain> enemy false 0" + rest));
    EXPECT_NE(message.find("enemy"), std::string::npos) << message;
    EXPECT_EQ(LoadCode("<brain> Neutral false 0" + rest), 2);
    EXPECT_EQ(LoadCode("<brain>"), 1);                         // data ends where the relation belongs
    EXPECT_EQ(LoadCode("<brain> neutral yes 0" + rest), 1);
    EXPECT_EQ(LoadCode("<brain> neutral false" + rest), 1);    // no range
    EXPECT_EQ(LoadCode("<brain> neutral false <proximity> 5 </proximity>" + rest), 1);
    EXPECT_EQ(LoadCode("<brain> neutral false <proximity> 5 a b </proximity>" + rest), 1);
    EXPECT_EQ(LoadCode("<brain> neutral false 0 <tags> </tags> <ai> stand </ai> <ai> stand </ai> </brain>"), 1);
    EXPECT_EQ(LoadCode("<brain> neutral false 0 <tags> <ai> </tags> <tags> </tags> <ai> stand </ai> <ai> stand "
                       "</ai> </brain>"),
              1);
    EXPECT_EQ(LoadCode("<brain> neutral false 0 <tags> </tags> <tags> </tags> <ai> stand </ai> </brain>"), 1);
    EXPECT_EQ(LoadCode("<brain> neutral false 0 <tags> </tags> <tags> </tags> <ai> stand </ai> <ai> stand </ai>"
                       " <ai> stand </ai> </brain>"),
              1);
    // The opening element must be spelled exactly brain; any other name fails with 1.
    EXPECT_EQ(LoadCode("<brian> neutral false 0" + rest), 1);
}

}  // namespace
}  // namespace DRAV
