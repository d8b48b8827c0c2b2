// The use order: items the actor carries (scrolls, potions, wands), door tiles and
// the objects of the area (containers and talking objects).

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "common/exception.h"
#include "common/trace.h"
#include "engine/engine.h"
#include "rules/vocabulary/relation.h"
#include "rules/definitions/object_template.h"
#include "rules/definitions/tile_template.h"
#include "rules/kinds/item_kinds.h"
#include "rules/kinds/thing_id.h"
#include "rules/kinds/tile_effect_kinds.h"
#include "script/script.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/events/event.h"
#include "world/game.h"
#include "world/item.h"
#include "world/master_tile.h"
#include "world/object.h"
#include "world/opening_rule.h"
#include "world/order_rule.h"
#include "world/tile.h"

namespace DRAV {

namespace {

// Event code that OpenDoor pushes in place of EVENT_DOORS_OPENED when it had to pick a lock first.
constexpr std::int32_t kEventDoorsPicked = 2;

}  // namespace

// Finds the item among what the actor carries and dispatches on its kind. With instant set, the
// order is never popped here. Otherwise a missing item drops the order with a notice, and a found
// one drops it once done holds.
void CEngine::RunUseItemOrder(CActor& actor, const CUseOrder& order, bool instant) {
    CGame& game = Game();
    CItem* item = actor.FindItem(order.thing, nullptr);
    if (!item) {
        game.PushMessage(MESSAGE_NOTICE, actor.GetName() + " has no such item.");
        if (!instant) actor.PopOrder(order);
        return;
    }
    // Starts true, so a scroll, or an item of any other kind, ends the order at once. Only a
    // potion or wand whose cast returns false leaves the order with the actor.
    bool done = true;
    switch (item->GetTemplate().GetKind()) {
    case ITEM_SCROLL: RunUseScrollOrder(actor, *item); break;
    case ITEM_POTION: done = UsePotion(actor, *item); break;
    case ITEM_WAND: done = UseWand(actor, *item, order.target); break;
    default: break;
    }
    if (done && !instant) actor.PopOrder(order);
}

// An actor who already has the spell gets only a trace line and keeps the scroll, though the
// caller still ends the order. Otherwise one scroll is used up: a count of 3 becomes 2, and a last
// scroll leaves the backpack.
void CEngine::RunUseScrollOrder(CActor& actor, CItem& scroll) {
    const CSpell& spell = RequireItemSpell(scroll);
    if (!actor.LacksSpell(spell)) {
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s tried to inscribe %s, failed\n", actor.GetName().c_str(),
                   spell.GetName().c_str());
        return;
    }
    actor.AddSpell(spell);
    if (scroll.GetCount() > 1)
        scroll.SetCount(scroll.GetCount() - 1);
    else
        actor.RemoveFromBackpack(scroll);
    Game().PushMessage(MESSAGE_NOTICE, actor.GetName() + " inscribes " + spell.GetName() + ".");
}

bool CEngine::UsePotion(CActor& actor, CItem& potion) {
    // The target is the actor's own id, so a potion is cast on whoever uses it; the potion itself
    // is passed along.
    return CastHelperAttacking(actor, actor.GetId(), RequireItemSpell(potion), false, &potion);
}

bool CEngine::UseWand(CActor& actor, CItem& wand, ThingId target) {
    return CastHelperAttacking(actor, target, RequireItemSpell(wand), false, &wand);
}

// Out of reach, the actor is sent walking to the door and the order stays. In reach, the order
// ends before the door turns, whether or not the opening succeeds.
void CEngine::RunUseTileOrder(CActor& actor, const CUseOrder& order) {
    // The order rule found the door, and that it opens or closes as things stand.
    CTile* tile = CurrentArea().FindTile(order.thing);
    if (!tile) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "no door to use");
    CMasterTileDoor* door = tile->GetDoor();
    if (!IsWithinDoorReach(actor, order.thing)) {
        // The goal is the door's middle: a door at column 4, two cells wide, gives x = 4 cells
        // plus 1 cell.
        MoveActor(actor, door->GetColumn() * kCellSize + door->GetWidth() * kCellSize / 2,
                  door->GetRow() * kCellSize + door->GetDepth() * kCellSize / 2, kCellSize, kCellSize);
        return;
    }
    actor.PopOrder(order);
    if (door->IsOpen())
        CloseDoor(actor, *tile);
    else
        OpenDoor(actor, *tile, *door);
}

