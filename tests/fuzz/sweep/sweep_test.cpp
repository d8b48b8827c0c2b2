// The module sweep's own parts: finding a file's numbers and scripts, the hostile
// bodies put in a script's place, running work in children that may crash, hang
// or run away, and sorting what they did.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sweep/hostile_scripts.h"
#include "sweep/isolated_run.h"
#include "sweep/modifier_edits.h"
#include "sweep/number_edits.h"
#include "sweep/script_edits.h"
#include "sweep/sweep_outcome.h"

using namespace QuillmereSweep;

namespace {

// Cuts each found number out of the text by its spot's offset and length, so a test can compare
// the numbers as plain strings in the order FindNumbers gives them.
std::vector<std::string> Numbers(const std::string& text) {
    std::vector<std::string> found;
    for (const NumberSpot& spot : FindNumbers(text)) found.push_back(text.substr(spot.offset, spot.length));
    return found;
}

// Runs one piece of work in a pool of one child under the given limits. The finishing callback
// writes into kept by reference, so the value returned is whatever was delivered before Wait came
// back, or a default RunResult if no callback ran.
RunResult RunOne(const std::function<std::string()>& work, RunLimits limits = {}) {
    RunResult kept;
    CIsolatedRuns runs(1, limits);
    runs.Start(work, [&](const RunResult& result) { kept = result; });
    runs.Wait();
    return kept;
}

}  // namespace

// Numbers count only in data: the comment line, both quoted texts and the Lua block give none.
// 2d6, 1e, 1.2.3, a lone - or ., x1 and 0x10 are not numbers, while a sign, a leading or trailing
// dot and an exponent are kept as part of one.
TEST(SweepNumbers, OnlyTheDataNumbersAreFound) {
    const std::string text =
        "<spell> bolt \"Fire 2 bolts\" ( 20 0.5 ) -3 1e9 +4 .5 7.\n"
        "# a comment 12 13\n"
        "(8) (9 10) \"A text over\n two lines 11\" 2d6 1e 1.2.3 - . x1 0x10\n"
        "<lua> return 14 + drav_x( context, 15 ) </lua> 16 \" 17\n";
    EXPECT_EQ(Numbers(text), (std::vector<std::string>{"20", "0.5", "-3", "1e9", "+4", ".5", "7.", "8", "9", "10",
                                                       "16", "17"}));
    // The first seven numbers are the ones before the comment, so index 7 is the "8".
    const std::vector<NumberSpot> spots = FindNumbers(text);
    EXPECT_EQ(spots.front().line, 1u);
    EXPECT_EQ(spots[7].line, 3u);   // "8", after the comment line
    EXPECT_EQ(spots.back().line, 5u);   // the quoted text spans a line break
    // A lone quote is a whole empty text: what follows it is data again.
    EXPECT_EQ(Numbers("\" 5"), (std::vector<std::string>{"5"}));
    // Empty input has no numbers. A quote followed by text that is never closed hides everything
    // after it, so the 5 and 6 are not found either.
    EXPECT_TRUE(FindNumbers("").empty());
    EXPECT_TRUE(FindNumbers("\"never closed 5 6").empty());
}

// Only the characters of the spot change: "1" grows to the ten characters of "2147483647", while
// the parentheses, the spaces and the other number keep their places around it.
TEST(SweepNumbers, AReplacementKeepsTheGroupAroundIt) {
    const std::string text = "<size> (1 2) </size>";
    const std::vector<NumberSpot> spots = FindNumbers(text);
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(ReplaceNumber(text, spots[0], "2147483647"), "<size> (2147483647 2) </size>");
    EXPECT_EQ(ReplaceNumber(text, spots[1], "1e308"), "<size> (1 1e308) </size>");
}

