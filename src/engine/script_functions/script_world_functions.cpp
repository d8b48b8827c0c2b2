// Actor, faction and world script functions: fights with the talk partner, what a
// script may read of an actor, the context actor's faction, the party's size,
// doors, encounters, time and chance.

#include "engine/script_functions/script_function_lists.h"

#include "common/exception.h"
#include "common/random.h"
#include "engine/brain/brain.h"
#include "engine/engine.h"
#include "engine/script_functions/script_game_args.h"
#include "rules/definitions/faction.h"
#include "rules/magic/spell.h"
#include "rules/module.h"
#include "rules/vocabulary/gender_race.h"
#include "rules/vocabulary/skills.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/area/area_records.h"
#include "world/area/patch.h"
#include "world/events/event.h"
#include "world/game.h"

namespace DRAV {
namespace {

// Area-exit scripts run without an actor; the functions that need one refuse there.
CActor& ContextActor(const CScriptContext& context) {
    // The throw means every caller gets a reference and never has to check for null. Any function
    // that reaches this helper in an area-exit script fails before it changes anything.
    if (!context.actor) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "the script runs without an actor");
    return *context.actor;
}

// Doors, encounters and teleports go through this helper, so they throw when there is no current
// area. lua_is_in_area reads the area directly and answers false instead.
CArea& CurrentArea(const CScriptContext& context) {
    CArea* area = ScriptGame(context).GetCurrentArea();
    if (!area) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "the game has no current area");
    return *area;
}

// The actor of argument 2; "party" is refused (code 6).
CActor& RequiredLuaActor(const CScriptContext& context, lua_State* state) {
    // A null result here stands for "party". Functions that can give the party a neutral answer
    // call GetLuaActor themselves, as lua_get_level and PushActorWord do.
    CActor* actor = GetLuaActor(context, state);
    if (!actor) throw CDRAVException(DRAV_ERR_SCRIPT, "\"party\" is no single actor");
    return *actor;
}

// With a talk partner, the talk actor is attacked and the context actor becomes the attacker.
// Without one, the context actor is the subject and the attacker stays null. The battle flag is
// set only after the trigger returns, so a throwing trigger leaves it unset.
int lua_attack(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    CActor* attacker = nullptr;
    CActor* subject = nullptr;
    if (context.partner) {
        subject = &GetScriptTalkActor(context);
        attacker = context.actor;
    } else {
        subject = &ContextActor(context);
    }
    ScriptEngine(context).RunCombatTrigger(*subject, attacker);
    ScriptGame(context).SetInBattle(true);
    return 0;
}

// For the party (a null actor) this pushes 0 instead of throwing.
int lua_get_level(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const CActor* actor = GetLuaActor(context, state);
    lua_pushinteger(state, actor ? static_cast<std::int32_t>(actor->GetLevel()) : 0);
    return 1;
}

// Reads only the context actor, never argument 2. With no actor it answers false instead of
// throwing as ContextActor would.
int lua_has_faction(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    lua_pushboolean(state, context.actor && context.actor->GetFaction());
    return 1;
}

// The stored rank is zero-based and the script sees it one-based, with 0 meaning "not in this
// faction". For example, a member of faction "x" at stored rank 2 gets 3. Asking about any other
// faction name, or having no actor, gets 0.
int lua_get_faction_rank(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string name = GetLuaString(state, 2);
    const CFaction* faction = context.actor ? context.actor->GetFaction() : nullptr;
    const bool member = faction && faction->GetKey() == name;
    lua_pushinteger(state, member ? static_cast<std::int32_t>(context.actor->GetFactionRank()) + 1 : 0);
    return 1;
}

// The notice names the old faction, so it is pushed only when there was one. The faction is
// cleared either way.
void ExpelFromFaction(CGame& game, CActor& actor) {
    if (const CFaction* faction = actor.GetFaction())
        game.PushMessage(MESSAGE_NOTICE, actor.GetName() + " has been expelled from the faction " +
                                             faction->GetDescriptionHeading() + ".");
    actor.SetFaction(nullptr, 0);
}

