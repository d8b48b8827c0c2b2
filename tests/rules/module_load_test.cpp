// Loading the sample chapter as a whole, from the folder tree and from the
// archive, and what a missing or broken file does to the load.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/brain/brain_functions.h"
#include "common/data_file_path.h"
#include "rules/module.h"
#include "rules/monsters/actor_template.h"
#include "rules_test_util.h"
#include "support/error_code.h"
#include "support/expect_drav.h"
#include "support/sample_module.h"
#include "support/temp_dir.h"

using namespace DRAV;
using QuillmereTest::ErrorCodeOf;
using RulesTest::ExpectThrowsCode;
using RulesTest::SampleCopy;

namespace {

// Loads the sample chapter into a CModule end to end and checks both what a good load yields and
// how a broken file stops it. The first two tests load the sample as it ships, through the folder
// source and the archive source. Every other test takes a SampleCopy, changes one file with Write,
// Edit or Remove, and expects Load to throw a DRAV error. That error's code and message must name
// the file, often with its line and the key in quotes. Each module has its brain functions set
// before Load, and each Load asks for chapter 1 against kExpected, the Orvex range at 5, 0.
const CModuleVersionRange kExpected("Orvex", 5, 0);

// Collects each entry's first member in the order the map iterates. Comparing two such vectors
// therefore compares the key sets and their order, never the definitions behind the keys.
template <typename Map>
std::vector<std::string> KeysOf(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}


}  // namespace

// The same content read through the folder source and the archive source must give equal keys in
// every template, quest, journal, faction, spell and item map.
TEST(ModuleLoad, SampleLoadsTheSameFromFolderAndArchive) {
    CModule fromFolder;
    fromFolder.SetBrainFunctions(DRAV::GetBrainFunctions());
    fromFolder.Load(1, &kExpected, QuillmereTest::SampleFolderSource());
    CModule fromArchive;
    fromArchive.SetBrainFunctions(DRAV::GetBrainFunctions());
    fromArchive.Load(1, &kExpected, QuillmereTest::SampleArchiveSource());

    EXPECT_EQ(KeysOf(fromFolder.GetTileTemplates()), KeysOf(fromArchive.GetTileTemplates()));
    EXPECT_EQ(KeysOf(fromFolder.GetObjectTemplates()), KeysOf(fromArchive.GetObjectTemplates()));
    EXPECT_EQ(KeysOf(fromFolder.GetQuests()), KeysOf(fromArchive.GetQuests()));
    EXPECT_EQ(KeysOf(fromFolder.GetJournalTexts()), KeysOf(fromArchive.GetJournalTexts()));
    EXPECT_EQ(KeysOf(fromFolder.GetFactions()), KeysOf(fromArchive.GetFactions()));
    EXPECT_EQ(KeysOf(fromFolder.GetSpells()), KeysOf(fromArchive.GetSpells()));
    EXPECT_EQ(KeysOf(fromFolder.GetItemTemplates()), KeysOf(fromArchive.GetItemTemplates()));
    EXPECT_EQ(KeysOf(fromFolder.GetMonsterTemplates()), KeysOf(fromArchive.GetMonsterTemplates()));
    // Without this check, two loads that both came back with no monsters would pass the
    // comparisons above.
    EXPECT_FALSE(fromFolder.GetMonsterTemplates().empty());
}