// Only monster2 definitions directly in monsters and item definitions directly in a top-level
// items list are offered. The commented line, the dagger in heron's own items and the item inside
// world give none.
TEST(SweepModifiers, OnlyTheDefinitionsOfTheTopListsAreFound) {
    const std::string text =
        "# <monsters> <monster2> in_a_comment </monster2> </monsters>\n"
        "<monsters>\n"
        " <monster2> heron <items> <item> dagger 1 </item> </items>\n"
        "  <talk> <state> \"</monster2> in a text\" <lua> x = \"<monster2>\" </monster2> </lua> </state> </talk>\n"
        " </monster2>\n"
        " <monster2>\n"
        "  eel <modify> 1 0 attack </modify> sneak </monster2>\n"
        "</monsters>\n"
        "<world> <items> <item> not_a_template </item> </items> </world>\n"
        "<items> <item> gold \"Gold\" </item> <item> <weapon> </weapon> </item> </items>\n";
    const std::vector<DefinitionSpot> spots = FindModifiableDefinitions(text);
    std::vector<std::string> keys;
    for (const DefinitionSpot& spot : spots) keys.push_back(spot.key);
    // The keyless item is no definition the game would take.
    ASSERT_EQ(keys, (std::vector<std::string>{"heron", "eel", "gold"}));
    EXPECT_EQ(spots[0].line, 3u);
    EXPECT_EQ(spots[1].line, 6u);
    EXPECT_EQ(spots[2].line, 10u);
    // closing is the offset of the definition's own closing tag. For heron it is the last
    // "</monster2>" before the second definition opens, so the decoy tags in the quoted text and
    // the Lua block before it were passed over.
    EXPECT_EQ(text.compare(spots[0].closing, 11, "</monster2>"), 0);
    EXPECT_EQ(text.rfind("</monster2>", text.find("<monster2>\n")), spots[0].closing);
    EXPECT_EQ(text.compare(spots[2].closing, 7, "</item>"), 0);

    // The element reads the value, then 0, then the name, between modify tags, so even the lowest
    // int goes in unchanged.
    const std::string element = ModifyElement("-2147483648", "movementspeed");
    EXPECT_EQ(element, "<modify> -2147483648 0 movementspeed </modify>");
    const std::string edited = InsertIntoDefinition(text, spots[1], element);
    EXPECT_NE(edited.find("eel <modify> 1 0 attack </modify> sneak <modify> -2147483648 0 movementspeed </modify>\n"
                          " </monster2>"),
              std::string::npos)
        << edited;
    // The element is inserted at the closing tag's offset, followed by a line break and one space.
    // This is why the text grows by the element's length plus 2 and eel's closing tag moves to a
    // line of its own.
    EXPECT_EQ(edited.size(), text.size() + element.size() + 2);
    // Empty input, and an item whose closing tag never comes, give no definitions.
    EXPECT_TRUE(FindModifiableDefinitions("").empty());
    EXPECT_TRUE(FindModifiableDefinitions("<items> <item> never_closed").empty());
}

