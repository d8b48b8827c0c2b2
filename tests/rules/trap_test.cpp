// Traps and triggers of object definitions: their grammar, the generated trigger
// script, and the clone each object gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/definitions/trap.h"
#include "rules_test_util.h"
#include "script/lua_script.h"
#include "script/script_loader.h"
#include "script/script_function.h"
#include "support/error_code.h"

using namespace DRAV;
using QuillmereTest::ErrorCodeOf;
using RulesTest::ReaderOver;

namespace {

// Parses one trap element with ReadTrap and then requires the reader to be exhausted, so a stray
// token after "</trap>" fails the test instead of being ignored.
CTrap TrapFrom(const std::string& text) {
    auto reader = ReaderOver(text);
    CTrap trap;
    ReadTrap(*reader, trap);
    EXPECT_TRUE(reader->AtEnd());
    return trap;
}

// Same as TrapFrom but through ReadTrigger; objectName becomes the title of the dialog box the
// generated script opens, as "box Old Willow: ..." in the logs shows.
CTrap TriggerFrom(const std::string& text, const std::string& objectName) {
    auto reader = ReaderOver(text);
    CTrap trap;
    ReadTrigger(*reader, trap, objectName);
    EXPECT_TRUE(reader->AtEnd());
    return trap;
}

// What the trigger script asked of the native functions.
struct Calls {
    // One entry per native call, in call order, so a test compares the whole sequence the script
    // took, e.g. {"check seen", "box Stone: A path.", "set seen"}.
    std::vector<std::string> log;
    // What CheckTag answers; false means the tag is not yet set, so the trigger script goes on to
    // its text.
    bool tagSet = false;
    // What StatCheck answers; it starts true so a grouped trigger reaches its dialog box unless a
    // test turns it off.
    bool statPasses = true;
} g_calls;

// Reads the argument with its length, so the std::string keeps every byte; luaL_checklstring
// raises a Lua error if the argument is neither a string nor a number.
std::string Text(lua_State* state, int index) {
    size_t length = 0;
    const char* text = luaL_checklstring(state, index, &length);
    return std::string(text, length);
}

// Argument 1 is the script's context, so the tag name is argument 2; the answer comes from
// g_calls.tagSet.
int CheckTag(lua_State* state) {
    g_calls.log.push_back("check " + Text(state, 2));
    lua_pushboolean(state, g_calls.tagSet);
    return 1;
}
int SetTag(lua_State* state) {
    g_calls.log.push_back("set " + Text(state, 2));
    return 0;
}
// Logs the statistic name and its integer threshold, e.g. "stat observation 40", then answers
// g_calls.statPasses.
int StatCheck(lua_State* state) {
    g_calls.log.push_back("stat " + Text(state, 2) + " " + std::to_string(luaL_checkinteger(state, 3)));
    lua_pushboolean(state, g_calls.statPasses);
    return 1;
}
int DialogBox(lua_State* state) {
    g_calls.log.push_back("box " + Text(state, 2) + ": " + Text(state, 3));
    return 0;
}

// Each name gets the same recorder in both function columns, so the log reads the same whichever
// one the evaluation picks.
const CScriptFunction kRecorders[] = {
    {"drav_check_tag", CheckTag, CheckTag},
    {"drav_set_tag", SetTag, SetTag},
    {"drav_special_stat_check", StatCheck, StatCheck},
    {"drav_dialog_box", DialogBox, DialogBox},
};

class TriggerScriptTest : public ::testing::Test {
protected:
    // SetScriptFunctions hands back the table it replaces, kept for TearDown; g_calls is reset so
    // tagSet or statPasses left by an earlier test cannot leak in.
    void SetUp() override {
        m_previous = SetScriptFunctions(kRecorders);
        g_calls = Calls();
    }
    void TearDown() override { SetScriptFunctions(m_previous); }

    // Clears only the log, so tagSet and statPasses set by the test still apply; each run gets a
    // fresh context and a null engine, which none of the recorders reads.
    static std::vector<std::string> Run(const CTrap& trap) {
        g_calls.log.clear();
        CScriptContext context;
        trap.GetScript()->Eval(nullptr, context);
        return g_calls.log;
    }

private:
    std::span<const CScriptFunction> m_previous;
};

using Log = std::vector<std::string>;

}  // namespace