// Checks the folder load's start-up record and a sample of keyed content that the chapter's areas
// and the global files depend on.
TEST(ModuleLoad, SampleHoldsWhatTheAreasRelyOn) {
    auto source = QuillmereTest::SampleFolderSource();
    CModule module;
    module.SetBrainFunctions(DRAV::GetBrainFunctions());
    module.Load(1, &kExpected, source);
    EXPECT_EQ(module.GetChapter(), 1);
    EXPECT_EQ(module.GetVersion(), 5);
    // The module keeps the source it was loaded from, and that source must compare equal to the
    // one passed in.
    EXPECT_EQ(module.GetPackage(), source);
    EXPECT_EQ(module.GetStartArea(), "reedwater_landing");
    EXPECT_EQ(module.GetStartEntry(), "dock");
    EXPECT_EQ(module.GetStartYear(), 1012u);

    // Both world files contribute, and the areas place exits and piles by key.
    for (const char* key : {"exit", "pile", "tackle_chest", "landing_sign", "heron_statue"})
        EXPECT_NE(module.FindObjectTemplate(key), nullptr) << key;
    // Multitile pieces are found by key#column#row. So ferry_deck#1#1 and boathouse_loft#0#1 exist
    // only if both multitiles were split into pieces at load.
    for (const char* key : {"plank_floor", "boathouse_door", "ferry_deck#1#1", "boathouse_loft#0#1"})
        EXPECT_NE(module.FindTileTemplate(key), nullptr) << key;

    // Asserted first because the flag checks below dereference this pointer.
    const CTileTemplate* sluice = module.FindTileTemplate("sluice_gate");
    ASSERT_NE(sluice, nullptr);
    EXPECT_TRUE(sluice->HasFlag(TILE_FLAG_OPEN));
    EXPECT_TRUE(sluice->HasFlag(TILE_FLAG_RESET));
    EXPECT_NE(module.FindTileTemplate("warden_gate")->GetScript(), nullptr);
    EXPECT_EQ(module.FindObjectTemplate("smugglers_crate")->GetTrap()->GetSpellKey(), "reed_lash");
    EXPECT_EQ(module.FindObjectTemplate("heron_statue")->GetTalkStates().size(), 7u);
    // Only the first 17 characters are compared, which is the length of "Reedwater Landing", so
    // the rest of the sign text can change without breaking the test.
    EXPECT_EQ(module.FindObjectTemplate("landing_sign")->GetSignText().substr(0, 17), "Reedwater Landing");
    EXPECT_FALSE(module.GetQuests().empty());
    EXPECT_FALSE(module.GetJournalTexts().empty());
    EXPECT_NE(FindFaction(module.GetFactions(), "ferrymen"), nullptr);

    // Magic comes from both magic files: multispell instances replace their body,
    // which is no spell of its own, and the sneak power is always there.
    for (const char* key : {"ferry_blessing", "still_water", "s_power-rally1", "s_power-rally3", "s_power-sneak"})
        EXPECT_NE(FindSpell(module.GetSpells(), key), nullptr) << key;
    // The multispell's body key must be absent, while its numbered instances rally1 and rally3
    // were found above.
    EXPECT_EQ(FindSpell(module.GetSpells(), "s_power-rally"), nullptr);

    // Items from both item files, and the potions, scrolls and wands the spells yield.
    for (const char* key : {"gold", "reed_lantern", "ferry_token", "i_potion-ferry_blessing", "i_wand-ferry_blessing",
                            "i_scroll-ferry_blessing"})
        EXPECT_NE(FindItemTemplate(module.GetItemTemplates(), key), nullptr) << key;
}

// A range at version 6 refuses the sample's version 5 record with code 9. A wrong identifier at
// the right version is refused with code 1. Each case gets its own module, so the second load does
// not start from what the first failed load left behind.
TEST(ModuleLoad, WrongModuleRecordFailsTheLoad) {
    CModule module;
    module.SetBrainFunctions(DRAV::GetBrainFunctions());
    const CModuleVersionRange newer("Orvex", 6, 0);
    EXPECT_EQ(ErrorCodeOf([&] { module.Load(1, &newer, QuillmereTest::SampleFolderSource()); }), 9);
    CModule other;
    other.SetBrainFunctions(DRAV::GetBrainFunctions());
    const CModuleVersionRange stranger("Marrow", 5, 0);
    EXPECT_EQ(ErrorCodeOf([&] { other.Load(1, &stranger, QuillmereTest::SampleFolderSource()); }), 1);
}