// Closes the whole run of door tiles that CollectDoorTiles gathers from the given tile, takes each
// off the area's open doors, and sends one event for all of them.
void CEngine::CloseDoor(CActor& actor, CTile& tile) {
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s closes a door\n", actor.GetName().c_str());
    CArea& area = CurrentArea();
    std::vector<CTile*> run;
    area.CollectDoorTiles(tile, run);
    for (CTile* part : run) {
        part->GetDoor()->SetOpen(false);
        area.RemoveOpenDoor(*part);
    }
    Game().PushEvent(std::make_shared<CInfoEvent>(EVENT_DOORS_CLOSED));
    // A door changes what the party can see through it.
    area.SetViewStale(true);
}

// A locked door is picked first; then the door's script, if any, must pass before the run opens. A
// failing script returns with nothing opened, but this door's lock is already cleared.
void CEngine::OpenDoor(CActor& actor, CTile& tile, CMasterTileDoor& door) {
    CGame& game = Game();
    CArea& area = CurrentArea();
    bool picked = false;
    if (door.GetLockValue() != 0) {
        game.PushMessage(MESSAGE_NOTICE,
                         actor.GetName() + " picks the locked door " + LockRollText(actor, door.GetLockValue()) + ".");
        door.SetLockValue(0);
        picked = true;
    }
    if (const auto& script = door.GetDefinition().GetScript()) {
        CScriptContext context;
        context.engine = this;
        context.actor = &actor;
        if (!script->Eval(this, context)) {
            DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s fails script to open wall\n", actor.GetName().c_str());
            return;
        }
    }
    std::vector<CTile*> run;
    area.CollectDoorTiles(tile, run);
    for (CTile* part : run) {
        // Every tile of the run is unlocked, not only the one that was picked.
        part->GetDoor()->SetLockValue(0);
        part->GetDoor()->SetOpen(true);
        area.AddOpenDoor(*part);
    }
    StopSneaking(actor);
    game.PushEvent(std::make_shared<CInfoEvent>(picked ? kEventDoorsPicked : EVENT_DOORS_OPENED));
    area.SetViewStale(true);
}

// An object that no longer exists ends the order silently. Otherwise the actor walks up to it, and
// once beside it the order ends and the actor either talks to it or opens it, as the opening
// verdict allows.
void CEngine::RunUseObjectOrder(CActor& actor, const CUseOrder& order) {
    CGame& game = Game();
    CObject* object = CurrentArea().FindObject(order.thing);
    if (!object) {
        actor.PopOrder(order);
        return;
    }
    if (!actor.IsNextToObject(*object)) {
        // Facing 1 or 3 swaps the halves. A template 4 wide and 2 deep has halves 2 and 1, passed
        // as 1 then 2.
        const bool turned = object->GetFacing() == 1 || object->GetFacing() == 3;
        const double width = object->GetTemplate().GetWidth() / 2;
        const double depth = object->GetTemplate().GetDepth() / 2;
        MoveActor(actor, object->GetX(), object->GetY(), turned ? depth : width, turned ? width : depth);
        return;
    }
    // The order ends before the exit check, so reaching an exit still clears it.
    actor.PopOrder(order);
    // Walking into exits belongs to the exit pass.
    if (object->IsExit()) return;
    PickObjectLock(actor, *object);
    // A thing that talks is talked to, any other opened; neither for one who is not of the party.
    const bool talks = !object->GetTalkStates().empty();
    const OrderVerdict opening = talks ? JudgeTalkOpening(actor, *object) : JudgeContainerOpening(actor, *object);
    // Any verdict but Now leaves everything as it was, and the order is already gone.
    if (opening.fit != OrderFit::Now) return;
    StopSneaking(actor);
    if (!talks) {
        game.PushEvent(std::make_shared<CInvEvent>(actor.GetId(), object->GetId()));
        return;
    }
    game.BeginTalk(actor.GetId(), object->GetId());
    EndWalksForTalk(actor, *object);
}

}  // namespace DRAV