// Field order is hidden flag, difficulty, spell level, spell key, rearm delay; the ready tick is
// not read and starts at 0.
TEST(TrapGrammar, ReadsEveryFieldWithASpellKey) {
    CTrap trap = TrapFrom("<trap> false 35 2 reed_spark 4.5 </trap>");
    EXPECT_FALSE(trap.IsHidden());
    EXPECT_EQ(trap.GetDifficulty(), 35u);
    EXPECT_EQ(trap.GetSpellLevel(), 2);
    EXPECT_EQ(trap.GetSpellKey(), "reed_spark");
    EXPECT_EQ(trap.GetScript(), nullptr);
    EXPECT_DOUBLE_EQ(trap.GetRearmDelay(), 4.5);
    EXPECT_EQ(trap.GetReadyTick(), 0u);
}

TEST(TrapGrammar, ZeroInPlaceOfTheSpellMeansNeitherSpellNorScript) {
    CTrap trap = TrapFrom("<trap> true 0 3 0 0 </trap>");
    EXPECT_TRUE(trap.IsHidden());
    EXPECT_EQ(trap.GetDifficulty(), 0u);
    EXPECT_EQ(trap.GetSpellLevel(), 3);
    EXPECT_TRUE(trap.GetSpellKey().empty());
    EXPECT_EQ(trap.GetScript(), nullptr);
    EXPECT_DOUBLE_EQ(trap.GetRearmDelay(), 0.0);
}

TEST(TrapGrammar, ALuaElementBecomesTheScriptAndLeavesNoSpell) {
    CTrap trap = TrapFrom("<trap> true 10 1 <lua> return 1 </lua> 2 </trap>");
    ASSERT_NE(trap.GetScript(), nullptr);
    EXPECT_NE(trap.GetScript()->GetSource().find("return 1"), std::string::npos);
    EXPECT_TRUE(trap.GetSpellKey().empty());
    EXPECT_DOUBLE_EQ(trap.GetRearmDelay(), 2.0);
}

// Every case, including a "<trigger>" element and empty input, must fail with DRAV_ERR_BAD_DATA;
// the text is streamed so a failing case can be identified.
TEST(TrapGrammar, MalformedTrapsFailWithTheReaderCode) {
    const std::vector<std::string> malformed = {
        "<trap> yes 10 1 spark 2 </trap>",      // not a boolean
        "<trap> true -1 1 spark 2 </trap>",     // negative difficulty
        "<trap> true 10 1 spark </trap>",       // no delay
        "<trap> true 10 1 spark 2 extra </trap>",
        "<trap> true 10 1 spark 2",             // never closed
        "<trigger> true 10 1 spark 2 </trigger>",
        "",
    };
    for (const std::string& text : malformed) {
        auto reader = ReaderOver(text);
        CTrap trap;
        EXPECT_EQ(ErrorCodeOf([&] { ReadTrap(*reader, trap); }), DRAV_ERR_BAD_DATA) << text;
    }
}

// Clone copies the definition but resets the ready tick, so a new copy can fire at once while the
// source keeps 900.
TEST(TrapGrammar, CloneCopiesTheDefinitionAndIsReadyAtOnce) {
    CTrap trap = TrapFrom("<trap> false 20 4 <lua> return 0 </lua> 1.5 </trap>");
    trap.SetReadyTick(900);
    std::shared_ptr<CTrap> copy = trap.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReadyTick(), 0u);
    EXPECT_EQ(trap.GetReadyTick(), 900u);
    EXPECT_FALSE(copy->IsHidden());
    EXPECT_EQ(copy->GetDifficulty(), 20u);
    EXPECT_EQ(copy->GetSpellLevel(), 4);
    EXPECT_DOUBLE_EQ(copy->GetRearmDelay(), 1.5);
    EXPECT_EQ(copy->GetScript(), trap.GetScript()) << "clones share the script object";

    // Each object's trap changes on its own.
    CTrap hidden = TrapFrom("<trap> true 5 0 spark 3 </trap>");
    // Each clone is a separate object: changing the hidden flag and ready tick of one leaves the
    // other clone and the source untouched.
    std::shared_ptr<CTrap> first = hidden.Clone();
    std::shared_ptr<CTrap> second = hidden.Clone();
    first->SetHidden(false);
    first->SetReadyTick(30);
    EXPECT_TRUE(second->IsHidden());
    EXPECT_TRUE(hidden.IsHidden());
    EXPECT_EQ(second->GetReadyTick(), 0u);
    EXPECT_EQ(second->GetSpellKey(), "spark");
}