// Each listed file is removed from a fresh copy of its own, so only one file is missing per load.
// The failure must name the file by its bare name: filename() turns 1/magic.drav into magic.drav,
// so the chapter folder is not expected in the text.
TEST(ModuleLoad, MissingFilesAreNamed) {
    for (const std::string file : {"1/magic.drav", "global_magic.drav", "1/items.drav", "global_items.drav", "1/quests.drav", "1/journal.drav", "global_world.drav", "global_factions.drav",
                                   "global_monsters.drav", "1/monsters.drav"}) {
        SampleCopy copy;
        copy.Remove(file);
        CModule module;
        module.SetBrainFunctions(DRAV::GetBrainFunctions());
        const std::string name = std::filesystem::path(file).filename().string();
        ExpectThrowsCode([&] { module.Load(1, &kExpected, copy.Source()); }, 1, name);
    }
}

// The global world file is rewritten with a start-up of its own. The load fails naming that global
// file, which shows another world file in the sample already supplies the one start-up allowed.
TEST(ModuleLoad, AGlobalStartupOrRepeatedKeyFailsTheLoad) {
    SampleCopy copy;
    copy.Write("global_world.drav",
               "<world> <startup> a b 1 2 3 <male> </male> <female> </female> </startup>"
               " <tiles> </tiles> <objectdefs> </objectdefs> </world>");
    CModule module;
    module.SetBrainFunctions(DRAV::GetBrainFunctions());
    ExpectThrowsCode([&] { module.Load(1, &kExpected, copy.Source()); }, 1, "global_world.drav");

    // The same copy is overwritten, so this load sees a global world file without a start-up. Its
    // only object, tackle_chest, is therefore repeated from another world file, and the error must
    // quote that key.
    copy.Write("global_world.drav",
               "<world> <tiles> </tiles> <objectdefs> "
               "<object> tackle_chest \"Chest\" g solid 1 1 1 </object> </objectdefs> </world>");
    CModule again;
    again.SetBrainFunctions(DRAV::GetBrainFunctions());
    ExpectThrowsCode([&] { again.Load(1, &kExpected, copy.Source()); }, 1, "\"tackle_chest\"");
}

// Monster files are read global first, then chapter, and a later definition of a key replaces an
// earlier one. Two herons in the global file leave the second, Blue Heron, and a chapter heron
// then replaces that one too.
TEST(ModuleLoad, ChapterMonstersOverrideGlobalOnesAndLaterOnesEarlierOnes) {
    SampleCopy copy;
    // A base needs nothing of its own; what is made into actors must be complete.
    copy.Write("global_monsters.drav",
               "<monsters> <monster2> wader <graphic> m_wisp </graphic> <type> none fey 0.5 1 </type>"
               " <level> 1 monster 0 </level> <stats> 6 10 10 10 10 10 </stats>"
               " <brain> neutral false 0 <tags> </tags> <tags> </tags> <ai> stand </ai> <ai> charge </ai> </brain>"
               " </monster2>"
               " <monster2> heron <inherit> wader </inherit> <name> \"Grey Heron\" \"\" 0 0 </name> </monster2>"
               " <monster2> heron <inherit> wader </inherit> <name> \"Blue Heron\" \"\" 0 0 </name> </monster2>"
               " </monsters>");
    // The chapter file is emptied so that only the global definitions decide which heron survives.
    copy.Write("1/monsters.drav", "<monsters> </monsters>");
    CModule module;
    module.SetBrainFunctions(DRAV::GetBrainFunctions());
    module.Load(1, &kExpected, copy.Source());
    ASSERT_NE(module.FindMonsterTemplate("heron"), nullptr);
    EXPECT_EQ(module.FindMonsterTemplate("heron")->GetName(), "Blue Heron");

    // The chapter heron inherits the global wader, which shows a chapter definition can build on a
    // global base.
    copy.Write("1/monsters.drav", "<monsters> <monster2> heron <inherit> wader </inherit>"
                                  " <name> \"Reed Heron\" \"\" 0 0 </name> </monster2> </monsters>");
    CModule chapter;
    chapter.SetBrainFunctions(DRAV::GetBrainFunctions());
    chapter.Load(1, &kExpected, copy.Source());
    EXPECT_EQ(chapter.FindMonsterTemplate("heron")->GetName(), "Reed Heron");

    // Only monster definitions stand in a monsters file.
    copy.Write("1/monsters.drav", "<monsters> <monster> heron </monster> </monsters>");
    CModule wrong;
    wrong.SetBrainFunctions(DRAV::GetBrainFunctions());
    // A <monster> element in place of <monster2> fails the load, and the error names
    // monsters.drav.
    ExpectThrowsCode([&] { wrong.Load(1, &kExpected, copy.Source()); }, 1, "monsters.drav");
}