// Scripts are found for talk states, heartbeats, traps, doors on tiles, quest checks and area
// entries. The commented line, the "<lua>" inside the statue's quoted name, the silent state, the
// lane entry without a script and the exit give none.
TEST(SweepScripts, EachKindIsFoundWithWhatMakesItRun) {
    const std::string text =
        "# <monster2> in_a_comment <talk> <state> a <lua> x </lua> </state> </talk> </monster2>\n"
        "<monsters>\n"
        " <monster2> heron <talk>\n"
        "  <state> greet <lua> drav_talk( context, \"</state>\" ) # a </lua> in a comment\n"
        "  </lua> </state>\n"
        "  <state> trade ( mood cheerful ) <lua> drav_store( context ) </lua> </state>\n"
        "  <state> farewell <settag> heron_met </settag> </state> <state> silent </state> </talk>\n"
        "  <heartbeat> <lua> return 0 </lua> </heartbeat> </monster2>\n"
        "</monsters>\n"
        "<objects> <object> statue \"A <lua> statue\" solid <talk> <state> riddle <lua> y </lua> </state> </talk>\n"
        " <trap> true 0 0 <lua> drav_message( context, \"snap\" ) </lua> 0 </trap> </object> </objects>\n"
        "<tiles> <tile> gate \"Gate\" gate ( 1 1 ) door 8 <lua> return true </lua> </tile> </tiles>\n"
        "<quests> <quest> riddle \"The Riddle\" 25 0 <lua> return true </lua> </quest>\n"
        " <quest> smugglers \"Smoke\" 450 smugglers_asked ( source keeper ) 0 <lua> return false </lua> </quest>\n"
        "</quests>\n"
        "<entries> <entry> dock \"The dock\" ( 7 3 ) <lua> z </lua> </entry> <entry> lane ( 1 1 ) </entry> </entries>\n"
        "<exits> <exit> out \"Out\" ( 0 4 ) 0 ( landing lane ) <lua> return 1 </lua> </exit> </exits>\n";
    // There is one row per spot in text order. opens and closes are the tags the found element
    // must begin and end with, and assignment is set only for the smugglers quest, whose text
    // carries smugglers_asked.
    struct Expected {
        ScriptKind kind;
        const char* owner;
        const char* name;
        const char* assignment;
        std::uint32_t line;
        const char* opens;
        const char* closes;
    };
    // An exit's script only says whether the party may leave; a state without a
    // script has nothing to replace.
    const Expected expected[] = {
        {ScriptKind::TalkState, "heron", "greet", "", 4, "<lua>", "</lua>"},
        {ScriptKind::TalkState, "heron", "trade", "", 6, "<lua>", "</lua>"},
        {ScriptKind::TalkState, "heron", "farewell", "", 7, "<settag>", "</settag>"},
        {ScriptKind::Heartbeat, "heron", "", "", 8, "<lua>", "</lua>"},
        {ScriptKind::TalkState, "statue", "riddle", "", 10, "<lua>", "</lua>"},
        {ScriptKind::Trap, "statue", "", "", 11, "<lua>", "</lua>"},
        {ScriptKind::Door, "gate", "", "", 12, "<lua>", "</lua>"},
        {ScriptKind::QuestCheck, "", "riddle", "", 13, "<lua>", "</lua>"},
        {ScriptKind::QuestCheck, "", "smugglers", "smugglers_asked", 14, "<lua>", "</lua>"},
        {ScriptKind::AreaEntry, "", "dock", "", 16, "<lua>", "</lua>"},
    };
    const std::vector<ScriptSpot> spots = FindScripts(text);
    // ASSERT rather than EXPECT, so the loop below never reads expected past its end.
    ASSERT_EQ(spots.size(), std::size(expected));
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const ScriptSpot& spot = spots[i];
        const Expected& want = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(spot.kind, want.kind);
        EXPECT_EQ(spot.owner, want.owner);
        EXPECT_EQ(spot.name, want.name);
        EXPECT_EQ(spot.assignment, want.assignment);
        EXPECT_EQ(spot.line, want.line);
        // begin and end span the whole element, tags included, which the two checks below rely on.
        const std::string element = text.substr(spot.begin, spot.end - spot.begin);
        // rfind from position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(element.rfind(want.opens, 0), 0u) << element;
        EXPECT_EQ(element.substr(element.size() - std::strlen(want.closes)), want.closes) << element;
    }
    // The comment's "</lua>" does not end the greeting's script.
    EXPECT_NE(text.substr(spots[0].begin, spots[0].end - spots[0].begin).find("in a comment"), std::string::npos);

    // Two states replaced at once, the later first, each keeping what stands around it;
    // a trap's re-arm delay after its script is replaced with it.
    const std::string edited = ReplaceScripts(text, {{&spots[0], "A"}, {&spots[2], "B"}, {&spots[5], "C", "0.01"}});
    EXPECT_NE(edited.find("<state> greet <lua> A </lua> </state>"), std::string::npos) << edited;
    // The farewell state's settag element is replaced by a Lua element rather than kept.
    EXPECT_NE(edited.find("<state> farewell <lua> B </lua> </state>"), std::string::npos) << edited;
    // The trap's trailing re-arm delay, 0 in the text, becomes the third field given, 0.01.
    EXPECT_NE(edited.find("<trap> true 0 0 <lua> C </lua> 0.01 </trap>"), std::string::npos) << edited;
    // The trade state, which stands between the two replaced states, is left exactly as it was.
    EXPECT_NE(edited.find("<state> trade ( mood cheerful ) <lua> drav_store( context ) </lua>"), std::string::npos);
    // An unclosed quest gives no spot at all.
    EXPECT_TRUE(FindScripts("<quests> <quest> never_closed <lua> x").empty());
}

// Keys come only from the named element directly in the named top list, so the multispell and the
// pick in thief's own items are not counted. The third argument keeps only the definitions holding
// that child, so rope, which has no quest element, drops out.
TEST(SweepScripts, TheDefinitionsABodyNamesAreFoundInTheirTopLists) {
    const std::string text =
        "<spells> <spell> mend \"Mend\" </spell> <multispell> volley </multispell> <spell> ward </spell> </spells>\n"
        "<items> <item> token \"Token\" <quest> token_found </quest> </item> <item> rope </item>\n"
        " <item> ledger <attribute> 1 </attribute> <quest> ledger_read </quest> </item> </items>\n"
        "<monsters> <monster2> thief <items> <item> pick <quest> x </quest> </item> </items> </monster2> </monsters>\n";
    EXPECT_EQ(FindDefinitionKeys(text, "spells", "spell"), (std::vector<std::string>{"mend", "ward"}));
    EXPECT_EQ(FindDefinitionKeys(text, "items", "item"), (std::vector<std::string>{"token", "rope", "ledger"}));
    EXPECT_EQ(FindDefinitionKeys(text, "items", "item", "quest"), (std::vector<std::string>{"token", "ledger"}));
}

