/*
 * Checks the test-mode twins of the script functions. With a context marked testMode, a script's
 * calls print what they would do and read any answer they need from standard input, instead of
 * changing the game. TestModeRun swaps std::cin and std::cout onto its own string streams for its
 * lifetime and evaluates Lua bodies with its own context, so a test supplies all prompt answers as
 * one whitespace-separated string and compares the printed transcript. The tests then confirm that
 * the game kept its state, that bad names still fail against the module, and that branch and store
 * requests land in the context.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "engine/scripts/script_test_game.h"
#include "world/actor.h"
#include "world/area.h"

using QuillmereTest::LuaBody;
using QuillmereTest::ScriptTestGame;

namespace {

// Runs `body` in test mode with `input` as standard input; returns what it wrote.
class TestModeRun {
public:
    // Member order matters here: m_input and m_output are declared, and so built, before m_oldIn
    // and m_oldOut, whose initialisers hand the new buffers to std::cin and std::cout and keep the
    // old ones. The partner may be null for scripts that never talk.
    TestModeRun(const ScriptTestGame& game, const std::string& input, DRAV::CTalkTarget* partner)
        : m_game(game), m_input(input), m_oldIn(std::cin.rdbuf(m_input.rdbuf())), m_oldOut(std::cout.rdbuf(m_output.rdbuf())) {
        m_context.testMode = true;
        m_context.testPartner = partner;
    }
    // Puts back the buffers saved at construction; until then std::cin and std::cout point into
    // this object's streams, which is why each run here is a local inside one test.
    ~TestModeRun() {
        std::cin.rdbuf(m_oldIn);
        std::cout.rdbuf(m_oldOut);
    }
    // Each call builds a fresh script but reuses m_context, so what the script leaves there, such
    // as nextState and storeRequested, stays readable through Context().
    std::int32_t Eval(const std::string& body) { return LuaBody(body)->Eval(&m_game.Engine(), m_context); }
    std::string Output() const { return m_output.str(); }
    DRAV::CScriptContext& Context() { return m_context; }

private:
    const ScriptTestGame& m_game;
    std::istringstream m_input;
    std::ostringstream m_output;
    std::streambuf* m_oldIn;
    std::streambuf* m_oldOut;
    DRAV::CScriptContext m_context;
};

TEST(ScriptTestMode, TwinsPrintAndAskWithoutTouchingTheGame) {
    ScriptTestGame game;
    auto hollis = game.Innkeeper();
    const auto tagsBefore = game.Game().GetQuestTags();
    const std::int32_t goldBefore = game.Game().GetGold();
    // The tokens answer the prompts in script order: 1 for drav_check_tag, 7 for
    // drav_get_tag_value, "nonsense" for drav_has_item, which must come out false for the result
    // to be 1, and 1 for the diplomacy check, which must still read as success since nextState
    // becomes "confide".
    TestModeRun run(game, "1 7 nonsense 1", hollis.get());
    const std::int32_t result = run.Eval(
        "drav_talk( context, \"Evening.\" ) "
        "drav_set_tag( context, \"bell\" ) "
        "drav_give_gold( context, -5 ) "
        "local seen = drav_check_tag( context, \"bell\" ) "
        "local gold = drav_get_tag_value( context, \"bell\" ) "
        "local other = drav_has_item( context, \"eel_pie\" ) "
        "drav_diplomacy_check( context, 40, \"confide\", \"rebuff\" ) "
        "drav_store( context ) "
        "if seen and gold == 7 and not other then return 1 end return 0");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(run.Context().nextState, "confide");
    EXPECT_TRUE(run.Context().storeRequested);
    // Calls that only report end with a newline, while calls that need an answer leave a prompt
    // ending in "> ", so the next call's text follows the prompt directly.
    EXPECT_EQ(run.Output(),
              "DRAV::CLuaScript::lua_talk_test : Hollis the Innkeeper : Evening.\n"
              "DRAV::CLuaScript::lua_set_tag_test : bell\n"
              "DRAV::CLuaScript::lua_give_gold_test : -5\n"
              "DRAV::CLuaScript::lua_check_tag_test : bell\nValue (0 or 1)> "
              "DRAV::CLuaScript::lua_get_tag_value_test : bell\nValue (int)> "
              "DRAV::CLuaScript::lua_has_item_test : eel_pie (Eel Pie)\nValue (0 or 1)> "
              "DRAV::CLuaScript::lua_diplomacy_check_test dc: 40\nSuccess (1 or 0)?> "
              "DRAV::CLuaScript::lua_store_test\n");
    // The script set a tag, spent gold and asked for the store, yet none of it reached the game or
    // the innkeeper's store flag.
    EXPECT_EQ(game.Game().GetQuestTags(), tagsBefore);
    EXPECT_EQ(game.Game().GetGold(), goldBefore);
    EXPECT_FALSE(hollis->GetStoreFlag());
}

TEST(ScriptTestMode, TwinsCheckNamesAgainstTheModule) {
    ScriptTestGame game;
    // No input is given because each body is expected to fail before any prompt reads.
    TestModeRun run(game, "", nullptr);
    // Gives the error's code and message, or "no failure" when the body runs through, so an
    // unexpected success shows as a string mismatch.
    auto failure = [&](const std::string& body) {
        try {
            run.Eval(body);
        } catch (const CDRAVException& error) {
            return std::to_string(error.GetCode()) + " " + error.GetMessage();
        }
        return std::string("no failure");
    };
    EXPECT_EQ(failure("drav_give_item( context, \"no_such_item\" )"),
              "6 test.drav:2: drav_give_item: DRAV::CLuaScript::GetLuaItemTest No item: no_such_item");
    EXPECT_EQ(failure("drav_give_item( context, \"eel_pie\", \"abc\" )"),
              "6 test.drav:2: drav_give_item: argument 3 is not a whole number from -2147483648 to 2147483647");
    EXPECT_EQ(failure("drav_journal( context, \"q\", \"no_entry\" )"),
              "6 test.drav:2: drav_journal: DRAV::CLuaScript::lua_journal_test No journal entry : no_entry");
    // The message names the resolved main_name, not the "main" the script passed.
    EXPECT_EQ(failure("drav_get_gold( context, \"main\" )"),
              "6 test.drav:2: drav_get_gold: DRAV::CLuaScript::lua_get_gold_test Actor must be party : main_name");
    EXPECT_EQ(failure("drav_chatter( context, \"stranger\", \"hi\" )"),
              "6 test.drav:2: drav_chatter: DRAV::CLuaScript::GetLuaActorTest bad actor : stranger");
    EXPECT_EQ(failure("drav_special_stat_check( context, \"luck\", 3 )"), "6 test.drav:2: drav_special_stat_check: No Special Stat: luck");
    // This context has no test partner, so even in test mode a talk-only call is refused.
    EXPECT_EQ(failure("drav_store( context )"), "6 test.drav:2: drav_store: Talk used in non-talk script");
    EXPECT_EQ(failure("drav_set_faction_rank( context, \"no_guild\", 1 )"),
              "6 test.drav:2: drav_set_faction_rank: DRAV::CLuaScript::lua_set_faction_rank_test No such faction: no_guild");
    EXPECT_EQ(failure("drav_get_faction_rank( context, \"no_guild\" )"),
              "6 test.drav:2: drav_get_faction_rank: DRAV::CLuaScript::lua_get_faction_rank_test No such faction: no_guild");
    EXPECT_EQ(failure("drav_has_skill( context, \"main\", \"juggling\" )"),
              "6 test.drav:2: drav_has_skill: DRAV::CLuaScript::lua_has_skill_test No such skill: juggling");
    EXPECT_EQ(failure("drav_teleport_actor( context, \"dock\", \"no_spell\" )"),
              "6 test.drav:2: drav_teleport_actor: DRAV::CLuaScript::lua_teleport_actor_test No such spell: no_spell");
}

TEST(ScriptTestMode, WorldTwinsShowTheirSubjectsAndLeaveTheGameAlone) {
    ScriptTestGame game;
    const auto openDoors = game.Area().GetOpenDoors().size();
    // "3" answers the faction-rank read and "1" the random check; the name, door and spell calls
    // print without reading.
    TestModeRun run(game, "3 1", nullptr);
    const std::int32_t result = run.Eval(
        "drav_set_faction_rank( context, \"ferrymen\", 2 ) "
        "local rank = drav_get_faction_rank( context, \"ferrymen\" ) "
        "local name = drav_get_name( context, \"main\" ) "
        "local lucky = drav_random_check( context, 25 ) "
        "drav_close_door( context, \"sluice_gate\" ) "
        "drav_launch_spell( context, \"still_water\" ) "
        "if rank == 3 and name == \"main_name\" and lucky then return 1 end return 0");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(run.Output(),
              "DRAV::CLuaScript::lua_set_faction_rank_test : ferrymen (The Ferrymen's Guild) 2\n"
              "DRAV::CLuaScript::lua_get_faction_rank_test : ferrymen (The Ferrymen's Guild)\nValue (int)> "
              "DRAV::CLuaScript::lua_get_name_test : main_name\n"
              "DRAV::CLuaScript::lua_random_check_test : 25\nValue (0 or 1)> "
              "DRAV::CLuaScript::lua_close_door_test : sluice_gate\n"
              "DRAV::CLuaScript::lua_launch_spell_test : Still Water\n");
    // The rank was only printed: the main character still has no faction and the open-door count
    // is unchanged.
    EXPECT_EQ(game.Main()->GetFaction(), nullptr);
    EXPECT_EQ(game.Area().GetOpenDoors().size(), openDoors);
}

}  // namespace