// Each case edits the chapter monsters file so that one monster loses a required part or names
// something unknown. The load must then fail with code 1, and its message must name the file, the
// monster's quoted key and the reason. For example, removing landing_trader's size gives "no
// size", a radius of 1e308 gives "radius", and the misspelt river_tonik is quoted as the reason.
TEST(ModuleLoad, AMonsterThatCannotBeMadeFailsTheLoadNamingItsFileAndKey) {
    struct Case {
        const char* from;
        const char* to;
        const char* key;
        const char* named;
    };
    // Found at load, not at a spawn or an area load long after.
    const Case cases[] = {
        {"<size> 1.1 1.7 </size>", "", "landing_trader", "no size"},
        {"<size> 1.1 1.7 </size>", "<size> 1e308 1.7 </size>", "landing_trader", "radius"},
        {"<name> \"Marra the Reed Witch\" \"A hedge witch of the marsh who doses the ferrymen against fever, and "
         "knows how to give it too.\" ( 110 150 90 ) 0 </name>",
         "", "reed_witch", "no name"},
        {"<graphic> m_spirit </graphic>", "", "marsh_spirit", "no graphic"},
        {"( smugglers_flare 1 ) boarding_axe", "( smugglers_flare 1 ) boarding_oar", "smuggler_captain",
         "\"boarding_oar\""},
        {"reed_lantern ( gold 40 )", "reed_lamp ( gold 40 )", "landing_trader", "\"reed_lamp\""},
        {"( gold 8 ) river_tonic", "( gold 8 ) river_tonik", "goblin_archer", "\"river_tonik\""},
    };
    for (const Case& c : cases) {
        SampleCopy copy;
        copy.Edit("1/monsters.drav", c.from, c.to);
        CModule module;
        module.SetBrainFunctions(DRAV::GetBrainFunctions());
        // CatchDrav returns the thrown error, or a false value when nothing was thrown. The ASSERT
        // ends this case before that value is dereferenced, printing the replacement text that
        // failed to break the load.
        const auto caught = QuillmereTest::CatchDrav([&] { module.Load(1, &kExpected, copy.Source()); });
        ASSERT_TRUE(caught) << c.to;
        EXPECT_EQ(caught->GetCode(), 1) << caught->GetMessage();
        // All three must appear: the bare file name, the monster key wrapped in double quotes, and
        // the reason text.
        for (const std::string& named : {std::string("monsters.drav"), "\"" + std::string(c.key) + "\"",
                                        std::string(c.named)})
            EXPECT_NE(caught->GetMessage().find(named), std::string::npos) << caught->GetMessage();
    }
}

// Piece counts of 4294967295 columns, 2147483647 columns and 1001 columns each fail naming the
// multitile and its line. Among them are the largest unsigned and signed 32-bit values, as well as
// 1001, which is one past the 1000 cells allowed for a tile size below.
TEST(ModuleLoad, AMultitileLargerThanAnyAreaIsRefused) {
    for (const char* pieces : {"( 2 4294967295 )", "( 2147483647 2 )", "( 1001 1 )"}) {
        SampleCopy copy;
        copy.Edit("1/world.drav", "boathouse_loft ( 2 2 )", std::string("boathouse_loft ") + pieces);
        CModule module;
        module.SetBrainFunctions(DRAV::GetBrainFunctions());
        ExpectThrowsCode([&] { module.Load(1, &kExpected, copy.Source()); }, 1, "world.drav:51: multitile \"boathouse_loft\"");
    }
}