// By index the spots are: 0 keeper's start, 1 ferry, 2 pay, 3 keeper's heartbeat, 4 hermit's only
// state, 5 the errand quest check, 6 the dock entry and 7 the lane entry. "landing" is the area
// that setting.entries pairs with dock and lane.
TEST(SweepScripts, EachScriptIsGivenTheBodiesFitForItsKind) {
    const std::string text =
        "<monsters> <monster2> keeper <talk> <state> start <lua> a </lua> </state>\n"
        " <state> ferry <lua> b </lua> </state> <state> pay <lua> c </lua> </state> </talk>\n"
        " <heartbeat> <lua> d </lua> </heartbeat> </monster2>\n"
        " <monster2> hermit <talk> <state> start <lua> e </lua> </state> </talk> </monster2> </monsters>\n"
        "<quests> <quest> errand \"Errand\" 5 0 <lua> f </lua> </quest> </quests>\n"
        "<entries> <entry> dock <lua> g </lua> </entry> <entry> lane <lua> h </lua> </entry> </entries>\n";
    const std::vector<ScriptSpot> spots = FindScripts(text);
    ASSERT_EQ(spots.size(), 8u);
    // The setting supplies the spell, quest item and quest check that bodies may name, and the
    // area and entry pairs a journey may lead to.
    HostileSetting setting;
    setting.spell = "mend";
    setting.questItem = "token";
    setting.quest = &spots[5];
    setting.entries = {{"landing", "dock"}, {"landing", "lane"}, {"marsh", "hideout"}};
    std::vector<std::vector<HostileEdit>> edits;
    for (const ScriptSpot& spot : spots) edits.push_back(MakeHostileEdits(spot, spots, setting, "landing"));
    // Returns the edit of that name made for the spot, or null. The pointers stay valid because
    // edits is not changed after this point.
    auto find = [&](std::size_t spot, const std::string& name) -> const HostileEdit* {
        for (const HostileEdit& edit : edits[spot])
            if (edit.name == name) return &edit;
        return nullptr;
    };
    // A partner's first state and every script of the other kinds get the loops; every
    // state gets the chains, the last leading back through the first, a lone one none.
    struct Row {
        // Index into spots, the edit's name, and whether MakeHostileEdits should offer that edit
        // for that spot.
        std::size_t spot;
        const char* body;
        bool given;
    };
    const Row rows[] = {
        {0, "chain through ferry and back", true},   {2, "chain through start and back", true},
        {4, "chain to its own state", true},         {4, "chain through start and back", false},
        {0, "loop of drav_message", true},           {2, "loop of drav_message", false},
        {0, "join and leave 499 times", true},       {2, "join and leave 499 times", false},
        {2, "PARTY expanded in a box", false},       {3, "PARTY expanded in a box", true},
        {6, "loop of drav_launch_spell", true},      {2, "loop of drav_launch_spell", false},
        {6, "rest at lane", true},                   {6, "journey to marsh at hideout", true},
        {6, "the chapter won", true},                {3, "the chapter won", false},
        {6, "journey to its own entry", true},       {6, "journeys to lane and back", true},
        {6, "loop of drav_set_tag over a quest check of 999 boxes", true},
        {5, "loop of drav_set_tag over a quest check of 999 boxes", false},
        {5, "quest check setting off the quest checks", true},
        {3, "quest check setting off the quest checks", false},
        {0, "xpcall spinning with a looping handler", true},
        {2, "xpcall spinning with a looping handler", false},
    };
    // Each row checks presence and absence alike, so an edit offered to the wrong kind of script
    // fails as surely as a missing one.
    for (const Row& row : rows)
        EXPECT_EQ(find(row.spot, row.body) != nullptr, row.given) << row.spot << " " << row.body;

    // Each body sets the marker first; a chain replaces both its states, each naming the other.
    const HostileEdit* chain = find(2, "chain through start and back");
    // For pay, the chain holds two replacements: pay's own body goes to start, and the second, at
    // start's spot, leads back to pay.
    ASSERT_TRUE(chain && chain->replacements.size() == 2);
    EXPECT_EQ(chain->replacements[1].spot, &spots[0]);
    for (const ScriptReplacement& replacement : chain->replacements)
        EXPECT_EQ(replacement.body.rfind("drav_set_tag_value( context, \"sweep_hostile_ran\", 1 ) ", 0), 0u);
    EXPECT_NE(chain->replacements[0].body.find("drav_goto_state( context, \"start\" )"), std::string::npos);
    EXPECT_NE(chain->replacements[1].body.find("drav_goto_state( context, \"pay\" )"), std::string::npos);
    // The quest check that this body fills is carried in a separate list, pointing at the
    // setting's quest, spot 5.
    const HostileEdit* nested = find(6, "loop of drav_set_tag over a quest check of 999 boxes");
    ASSERT_TRUE(nested && nested->questReplacements.size() == 1);
    EXPECT_EQ(nested->questReplacements[0].spot, &spots[5]);
    // Leaving for another area marks the edit as one that journeys, and its body names both the
    // area and the entry.
    const HostileEdit* journey = find(6, "journey to marsh at hideout");
    ASSERT_TRUE(journey);
    EXPECT_TRUE(journey->journeys);
    EXPECT_NE(journey->replacements[0].body.find("drav_goto_area( context, \"marsh\", \"hideout\" )"),
              std::string::npos);
    // The way back is a second replacement at lane's own script, sending the party to landing's
    // dock.
    const HostileEdit* back = find(6, "journeys to lane and back");
    ASSERT_TRUE(back && back->replacements.size() == 2);
    EXPECT_EQ(back->replacements[1].spot, &spots[7]);
    EXPECT_NE(back->replacements[1].body.find("drav_goto_area( context, \"landing\", \"dock\" )"), std::string::npos);
}

