// Quest, message, gold and item script functions, and the boxes a script opens.

#include "engine/script_functions/script_function_lists.h"

#include "common/exception.h"
#include "engine/engine.h"
#include "engine/script_functions/script_game_args.h"
#include "rules/definitions/quest_info.h"
#include "rules/items/item_template.h"
#include "rules/module.h"
#include "script/script_limits.h"
#include "world/actor.h"
#include "world/events/event.h"
#include "world/game.h"
#include "world/item.h"

namespace DRAV {
namespace {

// An unknown quest name raises the same name error the module check uses for quests, with the name
// that was asked for.
const CQuestInfo& FindQuest(const CScriptContext& context, const std::string& name) {
    const QuestMap& quests = ScriptModule(context).GetQuests();
    auto found = quests.find(name);
    if (found == quests.end()) throw CScriptNameError(ScriptNameKind::Quest, name);
    return *found->second;
}

// The first item of template `key` the party has: each member's equipment in slot
// order, then its backpack. False when there is none.
bool FindPartyItem(CGame& game, const std::string& key, std::shared_ptr<CActor>& owner, int& slot,
                   std::shared_ptr<CItem>& item) {
    // Party members are searched in party order. The output arguments are written only when a
    // match is found; on false they keep what the caller gave them.
    for (const auto& member : game.GetParty()) {
        const EquipmentSlots& equipment = member->GetEquipment();
        // Equipment is searched before the backpack, so a worn copy is found, and removed, before
        // a carried one.
        for (int i = 0; i < kEquipSlotCount; ++i) {
            if (equipment[i] && equipment[i]->GetTemplate().GetKey() == key) {
                owner = member, slot = i, item = equipment[i];
                return true;
            }
        }
        for (const auto& carried : member->GetBackpackItems()) {
            if (carried->GetTemplate().GetKey() == key) {
                // A slot of -1 tells the caller that the item was in the backpack rather than
                // worn.
                owner = member, slot = -1, item = carried;
                return true;
            }
        }
    }
    return false;
}

int lua_check_assigned(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string name = GetLuaString(state, 2);
    const std::string& tag = FindQuest(context, name).GetCompletionTag();
    // A quest with an empty completion tag always reads as not assigned, because there is no tag
    // to look up.
    lua_pushboolean(state, !tag.empty() && ScriptGame(context).IsQuestTagSet(tag));
    return 1;
}

int lua_assign_quest(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string name = GetLuaString(state, 2);
    const CQuestInfo& quest = FindQuest(context, name);
    CGame& game = ScriptGame(context);
    // Written directly: assignment alone completes nothing and fires no patch.
    if (!quest.GetCompletionTag().empty()) game.SetQuestTag(quest.GetCompletionTag(), 1);
    game.PushMessage(MESSAGE_NOTICE, "You have been assigned a quest (" + quest.GetName() + ").");
    return 0;
}

// The text is expanded after it is read and before it is logged, so markers in it are filled in at
// call time.
int lua_message(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    std::string text = GetLuaText(state, 2);
    ExpandScriptText(state, context, text);
    ScriptGame(context).PushMessage(MESSAGE_NOTICE, text);
    return 0;
}

int lua_give_gold(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::int64_t amount = GetLuaInteger(state, 2);
    CGame& game = ScriptGame(context);
    // The line first: a call past the limit of things ends there, the gold unchanged.
    game.PushMessage(MESSAGE_GOLD, amount > 0 ? "The party has gained " + std::to_string(amount) + " gold."
                                              : "The party has lost " + std::to_string(-amount) + " gold.");
    // The sum is taken in 64 bits and clamped to the range from 0 to INT32_MAX. For example, gold
    // 10 and an amount of -25 gives 0, not -15; gold 2147483640 and an amount of 100 stops at
    // 2147483647.
    const std::int64_t gold = std::max<std::int64_t>(0, std::int64_t{game.GetGold()} + amount);
    game.SetGold(static_cast<std::int32_t>(std::min<std::int64_t>(gold, INT32_MAX)));
    return 0;
}

int lua_give_item(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string key = GetLuaString(state, 2);
    // The count defaults to 1 when argument 3 is absent.
    const std::int32_t count = GetLuaOptionalInteger(state, 3, 1);
    // Merged into a stack, a count below 1 would shrink it.
    if (count < 1) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "item count " + std::to_string(count));
    CGame& game = ScriptGame(context);
    // An exit or quest script has no actor: the main character takes the item.
    std::shared_ptr<CActor> main = context.actor ? nullptr : game.GetMainActor();
    // Holding the main actor in `main` keeps it owned for the rest of the call, while `receiver`
    // points into it.
    CActor* receiver = context.actor ? context.actor : main.get();
    if (!receiver) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "nobody to take the item");
    // Every save carries the pack from then on.
    if (receiver->GetBackpackItems().size() >= kScriptPackLimit)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, receiver->GetName() + "'s pack holds " +
                                                        std::to_string(kScriptPackLimit) +
                                                        " stacks, as many as scripts may fill");
    // The template is checked before NewThingId, so an unknown key takes no thing id and creates
    // no item.
    if (!FindItemTemplate(ScriptModule(context).GetItemTemplates(), key)) throw CScriptNameError(ScriptNameKind::Item, key);
    const ThingId id = game.NewThingId(THING_ITEM);
    std::shared_ptr<CItem> item = ScriptModule(context).CreateItem(key, count, id, 0);
    ScriptEngine(context).SetItemTag(*item);
    receiver->AddToBackpack(item, true);
    // Named, so that the player knows what to look for in the pack.
    const std::string& name = item->GetTemplate().GetName();
    // With 3 of an item whose name is Torch, the line reads "The party has gained Torch (3).";
    // with a count of 1 it reads "The party has gained Torch.".
    game.PushMessage(MESSAGE_NOTICE, "The party has gained " +
                                         (count > 1 ? name + " (" + std::to_string(count) + ")" : name) + ".");
    return 0;
}