// Numbers the rules loop or multiply on are held to a range where the file is read:
// a speed is a pass of every attack per 10 points, a tile's size 1 to 1000 cells of a
// grid each way, a radius below 0 no size at all, an item count no more than a saved
// game reads back. Each is refused naming its own file,
// not the definition or area that first meets it; the ends of each range load.
TEST(ModuleLoad, NumbersPastTheirRangeAreRefusedNamingTheirFile) {
    // Each case replaces the text in from with to in one sample file. A non-empty named is the
    // text the code 1 failure must contain. An empty named means the edited file must load, which
    // pins each range's ends: speeds ( 1000 -1000 ), a size of 12.5 by 12.5, a 1000 by 1000
    // footprint and an item count of 2147483647.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* named;  // empty: the edit loads
    };
    // Messages carry file:line, with chapter files named without their 1/ folder, as in
    // monsters.drav:259. Several cases sit at 2147483648, one past the signed 32-bit maximum, or
    // at 4294967295, the unsigned maximum, and each must be refused with its range named. A weight
    // of nan is refused as no number at all, before any range is checked.
    const Case cases[] = {
        {"1/monsters.drav", "( 10 20 )", "( 2147483647 20 )", "monsters.drav:259: monster \"reed_smuggler\": expected an action speed from -1000 to 1000"},
        {"1/monsters.drav", "( 10 20 )", "( 10 1001 )", "monsters.drav:259: monster \"reed_smuggler\": expected a movement speed from -1000 to 1000"},
        {"1/monsters.drav", "( 10 20 )", "( -1001 20 )", "monsters.drav:259: monster \"reed_smuggler\": expected an action speed"},
        {"1/monsters.drav", "( 10 20 )", "( 1000 -1000 )", ""},
        {"global_monsters.drav", "<size> 1.2 1.8 </size>", "<size> -1 1.8 </size>",
         "global_monsters.drav:22: monster \"ferryman\": expected a radius from 0 to 12.5"},
        {"global_monsters.drav", "<size> 1.2 1.8 </size>", "<size> 71.2 1.8 </size>",
         "global_monsters.drav:22: monster \"ferryman\": expected a radius from 0 to 12.5 at \"71.2\""},
        {"global_monsters.drav", "<size> 1.2 1.8 </size>", "<size> 1.2 1e308 </size>",
         "global_monsters.drav:22: monster \"ferryman\": expected a height from 0 to 12.5"},
        {"global_monsters.drav", "<size> 1.2 1.8 </size>", "<size> 12.5 12.5 </size>", ""},
        {"1/world.drav", "rack_nets ( 3 2 ) block", "rack_nets ( 1000000000 2 ) block",
         "world.drav:50: expected a width in cells from 1 to 1000"},
        {"1/world.drav", "rack_nets ( 3 2 ) block", "rack_nets ( 0 2 ) block", "world.drav:50: expected a width in cells"},
        {"1/world.drav", "rack_nets ( 3 2 ) block", "rack_nets ( 3 1001 ) block", "world.drav:50: expected a depth in cells"},
        {"1/world.drav", "rack_nets ( 3 2 ) block", "rack_nets ( 1000 1000 ) block", ""},
        {"global_world.drav", "deck_ferry ( 1 1 ) floor", "deck_ferry ( 2147483647 1 ) floor",
         "global_world.drav:17: multitile \"ferry_deck\" has pieces of 2147483647 x 1 cells"},
        {"global_world.drav", "ferry_deck ( 2 2 )", "ferry_deck ( 0 2 )",
         "global_world.drav:17: multitile \"ferry_deck\" has 0 x 2 pieces"},
        {"1/monsters.drav", "( gold 8 ) river_tonic", "( gold 2147483648 ) river_tonic",
         "monsters.drav:500: monster \"goblin_archer\": expected an item count from 0 to 2147483647 at \"2147483648\""},
        {"1/monsters.drav", "<auto> 1 ( 20 60 ) weapon", "<auto> ( 50 4294967295 ) ( 20 60 ) weapon",
         "monsters.drav:262: monster \"reed_smuggler\": expected an item count from 0 to 2147483647 at \"4294967295\""},
        {"1/monsters.drav", "<treasure> 60 </treasure>", "<treasure> 2147483648 </treasure>",
         "monsters.drav:263: monster \"reed_smuggler\": expected a treasure value from 0 to 2147483647"},
        {"global_monsters.drav", "<item> ferrymans_pole 1 </item>", "<item> ferrymans_pole 4294967295 </item>",
         "global_monsters.drav:32: monster \"ferryman\": expected an item count"},
        {"1/monsters.drav", "( eel_pie 8 )", "( eel_pie 2147483647 )", ""},
        // What play adds, multiplies or rolls: each number within what it can take.
        {"global_items.drav", "i_dagger\n  0\n  metal\n  1\n", "i_dagger\n  0\n  metal\n  -3\n", "global_items.drav:40: expected a weight from 0 to 10000 at \"-3\""},
        {"global_items.drav", "i_dagger\n  0\n  metal\n  1\n", "i_dagger\n  0\n  metal\n  -999999\n", "global_items.drav:40: expected a weight"},
        {"global_items.drav", "i_dagger\n  0\n  metal\n  1\n", "i_dagger\n  0\n  metal\n  1e300\n", "global_items.drav:40: expected a weight"},
        {"global_items.drav", "i_dagger\n  0\n  metal\n  1\n", "i_dagger\n  0\n  metal\n  nan\n", "global_items.drav:40: expected a number at \"nan\""},
        {"global_items.drav", "i_dagger\n  0\n  metal\n  1\n  15", "i_dagger\n  0\n  metal\n  1\n  2147483648", "global_items.drav:41: expected a value"},
        {"global_items.drav", "light_blade false 0 4", "light_blade false 0 -4", "global_items.drav:44: expected a damage die"},
        {"global_items.drav", "( 255 215 0 )", "( 256 215 0 )", "global_items.drav:22: expected a colour's red from 0 to 255"},
        {"global_monsters.drav", "<stats> 24 13", "<stats> 1000001 13", "global_monsters.drav:25: monster \"ferryman\": expected hit points"},
        {"global_monsters.drav", "<level> 2 fighter 1 ", "<level> 2 fighter 31 ", "global_monsters.drav:23: monster \"ferryman\": expected a class level from 0 to 30"},
        {"global_monsters.drav", "<faction> ferrymen 0", "<faction> ferrymen 3", "global_monsters.drav:24: monster \"ferryman\": expected a rank from 0 to 2"},
        {"global_monsters.drav", "neutral true 0 <tags> ferry_alarm", "neutral true 1e300 <tags> ferry_alarm", "global_monsters.drav:34: monster \"ferryman\": expected a watch's reach from 0 to 250"},
        {"global_magic.drav", "<tier> 4 </tier>", "<tier> 21 </tier>", "global_magic.drav:117: expected a tier from 0 to 20"},
        {"1/world.drav", "( 1012 14 8 )", "( 1012 14 24 )", "world.drav:11: expected an hour from 0 to 23"},
        {"1/world.drav", "reed_lash 30 </trap>", "reed_lash -1 </trap>", "world.drav:61: expected seconds to rearm"},
        {"1/quests.drav", "  300\n", "  1000000001\n", "quests.drav:10: expected a reward of experience"},
    };
    // Labels any failure with the replacement text, since several cases share a file and a message
    // prefix.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        SampleCopy copy;
        copy.Edit(c.file, c.from, c.to);
        CModule module;
        module.SetBrainFunctions(DRAV::GetBrainFunctions());
        // *c.named tests the first character, so an empty string takes the plain load. An
        // exception there fails the test, which is how the edits that should load are checked.
        if (*c.named) ExpectThrowsCode([&] { module.Load(1, &kExpected, copy.Source()); }, 1, c.named);
        else module.Load(1, &kExpected, copy.Source());
    }
}