// A refusal counts only when the edited file's name stands whole before a colon and a line number.
// A missing line number, a longer name ending in it, a longer extension, or an empty file name all
// fail.
TEST(SweepOutcome, ARefusalMustNameTheEditedFileAndLine) {
    EXPECT_TRUE(NamesFileLine("_chapter_\\monsters.drav:12: bad speed", "monsters.drav"));
    EXPECT_FALSE(NamesFileLine("_chapter_\\monsters.drav: bad speed", "monsters.drav"));
    EXPECT_FALSE(NamesFileLine("reading monsters.drav:", "monsters.drav"));
    EXPECT_FALSE(NamesFileLine("_global_\\global_monsters.drav:12: bad speed", "monsters.drav"));
    EXPECT_FALSE(NamesFileLine("monsters.dravx:12", "monsters.drav"));
    EXPECT_FALSE(NamesFileLine("anything", ""));

    RunResult refused;
    // The answer is the refused tag followed by the game's message lines. The detail joins those
    // lines with a space, and the outcome depends on whether they name the edited file with a
    // line.
    refused.answer = std::string(kAnswerRefused) + "\n_chapter_\\magic.drav:40: a spell's dice\nsecond line";
    EXPECT_EQ(Judge(refused, "magic.drav").outcome, Outcome::RefusedNamingFile);
    EXPECT_EQ(Judge(refused, "magic.drav").detail, "_chapter_\\magic.drav:40: a spell's dice second line");
    EXPECT_EQ(Judge(refused, "items.drav").outcome, Outcome::RefusedOtherwise);
}

