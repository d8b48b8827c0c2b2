/*
 * Tests the module checker on copies of the sample module. The first test builds a fresh copy for
 * each row, plants text edits, removals or renames, and may run a preparation step. It then runs
 * RunModuleCheck with its output captured. Each row needs exactly one line per expected problem
 * plus a summary line, an exit status of 0 or 1, and each expected line present as a prefix after
 * the folder path, with "@" standing for the line the edit landed on. No output line may hold a
 * run of more than 300 non-space bytes or a control byte. The second test runs the check on the
 * untouched sample, then plays every chapter's pages, areas, encounters, worn items and end pages,
 * and fails if the shell recorded any box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_test_support.h"
#include "game/dialogs/chapter_end/win_dlg.h"
#include "game/dialogs/front/chapter_dlg.h"
#include "game/dialogs/front/intro_dlg.h"
#include "game/dialogs/maps/help_dlg.h"
#include "game/dialogs/maps/world_map_dlg.h"
#include "game/module_check.h"
#include "packer/archive_builder.h"
#include "rules/module.h"
#include "support/sample_game.h"
#include "support/sample_module.h"
#include "support/temp_dir.h"
#include "ui/ui_image.h"
#include "world/item.h"

namespace {

namespace fs = std::filesystem;
using QuillmereTest::TempDir;

// With `from` set, its first occurrence in `file` is replaced by `to`. With `from` empty, an empty
// `to` deletes the file and a non-empty `to` renames it.
struct Edit {
    // `from` occurs in the sample's `file`; "" takes the file away, or moves it to `to`.
    std::string file, from, to;
};

// Every ".drav" text file below `folder` rewritten by `rewrite`; an archive is no text.
void RewriteAll(const fs::path& folder, const std::function<std::string(std::string)>& rewrite) {
    // Recurses into chapter folders too.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".drav") continue;
        const std::string text = QuillmereTest::ReadTextFile(entry.path());
        // A text holding a NUL byte is taken as an archive and left alone. The rest are rewritten
        // in binary mode, so "\r\n" reaches the disk unchanged.
        if (text.find('\0') == std::string::npos) std::ofstream(entry.path(), std::ios::binary) << rewrite(text);
    }
}

// Replaces every occurrence. The search resumes after the inserted text, so a `to` that contains
// `from` is not scanned again: Replaced("a\nb", "\n", "\r\n") gives "a\r\nb" once, with no loop.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each kind of author's slip, planted in a copy of the sample: the check tells each
// once, at its file and line, and nothing that only follows from it; checks every
// other file as well; and ends with one summary.
TEST(ModuleCheck, EachProblemIsToldOnceAtItsFileAndLine) {
    // One case. Its name becomes the trace scope, so a failure shows which case broke.
    struct Row {
        std::string name;
        std::vector<Edit> edits;
        // Each a line of its own, after the folder and before the summary; "FILE:@"
        // stands for the line of FILE the edit was planted at.
        std::vector<std::string> told;
        // Done to the copy after the edits.
        std::function<void(const fs::path&)> prepare = {};
    };
    // An item line copied verbatim. The "defined twice" row inserts it before the dagger, so gold
    // is defined a second time in the same file.
    const std::string gold = "  gold \"Gold\" \"Gold Coins\" ( 255 215 0 ) \"Coins.\" i_coins 0 coin 0 1 money </item>\n";
    // The first row is the untouched sample and must report nothing. Several later rows expect
    // only a prefix ending in ": ", accepting any message at that line.
    const std::vector<Row> rows = {
        {"the sample as it is", {}, {}},
        {"a global file's number", {{"global_items.drav", "( 255 215 0 )", "( 255 1e308 0 )"}},
         {"global_items.drav:@: "}},
        {"an encounter off the grid", {{"1/reed_marsh.drav", "witch_fire ( 3 2 )", "witch_fire ( 2147483647 2 )"}},
         {"1/reed_marsh.drav:@: encounter \"witch_fire\" at cell (2147483647 2) lies off the grid"}},
        {"a script that does not compile",
         {{"1/reed_marsh.drav", "drav_message( context, \"A whistle", "drav_message( context,, \"A whistle"}},
         {"1/reed_marsh.drav:@: "}},
        {"an exit to an entry the area lacks", {{"1/reedwater_landing.drav", "( reed_marsh landing )", "( reed_marsh lnding )"}},
         {"1/reedwater_landing.drav:@: the exit \"marsh_path\" leads to the entry \"lnding\" of \"reed_marsh\""}},
        {"an exit to an entry named in a text before it",
         {{"1/reedwater_landing.drav", "( reed_marsh landing )", "( reed_marsh dock )"}},
         {"1/reedwater_landing.drav:@: the exit \"marsh_path\" leads to the entry \"dock\" of \"reed_marsh\""}},
        {"an encounter's unknown monster", {{"1/reed_marsh.drav", "hide_lookout hide_lookout", "hide_lookout hide_lokout"}},
         {"1/reed_marsh.drav:@: encounter \"smugglers_hide\": no monster \"hide_lokout\" is defined"}},
        {"an item defined twice", {{"global_items.drav", "  dagger\n", gold + " <item>\n  dagger\n"}},
         {"global_items.drav:@: item \"gold\" is defined twice, first at "}},
        {"a module's version", {{"1/world.drav", "  Orvex\n  5\n", "  Orvex\n  9\n"}},
         {"1/world.drav:5: module version 9 is above 5"}},
        {"a script's item", {{"2/monsters.drav", "drav_remove_item( context, \"marrows_ledger\" )", "drav_remove_item( context, \"ledger\" )"}},
         {"2/monsters.drav:@: drav_remove_item names the item \"ledger\", which no file defines"}},
        {"a script's quest", {{"1/monsters.drav", "drav_assign_quest( context, \"ferry_passage\" )", "drav_assign_quest( context, \"ferry\" )"}},
         {"1/monsters.drav:@: drav_assign_quest names the quest \"ferry\", which no file defines"}},
        {"a script's faction", {{"1/monsters.drav", "drav_set_faction_rank( context, \"ferrymen\"", "drav_set_faction_rank( context, \"ferrymn\""}},
         {"1/monsters.drav:@: drav_set_faction_rank names the faction \"ferrymn\", which no file defines"}},
        {"a script's journey",
         {{"1/monsters.drav", "\"reedwater_map\", \"\" )", "\"reed_marsh\", \"pier\" )"}},
         {"1/monsters.drav:@: drav_goto_area leads to the entry \"pier\" of \"reed_marsh\""}},
        {"a reply's talk state", {{"1/monsters.drav", "heron statue want?\", \"heron\"", "heron statue want?\", \"heorn\""}},
         {"1/monsters.drav:@: drav_add_talk_path names the talk state \"heorn\", which its conversation lacks"}},
        {"names in a script's comments and strings, and a journal entry of no quest",
         {{"1/monsters.drav", "\"Fair winds, old man.\", \"\" )",
           "\"Fair winds, old man.\", \"\" ) --[[ drav_goto_state( context, \"nowhere\" ) ]]\n"
           " drav_talk( context, 'He hums drav_give_item( context, \"pole\" )' .. [==[ drav_has_item( context, \"oar\" ) ]==] )\n"
           " drav_journal( context, \"\", \"witch_lost\" ) -- drav_assign_quest( context, \"ferry\" )"}},
         {}},
        {"a script's journal entry", {{"2/monsters.drav", "\"held_boats\", \"sefton_waits\"", "\"held_boats\", \"sefton_wait\""}},
         {"2/monsters.drav:@: drav_journal names the journal entry \"sefton_wait\", which no file defines"}},
        {"a script's journal quest", {{"2/monsters.drav", "\"held_boats\", \"sluice_open\"", "\"held_boat\", \"sluice_open\""}},
         {"2/monsters.drav:@: drav_journal names the quest \"held_boat\", which no file defines"}},
        {"a script that does not compile below a text over two lines",
         {{"1/monsters.drav", "on this river, and never", "on this river,\n and never"},
          {"1/monsters.drav", "\"Fair winds, old man.\", \"\" )", "\"Fair winds, old man.\", \"\" ) x = = 1"}},
         {"1/monsters.drav:@: monster \"ferryman_elder\": unexpected symbol near '='"}},
        {"a shared file's script",
         {{"global_monsters.drav", "  shield\n",
           "  <talk> <state> start <lua> drav_give_item( context, \"pole\" ) </lua> </state> </talk> shield\n"}},
         {"global_monsters.drav:@: drav_give_item names the item \"pole\", which no file defines"}},
        {"a monster's faction", {{"1/monsters.drav", "<faction> reed_wardens 0", "<faction> reed_warden 0"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": the faction \"reed_warden\", which no file defines"}},
        {"a misspelt element", {{"1/monsters.drav", "<faction> reed_wardens 0 </faction>", "<facton> reed_wardens 0 </facton>"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": <facton> is no element of a monster definition"}},
        {"a misspelt definition tag", {{"1/monsters.drav", " <monster2>\n  dock_ferryman", " <monster>\n  dock_ferryman"}},
         {"1/monsters.drav:@: expected <monster2> at \"<monster>\""}},
        {"a summoned monster", {{"1/magic.drav", "summon 1hour marsh_wisp", "summon 1hour marsh_wsp"}},
         {"1/magic.drav:@: the spell \"call_wisp\" summons the monster \"marsh_wsp\", which no file defines"}},
        {"a map's picture", {{"2/ashcombe_map.drav", "\"ashcombe_map.jpg\"", "\"ashcombe.jpg\""}},
         {"2/ashcombe_map.drav:@: the map's picture \"ashcombe.jpg\" is not in the module's map files"}},
        {"an area's sound", {{"1/reedwater_landing.drav", "<sound> \"river_flow.mp3\"", "<sound> \"river.mp3\""}},
         {"1/reedwater_landing.drav:@: the sound \"river.mp3\", which the game plays in the area: "}},
        {"an area's sound that does not decode",
         {{"1/reed_marsh.drav", "<sound> \"frogs_night.mp3\"", "<sound> \"frogs_night.mp3\""}},
         {"1/reed_marsh.drav:@: the sound \"frogs_night.mp3\", which the game plays in the area: "},
         [](const fs::path& copy) { std::ofstream(copy / "audio/frogs_night.mp3", std::ios::binary) << "no sound"; }},
        {"a game sound that does not decode", {},
         {"audio/click.wav: the sound does not decode as WAV or MP3 (a sound the game plays"},
         [](const fs::path& copy) { std::ofstream(copy / "audio/click.wav", std::ios::binary) << "RIFF no sound"; }},
        {"an area file others lead to", {{"1/reed_marsh.drav", "<rows> ( 25 12 )", "<rows> ( 25 x12 )"}},
         {"1/reed_marsh.drav:@: expected an unsigned number at \"x12\""}},
        {"a monster's graphic no file defines", {{"1/monsters.drav", "<graphic> m_smuggler", "<graphic> m_smugglr"}},
         {"1/monsters.drav:@: the monster \"smuggler_captain\" is drawn with \"m_smugglr\""}},
        {"a floating figure without its flag", {{"1/monsters.drav", "<graphic> m_smuggler", "<graphic> m_spirit"}},
         {"1/monsters.drav:@: the monster \"smuggler_captain\" is drawn with \"m_spirit\", whose figure "
          "\"floater\" has no place for the wand and potion"}},
        {"an item's graphic", {{"global_items.drav", "  i_dagger\n", "  i_dager\n"}},
         {"global_items.drav:@: the item \"dagger\" is drawn with \"i_dager\""}},
        {"an object's graphic", {{"1/world.drav", "sign_post solid", "sign_pst solid"}},
         {"1/world.drav:@: the object \"landing_sign\" is drawn with \"sign_pst\""}},
        {"a tile's graphic", {{"global_world.drav", "floor_planks (", "floor_plank ("}},
         {"global_world.drav:@: the tile \"plank_floor\" is drawn with \"floor_plank\""}},
        {"an area's sky", {{"1/reed_marsh.drav", "<sky> sky_river_dusk", "<sky> sky_rivr"}},
         {"1/reed_marsh.drav:@: the sky \"sky_rivr\""}},
        {"a win page's picture", {{"1/win.drav", "\"win1_marsh.jpg\"", "\"win1_mash.jpg\""}},
         {"1/win.drav:@: the page's picture \"win1_mash.jpg\" is not among the chapter's ui files"}},
        {"a chapter's picture", {{"2/thumb.jpg", "", ""}}, {"2/thumb.jpg: missing, or not a picture that reads"}},
        {"a sound every chapter plays", {{"audio/click.wav", "", ""}}, {"audio/click.wav: cannot open: No such file or directory (a sound the game plays"}},
        {"an object's sound", {{"1/world.drav", "\"water_trickle.mp3\"", "\"water_trickl.mp3\""}},
         {"1/world.drav:@: the object \"landing_fountain\" sounds \"water_trickl.mp3\""}},
        {"the interface's archive", {{"uiwin32.drav", "", ""}}, {"uiwin32.drav: cannot open: No such file or directory (the game does not start without"}},
        {"the title screen's words", {{"icon/g_text1.drav", "", ""}}, {"icon/g_text1.drav: "}},
        {"a count naming an absent chapter", {{"1/chapter.drav", "( 1 2 ) 1", "( 1 3 ) 1"}},
         {"1/chapter.drav:@: the count of chapters, 3, names chapter 3, which the module does not hold"}},
        {"a gap the count passes over", {{"1/chapter.drav", "( 1 2 ) 1", "( 1 3 ) 1"}, {"2", "", "3"}},
         {"1/chapter.drav:@: the count of chapters, 3, names chapter 2, which the module does not hold"}},
        {"text after the area", {{"1/reed_marsh.drav", "</area>", "</area> <area>"}},
         {"1/reed_marsh.drav:@: data after the file's element"}},
        {"two files, each told",
         {{"1/monsters.drav", "( 10 20 )", "( 2147483647 20 )"},
          {"2/monsters.drav", "drav_remove_item( context, \"marrows_ledger\" )", "drav_remove_item( context, \"ledger\" )"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": expected an action speed", "2/monsters.drav:@: "}},
        {"lines ended by a carriage return and a line feed, blanks by tabs", {}, {},
         [](const fs::path& copy) {
             // Blanks that open a line become tabs first, then every line feed gets a carriage
             // return: "a\n b" becomes "a\n\tb", then "a\r\n\tb". The row expects no problems.
             RewriteAll(copy, [](const std::string& text) { return Replaced(Replaced(text, "\n ", "\n\t"), "\n", "\r\n"); });
         }},
        {"lines ended by a carriage return alone", {{"1/magic.drav", "summon 1hour marsh_wisp", "summon 1hour marsh_wsp"}},
         {"1/magic.drav:@: the spell \"call_wisp\" summons the monster \"marsh_wsp\""},
         [](const fs::path& copy) { RewriteAll(copy, [](const std::string& text) { return Replaced(text, "\n", "\r"); }); }},
        {"a missing file", {{"1/quests.drav", "", ""}}, {"1/quests.drav: cannot open: No such file or directory"}},
        {"a stray link to itself", {}, {"1/loop.drav: cannot open: Too many levels of symbolic links"},
         [](const fs::path& copy) { fs::create_symlink("loop.drav", copy / "1/loop.drav"); }},
        {"a packed chapter", {{"2/monsters.drav", "drav_remove_item( context, \"marrows_ledger\" )", "drav_remove_item( context, \"ledger\" )"}},
         {"module2.drav(_chapter_/monsters.drav):@: drav_remove_item names the item \"ledger\""},
         [](const fs::path& copy) {
             // Chapter 2 is packed into module2.drav and its folder removed, so the check reads it
             // from the archive. The expected name then takes the archive form recorded in
             // plantedLine.
             QuillmereTools::WriteArchive(QuillmereTools::CollectModuleFiles(copy.string(), 2), (copy / "module2.drav").string());
             fs::remove_all(copy / "2");
         }},
        // Repeated cut short and written out, as every line is.
        {"a name of 60,000 bytes", {{"1/monsters.drav", "<faction> reed_wardens 0", "<faction> " + std::string(60000, 'w') + " 0"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": the faction \"" + std::string(117, 'w') + "..." + std::string(116, 'w') + "\","}},
        {"control bytes in a name", {{"1/monsters.drav", "<faction> reed_wardens 0", "<faction> reed\x1b[31m\x7f\xc2\x9b 0"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": the faction \"reed\\x1B[31m\\x7F\\xC2\\x9B\""}},
    };
    // Each row gets its own temporary copy, so no edit leaks into a later row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy of the sample as the build assembles it, its pictures drawn.
        TempDir folder;
        // Copies recursively, so chapter and audio subfolders come along.
        fs::copy(QuillmereTest::SampleFolderRoot(), folder.Path(), fs::copy_options::recursive);
        // Maps a file name, and its archive form, to the line number its edit was planted at, as
        // text.
        std::map<std::string, std::string> plantedLine;
        for (const Edit& edit : row.edits) {
            // A removal or rename plants no line, so its expected output carries no "@".
            if (edit.from.empty()) {
                if (edit.to.empty()) fs::remove(folder / edit.file);
                else fs::rename(folder / edit.file, folder / edit.to);
                continue;
            }
            std::string text = QuillmereTest::ReadTextFile(folder / edit.file);
            const std::size_t at = text.find(edit.from);
            // An ASSERT here ends the whole test, not just this row, when the sample lacks the
            // text an edit expects.
            ASSERT_NE(at, std::string::npos) << edit.file << " holds no " << edit.from;
            // The line is one plus the newlines before the match: a match on the third line
            // follows two newlines and gives "3". Prepare runs later, so the count is taken on the
            // sample's line-feed text.
            const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
            plantedLine[edit.file] = line;
            // A chapter's file as its archive names it.
            if (edit.file.find('/') != std::string::npos)
                plantedLine["module" + edit.file.substr(0, 1) + ".drav(_chapter_" + edit.file.substr(1) + ")"] = line;
            // The std::string replace edits the text in place and returns it, so the edited text
            // is what gets written.
            folder.WriteFile(edit.file, text.replace(at, edit.from.size(), edit.to));
        }
        // Runs after the edits, so a rewrite such as the carriage-return one also covers the
        // planted text.
        if (row.prepare) row.prepare(folder.Path());
        std::ostringstream said;
        // Exit status: 0 when nothing is reported, 1 when problems are (checked below).
        const int status = DRAV::RunModuleCheck(folder.Path().string(), said);
        const std::string out = said.str();
        std::vector<std::string> lines;
        // Splits the output into lines and drops empty ones.
        for (std::istringstream text(out); !text.eof();)
            if (std::string line; std::getline(text, line) && !line.empty()) lines.push_back(line);
        // No line repeats more than a few hundred bytes of a name, nor a byte a terminal obeys.
        for (const std::string& line : lines) {
            // The run counts bytes since the last space. The 60,000-byte row's expected name,
            // quote, 117 bytes, "...", 116 bytes, quote and comma, makes a run of 239, within the
            // limit.
            std::size_t run = 0;
            for (const char c : line) {
                run = c == ' ' ? 0 : run + 1;
                EXPECT_LE(run, 300u) << line.substr(0, 400);
                // The char is cast before the comparison, so bytes such as 0xC2 in escaped UTF-8
                // pass. Bytes below 0x20 and 0x7F fail, which is why the control-byte row expects
                // "\x" escapes.
                EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << line.substr(0, 400);
                // Stops at a line's first fault, so a long bad line fails once instead of once per
                // byte.
                if (run > 300 || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) break;
            }
        }
        // Nothing more: what only follows from a mistake is not told.
        EXPECT_EQ(lines.size(), row.told.size() + 1) << out;
        // With no output at all, the count check above has already failed and there is nothing
        // left to match.
        if (lines.empty()) continue;
        EXPECT_EQ(status, row.told.empty() ? 0 : 1) << out;
        // Summary format: no rows told gives "no problems", one gives "1 problem", two gives "2
        // problems", always after the folder path and the chapter count.
        EXPECT_EQ(lines.back(), folder.Path().string() + ": 2 chapters checked, " +
                                    (row.told.empty() ? std::string("no") : std::to_string(row.told.size())) +
                                    (row.told.size() == 1 ? " problem" : " problems"));
        // Taken by value, so filling in the line changes only this copy.
        for (std::string told : row.told) {
            const std::size_t colon = told.find(":@");
            if (colon != std::string::npos) told.replace(colon + 1, 1, plantedLine[told.substr(0, colon)]);
            // The summary line is excluded. An rfind at position 0 tests for a prefix, so the
            // expected text may stop anywhere within the checker's line.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end() - 1, [&](const std::string& line) {
                return line.rfind(folder.Path().string() + "/" + told, 0) == 0;
            })) << told << " in\n" << out;
        }
    }
}

// The id of the first picture of `element`, groups searched through; -1 for none.
int FirstPicture(const DRAVUI::CUIElement& element) {
    // Searches depth-first and returns the first picture in child order.
    if (auto* image = dynamic_cast<const DRAVUI::CUIImage*>(&element)) return image->GetImageId();
    if (auto* group = dynamic_cast<const DRAVUI::CUIGroup*>(&element))
        for (const auto& child : group->GetChildren())
            if (int id = FirstPicture(*child); id != -1) return id;
    return -1;
}

// What the check passes, the game plays without a load error: every chapter's
// pages each with its picture read, every area entered with its patches fired and
// each stage of every encounter met, every monster drawn there and every item a
// hero of either kind wears, every travel map, every help page, and the chapter's
// end page by page.
TEST(ModuleCheck, WhatItPassesPlaysThroughWithoutALoadError) {
    std::ostringstream said;
    const fs::path root = QuillmereTest::SampleFolderRoot();
    // Precondition: the untouched sample passes, so the play-through tests only what the check
    // accepted.
    ASSERT_EQ(DRAV::RunModuleCheck(root.string(), said), 0) << said.str();
    QuillmereTest::ShellOnSample shell;
    ASSERT_TRUE(shell.loaded);
    CDRAVApp& app = shell.app;
    // Returns the first picture id among the top-level elements in order, or -1 when none is
    // shown. The pages below expect an id of at least 1000.
    const auto shownPicture = [&] {
        for (const auto& element : app.GetUIManager().GetElements())
            if (int id = FirstPicture(*element); id != -1) return id;
        return -1;
    };
    // Marks every cell seen so the whole area is drawn, then loads graphics and paints. The ASSERT
    // only returns from this lambda, so the test goes on to the next area.
    const auto draw = [&](DRAV::CArea& area) {
        for (std::uint32_t column = 0; column < area.GetColumns(); ++column)
            for (std::uint32_t row = 0; row < area.GetRows(); ++row) area.GetSeenCells().Set(column, row, true);
        app.HandleMessage(CDRAVApp::kAppLoadGraphics, 0, 0);
        app.HandleMessage(WM_PAINT, 0, 0);
        ASSERT_TRUE(app.IsGameViewReady()) << area.GetName();
    };
    for (int chapter : {1, 2}) {
        // Each chapter gets a fresh game whose hero is named Wren, and its engine is swapped into
        // the one shell.
        QuillmereTest::SampleGame game(chapter, [](DRAV::CActor& hero) { hero.SetName("Wren"); });
        const DRAV::CModule& module = game.Module();
        CDRAVAppTestAccess::SetEngine(app, game.EnginePtr());
        CDRAVAppTestAccess::StartPlaying(app);
        // at() throws if the app's chapter table lacks the chapter.
        CDRAVChapterInfo* record = app.GetChapterTable().at(chapter).get();
        for (auto page : {std::shared_ptr<CDRAVDlg>(std::make_shared<CIntroDlg>(&app, record)),
                          std::shared_ptr<CDRAVDlg>(std::make_shared<CChapterDlg>(&app, chapter))}) {
            app.SetDialog(true, page);
            EXPECT_GE(shownPicture(), 1000) << page->GetTitle();
        }
        // Definition files are skipped; the other .drav files in a chapter folder are taken as
        // areas or travel maps.
        const std::set<std::string> definitions = {"chapter", "items", "journal", "magic",
                                                   "monsters", "quests", "win", "world"};
        for (const auto& file : fs::directory_iterator(root / std::to_string(chapter))) {
            const std::string name = file.path().stem().string();
            if (file.path().extension() != ".drav" || definitions.count(name)) continue;
            // A travel map is only opened in view mode, with no current location, and is never
            // entered.
            if (module.IsTravelMap(name)) {
                app.SetDialog(true, std::make_shared<CDRAVWorldMapDlg>(&app, name, "", false));
                continue;
            }
            SCOPED_TRACE(name);
            // Arrives at the area's first entry, so every area is expected to name at least one.
            game.Arrive(name, module.GetAreaEntryNames(name).front());
            std::vector<std::string> tags;
            // All tags are gathered before any is set, so SetTag never runs while the area's patch
            // list is being walked.
            for (const auto& patch : game.Area().GetPatches()) tags.push_back(patch->GetTriggerTag());
            for (const std::string& tag : tags) game.Engine().SetTag(tag, false);
            // Stages start at 1, so every stage after the first is reached: an encounter of three
            // stages advances to stage 1, then stage 2.
            for (const DRAV::CPatchActionEncounter& encounter : game.Area().GetEncounters())
                for (std::size_t stage = 1; stage < encounter.stages.size(); ++stage)
                    game.Area().AdvanceEncounterStage(encounter.name, module, stage);
            draw(game.Area());
        }
        DRAV::CActor& hero = *game.Main();
        // The hero gets a color set so a model can be built and drawn for it.
        hero.SetColor(std::make_shared<DRAVGraph::CGraphicColors>());
        for (DRAV::Gender gender : {DRAV::GENDER_MALE, DRAV::GENDER_FEMALE}) {
            hero.SetGender(gender);
            // The ternary treats a gender that converts to true as female and takes the first head
            // of that kind.
            hero.SetGraphicName((gender ? module.GetFemaleHeads() : module.GetMaleHeads()).front()->word);
            for (const auto& [key, definition] : module.GetItemTemplates())
                for (std::int32_t slot = 0; slot < DRAV::kEquipSlotCount; ++slot) {
                    auto item = module.CreateItem(key, 1, DRAV::ThingId{}, 0);
                    if (!hero.FitsSlot(slot, *item)) continue;
                    hero.SetEquipment(static_cast<DRAV::EquipSlot>(slot), item);
                    hero.SetModel(nullptr);
                    draw(game.Area());
                    EXPECT_TRUE(hero.GetModel()) << key;
                    hero.SetEquipment(static_cast<DRAV::EquipSlot>(slot), nullptr);
                }
        }
        // Opens every help page in turn, each replacing the last.
        for (std::int32_t help = 0; help < kHelpPageCount; ++help)
            app.SetDialog(true, std::make_shared<CHelpDlg>(&app, help));
        // Completing the chapter shows its end pages. Each one is closed with Next until no end
        // page remains current.
        app.OnChapterComplete(true);
        while (auto* page = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get())) {
            EXPECT_GE(shownPicture(), 1000) << page->GetPages().front().picture;
            app.CloseDialog(CWinDlg::kNext);
        }
        // Clears the dialogs before the next chapter's engine is swapped in.
        CDRAVAppTestAccess::DropDialogs(app);
    }
    // The streamed message is only evaluated when the check fails, so front() is only called when
    // a box was recorded.
    EXPECT_TRUE(shell.recorder.boxes.empty()) << shell.recorder.boxes.front().second;
}

}  // namespace
