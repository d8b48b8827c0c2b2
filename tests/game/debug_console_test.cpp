/*
 * Tests for CDRAVApp::ExecuteDebugCommand against a running sample game. The fixture hands the
 * game's engine to the app through the test access class, starts play, and drains pending events,
 * so each test sees only events its own commands produce; Messages drains again on every call.
 * Commands are checked for their effects on items, gold, skills, quest tags, tracing and the
 * message log. They are also checked for leaving the game unchanged when a word, number or
 * placement is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_test_access.h"
#include "common/trace.h"
#include "engine/engine.h"
#include "game/app.h"
#include "rules/vocabulary/skill_id.h"
#include "support/message_texts.h"
#include "support/sample_save.h"
#include "support/sample_game.h"
#include "world/actor.h"
#include "world/game.h"
#include "rules/items/item_template.h"
#include "world/item.h"

namespace {

// The shell over a running game of "Wren", without a window.
class DebugConsoleTest : public ::testing::Test {
protected:
    DebugConsoleTest() {
        CDRAVAppTestAccess::SetEngine(m_app, m_game.EnginePtr());
        CDRAVAppTestAccess::StartPlaying(m_app);
        // Drains whatever setup has queued, so that Messages shows only what each test's commands
        // add.
        m_game.DrainEvents();
    }
    // Adds up the count of every backpack stack whose template key is river_tonic, so the total
    // holds however the tonics are stacked.
    std::int32_t Tonics() const {
        std::int32_t count = 0;
        for (const auto& item : m_game.Main()->GetBackpackItems())
            if (item->GetTemplate().GetKey() == "river_tonic") count += item->GetCount();
        return count;
    }
    // Draining consumes the events, so each call returns only what came after the previous one.
    std::vector<std::string> Messages() const { return QuillmereTest::MessageTexts(m_game.DrainEvents()); }

    QuillmereTest::SampleGame m_game;
    // Declared after the game, so the app is destroyed before the game.
    CDRAVApp m_app;
};

TEST_F(DebugConsoleTest, ItemsComeOneByDefaultOrByCountAndMalformedLinesDoNothing) {
    const std::int32_t before = Tonics();
    m_app.ExecuteDebugCommand("item river_tonic");
    EXPECT_EQ(Tonics(), before + 1);
    m_app.ExecuteDebugCommand("item river_tonic 3");
    // One tonic comes from the bare word and three more from the count: 1 + 3 = 4 over the start.
    EXPECT_EQ(Tonics(), before + 4);
    // One message per command, not one per item created.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Wizard: Created River Tonic", "Wizard: Created River Tonic"}));

    // A capitalised word, a count that is no number, a negative count, which an
    // unsigned read would turn into four thousand million potions, and counts past
    // what one stack, and so a saved game, holds.
    for (const char* line : {"ITEM river_tonic", "item river_tonic many", "item river_tonic -1",
                             "item river_tonic 2147483648", "item river_tonic 4294967295", "item", "", "   "})
        m_app.ExecuteDebugCommand(line);
    // 2147483648 is one past the largest signed 32-bit value, and 4294967295 is the largest
    // unsigned one. None of these lines adds a tonic or a message.
    EXPECT_EQ(Tonics(), before + 4);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DebugConsoleTest, GoldNeverFallsBelowNothing) {
    m_game.Game().SetGold(40);
    m_app.ExecuteDebugCommand("cash 25");
    // 40 + 25 = 65.
    EXPECT_EQ(m_game.Game().GetGold(), 65);
    m_app.ExecuteDebugCommand("cash -999999");
    // Taking 999999 from 65 would go below zero, so gold stops at 0.
    EXPECT_EQ(m_game.Game().GetGold(), 0);
    m_app.ExecuteDebugCommand("cash lots");
    // A word that is no number leaves gold as it was.
    EXPECT_EQ(m_game.Game().GetGold(), 0);
}

TEST_F(DebugConsoleTest, SkillsOnlyForAMemberOfTheParty) {
    // Party indices start at 0, and nobody stands at 1 or 7, so these two commands change nothing.
    m_app.ExecuteDebugCommand("skill 7 sneak");
    m_app.ExecuteDebugCommand("skill 1 sneak");
    EXPECT_FALSE(m_game.Main()->HasSkill(DRAV::SKILL_SNEAK));
    m_app.ExecuteDebugCommand("skill 0 sneak");
    EXPECT_TRUE(m_game.Main()->HasSkill(DRAV::SKILL_SNEAK));
}

TEST_F(DebugConsoleTest, TagsAreSetAndClearedButNeverMadeByClearing) {
    m_app.ExecuteDebugCommand("tag lantern_lit");
    // Setting a tag stores 1.
    EXPECT_EQ(m_game.Game().GetQuestTags().at("lantern_lit"), 1);
    m_app.ExecuteDebugCommand("cleartag lantern_lit");
    m_app.ExecuteDebugCommand("cleartag never_set");
    EXPECT_EQ(m_game.Game().GetQuestTags().at("lantern_lit"), 0);
    // Clearing a set tag keeps its key with value 0, but clearing a tag that was never set adds no
    // key.
    EXPECT_EQ(m_game.Game().GetQuestTags().count("never_set"), 0u);
    m_app.ExecuteDebugCommand("traceon everything");
    // The trace command's argument is not taken as a tag, so the one tag is still the only key.
    EXPECT_EQ(m_game.Game().GetQuestTags().size(), 1u);
    // Turns tracing back off so it does not stay on past this test.
    m_app.ExecuteDebugCommand("traceoff");
}

TEST_F(DebugConsoleTest, TraceWordsTurnTheTraceOnAtTheirLevelAndOff) {
    auto traced = [](int level) {
        // Each call captures stderr around one trace line at the given level and returns what
        // reached it.
        testing::internal::CaptureStderr();
        DRAV_TRACE(level, "ferry bell %d\n", level);
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(traced(DRAVCommon::TRACE_HIGH), "") << "silent until the console asks";
    m_app.ExecuteDebugCommand("traceon trace.txt");
    // The expected text shows that TRACE_HIGH prints as 1 and TRACE_LOW as 0. traceon lets only
    // the higher level through.
    EXPECT_NE(traced(DRAVCommon::TRACE_HIGH).find("ferry bell 1\n"), std::string::npos);
    EXPECT_EQ(traced(DRAVCommon::TRACE_LOW), "");
    m_app.ExecuteDebugCommand("tracelow trace.txt");
    // tracelow widens the trace to include the low level as well.
    EXPECT_NE(traced(DRAVCommon::TRACE_LOW).find("ferry bell 0\n"), std::string::npos);
    m_app.ExecuteDebugCommand("traceoff");
    EXPECT_EQ(traced(DRAVCommon::TRACE_HIGH), "");
}

TEST_F(DebugConsoleTest, DumptagsLogsEveryTagInKeyOrder) {
    m_app.ExecuteDebugCommand("dumptags");
    // With no quest tags, the command adds nothing to the log.
    EXPECT_TRUE(m_app.GetMessageLog().empty()) << "no tags, no lines";
    m_game.Game().GetQuestTags()["weir_open"] = 3;
    m_game.Game().GetQuestTags()["ferry_paid"] = 1;
    m_app.ExecuteDebugCommand("dumptags");
    // weir_open was inserted first, yet ferry_paid is logged first: lines follow key order, each
    // written as key, colon and value.
    EXPECT_EQ(std::vector<std::string>(m_app.GetMessageLog().begin(), m_app.GetMessageLog().end()),
              (std::vector<std::string>{"ferry_paid : 1", "weir_open : 3"}));
}

TEST_F(DebugConsoleTest, WhatTheEngineRefusesLeavesTheGameAsItWas) {
    // A room of three cells by three about (13, 13), walled far past where a placing looks
    // round it: Wren is placed in it before her broad companion finds no room beside her.
    std::vector<std::string> lines(24, std::string(24, '#'));
    // Rows 0 to 4 are open in their first five cells, apart from the three by three room at rows
    // and columns 12 to 14.
    for (int row = 0; row < 5; ++row) lines[row].replace(0, 5, ".....");
    for (int row = 12; row <= 14; ++row) lines[row].replace(12, 3, "...");
    m_game.EnterDrawnArea(lines);
    QuillmereTest::JoinParty(m_game, {"ferryman"}, 2, false);
    // Gives the newest member, the ferryman, a radius of 3.0 so that it cannot fit beside Wren in
    // the small room.
    m_game.Game().GetParty().back()->SetRadius(3.0);
    m_game.DrainEvents();
    std::vector<std::pair<double, double>> places;
    for (const auto& member : m_game.Game().GetParty()) places.emplace_back(member->GetX(), member->GetY());
    const auto actors = m_game.Area().GetActors().size();
    // A point far off the 24 by 24 map, where Wren herself finds no room.
    EXPECT_NO_THROW(m_app.ExecuteDebugCommand("move 100000 100000"));
    // Wren fits at (13, 13) but her companion does not, so the whole move is undone.
    EXPECT_NO_THROW(m_app.ExecuteDebugCommand("move 13 13"));
    // An unknown monster adds no actor and, as the message check below shows, raises no message
    // event.
    EXPECT_NO_THROW(m_app.ExecuteDebugCommand("monster no_such_monster"));
    EXPECT_NO_THROW(m_app.ExecuteDebugCommand("item no_such_item 2"));
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(std::make_pair(m_game.Game().GetParty()[i]->GetX(), m_game.Game().GetParty()[i]->GetY()), places[i]) << i;
    EXPECT_EQ(m_game.Area().GetActors().size(), actors);
    // Of the four refused commands, only the unknown item is reported as a game message.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Wizard: No such item."});
    const std::vector<std::string> log(m_app.GetMessageLog().begin(), m_app.GetMessageLog().end());
    // The refused moves go to the app's message log instead, in command order.
    ASSERT_GE(log.size(), 2u) << "each refused move is told";
    EXPECT_NE(log[0].find("no room for Wren"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("no room for Ferryman"), std::string::npos) << log[1];
}

}  // namespace