// A trigger is hidden, has difficulty 0, level 0, no spell and a 60 second rearm delay; its script
// matches MakeTriggerScript with kTriggerNoSpecialStat and 0.
TEST_F(TriggerScriptTest, WithoutAGroupTheScriptShowsTheTextWithoutACheck) {
    CTrap trap = TriggerFrom("<trigger> note_read \"Scratched into the bark.\" </trigger>", "Old Willow");
    EXPECT_TRUE(trap.IsHidden());
    EXPECT_EQ(trap.GetDifficulty(), 0u);
    EXPECT_EQ(trap.GetSpellLevel(), 0);
    EXPECT_TRUE(trap.GetSpellKey().empty());
    EXPECT_DOUBLE_EQ(trap.GetRearmDelay(), 60.0);
    ASSERT_NE(trap.GetScript(), nullptr);
    EXPECT_EQ(trap.GetScript()->GetSource(),
              MakeTriggerScript("note_read", kTriggerNoSpecialStat, 0, "Old Willow", "Scratched into the bark.")
                  ->GetSource());

    EXPECT_EQ(Run(trap), (Log{"check note_read", "box Old Willow: Scratched into the bark.", "set note_read"}));
    // Once the tag is set the script stops after the check, so the text is shown only the first
    // time.
    g_calls.tagSet = true;
    EXPECT_EQ(Run(trap), (Log{"check note_read"}));
}

TEST_F(TriggerScriptTest, AZeroGroupIsTheSameAsNoGroup) {
    CTrap trap = TriggerFrom("<trigger> seen 0 \"A path.\" </trigger>", "Stone");
    EXPECT_EQ(Run(trap), (Log{"check seen", "box Stone: A path.", "set seen"}));
}

TEST_F(TriggerScriptTest, AGroupAddsTheStatisticCheck) {
    CTrap trap = TriggerFrom("<trigger> cache_found ( observation 40 ) \"A loose board.\" </trigger>", "Floor");
    EXPECT_EQ(Run(trap), (Log{"check cache_found", "stat observation 40", "box Floor: A loose board.",
                              "set cache_found"}));
    // A failed check stops before the box and before setting the tag, so the trigger can fire
    // again later.
    g_calls.statPasses = false;
    EXPECT_EQ(Run(trap), (Log{"check cache_found", "stat observation 40"}));
}

// An unknown statistic name fails with DRAV_ERR_OUT_OF_RANGE rather than BAD_DATA, and the message
// names the statistic.
TEST(TriggerGrammar, UnknownStatisticIsCodeTwoNamingIt) {
    auto reader = ReaderOver("<trigger> t ( charm 10 ) \"x\" </trigger>");
    CTrap trap;
    RulesTest::ExpectThrowsCode([&] { ReadTrigger(*reader, trap, "Sign"); }, DRAV_ERR_OUT_OF_RANGE,
                                "No Special Stat: charm");
}

TEST(TriggerGrammar, MalformedTriggersFailWithCodeOne) {
    const std::vector<std::string> malformed = {
        "<trigger> t ( traps ) \"x\" </trigger>",      // group short of its value
        "<trigger> t ( traps 5 ) unquoted </trigger>",
        "<trigger> t \"x\" 5 </trigger>",
        "<trigger> t </trigger>",
    };
    for (const std::string& text : malformed) {
        auto reader = ReaderOver(text);
        CTrap trap;
        EXPECT_EQ(ErrorCodeOf([&] { ReadTrigger(*reader, trap, "Sign"); }), DRAV_ERR_BAD_DATA) << text;
    }
}