// Each ending and answer maps to one outcome, and answers are matched by their leading tag.
// Unknown text and plain exits count as crashes. Among AddressSanitizer reports, the two
// allocation failures count as memory limits, while its own SEGV and stack overflow count as
// crashes.
TEST(SweepOutcome, EachEndingIsSorted) {
    struct Case {
        RunEnd end;
        std::string answer;
        std::string output;
        int signal;
        Outcome expected;
    };
    const Case cases[] = {
        {RunEnd::Answered, kAnswerPlayed, "", 0, Outcome::Played},
        {RunEnd::Answered, kAnswerOutOfMemory, "", 0, Outcome::MemoryLimit},
        {RunEnd::Answered, kAnswerScriptNotRun, "", 0, Outcome::ScriptNotRun},
        // The game's own save is no module file, even when its refusal names the edited one.
        {RunEnd::Answered, std::string(kAnswerSaveNotLoaded) + "\n_chapter_\\magic.drav: item count out of range", "",
         0, Outcome::SaveNotLoaded},
        // Nor is any failure once the module is taken, though it names the file.
        {RunEnd::Answered, std::string(kAnswerGameError) + "\na tick: Game Error 2: magic.drav: no room", "", 0,
         Outcome::GameErrorInPlay},
        {RunEnd::Answered, std::string(kAnswerSlowStep) + "\na tick took 1.2 s", "", 0, Outcome::Hang},
        {RunEnd::Answered, std::string(kAnswerEventFlood) + "\na tick queued 900000 events", "", 0,
         Outcome::EventFlood},
        {RunEnd::Answered, std::string(kAnswerEmptyParty) + "\na trap: the party is empty", "", 0, Outcome::EmptyParty},
        {RunEnd::Answered, kAnswerJourneyDropped, "", 0, Outcome::JourneyDropped},
        {RunEnd::Answered, "gibberish", "", 0, Outcome::Crash},
        {RunEnd::TimeLimit, "", "", 0, Outcome::Hang},
        {RunEnd::Stuck, "", "", 0, Outcome::Hang},
        {RunEnd::MemoryLimit, "", "", 0, Outcome::MemoryLimit},
        {RunEnd::Signalled, "", "", SIGSEGV, Outcome::Crash},
        {RunEnd::Exited, "", "x.cpp:66:20: runtime error: signed integer overflow\n", 0, Outcome::SanitizerReport},
        {RunEnd::Exited, "", "==1==ERROR: AddressSanitizer: heap-buffer-overflow on address\n", 0,
         Outcome::SanitizerReport},
        {RunEnd::Exited, "", "==1==ERROR: AddressSanitizer: requested allocation size 0x1 exceeds\n", 0,
         Outcome::MemoryLimit},
        {RunEnd::Exited, "", "==1==ERROR: AddressSanitizer: out of memory: allocator is trying\n", 0,
         Outcome::MemoryLimit},
        // AddressSanitizer reports a fault of its own handler: still a crash.
        {RunEnd::Exited, "", "==1==ERROR: AddressSanitizer: SEGV on unknown address 0x0\n", 0, Outcome::Crash},
        {RunEnd::Exited, "", "==1==ERROR: AddressSanitizer: stack-overflow on address\n", 0, Outcome::Crash},
        {RunEnd::Exited, "", "", 0, Outcome::Crash},
    };
    for (const Case& c : cases) {
        RunResult result;
        result.end = c.end;
        result.answer = c.answer;
        result.output = c.output;
        result.signal = c.signal;
        // Only an exited run is given an exit status, 1; every other run keeps 0.
        result.exitStatus = c.end == RunEnd::Exited ? 1 : 0;
        const Judgement judgement = Judge(result, "magic.drav");
        EXPECT_EQ(judgement.outcome, c.expected) << c.answer << c.output << " " << judgement.detail;
        // Among these cases, Played is the only acceptable outcome.
        EXPECT_EQ(IsAcceptable(judgement.outcome), c.expected == Outcome::Played);
    }
}

// The three times sort as 0.25, 0.5 and 2.0 s, so 0.5 is the median. The slowest, 2.0 s, is named
// by the label it was added with.
TEST(SweepOutcome, TheSummaryCountsEachOutcomeAndNamesTheSlowest) {
    SweepTally tally;
    tally.Add(Outcome::Played, 0.25, "a");
    tally.Add(Outcome::Played, 0.5, "b");
    tally.Add(Outcome::Crash, 2.0, "world.drav:3 1 -> -1");
    EXPECT_EQ(tally.Count(Outcome::Played), 2u);
    EXPECT_EQ(tally.Count(Outcome::Crash), 1u);
    EXPECT_EQ(tally.Count(Outcome::Hang), 0u);
    const std::string summary = tally.Summary(3.0);
    // Returns the summary's text from the outcome's name up to the next line break, or an empty
    // string when the name is absent. Each count is expected as that line's last character.
    auto lineOf = [&](const std::string& name) {
        const std::size_t at = summary.find(name);
        return at == std::string::npos ? std::string() : summary.substr(at, summary.find('\n', at) - at);
    };
    EXPECT_EQ(lineOf("loaded and played").back(), '2') << summary;
    EXPECT_EQ(lineOf("crash").back(), '1') << summary;
    EXPECT_EQ(lineOf("hang").back(), '0') << summary;
    EXPECT_NE(summary.find("0.500 s at the median, 2.000 s at the slowest (world.drav:3 1 -> -1)"), std::string::npos)
        << summary;
}

