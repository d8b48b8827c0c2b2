#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/module_check.h"
#include "packer/archive_builder.h"
#include "support/sample_module.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using QuillmereTest::TempDir;

struct Edit {
    std::string file, from, to;  // `from` occurs in the sample's `file`
};

// Every ".drav" file below `folder` rewritten by `rewrite`.
void RewriteAll(const fs::path& folder, const std::function<std::string(std::string)>& rewrite) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".drav") {
            const std::string text = QuillmereTest::ReadTextFile(entry.path());
            std::ofstream(entry.path(), std::ios::binary) << rewrite(text);
        }
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each kind of author's slip, planted in a copy of the sample: the check tells each
// once, at its file and line, and nothing that only follows from it; checks every
// other file as well; and ends with one summary.
TEST(ModuleCheck, EachProblemIsToldOnceAtItsFileAndLine) {
    struct Row {
        std::string name;
        std::vector<Edit> edits;
        // Each a line of its own, after the folder and before the summary; "FILE:@"
        // stands for the line of FILE the edit was planted at.
        std::vector<std::string> told;
        // Done to the copy after the edits.
        std::function<void(const fs::path&)> prepare = {};
    };
    const std::string gold = "  gold \"Gold\" \"Gold Coins\" ( 255 215 0 ) \"Coins.\" i_coins 0 coin 0 1 money </item>\n";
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
         {"1/reedwater_landing.drav:@: the sound \"river.mp3\" is not in the module's audio files"}},
        {"an area file others lead to", {{"1/reed_marsh.drav", "<rows> ( 25 12 )", "<rows> ( 25 x12 )"}},
         {"1/reed_marsh.drav:@: expected an unsigned number at \"x12\""}},
        {"two files, each told",
         {{"1/monsters.drav", "( 10 20 )", "( 2147483647 20 )"},
          {"2/monsters.drav", "drav_remove_item( context, \"marrows_ledger\" )", "drav_remove_item( context, \"ledger\" )"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": expected an action speed", "2/monsters.drav:@: "}},
        {"lines ended by a carriage return and a line feed, blanks by tabs", {}, {},
         [](const fs::path& copy) {
             RewriteAll(copy, [](const std::string& text) { return Replaced(Replaced(text, "\n ", "\n\t"), "\n", "\r\n"); });
         }},
        {"lines ended by a carriage return alone", {{"1/magic.drav", "summon 1hour marsh_wisp", "summon 1hour marsh_wsp"}},
         {"1/magic.drav:@: the spell \"call_wisp\" summons the monster \"marsh_wsp\""},
         [](const fs::path& copy) { RewriteAll(copy, [](const std::string& text) { return Replaced(text, "\n", "\r"); }); }},
        {"a missing file", {}, {"1/quests.drav: cannot open: No such file or directory"},
         [](const fs::path& copy) { fs::remove(copy / "1/quests.drav"); }},
        {"a stray link to itself", {}, {"1/loop.drav: cannot open: Too many levels of symbolic links"},
         [](const fs::path& copy) { fs::create_symlink("loop.drav", copy / "1/loop.drav"); }},
        {"a packed chapter", {{"2/monsters.drav", "drav_remove_item( context, \"marrows_ledger\" )", "drav_remove_item( context, \"ledger\" )"}},
         {"module2.drav(_chapter_/monsters.drav):@: drav_remove_item names the item \"ledger\""},
         [](const fs::path& copy) {
             QuillmereTools::WriteArchive(QuillmereTools::CollectModuleFiles(copy.string(), 2), (copy / "module2.drav").string());
             fs::remove_all(copy / "2");
         }},
        // Repeated cut short and written out, as every line is.
        {"a name of 60,000 bytes", {{"1/monsters.drav", "<faction> reed_wardens 0", "<faction> " + std::string(60000, 'w') + " 0"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": the faction \"" + std::string(117, 'w') + "..." + std::string(116, 'w') + "\","}},
        {"control bytes in a name", {{"1/monsters.drav", "<faction> reed_wardens 0", "<faction> reed\x1b[31m\x7f\xc2\x9b 0"}},
         {"1/monsters.drav:@: monster \"reed_smuggler\": the faction \"reed\\x1B[31m\\x7F\\xC2\\x9B\""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy of the sample as the build assembles it, its pictures drawn.
        TempDir folder;
        fs::copy(QuillmereTest::SampleFolderRoot(), folder.Path(), fs::copy_options::recursive);
        std::map<std::string, std::string> plantedLine;
        for (const Edit& edit : row.edits) {
            std::string text = QuillmereTest::ReadTextFile(folder / edit.file);
            const std::size_t at = text.find(edit.from);
            ASSERT_NE(at, std::string::npos) << edit.file << " holds no " << edit.from;
            const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
            plantedLine[edit.file] = line;
            // A chapter's file as its archive names it.
            if (edit.file.find('/') != std::string::npos)
                plantedLine["module" + edit.file.substr(0, 1) + ".drav(_chapter_" + edit.file.substr(1) + ")"] = line;
            folder.WriteFile(edit.file, text.replace(at, edit.from.size(), edit.to));
        }
        if (row.prepare) row.prepare(folder.Path());
        std::ostringstream said;
        const int status = DRAV::RunModuleCheck(folder.Path().string(), said);
        const std::string out = said.str();
        std::vector<std::string> lines;
        for (std::istringstream text(out); !text.eof();)
            if (std::string line; std::getline(text, line) && !line.empty()) lines.push_back(line);
        // No line repeats more than a few hundred bytes of a name, nor a byte a terminal obeys.
        for (const std::string& line : lines) {
            std::size_t run = 0;
            for (const char c : line) {
                run = c == ' ' ? 0 : run + 1;
                EXPECT_LE(run, 300u) << line.substr(0, 400);
                EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << line.substr(0, 400);
                if (run > 300 || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) break;
            }
        }
        // Nothing more: what only follows from a mistake is not told.
        EXPECT_EQ(lines.size(), row.told.size() + 1) << out;
        if (lines.empty()) continue;
        EXPECT_EQ(status, row.told.empty() ? 0 : 1) << out;
        EXPECT_EQ(lines.back(), folder.Path().string() + ": 2 chapters checked, " +
                                    (row.told.empty() ? std::string("no") : std::to_string(row.told.size())) +
                                    (row.told.size() == 1 ? " problem" : " problems"));
        for (std::string told : row.told) {
            const std::size_t colon = told.find(":@");
            if (colon != std::string::npos) told.replace(colon + 1, 1, plantedLine[told.substr(0, colon)]);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end() - 1, [&](const std::string& line) {
                return line.rfind(folder.Path().string() + "/" + told, 0) == 0;
            })) << told << " in\n" << out;
        }
    }
}

}  // namespace
