// Conversation script functions: speaking, replies, the next state, special
// statistic checks, who an actor is, the partner's store and its leaving.

#include "engine/script_functions/script_function_lists.h"

#include "common/exception.h"
#include "engine/engine.h"
#include "engine/script_functions/script_game_args.h"
#include "rules/definitions/talk_state.h"
#include "rules/kinds/number_texts.h"
#include "rules/vocabulary/skills.h"
#include "rules/vocabulary/special_stat.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/events/event.h"
#include "world/game.h"

namespace DRAV {
namespace {

// For an actor with a people-journal entry in the current area, the line goes
// into the people journal.
void NoteSaid(CGame& game, CActor* speaker, const std::string& line) {
    // Without a speaker or a current area the line is not journaled; it may still have been
    // logged.
    if (speaker && game.GetCurrentArea()) game.UpdatePeopleJournal(*game.GetCurrentArea(), *speaker, line);
}

// The line goes to the log, and to the people journal.
void Say(CGame& game, CActor* speaker, const std::string& line) {
    // Logged first, then journaled, so a line is logged even when it cannot be journaled.
    game.PushMessage(MESSAGE_NOTICE, line);
    NoteSaid(game, speaker, line);
}

// The selected speaker (argument 2) and its text (argument 3). "party" is
// everyone and no one: it cannot speak.
CActor& ReadSpeaker(const CScriptContext& context, lua_State* state, std::string& text) {
    // A null actor means the selector named the whole party, which is refused with a script error.
    CActor* actor = GetLuaActor(context, state);
    text = GetLuaText(state, 3);
    if (!actor) throw CLuaScriptError("Bad actor param\n");
    return *actor;
}

// The check succeeds when the party's best value plus 50 is greater than the target. For example,
// a best of 30 passes a target of 75 (80 > 75) and fails a target of 80 (80 is not greater than
// 80).
bool SpecialStatCheck(CScriptContext& context, const std::string& keyword, std::int32_t target) {
    const SpecialStat stat = ParseSpecialStat(keyword);
    CGame& game = ScriptGame(context);
    const std::int32_t best = game.GetBestPartySpecialStat(stat);
    const bool success = best + 50 > target;
    // A failed observation check is silent: it returns false without a line in the log.
    if (!success && stat == SPECIAL_OBSERVATION) return false;
    // A report of the party's try, not a line the partner says: the speech form
    // would put "Fail" in the partner's mouth.
    std::string line = (success ? "Success " : "Fail ") +
                       FormatNamedRollText(GetSkillName(GetSpecialStatSkill(stat)), 50, best, target);
    if (context.partner) line += " with " + GetScriptTalkTarget(context).GetName();
    game.PushMessage(MESSAGE_NOTICE, line);
    return success;
}

// The conversation partner speaks, under the name of its talk target. The dynamic_cast gives null
// for a partner that is not an actor, so such a line is logged but not journaled.
int lua_talk(lua_State* state) {
    CScriptContext& context = GetLuaContext(state, true);
    const std::string text = GetLuaText(state, 2);
    CGame& game = ScriptGame(context);
    std::string line = GetScriptTalkTarget(context).GetName() + " : " + text;
    // The name and text are joined before expansion, so markers anywhere in the whole line are
    // filled in.
    ExpandScriptText(state, context, line);
    Say(game, dynamic_cast<CActor*>(context.partner), line);
    return 0;
}

// The speaker is any actor the selector in argument 2 names. Unlike talk, this does not need a
// conversation partner.
int lua_chatter(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    std::string text;
    CActor& speaker = ReadSpeaker(context, state, text);
    std::string line = speaker.GetName() + " : " + text;
    ExpandScriptText(state, context, line);
    Say(ScriptGame(context), &speaker, line);
    return 0;
}

int lua_shout(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    std::string text;
    CActor& speaker = ReadSpeaker(context, state, text);
    CGame& game = ScriptGame(context);
    std::string line = speaker.GetName() + " : " + text;
    ExpandScriptText(state, context, line);
    // The interface logs a box's text as it opens the box, so the line is not
    // logged here as well: a shout is read once.
    game.PushEvent(std::make_shared<CDialogBoxEvent>(EVENT_DIALOG_BOX, speaker.GetName(), line));
    // A shouted line still goes into the people journal, though not into the log.
    NoteSaid(game, &speaker, line);
    return 0;
}

int lua_add_talk_path(lua_State* state) {
    CScriptContext& context = GetLuaContext(state, true);
    std::string text = GetLuaText(state, 2);
    const std::string stateName = GetLuaString(state, 3);
    CTalkTarget& partner = GetScriptTalkTarget(context);
    // An empty state name is allowed and skips the lookup. Any other name must be a talk state of
    // the partner before the choice is added.
    if (!stateName.empty() && !FindTalkState(partner.GetTalkStates(), stateName))
        throw CScriptNameError(ScriptNameKind::TalkState, stateName);
    // The reply text is expanded once, when the choice is added, not each time it is shown.
    ExpandScriptText(state, context, text);
    partner.AddTalkChoice(std::make_shared<CTalkChoice>(text, stateName));
    return 0;
}

// An actor the name does not find reads as false rather than as an error.
int lua_is_in_party(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const CActor* actor = FindScriptActor(context, GetLuaString(state, 2));
    lua_pushboolean(state, actor && actor->IsPartyMember());
    return 1;
}

int lua_is_main_actor(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const CActor* actor = FindScriptActor(context, GetLuaString(state, 2));
    // The main character is recognised by its template name "main", not by the selector used to
    // find it.
    lua_pushboolean(state, actor && actor->GetTemplateName() == "main");
    return 1;
}

int lua_is_actor(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const CActor* actor = FindScriptActor(context, GetLuaString(state, 2));
    const std::string tag = GetLuaString(state, 3);
    lua_pushboolean(state, actor && actor->GetTemplateName() == tag);
    return 1;
}

int lua_goto_state(lua_State* state) {
    CScriptContext& context = GetLuaContext(state, true);
    const std::string name = GetLuaString(state, 2);
    if (!FindTalkState(GetScriptTalkTarget(context).GetTalkStates(), name))
        throw CScriptNameError(ScriptNameKind::TalkState, name);
    // Only a name the partner's talk states contain is stored. A later call in the same script
    // replaces it.
    context.nextState = name;
    return 0;
}

int lua_diplomacy_check(lua_State* state) {
    CScriptContext& context = GetLuaContext(state, true);
    const std::int32_t target = GetLuaInteger(state, 2);
    const std::string success = GetLuaString(state, 3);
    const std::string failure = GetLuaString(state, 4);
    // The state is picked from the check's result; both names are listed for the module check in
    // kTalkFunctions, and the chosen one is stored here without a lookup.
    context.nextState = SpecialStatCheck(context, "diplomacy", target) ? success : failure;
    return 0;
}

int lua_special_stat_check(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string keyword = GetLuaString(state, 2);
    const std::int32_t target = GetLuaInteger(state, 3);
    lua_pushboolean(state, SpecialStatCheck(context, keyword, target));
    return 1;
}

int lua_get_special_stat(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    CActor* actor = GetLuaActor(context, state);
    const std::string keyword = GetLuaString(state, 3);
    const SpecialStat stat = ParseSpecialStat(keyword);
    // A selector with no actor ("party") reads the best value in the party; otherwise it reads the
    // named actor's own value.
    lua_pushinteger(state, actor ? actor->GetSpecialStat(stat) : ScriptGame(context).GetBestPartySpecialStat(stat));
    return 1;
}

int lua_store(lua_State* state) {
    CScriptContext& context = GetLuaContext(state, true);
    GetScriptTalkActor(context).SetStoreFlag(true);
    return 0;
}

// Removal marks the partner dead and clears its attack target, stamped with the current game tick.
int lua_remove_actor(lua_State* state) {
    CScriptContext& context = GetLuaContext(state, true);
    CActor& partner = GetScriptTalkActor(context);
    partner.SetActionState(ACTION_DEAD);
    partner.SetAttackTarget(ScriptGame(context).GetTick(), nullptr);
    return 0;
}

}  // namespace

// The numbers in the name arguments are Lua argument positions; the diplomacy check lists both its
// success and failure states.
const CNativeFunctionList kTalkFunctions = {
    {"drav_talk", lua_talk},
    {"drav_chatter", lua_chatter},
    {"drav_shout", lua_shout},
    {"drav_add_talk_path", lua_add_talk_path, {{3, ScriptNameKind::TalkState}}},
    {"drav_is_in_party", lua_is_in_party},
    {"drav_is_main_actor", lua_is_main_actor},
    {"drav_is_actor", lua_is_actor},
    {"drav_goto_state", lua_goto_state, {{2, ScriptNameKind::TalkState}}},
    {"drav_diplomacy_check", lua_diplomacy_check, {{3, ScriptNameKind::TalkState}, {4, ScriptNameKind::TalkState}}},
    {"drav_special_stat_check", lua_special_stat_check},
    {"drav_get_special_stat", lua_get_special_stat},
    {"drav_store", lua_store},
    {"drav_remove_actor", lua_remove_actor},
};

}  // namespace DRAV
