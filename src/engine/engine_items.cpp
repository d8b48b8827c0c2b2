// The inventory orders: wield, unwield, get, drop, split, combine and give, and the
// picking of a container's lock. They take no game time. Each runs only once the order
// rule found what it names (world/order_rule.h), and works on what it found; what
// the player can cause beyond that is refused with a message.

#include <algorithm>

#include "common/exception.h"
#include "engine/engine.h"
#include "rules/items/item_template.h"
#include "rules/kinds/item_kinds.h"
#include "rules/vocabulary/skill_id.h"
#include "world/area.h"
#include "world/item.h"
#include "world/object.h"
#include "world/order_rule.h"

namespace DRAV {
namespace {

// Passed as the action kind to StartRecovery when a hand slot's contents change in RunWieldOrder.
constexpr std::int32_t kPlainAction = 3;

}  // namespace

// Takes one item off the found stack: a lone item leaves the backpack itself, while a larger stack
// keeps its place, loses one, and a new item of the same template and expiry, with a fresh thing
// id, is wielded instead. For example, a stack of 3 leaves 2 in the backpack.
void CEngine::RunWieldOrder(CActor& actor, const CWieldOrder& order, const OrderThings& found) {
    CGame& game = Game();
    const auto slot = static_cast<EquipSlot>(order.slot);
    const std::shared_ptr<CItem> stack = found.item;
    // The order rule found the slot free and the wielder fit for the item.
    std::shared_ptr<CItem> item = stack;
    if (stack->GetCount() <= 1) {
        actor.RemoveFromBackpack(*stack);
    } else {
        item = Module().CreateItem(stack->GetTemplate().GetKey(), 1, game.NewThingId(THING_ITEM),
                                   stack->GetExpiryTick());
        stack->SetCount(stack->GetCount() - 1);
    }
    actor.SetEquipment(slot, item);
    // Any attack in progress is ended whatever slot is filled.
    actor.StopAttacking();
    // A dead member's belongings can be rearranged; the recovery would raise it.
    if ((slot == SLOT_WEAPON || slot == SLOT_OFFHAND) && actor.IsAlive()) {
        actor.StartRecovery(game.GetTick(), kPlainAction);
        const CSpell* power = actor.GetCurrentPower();
        // Powers of the sneak school survive a change of hands; any other current power ends and
        // is announced.
        if (power && power->GetSchool() != SKILL_SNEAK) {
            actor.EndPower();
            game.PushActorInfoEvent(EVENT_ACTOR_POWER_ENDED, actor.GetId());
        }
    }
    game.PushActorInfoEvent(EVENT_ACTOR_EQUIPMENT, actor.GetId());
}

// Unlike the other inventory runners, this one checks the slot itself and answers an empty one
// with a message.
void CEngine::RunUnwieldOrder(CActor& actor, const CUnwieldOrder& order) {
    CGame& game = Game();
    const auto slot = static_cast<EquipSlot>(order.slot);
    if (!actor.GetEquipped(slot)) {
        game.PushMessage(MESSAGE_NOTICE, actor.GetName() + " can't unwield that.");
        return;
    }
    actor.AddToBackpack(actor.RemoveEquipment(slot), true);
    // An attack already under way is dropped to idle and its target cleared, so the next attack
    // order begins afresh.
    if (actor.GetActionState() == ACTION_WIND_UP || actor.GetActionState() == ACTION_STRIKE)
        actor.SetActionState(ACTION_IDLE);
    actor.SetAttackTarget(0, nullptr);
    game.PushActorInfoEvent(EVENT_ACTOR_EQUIPMENT, actor.GetId());
}

void CEngine::RunGetOrder(CActor& actor, const OrderThings& found) {
    CGame& game = Game();
    CArea& area = CurrentArea();
    CObject* container = found.object;
    // Adjacency is checked here, after the order rule, and a refusal leaves the item in the
    // container.
    if (!actor.IsNextToObject(*container)) {
        game.PushMessage(MESSAGE_NOTICE, actor.GetName() + " can't reach " + container->GetName() + ".");
        return;
    }
    // Taking from a locked container opens its lock first.
    PickObjectLock(actor, *container);
    const std::shared_ptr<CItem> item = container->RemoveItem(found.item);
    if (item->GetTemplate().GetKind() == ITEM_MONEY && actor.GetRelation() == RELATION_PARTY) {
        // Summed in 64 bits and clamped, so the party total never passes INT32_MAX: gold
        // 2147483000 plus 1000 becomes 2147483647.
        const std::int64_t gold = std::int64_t{game.GetGold()} + item->GetCount();
        game.SetGold(static_cast<std::int32_t>(std::clamp<std::int64_t>(gold, 0, INT32_MAX)));
        game.PushMessage(MESSAGE_GOLD, "The party has gained " + std::to_string(item->GetCount()) + " gold.");
    } else {
        SetItemTag(*item);
        actor.AddToBackpack(item, true);
    }
    // An emptied "pile" object is removed from the area; other containers stay when empty.
    if (container->GetTemplate().GetKey() == "pile" && container->GetItems().empty()) area.RemoveObject(*container);
}

void CEngine::RunDropOrder(CActor& actor, const OrderThings& found) {
    CGame& game = Game();
    CArea& area = CurrentArea();
    const CItem& item = *found.item;
    CObject* target = found.object;
    std::shared_ptr<CObject> pile;
    // With no container found, the item goes into a pile made at the actor's position; `pile`
    // holds that object alive while `target` points at it.
    if (!target) {
        pile = area.DropItem(Module(), actor.GetX(), actor.GetY());
        target = pile.get();
    } else {
        if (!actor.IsNextToObject(*target)) {
            game.PushMessage(MESSAGE_NOTICE, actor.GetName() + " can't reach " + target->GetName() + ".");
            return;
        }
        PickObjectLock(actor, *target);
    }
    target->AddItem(actor.RemoveFromBackpack(item));
}

// The order's count leaves the stack as a new item with a fresh id and the same expiry: splitting
// 4 from 10 leaves 6 and adds a stack of 4.
void CEngine::RunSplitOrder(CActor& actor, const CSplitOrder& order, const OrderThings& found) {
    CItem* stack = found.item.get();
    const auto count = static_cast<std::int32_t>(order.count);
    actor.AddToBackpack(Module().CreateItem(stack->GetTemplate().GetKey(), count, Game().NewThingId(THING_ITEM),
                                            stack->GetExpiryTick()),
                        false);
    stack->SetCount(stack->GetCount() - count);
}

void CEngine::RunCombineOrder(CActor& actor, const OrderThings& found) {
    CItem* first = found.item.get();
    CItem* second = found.second.get();
    // The first stack takes what it can hold; what it cannot stays in the second.
    const std::int64_t total = std::int64_t{first->GetCount()} + second->GetCount();
    if (total > kMostInStack) {
        first->SetCount(kMostInStack);
        second->SetCount(static_cast<std::int32_t>(total - kMostInStack));
        return;
    }
    // Only when everything fits is the second stack removed from the backpack.
    actor.RemoveFromBackpack(*second);
    first->SetCount(static_cast<std::int32_t>(total));
}

void CEngine::RunGiveOrder(CActor& actor, const OrderThings& found) {
    const CItem& item = *found.item;
    // The item moves whole to the other actor found by the order rule, tagged as a picked-up item
    // is.
    const std::shared_ptr<CItem> given = actor.RemoveFromBackpack(item);
    SetItemTag(*given);
    found.other->AddToBackpack(given, true);
}

// Picking always succeeds once reached: a locked object is simply unlocked, the roll text only
// describes it, and the picker stops sneaking.
void CEngine::PickObjectLock(CActor& actor, CObject& object) {
    if (!object.IsLocked()) return;
    object.SetUnlocked(true);
    Game().PushMessage(MESSAGE_CHECK_SUCCEEDED, actor.GetName() + " picks the lock on " + object.GetName() + " " +
                                                    LockRollText(actor, object.GetLockValue()) + ".");
    StopSneaking(actor);
}

}  // namespace DRAV