int lua_remove_item(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string key = GetLuaString(state, 2);
    std::shared_ptr<CActor> owner;
    std::shared_ptr<CItem> item;
    int slot = -1;
    const bool found = FindPartyItem(ScriptGame(context), key, owner, slot, item);
    // A slot of 0 or more means the item is worn, so it comes out of that equipment slot;
    // otherwise it comes out of the owner's backpack. Only the first match is removed, and the
    // result tells the script whether one was found.
    if (found && slot >= 0) owner->RemoveEquipment(static_cast<EquipSlot>(slot));
    else if (found) owner->RemoveFromBackpack(*item);
    lua_pushboolean(state, found);
    return 1;
}

int lua_has_item(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const std::string key = GetLuaString(state, 2);
    std::shared_ptr<CActor> owner;
    std::shared_ptr<CItem> item;
    int slot = -1;
    lua_pushboolean(state, FindPartyItem(ScriptGame(context), key, owner, slot, item));
    return 1;
}

int lua_get_gold(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    const CActor* actor = GetLuaActor(context, state);
    // Gold belongs to the party: a selector that names an actor reads 0, and only a selector with
    // no actor (such as "party") reads the party's gold.
    lua_pushinteger(state, actor ? 0 : ScriptGame(context).GetGold());
    return 1;
}

// Winning sets the game's state code and closing text. The script goes on running after this call.
int lua_win(lua_State* state) {
    CScriptContext& context = GetLuaContext(state);
    std::string text = GetLuaText(state, 2);
    CGame& game = ScriptGame(context);
    ExpandScriptText(state, context, text);
    game.SetStateCode(GAME_WON);
    game.SetClosingText(text);
    return 0;
}

// Only the box text is expanded; the title is used as read. The code argument decides which kind
// of box the event opens.
int PushBox(lua_State* state, std::int32_t code) {
    CScriptContext& context = GetLuaContext(state);
    const std::string title = GetLuaText(state, 2);
    std::string text = GetLuaText(state, 3);
    ExpandScriptText(state, context, text);
    ScriptGame(context).PushEvent(std::make_shared<CDialogBoxEvent>(code, title, text));
    return 0;
}

// A plain box and a tutorial box are built the same way and differ only in their event code.
int lua_dialog_box(lua_State* state) { return PushBox(state, EVENT_DIALOG_BOX); }
int lua_help(lua_State* state) { return PushBox(state, EVENT_TUTORIAL); }

}  // namespace

// In each name argument, the number is the Lua argument position, counted from 1, that the module
// check reads as a quest or item name.
const CNativeFunctionList kQuestFunctions = {
    {"drav_check_assigned", lua_check_assigned, {{2, ScriptNameKind::Quest}}},
    {"drav_assign_quest", lua_assign_quest, {{2, ScriptNameKind::Quest}}},
    {"drav_message", lua_message},
    {"drav_give_gold", lua_give_gold},
    {"drav_give_item", lua_give_item, {{2, ScriptNameKind::Item}}},
    {"drav_remove_item", lua_remove_item, {{2, ScriptNameKind::Item}}},
    {"drav_has_item", lua_has_item, {{2, ScriptNameKind::Item}}},
    {"drav_get_gold", lua_get_gold},
    {"drav_win", lua_win},
    {"drav_dialog_box", lua_dialog_box},
    {"drav_help", lua_help},
};

}  // namespace DRAV
