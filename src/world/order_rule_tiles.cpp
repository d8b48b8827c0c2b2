// The order rule's word on a use of a tile: a door opens or closes as things stand,
// and a wall or water is no place to walk; and the one lock roll of doors and
// containers.

#include <cmath>
#include <vector>

#include "rules/definitions/tile_template.h"
#include "rules/kinds/number_texts.h"
#include "rules/vocabulary/relation.h"
#include "rules/vocabulary/special_stat.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"
#include "world/master_tile.h"
#include "world/order_rule.h"
#include "world/tile.h"

namespace DRAV {
namespace {

// The nearest of `foes` to the actor within kDoorGuardReach; none when none is.
template <class Foes>
const CActor* NearestWithinGuardReach(const CActor& actor, const Foes& foes) {
    const CActor* guard = nullptr;
    double nearest = kDoorGuardReach;
    for (const auto& other : foes) {
        if (!other->IsAlive() || !IsOpposed(actor.GetRelation(), other->GetRelation())) continue;
        if (const double distance = actor.DistanceTo(*other); distance <= nearest) {
            nearest = distance;
            guard = &*other;
        }
    }
    return guard;
}

// The foe of the fight that keeps the door open, none outside a fight: one
// attacking the actor before any other, who may stand nearer fighting someone else.
const CActor* DoorGuard(const CActor& actor, const CArea& area, const CGame& game) {
    if (!game.IsInBattle()) return nullptr;
    if (const CActor* attacker = NearestWithinGuardReach(actor, actor.GetAttackers())) return attacker;
    return NearestWithinGuardReach(actor, area.GetActors());
}

OrderVerdict JudgeClose(const CActor& actor, CTile& tile, const CArea& area, const CGame& game) {
    if (const CActor* guard = DoorGuard(actor, area, game))
        return {OrderFit::NotNow, guard->GetName() + " is too near, in a fight", {}};
    std::vector<CTile*> run;
    area.CollectDoorTiles(tile, run);
    for (const CTile* part : run) {
        const CMasterTileDoor& door = *part->GetDoor();
        if (door.GetDefinition().HasFlag(TILE_FLAG_NOCLOSE)) return {OrderFit::NotNow, "once open, they stay open", {}};
        if (const CActor* inDoorway = door.FindActorInDoorway())
            return {OrderFit::NotNow, inDoorway->GetName() + " stands in the doorway", {}};
    }
    return {};
}

}  // namespace

std::string LockRollText(const CActor& actor, std::uint32_t lock) {
    return FormatNamedRollText("Locks", kLockRoll, actor.GetSpecialStat(SPECIAL_LOCKS), static_cast<std::int32_t>(lock));
}

OrderVerdict JudgeLock(const CActor& actor, std::uint32_t lock) {
    if (lock == 0 || std::int64_t{lock} < std::int64_t{actor.GetSpecialStat(SPECIAL_LOCKS)} + kLockRoll) return {};
    return {OrderFit::NotNow, "it is locked " + LockRollText(actor, lock), {}, true};
}

OrderVerdict JudgeSettingOut(const CActor& actor) {
    const std::vector<CActor*>& attackers = actor.GetAttackers();
    if (attackers.empty()) return {};
    return {OrderFit::NotNow, attackers.front()->GetName() + " is attacking " + actor.GetName(), {}};
}

bool IsWithinDoorReach(const CActor& actor, ThingId tile) {
    const std::uint32_t serial = tile & kMaxThingSerial;
    const double centreX = (serial % kMaxAreaColumns) * kCellSize + kCellSize / 2;
    const double centreY = (serial / kMaxAreaColumns) * kCellSize + kCellSize / 2;
    const double reach = actor.GetRadius() + kDoorReach + kCellSize;
    return std::pow(actor.GetX() - centreX, 2) + std::pow(actor.GetY() - centreY, 2) <= reach * reach;
}

OrderVerdict JudgeTileUse(const CUseOrder& use, const CActor& actor, const CGame& game) {
    const CArea* area = actor.GetArea();
    if (!area) return {};
    CTile* tile = area->FindTile(use.thing);
    if (!tile)
        return {OrderFit::Never, "a use of tile " + std::to_string(use.thing) + ", which is none of the map",
                "there is nothing there"};
    if (!tile->GetMaster()) return {OrderFit::NotNow, "there is nothing there", {}};
    const CTileTemplate& kind = tile->GetMaster()->GetDefinition();
    if (kind.GetKind() != TILE_DOOR || !tile->IsDoor())
        return {OrderFit::NotNow, "the " + kind.GetName() + " is no place to walk", {}};
    const CMasterTileDoor& door = *tile->GetDoor();
    return door.IsOpen() ? JudgeClose(actor, *tile, *area, game) : JudgeLock(actor, door.GetLockValue());
}

}  // namespace DRAV