// An element left open makes the reader run on until it meets a closing tag that belongs to
// another element. The error then names the file, the line of that tag, the tag itself and the
// element still open. Words after the file's root element are refused at their own line.
TEST(ModuleLoad, AnElementLeftOpenNamesTheFileAndTheElement) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* named;
    };
    // A talk state's script without its closing tag, a visual's parameters without
    // theirs (which once swallowed the spells after them), and words after the file's element.
    for (const Case& edit : {Case{"1/world.drav", "again.\", \"riddle\" )\n     </lua>", "again.\", \"riddle\" )",
                                  "world.drav:142: expected a word at \"</state>\" while <lua> is open"},
                             Case{"global_magic.drav", "0.8 blue ripple </params>", "0.8 blue ripple",
                                  "global_magic.drav:275: expected a word at \"<tier>\" while <params> is open"},
                             Case{"1/quests.drav", "</quests>", "</quests> </quest>",
                                  "quests.drav:50: data after the file's element"}}) {
        SampleCopy copy;
        copy.Edit(edit.file, edit.from, edit.to);
        CModule module;
        module.SetBrainFunctions(DRAV::GetBrainFunctions());
        ExpectThrowsCode([&] { module.Load(1, &kExpected, copy.Source()); }, 1, edit.named);
    }
}