// The work's return value becomes the answer, and what it writes to stderr becomes the output,
// which is kept separately.
TEST(SweepIsolatedRun, EachWayOfEndingIsToldApart) {
    const RunResult answered = RunOne([] {
        std::fputs("said on the way\n", stderr);
        return std::string("the answer");
    });
    EXPECT_EQ(answered.end, RunEnd::Answered);
    EXPECT_EQ(answered.answer, "the answer");
    EXPECT_EQ(answered.output, "said on the way\n");

    // An abort ends the child by a signal, and the run reports which signal it was.
    const RunResult crashed = RunOne([]() -> std::string { std::abort(); });
    EXPECT_EQ(crashed.end, RunEnd::Signalled);
    EXPECT_EQ(crashed.signal, SIGABRT);

    // A direct _exit never returns an answer, so the run is seen as exited, with its status.
    const RunResult exited = RunOne([]() -> std::string { _exit(3); });
    EXPECT_EQ(exited.end, RunEnd::Exited);
    EXPECT_EQ(exited.exitStatus, 3);

    // The time limit is of work: waiting, as on a busy machine, is not counted.
    const RunResult waited = RunOne(
        []() -> std::string {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return "waited";
        },
        {0.2, 1ull << 30});
    // The 0.5 s sleep passes the 0.2 s limit on the clock, yet uses almost no processor time, so
    // the run still answers.
    EXPECT_EQ(waited.end, RunEnd::Answered);
    const RunResult hung = RunOne(
        []() -> std::string {
            for (;;) {
            }
        },
        {0.2, 1ull << 30});
    // A busy loop spends processor time and reaches the 0.2 s limit, while its memory stays far
    // below 1ull << 30 bytes.
    EXPECT_EQ(hung.end, RunEnd::TimeLimit);
    EXPECT_GE(hung.processorSeconds, 0.2);
    // One that waits for ever is stopped by the clock: once it has run too long,
    // or gone too long without working.
    const auto waitsForEver = []() -> std::string {
        for (;;) pause();
    };
    // pause() waits for a signal and spends no processor time, so only the clock can end it; here
    // the third limit, 0.5 s, does.
    const RunResult stuck = RunOne(waitsForEver, {0.2, 1ull << 30, 0.5});
    EXPECT_EQ(stuck.end, RunEnd::Stuck);
    EXPECT_GE(stuck.seconds, 0.5);
    // With the third limit set to 0.0, the fourth, 0.3 s, stops it instead.
    const RunResult idle = RunOne(waitsForEver, {0.2, 1ull << 30, 0.0, 0.3});
    EXPECT_EQ(idle.end, RunEnd::Stuck);
    EXPECT_GE(idle.seconds, 0.3);

    // Memory is touched page by page, slowly enough for the watch to see it grow.
    const RunResult grew = RunOne(
        []() -> std::string {
            for (;;) {
                // Each block is 16 << 20 bytes and memset writes every byte of it, so each pass
                // adds that much touched memory. Against a 200 << 20 limit, the thirteenth block
                // (208 << 20) is the first to pass it, well before 20 s.
                auto* block = static_cast<char*>(std::malloc(16 << 20));
                std::memset(block, 1, 16 << 20);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        },
        {20.0, 200ull << 20});
    EXPECT_EQ(grew.end, RunEnd::MemoryLimit);
    EXPECT_LT(grew.seconds, 20.0);
}

// Seven runs share three children, and run i sleeps 7 - i ms, so later runs tend to finish first.
// The answers are sorted, so the test checks only that each of the seven came back exactly once.
TEST(SweepIsolatedRun, EveryStartedRunIsReportedOnceWhateverItsOrder) {
    CIsolatedRuns runs(3, {});
    std::vector<std::string> answers;
    for (int i = 0; i < 7; ++i)
        runs.Start(
            [i] {
                std::this_thread::sleep_for(std::chrono::milliseconds(7 - i));
                return std::to_string(i);
            },
            [&](const RunResult& result) { answers.push_back(result.answer); });
    runs.Wait();
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
}
