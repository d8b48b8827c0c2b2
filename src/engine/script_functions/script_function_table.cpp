/*
 * Builds, once, the table of native script functions in the order of kNames, pairing each name
 * with its play handler from the talk, tag, quest and world lists and its test-mode handler from
 * the test list. FindHandler looks each name up by text and throws if a list lacks it, so the
 * first call to GetNativeScriptFunctions fails whole rather than leaving a gap.
 * GetScriptNameArguments reads the play lists alone. InstallNativeScriptFunctions hands the
 * finished table to SetScriptFunctions.
 */
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "common/exception.h"
#include "engine/script_functions/script_function_lists.h"
#include "script/script_args.h"

namespace DRAV {
namespace {

// Registration order, which the script interface fixes.
constexpr std::array<const char*, 59> kNames = {
    "drav_talk",           "drav_chatter",          "drav_shout",          "drav_add_talk_path",
    "drav_is_in_party",    "drav_is_main_actor",    "drav_is_actor",       "drav_goto_state",
    "drav_diplomacy_check", "drav_special_stat_check", "drav_set_tag",      "drav_set_tag_value",
    "drav_journal",        "drav_join_party",       "drav_goto_area",      "drav_leave_party",
    "drav_get_special_stat", "drav_rest",           "drav_set_resurrection", "drav_set_return",
    "drav_remove_actor",   "drav_check_assigned",   "drav_assign_quest",   "drav_store",
    "drav_check_tag",      "drav_check_and_set_tag", "drav_get_tag_value", "drav_reveal_area",
    "drav_message",        "drav_give_gold",        "drav_give_item",      "drav_remove_item",
    "drav_has_item",       "drav_attack",           "drav_get_level",      "drav_get_gold",
    "drav_win",            "drav_dialog_box",       "drav_has_faction",    "drav_get_faction_rank",
    "drav_set_faction_rank", "drav_get_name",       "drav_get_pronoun",    "drav_get_possessive",
    "drav_empty_party",    "drav_is_dead",          "drav_is_in_area",     "drav_get_time",
    "drav_is_male",        "drav_remove_encounter", "drav_is_surrender",   "drav_open_door",
    "drav_close_door",     "drav_random_check",     "drav_has_skill",      "drav_teleport_actor",
    "drav_launch_spell",   "drav_help",             "drav_get_hour",
};

// Every registered name has its handlers; a missing one is a build mistake, found
// the first time the table is made rather than when some script calls it.
lua_CFunction FindHandler(std::span<const CNativeFunctionList* const> lists, const char* name) {
    // Lists are searched in the order given and the first equal name wins, so a name in two lists
    // resolves to the earlier list.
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

// Only the play lists carry name arguments; the test list is not searched. The span points into a
// list that lives as long as the program, so the caller may keep it.
std::span<const CScriptNameArgument> GetScriptNameArguments(std::string_view name) {
    for (const CNativeFunctionList* list : kPlayLists)
        for (const CNativeFunction& function : *list)
            if (function.name == name) return function.names;
    return {};
}

std::span<const CScriptFunction> GetNativeScriptFunctions() {
    // A function-local static is built once, on the first call. If FindHandler throws, the static
    // stays unbuilt and the next call tries again.
    static const std::array<CScriptFunction, kNames.size()> table = [] {
        std::array<CScriptFunction, kNames.size()> built{};
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            // Each entry is the name, the play handler and the test handler, so both must exist
            // for every name.
            built[i] = {kNames[i], FindHandler(kPlayLists, kNames[i]),
                        FindHandler(kTestLists, kNames[i])};
        }
        return built;
    }();
    return table;
}

// Passes the same static table on each call, so installing twice registers the same handlers.
void InstallNativeScriptFunctions() { SetScriptFunctions(GetNativeScriptFunctions()); }

}  // namespace DRAV