// These references are checked after the spell has been read, and the message names the file by
// its path below the copy's folder with a leading slash. Dropping the last letter of fever_chill
// leaves the unknown fever_chil. Adding an ongoing effect to the rally multispell is refused,
// since an instance takes only modify and resist effects.
TEST(ModuleLoad, SpellErrorsFoundAfterTheSpellIsReadNameItsFile) {
    // Named by their paths below the copy's folder, where an author opens them.
    const std::string chapterMagic = "/1/magic.drav", globalMagic = "/global_magic.drav";
    SampleCopy copy;
    copy.Edit("1/magic.drav", "ongoing 3rounds fever_chill", "ongoing 3rounds fever_chil");
    CModule module;
    module.SetBrainFunctions(DRAV::GetBrainFunctions());
    ExpectThrowsCode([&] { module.Load(1, &kExpected, copy.Source()); }, 1,
                     chapterMagic + ":38: spell \"marsh_fever\" carries the unknown spell \"fever_chil\"");

    // A separate copy, so the misspelt chapter spell from the first edit is absent from this load.
    SampleCopy multispell;
    multispell.Edit("global_magic.drav", "<effect> resist 1hour charm 5 </effect>",
                    "<effect> resist 1hour charm 5 </effect> <effect> ongoing 1round fever_chill </effect>");
    CModule other;
    other.SetBrainFunctions(DRAV::GetBrainFunctions());
    ExpectThrowsCode([&] { other.Load(1, &kExpected, multispell.Source()); }, 1,
                     globalMagic + ":359: multispell s_power-rally: an instance takes only modify and resist effects");
}

// A word the rules do not know and an object the game needs are the module's
// faults: each load fails naming the file that holds (or should hold) it, before
// any game is played.
TEST(ModuleLoad, AnUnknownSpecialStatOrAMissingPileNamesTheFile) {
    // The expected code differs per case: the unknown special stat fails with code 2, the missing
    // pile with code 1. Renaming pile to heap leaves no pile object for dropped items. That error
    // carries only the global world file's name, with no line number.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        std::int32_t code;
        const char* named;
    } edits[] = {
        {"1/world.drav", "( observation 12 )", "( luck 12 )", 2, "world.drav:94: No Special Stat: luck"},
        {"global_world.drav", "<object> pile \"Pile\"", "<object> heap \"Pile\"", 1,
         "global_world.drav: no object \"pile\" is defined for dropped items"},
    };
    for (const auto& edit : edits) {
        SampleCopy copy;
        copy.Edit(edit.file, edit.from, edit.to);
        CModule module;
        module.SetBrainFunctions(DRAV::GetBrainFunctions());
        ExpectThrowsCode([&] { module.Load(1, &kExpected, copy.Source()); }, edit.code, edit.named);
    }
}