// Both checks throw before SetFaction, so a bad name or rank leaves the actor unchanged. With
// three titles, rank 3 stores 2 and reads titles[2]. Rank 4 or rank -1 throws. The female title is
// used only when the actor is female and that title is non-empty; otherwise the plain title is
// used. InscribeScroll runs after the faction has changed.
void PromoteInFaction(const CModule& module, CGame& game, CActor& actor, const std::string& name,
                      std::int32_t rank) {
    const CFaction* found = FindFaction(module.GetFactions(), name);
    if (!found) throw CScriptNameError(ScriptNameKind::Faction, name);
    const CFaction& faction = *found;
    const auto& titles = faction.GetRankTitles();
    if (rank < 1 || static_cast<std::size_t>(rank) > titles.size())
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "faction " + name + " has no rank " + std::to_string(rank));
    actor.SetFaction(&faction, static_cast<std::uint32_t>(rank - 1));
    const FactionRankTitle& entry = titles[static_cast<std::size_t>(rank - 1)];
    const bool female = actor.GetGender() == GENDER_FEMALE && !entry.femaleTitle.empty();
    game.PushMessage(MESSAGE_NOTICE,
                     actor.GetName() + " has been promoted to the rank of " + (female ? entry.femaleTitle : entry.title) + ".");
    actor.InscribeScroll(module, &game);
}

// Rank 0 expels the actor from whatever faction it has and ignores the name. Any other value,
// including a negative one, goes to PromoteInFaction, which rejects anything outside 1 to the
// number of titles. Both arguments are read before the actor is checked.
int lua_set_faction_rank(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string name = GetLuaString(state, 2);
    const std::int32_t rank = GetLuaInteger(state, 3);
    CActor& actor = ContextActor(context);
    if (rank == 0)
        ExpelFromFaction(ScriptGame(context), actor);
    else
        PromoteInFaction(ScriptModule(context), ScriptGame(context), actor, name, rank);
    return 0;
}

// Name, pronoun and possessive: "" for the party.
int PushActorWord(lua_State* state, std::string (*word)(const CActor&)) {
    CScriptContext& context = GetLuaContext(state);
    const CActor* actor = GetLuaActor(context, state);
    std::string text;
    // For the party the text stays empty, so the script gets "".
    if (actor) text = word(*actor);
    PushLuaString(state, text);
    return 1;
}

int lua_get_name(lua_State* state) {
    // The lambdas capture nothing, which is why they convert to the plain function pointer that
    // PushActorWord takes.
    return PushActorWord(state, [](const CActor& actor) { return actor.GetName(); });
}
int lua_get_pronoun(lua_State* state) {
    return PushActorWord(state, [](const CActor& actor) { return GetPronoun(actor.GetGender()); });
}
int lua_get_possessive(lua_State* state) {
    return PushActorWord(state, [](const CActor& actor) { return GetPossessive(actor.GetGender()); });
}

int lua_empty_party(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    CGame& game = ScriptGame(context);
    // "const auto" without a reference declares a local value, so the loop walks this snapshot
    // while RemovePartyMember changes the game's party. The main character is always kept. The
    // event is pushed even when nobody was removed.
    const auto party = game.GetParty();
    for (const auto& member : party)
        if (!member->IsMainCharacter()) game.RemovePartyMember(*member);
    game.PushEvent(std::make_shared<CInfoEvent>(EVENT_PARTY_CHANGED));
    return 0;
}

// Dead, male, surrendered: a yes-or-no question about one actor, never the party.
int AskActor(lua_State* state, bool (*test)(const CActor&)) {
    CScriptContext& context = GetLuaContext(state);
    // The party argument throws here, so these questions never answer for the party.
    lua_pushboolean(state, test(RequiredLuaActor(context, state)));
    return 1;
}

int lua_is_dead(lua_State* state) {
    return AskActor(state, [](const CActor& actor) { return actor.GetActionState() == ACTION_DEAD; });
}
int lua_is_male(lua_State* state) {
    return AskActor(state, [](const CActor& actor) { return actor.GetGender() == GENDER_MALE; });
}
int lua_is_surrender(lua_State* state) {
    return AskActor(state, [](const CActor& actor) { return actor.GetRelation() == RELATION_SURRENDER; });
}

int lua_is_in_area(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string name = GetLuaString(state, 2);
    const CArea* area = ScriptGame(context).GetCurrentArea();
    // A missing area gives false, not an error. The comparison is an exact string match.
    lua_pushboolean(state, area && area->GetName() == name);
    return 1;
}

int lua_get_time(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    // Integer division truncates: tick 95 gives 3.
    lua_pushinteger(state, static_cast<lua_Integer>(ScriptGame(context).GetTick() / 30));
    return 1;
}

// The hour of the day on the game's clock, 0 to 23, as the clock shows it.
int lua_get_hour(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const CGame& game = ScriptGame(context);
    std::uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The function fills all six calendar fields but returns only the hour.
    game.GetCalendarTime(game.GetTick(), year, month, day, hour, minute, second);
    lua_pushinteger(state, static_cast<lua_Integer>(hour));
    return 1;
}

