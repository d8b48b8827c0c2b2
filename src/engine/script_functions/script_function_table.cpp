#include <array>
#include <cstring>
#include <span>
#include <string>

#include "common/exception.h"
#include "engine/script_functions/script_function_lists.h"
#include "script/script_args.h"

namespace DRAV {
namespace {

// Registration order, which the script interface fixes, and what the module
// reference says of each.
constexpr CScriptFunctionDoc kFunctions[] = {
    {"drav_talk", "text", "",
     "the talk partner says the text in the message window"},
    {"drav_chatter", "who, text", "",
     "the actor says the text in the message window"},
    {"drav_shout", "who, text", "",
     "the actor says the text in a box as well as in the message window"},
    {"drav_add_talk_path", "reply, state", "",
     "offers the reply; choosing it runs the talk state of that name (\"\" ends the talk)"},
    {"drav_is_in_party", "who", "true or false",
     "whether the actor is a member of the party"},
    {"drav_is_main_actor", "who", "true or false",
     "whether the actor is the main character"},
    {"drav_is_actor", "who, tag", "true or false",
     "whether the actor bears that tag"},
    {"drav_goto_state", "state", "",
     "the talk goes on at the talk state of that name"},
    {"drav_diplomacy_check", "target, success state, failure state", "",
     "a diplomacy check against the target number; the talk goes on at the success or the failure state"},
    {"drav_special_stat_check", "statistic, target", "true or false",
     "a check of the party's best statistic (a special statistic's key) against the target number"},
    {"drav_set_tag", "tag", "",
     "sets the tag to 1: patches and quests waiting for it follow"},
    {"drav_set_tag_value", "tag, value", "",
     "sets the tag to the whole number"},
    {"drav_journal", "quest, entry", "",
     "adds the journal entry of that key under the quest, once"},
    {"drav_join_party", "", "",
     "the talk partner joins the party, unless it is full"},
    {"drav_goto_area", "area, entry", "",
     "sends the party to the entry of the area (\"\" for its first); an area with no entry names a travel map the player chooses on"},
    {"drav_leave_party", "", "",
     "the talk partner, or the script's actor, leaves the party and stays where it is"},
    {"drav_get_special_stat", "who, statistic", "a whole number",
     "the actor's value of the special statistic; for \"party\" the best of the party"},
    {"drav_rest", "entry", "",
     "the party rests eight hours and wakes at the entry of this area, unless it is fighting"},
    {"drav_set_resurrection", "area, entry", "",
     "where a party that is wiped out wakes again"},
    {"drav_set_return", "entry", "",
     "the entry of this area that the return order walks back to"},
    {"drav_remove_actor", "", "",
     "the talk partner leaves the world"},
    {"drav_check_assigned", "quest", "true or false",
     "whether the quest has been given"},
    {"drav_assign_quest", "quest", "",
     "gives the quest"},
    {"drav_store", "", "",
     "opens the talk partner's store when the talk ends"},
    {"drav_check_tag", "tag", "true or false",
     "whether the tag is set and not 0"},
    {"drav_check_and_set_tag", "tag", "true or false",
     "whether the tag was set; sets it when it was not"},
    {"drav_get_tag_value", "tag", "a whole number",
     "the tag's value, 0 when it is not set"},
    {"drav_reveal_area", "location", "",
     "marks the location on the world map"},
    {"drav_message", "text", "",
     "puts the text in the message window"},
    {"drav_give_gold", "amount", "",
     "gives the party that much gold; below 0 takes it"},
    {"drav_give_item", "item, count (optional, 1)", "",
     "puts that many of the item in the script's actor's pack (the main character's when it has none)"},
    {"drav_remove_item", "item", "true or false",
     "takes the first such item from the party, whole; whether there was one"},
    {"drav_has_item", "item", "true or false",
     "whether a member of the party carries or wears the item"},
    {"drav_attack", "", "",
     "the talk partner, or the script's actor, turns on the party"},
    {"drav_get_level", "who", "a whole number",
     "the actor's level; 0 for \"party\""},
    {"drav_get_gold", "who", "a whole number",
     "the party's gold for \"party\"; 0 for anyone else"},
    {"drav_win", "text", "",
     "ends the chapter; the text closes it"},
    {"drav_dialog_box", "title, text", "",
     "shows a box with the title and the text"},
    {"drav_has_faction", "", "true or false",
     "whether the script's actor belongs to a faction"},
    {"drav_get_faction_rank", "faction", "a whole number",
     "the script's actor's rank in the faction, counted from 1; 0 outside it"},
    {"drav_set_faction_rank", "faction, rank", "",
     "sets the script's actor's rank in the faction, counted from 1; 0 expels it"},
    {"drav_get_name", "who", "a text",
     "the actor's name; \"\" for \"party\""},
    {"drav_get_pronoun", "who", "a text",
     "\"he\", \"she\" or \"it\"; \"\" for \"party\""},
    {"drav_get_possessive", "who", "a text",
     "\"his\", \"her\" or \"its\"; \"\" for \"party\""},
    {"drav_empty_party", "", "",
     "every member but the main character leaves the party"},
    {"drav_is_dead", "who", "true or false",
     "whether the actor is dead"},
    {"drav_is_in_area", "area", "true or false",
     "whether the party is in the area of that name"},
    {"drav_get_time", "", "a whole number",
     "the game's time in seconds since it began"},
    {"drav_is_male", "who", "true or false",
     "whether the actor is male"},
    {"drav_remove_encounter", "encounter", "",
     "takes the encounter of that name out of this area"},
    {"drav_is_surrender", "who", "true or false",
     "whether the actor has surrendered"},
    {"drav_open_door", "door", "",
     "opens every door of that tile key in this area, unlocked"},
    {"drav_close_door", "door", "",
     "closes every door of that tile key in this area"},
    {"drav_random_check", "chance", "true or false",
     "true with that chance in a hundred"},
    {"drav_has_skill", "who, skill", "true or false",
     "whether the actor has the skill"},
    {"drav_teleport_actor", "entry, spell", "",
     "the script's actor goes to the entry of this area, shown as the spell's visual"},
    {"drav_launch_spell", "spell", "",
     "the script's actor launches the spell"},
    {"drav_help", "page, text", "",
     "shows the help page of that key with the text"},
    {"drav_get_hour", "", "a whole number",
     "the hour of the game's day, 0 to 23"},
};

// Every registered name has its handlers; a missing one is a build mistake, found
// the first time the table is made rather than when some script calls it.
lua_CFunction FindHandler(std::span<const CNativeFunctionList* const> lists, const char* name) {
    for (const CNativeFunctionList* list : lists)
        for (const CNativeFunction& function : *list)
            if (std::strcmp(function.name, name) == 0) return function.handler;
    throw CDRAVException(DRAV_ERR_UNEXPECTED, std::string("no handler for the script function ") + name);
}

// The lists of the handlers of play, and of their test-mode twins.
const std::array<const CNativeFunctionList*, 4> kPlayLists = {&kTalkFunctions, &kTagFunctions, &kQuestFunctions,
                                                             &kWorldFunctions};
const std::array<const CNativeFunctionList*, 1> kTestLists = {&kTestFunctions};

}  // namespace

std::span<const CScriptNameArgument> GetScriptNameArguments(std::string_view name) {
    for (const CNativeFunctionList* list : kPlayLists)
        for (const CNativeFunction& function : *list)
            if (function.name == name) return function.names;
    return {};
}

std::span<const CScriptFunction> GetNativeScriptFunctions() {
    static const std::array<CScriptFunction, std::size(kFunctions)> table = [] {
        std::array<CScriptFunction, std::size(kFunctions)> built{};
        for (std::size_t i = 0; i < built.size(); ++i) {
            const char* name = kFunctions[i].name;
            built[i] = {name, FindHandler(kPlayLists, name), FindHandler(kTestLists, name)};
        }
        return built;
    }();
    return table;
}

std::string ScriptFunctionReference() {
    std::string text = "| Function | Takes after `context` | Gives | Does |\n|---|---|---|---|\n";
    for (const CScriptFunctionDoc& function : kFunctions)
        text += std::string("| `") + function.name + "` | " + function.arguments + " | " + function.result + " | " +
                function.does + " |\n";
    return text;
}

void InstallNativeScriptFunctions() { SetScriptFunctions(GetNativeScriptFunctions()); }

}  // namespace DRAV
