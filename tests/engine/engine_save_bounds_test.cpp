// Saved games edited by hand: a load takes only what play could have written,
// refusing the rest with words that name the file, and leaves the running game alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <random>
#include <set>
#include <sstream>

#include "support/expect_drav.h"
#include "support/message_texts.h"
#include "support/sample_save.h"
#include "support/save_text.h"
#include "support/temp_dir.h"
#include "rules/monsters/actor_names.h"
#include "script/script_limits.h"
#include "world/cell.h"
#include "world/object.h"
#include "world/order_rule.h"
#include "world/save_head.h"
#include "world/saved_flight.h"
#include "world/saved_serials.h"
#include "world/tile.h"

using namespace DRAV;
using QuillmereTest::FreshSampleEngine;
using QuillmereTest::kSampleVersion;
using QuillmereTest::ReadTextFile;
using QuillmereTest::StartSampleGame;
using QuillmereTest::TempDir;

// Edits of a real save, taken while the smugglers' lookout holds back as after a
// wake. A serial counter at or below a saved serial would hand a new thing one in
// use; held foes that are no foe of the area are let go.
TEST(EngineSave, ASaveHoldsOnlyWhatTheGameCouldHaveWritten) {
    // Starts the sample game. Every row below is built from one save of this game, so all the
    // serials, places and texts the edits use are taken from it before any load replaces it.
    auto game = StartSampleGame();
    // Setting this tag puts "(hide_fought" into the saved tags, which gives the tag rows a word to
    // find and rewrite.
    game.Engine().SetTag("hide_fought", true);
    // Zero marks a value not yet found; the asserts after the scan check it.
    ThingId lookout = 0;
    std::uint32_t hesk = 0, tansySerial = 0;
    // The largest serial among the area's actors. The counter rows use it: a counter equal to it
    // is refused and one past it loads.
    std::uint32_t highest = 0;
    // The serial a save of the running game names an actor by.
    const auto serialOf = [&game](ThingId id) { return CSavedSerials(game.Game()).Of(id); };
    // One pass over the area's actors records the serials of the named people and the top serial.
    // If a template appeared twice, the last one seen would win.
    for (const auto& actor : game.Area().GetActors()) {
        const std::uint32_t serial = serialOf(actor->GetId());
        highest = std::max(highest, serial);
        if (actor->GetTemplateName() == "smuggler_lookout") lookout = actor->GetId();
        if (actor->GetTemplateName() == "ferry_keeper") hesk = serial;
        if (actor->GetTemplateName() == "landing_trader") tansySerial = serial;
    }
    ASSERT_NE(lookout, 0u);
    ASSERT_NE(hesk, 0u);
    // Wren is the main character. Tansy and Hesk are looked up by template key for the reach
    // checks below.
    CActor& wren = *game.Main();
    const CActor& tansyActor = *game.Person("landing_trader");
    const CActor& heskPerson = *game.Person("ferry_keeper");
    // Out of talking reach of Hesk and within trading reach of Tansy, with two
    // tonics to sell and nothing else in her pack.
    ASSERT_GT(wren.DistanceTo(heskPerson), wren.GetRadius() + kTalkOrderReach + heskPerson.GetRadius());
    ASSERT_LT(wren.DistanceTo(tansyActor), wren.GetRadius() + kStoreReach + tansyActor.GetRadius());
    // A free spot out of Tansy's reach.
    double awayX = 0.0, awayY = 0.0;
    // Scans cells in row-major order and takes the first centre far enough from Tansy that Wren
    // can stand on. awayX serves as the found mark because a cell centre, (col + 0.5) * kCellSize,
    // is never at x 0.
    for (std::uint32_t cell = 0; cell < game.Area().GetColumns() * game.Area().GetRows() && awayX == 0.0; ++cell) {
        const double x = (cell % game.Area().GetColumns() + 0.5) * kCellSize;
        const double y = (cell / game.Area().GetColumns() + 0.5) * kCellSize;
        // The centre distance must pass the store reach by more than 5.0. The row that sells from
        // here expects the out-of-reach line.
        if (std::hypot(x - tansyActor.GetX(), y - tansyActor.GetY()) > kStoreReach + 5.0 &&
            game.Area().CanMoveTo(wren, nullptr, x, y))
            awayX = x, awayY = y;
    }
    // Fails the test when no cell qualifies; otherwise the away edit would put Wren at x 0.
    ASSERT_NE(awayX, 0.0);
    // An empty pack means the tonics added next land in slot 0, which is the slot the `<pack> 0
    // river_tonic </pack>` orders name.
    ASSERT_TRUE(wren.GetBackpackItems().empty());
    // One stack of two tonics with a fresh item id. The sale rows try 3 of these 2, which is
    // refused, and 2, which is allowed but out of reach.
    wren.AddToBackpack(game.Module().CreateItem("river_tonic", 2, game.Game().NewThingId(THING_ITEM), 0), false);
    // Tansy's stock as held at save time. The knife's position in this list is the index the
    // purchase orders write.
    const ItemPtrList& wares = tansyActor.GetStore()->GetStock();
    const auto knives = std::find_if(wares.begin(), wares.end(),
                                     [](const auto& item) { return item->GetTemplate().GetKey() == "smugglers_knife"; });
    ASSERT_NE(knives, wares.end());
    // The stock reference the purchase orders name, made of the list index and the key. For
    // example, with the knives fifth it reads `<stock> 4 smugglers_knife </stock>`.
    const std::string knife = "<stock> " + std::to_string(knives - wares.begin()) + " smugglers_knife </stock>";
    // Appending "1" to this count gives a purchase just over the stock held: a count of 3 becomes
    // 31.
    const std::string knifeCount = std::to_string((*knives)->GetCount());
    // Holding the lookout back puts its serial into the save's `<holding>` list. The holding rows
    // extend that list, and every save that loads must come back with the lookout alone held.
    game.Game().HoldBack(lookout);
    TempDir dir;
    // The one real save that every row edits. Rows work from `text`, not from this file, so no row
    // builds on another.
    game.Engine().SaveGame(dir / "held.drav", kSampleVersion, nullptr);
    const std::string text = ReadTextFile(dir / "held.drav");
    // Line `index` of the five numbers after the difficulty (tick, serial counter,
    // state code, gold, next heartbeat) and the resurrection point made `value`.
    const auto number = [&](int index, const std::string& value) {
        // 14 is the length of "</difficulty>\n", so `at` starts on the tick line; each pass of the
        // loop moves it down one line.
        std::size_t at = text.find("</difficulty>\n") + 14;
        for (int line = 0; line < index; ++line) at = text.find('\n', at) + 1;
        // The chosen line becomes a space followed by `value`. Everything from that line's own
        // newline onward is kept as saved.
        return text.substr(0, at) + " " + value + text.substr(text.find('\n', at));
    };
    // The lookout's line as saved. The holding edits use it as their anchor.
    const std::string held = "<holding>\n  " + std::to_string(serialOf(lookout)) + "\n";
    ASSERT_NE(text.find(held), std::string::npos);
    // Inserts `serials` right after the lookout's line; each entry must be a full indented line.
    // The lookout stays first and held.
    const auto holding = [&](const std::string& serials) {
        return text.substr(0, text.find(held)) + held + serials + text.substr(text.find(held) + held.size());
    };
    // Replaces only the first occurrence of `from`, so each row picks an anchor whose first
    // occurrence is the one it means.
    const auto edited = [&](const std::string& from, const std::string& to) {
        return std::string(text).replace(text.find(from), from.size(), to);
    };
    // Line `index` of the hero's block after her serial (x, y, facing, radius, height) made `value`.
    // The same of the block of the actor of serial `serial`.
    const auto actorLine = [&](std::uint32_t serial, int index, const std::string& value) {
        // Every actor block opens with its serial on its own indented line, so this header pins
        // one actor. Index 0 is the line right after the serial.
        const std::string block = "<actor>\n    " + std::to_string(serial) + "\n";
        std::size_t at = text.find(block) + block.size();
        while (index-- > 0) at = text.find('\n', at) + 1;
        // Unlike `number`, this makes the whole line `value` and keeps no indentation.
        return text.substr(0, at) + value + text.substr(text.find('\n', at));
    };
    // The hero's block header. It is used to search past the save's head, where her name also
    // appears.
    const std::string hero = "<actor>\n    " + std::to_string(serialOf(game.Main()->GetId())) + "\n";
    const auto heroLine = [&](int index, const std::string& value) {
        return actorLine(serialOf(game.Main()->GetId()), index, value);
    };
    // The hero's name, after her looks, made `value`.
    const auto heroNamed = [&](const std::string& value) {
        // Searching from the hero's block skips the earlier "Wren" in the head. 6 is the length of
        // "\"Wren\"" with its quotes.
        return std::string(text).replace(text.find("\"Wren\"", text.find(hero)), 6, value);
    };
    // Tobin's serial, for the rows that grow an actor other than the hero past the radius limit.
    const std::uint32_t tobin = serialOf(game.Person("dock_ferryman")->GetId());
    // `count` groups, the n-th `group(n)`, after the first `after`.
    const auto many = [&](const std::string& after, int count, const auto& group) {
        // Groups are added while count goes down, so group(n) runs from n = count - 1 to 0. For
        // example, many(a, 2, named) puts " (n1 1) (n0 1)" after a.
        std::string groups;
        while (count-- > 0) groups += group(count);
        return edited(after, after + groups);
    };
    // Each n gives a different name, so a list of count groups holds count distinct entries.
    const auto named = [](int n) { return " (n" + std::to_string(n) + " 1)"; };
    // Runs from Hesk's header to the end of the save; it is cut down to her block below.
    const std::string heskBlock = text.substr(text.find("<actor>\n    " + std::to_string(hesk) + "\n"));
    const std::string heskIds = "\"Mother Hesk\"";
    // Hesk's saved line `from` (the first after her name) made `to`.
    const auto heskLine = [&](const std::string& from, const std::string& to) {
        // Searching from her quoted name keeps the edit inside Hesk's block and away from a
        // matching line in an earlier actor.
        return std::string(text).replace(text.find(from, text.find(heskIds)), from.size(), to);
    };
    // A word exactly at the script word limit. Rows that add one letter expect a refusal at 65
    // bytes; rows that use it as it is expect a load.
    const std::string longest(kScriptWordLimit, 'w');
    // One byte past the expanded text limit. The rows expect a limit of 8192 bytes, and
    // line.substr(1) is the longest note that loads.
    const std::string line(kExpandedTextLimit + 1, 'x');
    // Puts a page entry with key `key`, name Hollis, place The Landing and note `note` at the head
    // of the people list.
    const auto person = [&](const std::string& key, const std::string& note) {
        return edited("<people>\n", "<people>\n<entry> " + key + " \"Hollis\" \"The Landing\" \"" + note + "\" </entry>\n");
    };
    const auto placed = [&](const std::string& place) {
        // The same entry with no note, and with the place taken from `place`, quotes included.
        return edited("<people>\n", "<people>\n<entry> hollis \"Hollis\" " + place + " </entry>\n");
    };
    const auto personCalled = [&](const std::string& name) {
        // The same entry with the name passed raw, so rows can supply quotes, NUL bytes or bytes
        // that are not UTF-8.
        return edited("<people>\n", "<people>\n<entry> hollis " + name + " \"The Landing\" </entry>\n");
    };
    // 8 is the length of "</actor>", so the cut ends just after Hesk's block closes.
    const std::string heskActor = heskBlock.substr(0, heskBlock.find("</actor>") + 8);
    // Hesk's block after her serial, to be given another.
    const std::string heskBody = heskActor.substr(heskActor.find('\n', 8));
    // Tansy's store, after the kinds she buys; her stock is nine stacks.
    const std::string tansy = "money\n   </buy>\n   <items>\n";
    // Each group is one eel pie stack line. Added to the nine saved stacks, 4096 - 9 of them reach
    // exactly 4096.
    const auto stock = [](int) { return "<item> eel_pie 1 </item>\n"; };
    // Tansy's store block and everything after it. The duplicate row cuts it at its close and
    // repeats it before the area.
    const std::string tansyStore = text.substr(text.find(" <actorstore>\n  landing_trader"));
    // The area block and everything after it; emptyArea below keeps all of it except the actors.
    const std::string area = text.substr(text.find(" <area>\n"));
    // The area's block with nobody in it, as a second block of the same area.
    const std::string emptyArea = area.substr(0, area.find("<actors>") + 8) + "\n" + area.substr(area.find("</actors>"));
    // A quoted run of `size` copies of c, for the rows that test name and title lengths.
    const auto quoted = [](std::size_t size, char c) { return "\"" + std::string(size, c) + "\""; };
    // Appends whole "wanderer " words of 9 bytes until the text is at least `size` long, giving
    // spaced text rather than one long word.
    const auto words = [](std::size_t size) { std::string text; while (text.size() < size) text += "wanderer "; return text; };
    const std::string heldEnd = "</holding>\n";
    // A pile of one eel pie at cell (10, 10). Two of them make the duplicate-pile row.
    const std::string pile = "<stack> pile 10 10 (eel_pie 1 0) </stack>\n";
    // Serials from the counter upward name nothing in the save, since a loadable counter is past
    // every saved serial. counter + 5 serves as the serial of nobody.
    const std::uint32_t counter = game.Game().GetThingSerialCounter();
    std::string flood;
    // A hundred thousand such serials, each on its own line. The row that holds them all must
    // still load with only the lookout held.
    for (std::uint32_t i = 0; i < 100000; ++i) flood += "  " + std::to_string(counter + i) + "\n";
    // `instant` and `continuing` orders given to the actor of serial `serial` in `base`.
    const auto orders = [&](std::uint32_t serial, const std::string& instant, const std::string& continuing = "",
                            const std::string& base = "") {
        // Taking a base lets an order combine with another edit, such as gold set to 0 or Wren
        // moved away.
        std::string edited = base.empty() ? text : base;
        // Orders go right after the actor's "</spells>\n", which is 10 bytes long, searched from
        // that actor's header onward.
        const std::size_t spells = edited.find("</spells>\n", edited.find("<actor>\n    " + std::to_string(serial) + "\n"));
        return edited.insert(spells + 10, "<orders>\n<instant>\n" + instant + "\n</instant>\n" + continuing + "\n</orders>\n");
    };
    const std::uint32_t heroSerial = serialOf(wren.GetId());
    const std::string tansyIs = "<actor> " + std::to_string(tansySerial) + " </actor> ";
    const auto trade = [&](bool buy, const std::string& item, const std::string& count) {
        // The order holds buy or sell, Tansy by serial, the item, the count, and a trailing 7 as
        // written.
        return std::string("<store> ") + (buy ? "true " : "false ") + tansyIs + item + " " + count + " 7 </store>";
    };
    const std::string tonic = "<pack> 0 river_tonic </pack>";
    // The hero under a lasting harm cast by `caster`.
    const auto harmed = [&](const std::string& caster) {
        // 16 is the length of "<spellapplylist>", so the harm becomes the first entry in the
        // hero's list.
        return std::string(text).insert(text.find("<spellapplylist>", text.find(hero)) + 16,
                                        " <spellapply> \"Marsh Fever\" poison 25 4 false false <effectlist> </effectlist>"
                                        " <caster> " + caster + " </caster> </spellapply>");
    };
    // The hero under a lasting harm of its own name `name`.
    const auto harmCalled = [&](const std::string& name) {
        return std::string(text).insert(text.find("<spellapplylist>", text.find(hero)) + 16,
                                        " <spellapply> " + name + " poison 25 4 false false <effectlist> </effectlist>"
                                        " </spellapply>");
    };
    // Just past the map's east edge, to the millionth.
    std::string eastPast = std::to_string(game.Area().GetColumns() * kCellSize);
    // std::to_string of a double keeps six decimals, so setting the last one to 1 adds a
    // millionth. For example, a width of 400 gives "400.000001".
    eastPast.back() = '1';
    // Wren's x is set to the away spot first.
    std::string away = heroLine(0, std::to_string(awayX));
    // The hero header ends with a newline, so the next newline found ends the x line and awayAt is
    // the start of the y line.
    const std::size_t awayAt = away.find('\n', away.find(hero) + hero.size()) + 1;
    // Replaces only the y value and keeps the rest of her block as saved.
    away.replace(awayAt, away.find('\n', awayAt) - awayAt, std::to_string(awayY));
    // The save's effects in flight made `records`, after the next effect's serial 9.
    const std::string flightOpen = text.substr(text.find("<flight>"));
    const auto flight = [&](const std::string& records) {
        // Replaces everything from "<flight>" up to, but not including, "</flight>". The closing
        // tag stays, and the records follow the next serial, 9.
        return edited(flightOpen.substr(0, flightOpen.find("</flight>")), "<flight> 9 " + records + " ");
    };
    // Spells and arrows in flight at Mother Hesk from where Wren stands.
    const std::string at = "<actor> " + std::to_string(hesk) + " </actor> ";
    // Wren's position as saved, so the effects start where she stands.
    const std::string from = std::to_string(wren.GetX()) + " " + std::to_string(wren.GetY()) + " ";
    const auto spell = [&](const std::string& target, const std::string& where, const std::string& numbers,
                           const std::string& source = "\"Wren\"", const std::string& key = "still_the_spirit",
                           const std::string& serial = "7") {
        // Rows vary the target, the place, the three numbers, the sender, the key and the serial;
        // the rest stays as written. The rows' refusals show the second number is the speed and
        // the third the heading.
        return "<spell> " + serial + " " + target + where + numbers + " false " + source + " true " + key +
               " <actor> " + std::to_string(heroSerial) + " </actor> true \"\" ";
    };
    // The default spell: serial 7, aimed at Hesk, speed 75 and heading 0, with `tail` placed
    // before the close.
    const auto spellOf = [&](const std::string& tail) { return spell(at, from, "0 75 0") + tail + " </spell> "; };
    const std::string plainTail = "1 20 0 0 0";
    // The serial 8 sits at index 10 of this text. The flight-limit row rewrites that index to
    // number each arrow.
    const auto arrow = [&](const std::string& target, const std::string& attack) {
        return "<missile> 8 " + target + from + "4 75 0 false \"Goblin Archer\" false arrow <attackinfo> " + attack +
               " </attackinfo> 0 </missile> ";
    };
    const std::string bow = "\"Goblin Archer (Reed bow)\" 10 8 0 0 0 sharp 0 0";
    // The save as one written before the random source was kept.
    const std::string withoutRandom =
        std::string(text).erase(text.find("<random>"), text.find("</random>") + 9 - text.find("<random>"));
    // The save's random source made `words`; its words as saved; a source's text as saves held it before.
    const std::string randomOpen = text.substr(text.find("<random>"), text.find("</random>") - text.find("<random>"));
    // Keeps "</random>" and puts `words` right after the opening tag.
    const auto randomWords = [&](const std::string& words) { return edited(randomOpen, "<random> " + words + " "); };
    // 8 skips "<random>", leaving the saved words to split on whitespace.
    std::istringstream wordsIn(randomOpen.substr(8));
    // The rows expect a loadable source to have exactly 624 words.
    std::vector<std::string> saved{std::istream_iterator<std::string>(wordsIn), {}};
    const auto wordsFrom = [&](std::size_t first, std::size_t count) {
        std::string words;
        // at() throws when a row asks for words past those saved, instead of reading out of range.
        for (std::size_t i = first; i < first + count; ++i) words += saved.at(i) + " ";
        return words;
    };
    std::ostringstream oldText;
    // Streaming a std::mt19937 writes its state words separated by spaces. Older saves kept that
    // text as one quoted string.
    oldText << std::mt19937(77);
    std::string zeros;
    std::string ones;
    // 624 words each, the size of a std::mt19937 state: every bit 0 in one and every bit 1 in the
    // other.
    for (int i = 0; i < 624; ++i) zeros += "0 ", ones += "4294967295 ";
    // The arrival the save names, at the end of its entry.
    const std::string arrival = "reedwater_landing\n  dock\n </entry>";
    // `count` pages waiting.
    const auto pages = [&](std::uint32_t count) {
        // Each page is of kind 35, which the rows accept, so only the number of pages is tested
        // against the per-tick limit.
        std::string waiting = "<waiting> ";
        while (count-- > 0) waiting += "page 35 \"T\" \"x\" ";
        return edited("<random>", waiting + "</waiting> <random>");
    };
    // A talk or a container's page waiting, opened for the actor of serial `serial` with `what`.
    const auto waiting = [&](const std::string& kind, std::uint32_t serial, const std::string& what) {
        // The event goes in a waiting list placed just before the random source.
        return edited("<random>", "<waiting> " + kind + " <actor> " + std::to_string(serial) + " </actor> " + what +
                                      " </waiting> <random>");
    };
    const std::string basket = "<object> float_basket 8 3 </object>";
    // The hero's walk of one pace east, its `field`-th value made `value`, with `lists` after the values.
    const std::string walkLists = "<holders> </holders> <closed> </closed> <path> false 0 0 </path> <intheway> </intheway>";
    const auto walk = [&](std::size_t field, const std::string& value, const std::string& lists) {
        // The 27 values of a walk as play keeps it. From the rows' refusals, field 0 is the mode,
        // 8 the wall side, 14 the one stepped round, 16 the tick it last got anywhere and 18 how
        // near it came.
        std::vector<std::string> values = {"0", "true", "5", "5", "0", "1", "5", "5", "0", "0", "0", "0", "0", "false",
                                           "0", "10", "10", "0", "3", "0", "0", "0", "0", "false", "0", "0", "false"};
        // at() throws on a field index past the 27 values.
        values.at(field) = value;
        std::string walked = "<walk> 0";
        for (const std::string& each : values) walked += " " + each;
        std::string edited = text;
        // The walk is inserted after the hero's "</spells>\n", as orders are.
        return edited.insert(edited.find("</spells>\n", edited.find(hero)) + 10, walked + " " + lists + " </walk>\n");
    };
    // The number of cells, which is one past the last cell index, so a path naming it leaves the
    // grid.
    const std::string cells = std::to_string(game.Area().GetColumns() * game.Area().GetRows());
    std::string longPath = "<path> false 0 0";
    // Cells 0 to 512 inclusive give 513 entries, one more than the 512 a path may hold.
    for (int cell = 0; cell <= 512; ++cell) longPath += " 1";
    // A page's moment ending `ticks` after the saved tick.
    const auto momentEnd = [&](std::uint32_t ticks) { return std::to_string(game.Game().GetTick() + ticks); };
    const auto placedPile = [](const std::string& place) {
        // The rows expect cell 10 to span from 25 up to 27.5, so "26.1 25.2" lies inside it and
        // 27.5 is the start of the next cell.
        return "<stack> pile 10 10 (eel_pie 1 0) <place> " + place + " </place> </stack>\n";
    };
    // The battle block including its close; the battle rows replace it whole.
    const std::string battle = text.substr(text.find("<battle>"), text.find("</battle>") + 9 - text.find("<battle>"));
    // One edit of the save and what the load must do with it.
    struct Row {
        // The name SCOPED_TRACE reports when a row fails.
        const char* what;
        std::string save;
        std::string refused;  // the value the refusal names; empty when the save loads
        std::string told = {};  // the line the first tick after the load gives, if any
    };
    // Every row is built here, before any load, so the serials, places and texts all come from the
    // first game.
    const std::vector<Row> rows = {
        {"gold past the signed range", number(3, "4294967295"), "4294967295"},
        {"gold one past the most", number(3, "2147483648"), "2147483648"},
        {"gold below none", number(3, "-1"), "-1"},
        {"the most gold", number(3, "2147483647"), ""},
        {"a state code past the signed range", number(2, "4294967295"), "4294967295"},
        {"a state code past the last", number(2, "9"), "9"},
        {"a state code below the first", number(2, "-1"), "-1"},
        {"the chapter won", number(2, "7"), ""},
        {"a serial counter of 0", number(1, "0"), "0"},
        {"a serial counter at the highest serial", number(1, std::to_string(highest)), std::to_string(highest)},
        {"a serial counter past the highest serial", number(1, std::to_string(highest + 1)), ""},
        {"a serial counter near the last serial", number(1, "16777200"), ""},
        {"two actors of one serial", edited("<actor>\n    " + std::to_string(hesk) + "\n", hero),
         "two saved actors have the serial " + std::to_string(serialOf(game.Main()->GetId()))},
        {"an actor outside areas of an area's actor's serial",
         many("<nonlocated>", 1, [&](int) { return "\n" + heskActor; }),
         "two saved actors have the serial " + std::to_string(hesk)},
        {"a resurrection area nowhere", number(5, "nowhere"), "resurrection area \"nowhere\""},
        {"the travel map to wake in", number(5, "reedwater_map"), "resurrection area \"reedwater_map\""},
        {"a resurrection entry nowhere", number(6, "nowhere"), "entry \"nowhere\""},
        {"a fired patch the area lacks", std::string(text).replace(text.find("lookout_posted"), 14, "no_such_patch"),
         "patch \"no_such_patch\""},
        {"the hero out of the party", std::string(text).replace(text.find("</ids>\n    party") + 11, 5, "neutral"),
         "the main character \"Wren\" is not in the saved party"},
        {"no main character", edited("<ids>\n     0\n     main\n", "<ids>\n     0\n     ferry_keeper\n"),
         "the saved game has no main character"},
        {"a tag the writer refuses", edited("(hide_fought", "(#hide_fought"),
         "a word starting with \"#\" would read back as a comment"},
        {"a name with a double quote", edited("\"Mother Hesk\"", "\"Mother H\"esk\""), "double quote"},
        {"a radius below none", heroLine(3, "-1"), "a radius from 0 to 12.5"},
        {"a radius of none", heroLine(3, "0"), "radius of 0"},
        {"a radius past the largest", heroLine(3, "1e9"), "a radius from 0 to 12.5"},
        {"Tobin grown over the dock", actorLine(tobin, 3, "71.2"), "a radius from 0 to 12.5"},
        {"Tobin just past the largest", actorLine(tobin, 3, "12.6"), "a radius from 0 to 12.5"},
        {"the largest radius", heroLine(3, "12.5"), ""},
        {"a height past the largest", heroLine(4, "1e308"), "a height from 0 to 12.5"},
        {"the hero east of the grid", heroLine(0, "1e9"), "actor \"Wren\" at (1e+09 "},
        {"the hero north of the grid", heroLine(1, "-0.5"), "lies off the grid of area \"reedwater_landing\""},
        {"the hero just east of the grid", heroLine(0, eastPast), "actor \"Wren\" at (" + eastPast + " "},
        {"more map locations than scripts reveal", many("<revealed>", 2049, named), "more than 2048 names"},
        {"as many map locations as scripts reveal", many("<revealed>", 2048, named), ""},
        {"more tags than a save keeps", many("<questtags>", 4096, named), "more than 4096 names"},
        {"more stacks in a pack than a save keeps", many("<backpack>", 4096, [](int) { return " (dagger 1 0)"; }),
         "a list of more than 4096 items"},
        {"more actors outside areas than a party holds",
         many("<nonlocated>", 7, [&](int n) { return "\n<actor>\n    " + std::to_string(counter + n) + heskBody; }),
         "party holds"},
        {"a store no monster keeps", edited("innkeeper\n  <store>", "nobody\n  <store>"), "no monster \"nobody\""},
        {"a store kept by a word of 65,000 bytes", edited("innkeeper\n  <store>", std::string(65000, 'k') + "\n  <store>"),
         "no monster \"kkkk"},
        {"Mother Hesk of a definition of 65,000 bytes", heskLine("ferry_keeper\n", std::string(65000, 'f') + "\n"),
         "no monster definition \"ffff"},
        {"a million stacks in Tansy's store", many(tansy, 1000000, stock), "a list of more than 4096 items"},
        {"as many stacks in Tansy's store as a save keeps", many(tansy, 4096 - 9, stock), ""},
        {"a store stocked at random", edited(tansy, tansy + "<treasure> 900 </treasure>\n"), "expected <item>"},
        {"Tansy's store twice", edited(" <area>\n", tansyStore.substr(0, tansyStore.find("</actorstore>") + 14) + " <area>\n"),
         "a second store of \"landing_trader\""},
        {"the landing twice", edited(" <area>\n", emptyArea.substr(0, emptyArea.find(" </area>") + 9) + " <area>\n"),
         "a second area \"reedwater_landing\""},
        {"a tag name of a megabyte", edited("(hide_fought", "(" + std::string(1 << 20, 't')),
         "a run of more than 65536 bytes"},
        {"the longest tag name", edited("(hide_fought", "(" + longest), ""},
        {"a journal key past the longest", edited("<journal>\n", "<journal>\n " + longest + "j q 1\n"),
         "a journal key of 65 bytes"},
        {"a quest key past the longest", edited("<journal>\n", "<journal>\n j " + longest + "q 1\n"), "a quest key of 65"},
        {"the longest journal keys", edited("<journal>\n", "<journal>\n " + longest + " " + longest + " 1\n"), ""},
        {"a map location past the longest", edited("<revealed>\n", "<revealed>\n (" + longest + "m 1)\n"),
         "a map location of 65 bytes"},
        {"a completion tag past the longest", heskLine("keeper\n     0\n", "keeper\n     " + longest + "c\n"),
         "a completion tag of 65 bytes"},
        {"a page of nobody the module has", person("nobody", "Hi."), "no monster is known as \"nobody\""},
        {"a note longer than a line grows", person("hollis", line), "a note of more than 8192 bytes"},
        {"a page of Hollis with a NUL", personCalled(std::string("\"Hol\0lis\"", 9)), "a person's name holds a NUL byte"},
        {"a page of Hollis not in UTF-8", personCalled("\"Holl\xEDs\""), "a person's name is not UTF-8"},
        {"a page of a name of 60,000 bytes", personCalled(quoted(60000, 'h')), "a person's name of more than 4096 bytes"},
        {"a harm cast by a NUL", harmed(std::string("\"Mar\0ra\"", 8)), "a caster's name holds a NUL byte"},
        {"a harm cast by no UTF-8", harmed("\"Marr\xE1\""), "a caster's name is not UTF-8"},
        {"a harm cast by 60,000 bytes", harmed(quoted(60000, 'm')), "a caster's name of more than 4096 bytes"},
        {"a page of Hollis at a place with a NUL", placed(std::string("\"The\0Landing\"", 13)),
         "a person's place holds a NUL byte"},
        {"a page of Hollis at a place not in UTF-8", placed("\"The L\xE1nding\""), "a person's place is not UTF-8"},
        {"a page of Hollis at a place of 60,000 bytes", placed(quoted(60000, 'p')),
         "a person's place of more than 8192 bytes"},
        {"a page of Hollis at a place in UTF-8", placed("\"The L\xC3\xA1nding\""), ""},
        {"a note with a NUL", person("hollis", std::string("Good\0day.", 9)), "a note holds a NUL byte"},
        {"a note not in UTF-8", person("hollis", "Good d\xE1y."), "a note is not UTF-8"},
        {"a harm named with a NUL", harmCalled(std::string("\"Marsh\0Fever\"", 13)), "a harm's name holds a NUL byte"},
        {"a harm named in no UTF-8", harmCalled("\"Marsh F\xE9ver\""), "a harm's name is not UTF-8"},
        {"a harm named in 60,000 bytes", harmCalled(quoted(60000, 'f')), "a harm's name of more than 4096 bytes"},
        {"a harm named in UTF-8", harmCalled("\"Marsh F\xC3\xA9ver\""), ""},
        {"the longest note", person("hollis", line.substr(1)), ""},
        {"an ending longer than a text grows", edited("<difficulty>", "<ending> \"" + line + "\" </ending> <difficulty>"),
         "an ending of more than 8192 bytes"},
        {"a 4 MB word as the entry area", edited("<entry>\n  reedwater_landing", "<entry>\n  " + std::string(4 << 20, 'e')),
         "a run of more than 65536 bytes"},
        {"a word of 65,535 bytes as the entry area",
         edited("<entry>\n  reedwater_landing", "<entry>\n  " + std::string(65535, 'e')),
         "a word of 65535 bytes is longer than the 65534 a word of a saved file holds"},
        {"a word of 65,536 bytes as the entry area",
         edited("<entry>\n  reedwater_landing", "<entry>\n  " + std::string(65536, 'e')),
         "a word of 65536 bytes is longer than the 65534 a word of a saved file holds"},
        {"a destination nowhere", edited("<entry>\n  reedwater_landing\n  dock", "<entry>\n  reedwater_landing\n  nowhere"),
         "destination area \"reedwater_landing\" has no entry \"nowhere\""},
        {"the travel map as destination", edited("<entry>\n  reedwater_landing\n  dock", "<entry>\n  reedwater_map\n  0"), ""},
        {"an arrival on the travel map", edited("dock\n  reedwater_landing\n  dock", "dock\n  reedwater_map\n  0"),
         "arrival area \"reedwater_map\""},
        {"a return point nowhere", number(7, "nowhere"), "return area \"nowhere\""},
        {"a last area nowhere", edited("</entry>\n 0\n", "</entry>\n nowhere\n"), "last area \"nowhere\""},
        {"a person of the party not in it", heskLine("neutral\n    0\n", "party\n    7\n"),
         "\"Mother Hesk\" stands with the party but is not in it"},
        {"the hero facing 1e308", heroLine(2, "1e308"), "a facing from"},
        {"the hero facing back", heroLine(2, "-4.71238898"), ""},
        {"a tick near the counter's end", number(0, "4294967000"), "tick from 0 to 4026531840 at \"4294967000\""},
        {"the last tick a save holds", number(0, std::to_string(kLastSavedTick)), ""},
        {"a hero's name of a megabyte", heroNamed(quoted(1 << 20, 'w')),
         "a name of more than 4096 bytes (saved actor, element \"name\")"},
        {"a hero's name past the name page's", heroNamed(quoted(kHeroNameLimit + 1, 'w')),
         "the main character's name of 33 bytes is longer than the 32 the name page takes"},
        {"the longest hero's name", heroNamed(quoted(kHeroNameLimit, 'w')), ""},
        {"a hero's name with a NUL", heroNamed(std::string("\"Wr\0en\"", 7)), "name holds a NUL byte"},
        {"a hero's name not UTF-8", heroNamed("\"Wr\xE9n\""), "name is not UTF-8"},
        {"a hero's name cut inside a letter", heroNamed("\"Wre\xCC\""), "name is not UTF-8"},
        {"a hero's name in UTF-8", heroNamed("\"Wr\xC3\xA9n\""), ""},
        {"an empty hero's name", heroNamed("\"\""), "the main character's name is empty"},
        {"a hero's name of no letter", heroNamed("\"- _\""), "name holds no letter or digit"},
        {"a head naming a hero of a megabyte", edited("\"Wren\"", quoted(1 << 20, 'w')),
         "the main character's name of more than 32 bytes"},
        {"a title of 64 MB in words", edited("\"Wren\"\n \"", "\"Wren\"\n \"" + words(64 << 20)),
         "a title of more than 8192 bytes"},
        {"Mother Hesk at a megabyte", edited(heskIds, quoted(1 << 20, 'h')),
         "a name of more than 4096 bytes (saved actor, element \"name\")"},
        {"Mother Hesk at the longest", edited(heskIds, quoted(kActorNameLimit, 'h')), ""},
        {"quick actions of 64 MB", edited(heldEnd, heldEnd + "<bonus> " + quoted(64 << 20, 'q') + " </bonus>\n"),
         "the quick actions of more than 8192 bytes"},
        {"a chosen member past a party's last", edited(heldEnd, heldEnd + "<chosen> 6 </chosen>\n"),
         "the chosen member's place in the party from 0 to 5"},
        {"the last member chosen", edited(heldEnd, heldEnd + "<chosen> 5 </chosen>\n"), ""},
        {"a random source cut short", edited("<random>", "<random> \"1 2 3\""), "a random source no game wrote"},
        {"a random source of every bit 0", randomWords(zeros), "a random source no game wrote: its bits are far from half set"},
        {"a random source a bit from none", randomWords("2147483648 " + zeros.substr(2)), "far from half set"},
        {"a random source of every bit 1", randomWords(ones), "far from half set"},
        {"a random word of -1", randomWords("-1 " + wordsFrom(1, 623)), "a sign is not allowed"},
        {"a random word past 32 bits", randomWords("4294967296 " + wordsFrom(1, 623)), "malformed an unsigned number"},
        {"a random source a word short", randomWords(wordsFrom(0, 623)), "a random source of 623 words, not 624"},
        {"a random source a word long", randomWords(wordsFrom(0, 624) + "7"), "a random source of more than 624 words"},
        {"a random source as saves held it before", randomWords("\"" + oldText.str() + "\""), ""},
        {"an old random source of a word -1", randomWords("\"-1" + oldText.str().substr(oldText.str().find(' ')) + "\""),
         "a random source no game wrote"},
        {"a save from before the random source was kept", withoutRandom, ""},
        {"an event waiting of no known kind", edited("<random>", "<waiting> dance </waiting> <random>"),
         "an event waiting for the player of no known kind"},
        {"a page waiting of a kind no page has", edited("<random>", "<waiting> page 37 \"T\" \"x\" </waiting> <random>"),
         "a page's kind from 35 to 36"},
        {"the question of leaving waiting", edited("<random>", "<waiting> leave </waiting> <random>"), ""},
        {"the question of leaving waiting twice", edited("<random>", "<waiting> leave leave </waiting> <random>"),
         "a second question of leaving waiting"},
        {"the return to the entrance waiting", edited("<random>", "<waiting> returned </waiting> <random>"), ""},
        {"the return to the entrance waiting twice", edited("<random>", "<waiting> returned returned </waiting> <random>"),
         "a second return to the area entrance waiting"},
        {"a return waiting with no entry come in by",
         edited("<random>", "<waiting> returned </waiting> <random>").replace(text.find(arrival), arrival.size(), "0\n  0\n </entry>"),
         "came in by no entry of its area"},
        {"the pages a tick's scripts raise waiting", pages(kScriptPageLimit), ""},
        {"a page past those a tick's scripts raise waiting", pages(kScriptPageLimit + 1), "pages a tick's scripts put"},
        {"a talk of Mother Hesk with Tansy waiting", waiting("talk", hesk, "<actor> " + std::to_string(tansySerial) + " </actor>"),
         "no play opens: a talk with Tansy the Trader for Mother Hesk, who is not of the party"},
        {"a talk of Wren with herself waiting", waiting("talk", heroSerial, "<actor> " + std::to_string(heroSerial) + " </actor>"),
         "a talk of Wren with itself"},
        {"a talk of Wren with the basket waiting", waiting("talk", heroSerial, basket), "Float Basket, which has nothing to say"},
        {"Mother Hesk's pack beside the basket waiting", waiting("open", hesk, basket),
         "the page of Float Basket for Mother Hesk, who is not of the party"},
        {"a talk of Wren with Mother Hesk waiting", waiting("talk", heroSerial, "<actor> " + std::to_string(hesk) + " </actor>"), ""},
        {"Wren's pack beside the basket waiting", waiting("open", heroSerial, basket), ""},
        {"the longest quick actions", edited(heldEnd, heldEnd + "<bonus> " + quoted(kSavedAppLineLimit, 'q') + " </bonus>\n"),
         ""},
        {"a name word past the longest", edited("<ids>\n     hollis\n", "<ids>\n     " + longest + "h\n"),
         "a name word of 65 bytes"},
        {"a door open twice", edited("<doors>\n   15\n   8\n", "<doors>\n   15\n   8\n   15\n   8\n"),
         "a second open door at (15 8)"},
        {"two piles on one cell", edited("<itemstacks>\n", "<itemstacks>\n" + pile + pile), "a second pile at (10 10)"},
        {"a pile", edited("<itemstacks>\n", "<itemstacks>\n" + pile), ""},
        {"a held serial of nobody", holding("  " + std::to_string(counter + 5) + "\n"), ""},
        {"the hero held", holding("  " + std::to_string(serialOf(game.Main()->GetId())) + "\n"), ""},
        {"Mother Hesk held", holding("  " + std::to_string(hesk) + "\n"), ""},
        {"a hundred thousand of nobody held", holding(flood), ""},
        {"a use of a tile at once", orders(heroSerial, "<use> 1 <tile> 15 8 </tile> 0 </use>"), "expected an instant order"},
        {"a use of the way out at once", orders(heroSerial, "<use> 2 <object> landing_exit 1 1 </object> 0 </use>"),
         "expected an instant order"},
        {"a leave by the leader", orders(heroSerial, "<leave> </leave>"), "Wren leads the party and cannot leave it"},
        {"a leave by Mother Hesk", orders(hesk, "<leave> </leave>"), "Mother Hesk leaves a party it is not in"},
        {"a give to Mother Hesk", orders(heroSerial, "<give> <actor> " + std::to_string(hesk) + " </actor> " + tonic + " </give>"),
         "Wren gives to Mother Hesk, who are not both in the party"},
        {"a give to the lookout", orders(heroSerial, "<give> <actor> " + std::to_string(serialOf(lookout)) + " </actor> " +
                                                       tonic + " </give>"),
         "who are not both in the party"},
        {"a purchase of more knives than Tansy has", orders(heroSerial, trade(true, knife, knifeCount + "1")),
         "a purchase of " + knifeCount + "1 of Tansy the Trader's " + knifeCount},
        {"a purchase of a million knives", orders(heroSerial, trade(true, knife, "1000000")), "a purchase of 1000000"},
        {"a purchase of the most knives", orders(heroSerial, trade(true, knife, "4294967295")), "a purchase of 4294967295"},
        {"a purchase with no gold", orders(heroSerial, trade(true, knife, "1"), "", number(3, "0")),
         "a purchase for "},
        {"a sale of 3 of 2 tonics", orders(heroSerial, trade(false, tonic, "3")), "a sale of 3 of 2"},
        {"a purchase Tansy can fill", orders(heroSerial, trade(true, knife, "1"), "", number(3, "100000")), ""},
        {"a sale to Tansy out of reach", orders(heroSerial, trade(false, tonic, "2"), "", away), "",
         "Wren can't sell River Tonic to Tansy the Trader: Tansy the Trader is out of reach."},
        {"a talk to Mother Hesk out of reach",
         orders(heroSerial, "<talk> <actor> " + std::to_string(hesk) + " </actor> start \"Good day.\" </talk>"), "",
         "Wren can't talk to Mother Hesk: Mother Hesk is out of reach."},
        {"a talk to a state Mother Hesk lacks",
         orders(heroSerial, "<talk> <actor> " + std::to_string(hesk) + " </actor> gossip \"Good day.\" </talk>"),
         "an order of \"Wren\" no play gives: Mother Hesk has no talk state \"gossip\""},
        {"a talk of Wren with herself", orders(heroSerial, "<talk> <actor> " + std::to_string(heroSerial) + " </actor> start \"Well?\" </talk>"),
         "a talk of Wren with itself"},
        {"a give of the tonics sold just before", orders(heroSerial, trade(false, tonic, "2") + "\n<give> <actor> " +
                                                                       std::to_string(heroSerial) + " </actor> " + tonic + " </give>"),
         "", "Wren can't give it to Wren: the item is gone."},
        {"a give to the hero herself", orders(heroSerial, "<give> <actor> " + std::to_string(heroSerial) + " </actor> " + tonic +
                                                         " </give>"), ""},
        {"a move off the map", orders(heroSerial, "", "<move> 1e300 -1e300 </move>"), "off the map of area \"reedwater_landing\""},
        {"a move just off the map", orders(heroSerial, "", "<move> " + eastPast + " 5 </move>"), "a move to (" + eastPast + " 5)"},
        {"a move to the map's far corner", orders(heroSerial, "", "<move> " + std::to_string(game.Area().GetColumns() * kCellSize) + " " +
                                                                 std::to_string(game.Area().GetRows() * kCellSize) + " </move>"), ""},
        {"a definition key past the longest", orders(heroSerial, "", "<use> 2 <object> " + std::string(1000, 'k') + " 1 1 </object> 0 </use>"),
         "a definition key of 1000 bytes"},
        {"Mother Hesk with a NUL", edited(heskIds, std::string("\"Mother\0Hesk\"", 13)), "a name holds a NUL byte"},
        {"Mother Hesk not in UTF-8", edited(heskIds, "\"Mother H\xE9sk\""), "a name is not UTF-8"},
        {"Mother Hesk in UTF-8", edited(heskIds, "\"Mother H\xC3\xA9sk\""), ""},
        {"Mother Hesk posted past the largest number", heskLine("33.75\n", "1e400\n"), "malformed a number at \"1e400\""},
        {"Mother Hesk with no post, as before posts were kept", heskLine("     33.75\n     6.25\n", ""), ""},
        {"a spell in flight at Mother Hesk", flight(spellOf(plainTail)), ""},
        {"an arrow in flight at Mother Hesk", flight(arrow(at, bow)), ""},
        {"a spell and an arrow in flight", flight(spellOf(plainTail) + arrow(at, bow)), ""},
        {"a spell in flight at nobody", flight(spell("<actor> " + std::to_string(counter + 5) + " </actor> ", from,
                                                     "0 75 0") + plainTail + " </spell>"), ""},
        {"no effects in flight, as before they were kept", edited(flightOpen.substr(0, flightOpen.find("</flight>") + 10), ""), ""},
        {"a spell at the ground", flight(spell("<tile> 3 3 </tile> ", from, "0 75 0") + plainTail + " </spell>"), ""},
        {"an arrow at the ground", flight(arrow("<tile> 3 3 </tile> ", bow)), "expected an effect's target"},
        {"a spell at a cell off the grid", flight(spell("<tile> 999 999 </tile> ", from, "0 75 0") + plainTail + " </spell>"),
         "aims at a cell off the grid of area \"reedwater_landing\""},
        {"a spell at a door", flight(spell("<object> landing_exit 1 1 </object> ", from, "0 75 0") + plainTail + " </spell>"),
         "expected an effect's target"},
        {"a spell the module lacks", flight(spell(at, from, "0 75 0", "\"Wren\"", "no_such_spell") + plainTail + " </spell>"),
         "no spell the module has: \"no_such_spell\""},
        {"a spell past the map's east edge", flight(spell(at, eastPast + " 5 ", "0 75 0") + plainTail + " </spell>"),
         "an effect's place east"},
        {"a spell of no speed", flight(spell(at, from, "0 0 0") + plainTail + " </spell>"), "an effect's speed"},
        {"a spell of an endless speed", flight(spell(at, from, "0 1e400 0") + plainTail + " </spell>"), "1e400"},
        {"a spell heading past a full turn", flight(spell(at, from, "0 75 1e308") + plainTail + " </spell>"),
         "an effect's heading"},
        {"a spell sent by a NUL", flight(spell(at, from, "0 75 0", std::string("\"Wr\0en\"", 7)) + plainTail + " </spell>"),
         "an effect's sender holds a NUL byte"},
        {"a spell sent by 60,000 bytes", flight(spell(at, from, "0 75 0", quoted(60000, 'w')) + plainTail + " </spell>"),
         "an effect's sender of more than 4096 bytes"},
        {"a spell of more pulses than go together", flight(spellOf("1025 20 0 0 0")),
         "the pulses a spell stands for from 1 to 1024"},
        {"a spell of no pulse", flight(spellOf("0 20 0 0 0")), "the pulses a spell stands for from 1 to 1024"},
        {"the most pulses together", flight(spellOf("1024 20 0 0 0")), ""},
        {"a spell piercing with a blade", flight(spellOf("1 20 0 0 light_blade")), "\"light_blade\", no skill that pierces"},
        {"a spell piercing as a mage does", flight(spellOf("1 20 0 0 spell_penetration")), ""},
        {"two effects of one serial", flight(spellOf(plainTail) + spellOf(plainTail)),
         "a second effect in flight of serial 7"},
        {"an effect of serial 0", flight(spell(at, from, "0 75 0", "\"Wren\"", "still_the_spirit", "0") + plainTail +
                                         " </spell>"), "an effect's serial from 1 to 16777215"},
        {"an arrow of a name with a NUL", flight(arrow(at, std::string("\"Bo\0w\"", 6) + " 10 8 0 0 0 sharp 0 0")),
         "an attack's name holds a NUL byte"},
        {"an arrow of a damage no play knows", flight(arrow(at, "\"Bow\" 10 8 0 0 0 sorrow 0 0")), "unknown damage type"},
        {"an arrow of the widest numbers", flight(arrow(at, "\"Bow\" 2147483647 2147483647 -2147483648 2147483647 "
                                                            "2147483647 sharp -2147483648 4294967295")), ""},
        {"a next effect's serial of 0", edited(flightOpen.substr(0, flightOpen.find("</flight>")), "<flight> 0 "),
         "the next effect's serial from 1 to 16777216"},
        {"an arrow more in flight than a save keeps",
         flight([&] {
             // Every arrow has the same text apart from its serial.
             std::string arrows;
             // Serials 1 to limit + 1 keep each arrow distinct, so only the count is left to be
             // refused.
             for (std::size_t i = 1; i <= kSavedFlightLimit + 1; ++i)
                 arrows += arrow(at, bow).replace(10, 1, std::to_string(i));
             return arrows;
         }()),
         "more than the 16384 effects in flight a save keeps"},
        {"a boulder in flight", flight("<boulder> 1 </boulder>"), "expected <missile> or <spell>"},
        {"a walk as play keeps it", walk(0, "0", walkLists), ""},
        {"a walk round someone gone", walk(0, "2", "<holders> </holders> <closed> <actor> " + std::to_string(counter + 5) +
                                                       " </actor> 1 1 0.5 </closed> <path> false 0 0 1 2 </path> <intheway> </intheway>"),
         ""},
        {"a walk in a mode no walk has", walk(0, "3", walkLists), "a walk's mode from 0 to 2"},
        {"a walk along a wall on a fifth side", walk(8, "4", walkLists), "the side a wall lies on from 0 to 3"},
        {"a walk round a tile", walk(14, "<tile> 1 1 </tile>", walkLists), "expected the one a walk steps round"},
        {"a walk that got somewhere after its last step", walk(16, "11", walkLists),
         "the tick a walk last got anywhere from 0 to 10"},
        {"a walk that came a negative way near", walk(18, "-0.5", walkLists), "a walk came a negative way near"},
        {"a walk held up by five", walk(0, "0", "<holders> 0 0 0 0 0 </holders>" + walkLists.substr(20)),
         "more than four who held a walk up"},
        {"a walk's path off the grid", walk(0, "0", "<holders> </holders> <closed> </closed> <path> false 0 0 " + cells +
                                                        " </path> <intheway> </intheway>"),
         "a walk's path leaves the grid of area \"reedwater_landing\""},
        {"a walk further along its path than it goes", walk(0, "0", "<holders> </holders> <closed> </closed> <path> false 3 0 1 2 "
                                                                   "</path> <intheway> </intheway>"),
         "a walk further along its path than the path goes"},
        {"a walk's path of 513 cells", walk(0, "0", "<holders> </holders> <closed> </closed> " + longPath + " </path>"),
         "a walk's path of over 512 cells"},
        {"a fight under way out of battle", edited(battle, "<battle> false true </battle>"), "a fight under way out of battle"},
        {"a fight under way", edited(battle, "<battle> true true </battle>"), ""},
        {"a save from before the battle was kept", edited(battle, ""), ""},
        {"a page's moment longer than a page leaves", edited("</talks>", "</talks> <moment> " + momentEnd(61) + " </moment>"),
         "a page's moment ending at tick " + momentEnd(61)},
        {"a page's moment already over", edited("</talks>", "</talks> <moment> " + momentEnd(0) + " </moment>"),
         "not within a page's moment of the saved tick"},
        {"a page's moment, a foe of nobody reached in it",
         edited("</talks>", "</talks> <moment> " + momentEnd(60) + " " + std::to_string(counter + 5) + " </moment>"), ""},
        {"surrenders told of Mother Hesk and of nobody",
         edited("</talks>", "</talks> <surrendered> " + std::to_string(hesk) + " " + std::to_string(counter + 5) +
                                " </surrendered>"),
         ""},
        {"a pile in its cell where the items fell", edited("<itemstacks>\n", "<itemstacks>\n" + placedPile("26.1 25.2")), ""},
        {"a pile's place on the next cell", edited("<itemstacks>\n", "<itemstacks>\n" + placedPile("27.5 25.2")),
         "a pile's place on the next cell"},
        {"a pile's place off its cell", edited("<itemstacks>\n", "<itemstacks>\n" + placedPile("26.1 1e9")),
         "a pile's place south from 25 to 27.5"},
    };
    // The lookout's id built from its saved serial. After a load, the game maps this id to the
    // actor that now carries that serial.
    ThingId lookoutSaved = 0;
    MakeThingId(lookoutSaved, THING_ACTOR, serialOf(lookout));
    // Every row loads into the same engine. A row that loads replaces the game that later rows
    // compare against, while each row still reads its own edited file.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The game object in play before the load. After a refusal it is compared to show the
        // running game was kept.
        const auto running = game.Engine().GetGame();
        // A refusal must leave this value as "kept".
        std::string bonus = "kept";
        // CatchDrav runs the load and returns the error it threw, or nothing when none was thrown.
        const auto caught = QuillmereTest::CatchDrav(
            [&] { game.Engine().LoadGame(dir.WriteFile("edited.drav", row.save), kSampleVersion, bonus); });
        if (row.refused.empty()) {
            // If a row meant to load is refused, the message is printed.
            ASSERT_FALSE(caught) << caught->GetMessage();
            // FindLoadedActor maps the saved lookout id to its new id; the next check requires
            // that it is found.
            const ThingId now = game.Game().FindLoadedActor(lookoutSaved);
            EXPECT_NE(now, 0u);
            // After the load, the held foes must be the lookout alone, whatever serials the row
            // added to the holding list.
            EXPECT_EQ(game.Game().GetHeldFoes(), (std::set<ThingId>{now}));
            game.Engine().SaveGame(dir / "again.drav", kSampleVersion, nullptr);
            // Saving again must write exactly that one serial and then close the holding list.
            const std::string holding = "<holding>\n  " + std::to_string(serialOf(now)) + "\n </holding>";
            EXPECT_NE(ReadTextFile(dir / "again.drav").find(holding), std::string::npos);
            // An order that cannot be carried out where its actor stands goes at its turn, told.
            game.DrainEvents();
            // One tick plays out whatever orders the load brought in.
            const auto played = QuillmereTest::CatchDrav([&] { game.Engine().RunTick(); });
            EXPECT_FALSE(played) << played->GetMessage();
            // Every instant order the load gave the hero must be carried out or dropped within
            // that tick.
            EXPECT_TRUE(game.Main()->GetInstantOrders().empty());
            const std::vector<std::string> lines = QuillmereTest::MessageTexts(game.DrainEvents());
            if (!row.told.empty()) {
                // The told line must appear exactly once among the tick's messages.
                EXPECT_EQ(std::count(lines.begin(), lines.end(), row.told), 1) << testing::PrintToString(lines);
            }
        } else if (!caught) {
            // A row meant to be refused loaded instead.
            ADD_FAILURE() << "loaded";
        } else {
            // Every refusal must be reported as bad data.
            EXPECT_EQ(caught->GetCode(), DRAV_ERR_BAD_DATA);
            EXPECT_NE(caught->GetMessage().find(row.refused), std::string::npos) << caught->GetMessage().substr(0, 400);
            // What it quotes of the save is a short piece.
            EXPECT_LT(caught->GetMessage().size(), (dir / "edited.drav").size() + 250) << caught->GetMessage().substr(0, 400);
            // rfind with position 0 checks that the message begins with the edited file's path.
            EXPECT_EQ(caught->GetMessage().rfind(dir / "edited.drav", 0), 0u) << caught->GetMessage();
            // The game that was running before the load is still the one in play.
            EXPECT_EQ(game.Engine().GetGame(), running);
            // The bonus value passed to LoadGame is unchanged after a refusal.
            EXPECT_EQ(bonus, "kept");
        }
    }
}