int lua_remove_encounter(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string name = GetLuaString(state, 2);
    // The encounter is matched by name in the current area only.
    CurrentArea(context).RemoveEncounter(name);
    return 0;
}

int SetDoor(lua_State* state, bool open) {
    CScriptContext& context = GetLuaContext(state);
    const std::string name = GetLuaString(state, 2);
    // Opening and closing differ only in the flag passed to CPatchActionDoor. The trailing false
    // is the same for both.
    CurrentArea(context).SetDoorState(CPatchActionDoor(open, name), false);
    return 0;
}
int lua_open_door(lua_State* state) { return SetDoor(state, true); }
int lua_close_door(lua_State* state) { return SetDoor(state, false); }

int lua_random_check(lua_State* state) {
    // The returned context is discarded; the call is made for its effect alone.
    GetLuaContext(state);
    const std::int32_t chance = GetLuaInteger(state, 2);
    // The roll is truncated, reduced modulo 100, then raised by 1. A Random() of 0.374 gives 37,
    // then 37, then roll 38, which passes when chance is at least 38. For a non-negative Random()
    // the roll is at least 1, so a chance of 0 never passes.
    const auto roll = static_cast<std::int32_t>(static_cast<std::int64_t>(DRAVCommon::Random() * 100.0) % 100) + 1;
    lua_pushboolean(state, roll <= chance);
    return 1;
}

int lua_has_skill(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    bool has = false;
    const CActor& actor = RequiredLuaActor(context, state);
    // The actor is argument 2 and the skill name is argument 3. The string goes through ParseSkill
    // before HasSkill sees it.
    has = actor.HasSkill(ParseSkill(GetLuaString(state, 3)));
    lua_pushboolean(state, has);
    return 1;
}

// A spell key the module does not define ends the function before anything changes.
const CSpell& ModuleSpell(const CScriptContext& context, const std::string& key) {
    const CSpell* spell = FindSpell(ScriptModule(context).GetSpells(), key);
    if (!spell) throw CScriptNameError(ScriptNameKind::Spell, key);
    return *spell;
}

int lua_teleport_actor(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string entryName = GetLuaString(state, 2);
    const std::string spellName = GetLuaString(state, 3);
    // The spell is looked up before the entry and the context actor, so an unknown spell is the
    // first failure reported. The missing-entry error and a missing actor come after it.
    const CSpell& spell = ModuleSpell(context, spellName);
    const CAreaEntry* entry = FindAreaEntry(CurrentArea(context).GetEntries(), entryName);
    if (!entry)
        throw CDRAVException(DRAV_ERR_SCRIPT, "the area has no entry \"" + entryName + "\"");
    ScriptEngine(context).TeleportActor(ContextActor(context), spell, *entry);
    return 0;
}

int lua_launch_spell(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string spellName = GetLuaString(state, 2);
    const CSpell& spell = ModuleSpell(context, spellName);
    ScriptEngine(context).LaunchScriptSpell(ContextActor(context), spell);
    return 0;
}

}  // namespace

// Each entry pairs a script name with its function. The optional braces pair an argument position
// with the kind of name it carries, and these match what the functions read: argument 2 for
// factions and for drav_launch_spell, argument 3 for drav_teleport_actor's spell.
const CNativeFunctionList kWorldFunctions = {
    {"drav_attack", lua_attack},
    {"drav_get_level", lua_get_level},
    {"drav_has_faction", lua_has_faction},
    {"drav_get_faction_rank", lua_get_faction_rank, {{2, ScriptNameKind::Faction}}},
    {"drav_set_faction_rank", lua_set_faction_rank, {{2, ScriptNameKind::Faction}}},
    {"drav_get_name", lua_get_name},
    {"drav_get_pronoun", lua_get_pronoun},
    {"drav_get_possessive", lua_get_possessive},
    {"drav_empty_party", lua_empty_party},
    {"drav_is_dead", lua_is_dead},
    {"drav_is_in_area", lua_is_in_area},
    {"drav_get_time", lua_get_time},
    {"drav_is_male", lua_is_male},
    {"drav_remove_encounter", lua_remove_encounter},
    {"drav_is_surrender", lua_is_surrender},
    {"drav_open_door", lua_open_door},
    {"drav_close_door", lua_close_door},
    {"drav_random_check", lua_random_check},
    {"drav_has_skill", lua_has_skill},
    {"drav_teleport_actor", lua_teleport_actor, {{3, ScriptNameKind::Spell}}},
    {"drav_launch_spell", lua_launch_spell, {{2, ScriptNameKind::Spell}}},
    {"drav_get_hour", lua_get_hour},
};

}  // namespace DRAV
