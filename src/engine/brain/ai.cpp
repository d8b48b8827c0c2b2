/*
 * Builds AIs from a data file by their type word, and holds the helpers every AI may call: a
 * nearest-target search, an attack on the nearest enemy and a rare random cancel. Create reads the
 * type word and hands the reader to the chosen class. ReadElement wraps Create in the "ai" block,
 * so a wrapping AI reads its backup through the same path. FindTarget filters candidates by side,
 * spell, class and status, then searches outward ring by ring, so far actors are weighed only when
 * no nearer one can win.
 */
#include "engine/brain/ai.h"

#include <algorithm>

#include "common/exception.h"
#include "common/random.h"
#include "common/trace.h"
#include "engine/brain/ai_cast.h"
#include "engine/brain/ai_simple.h"
#include "engine/brain/ai_wands_sing.h"
#include "rules/kinds/number_bounds.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/game.h"
#include "world/order.h"

namespace DRAV {

// Each class reads its own definition data after the word. Wander reads one reach between 0 and
// kMostReach. An unknown word throws with the reader's position and the list of known words.
std::shared_ptr<CAI> CAI::Create(DRAVCommon::CDataFileReader& reader) {
    const std::string type = reader.ReadWord();
    if (type == "stand") return std::make_shared<CAIStand>(reader);
    if (type == "charge") return std::make_shared<CAICharge>(reader);
    if (type == "cast") return std::make_shared<CAICast>(reader);
    if (type == "forcetalk") return std::make_shared<CAIForceTalk>(reader);
    if (type == "wander") {
        const double radius = reader.ReadDouble(0.0, kMostReach, "a wander's reach");
        return std::make_shared<CAIWander>(radius, 0.0, 0.0);
    }
    if (type == "shoot") return std::make_shared<CAIShoot>();
    if (type == "autocast") return std::make_shared<CAIAutocast>(reader);
    if (type == "wands") return std::make_shared<CAIWands>(reader);
    if (type == "sing") return std::make_shared<CAISing>(reader);
    if (type == "followparty") return std::make_shared<CAIFollowParty>();
    throw CDRAVException(DRAV_ERR_BAD_DATA,
                         reader.Where() + ": \"" + type +
                             "\" is no AI type (stand, charge, cast, forcetalk, wander, shoot, autocast, wands, "
                             "sing or followparty)");
}

std::shared_ptr<CAI> CAI::Clone() const {
    CAIRoom heap;
    return std::shared_ptr<CAI>(CloneInto(heap));
}

// The reader must stand at an "ai" block, which is closed here because Create reads only up to its
// end.
std::shared_ptr<CAI> CAI::ReadElement(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("ai");
    std::shared_ptr<CAI> backup = Create(reader);
    reader.EndBlock();
    return backup;
}

}  // namespace DRAV

namespace DRAV {
namespace {

// Target weights in world units: a preferred caster counts 25 nearer but never under 0.01, and a
// charmed or dominated candidate counts 25 farther.
constexpr double kCasterBonus = 25.0;
constexpr double kControlledPenalty = 25.0;
constexpr double kNearest = 0.01;
constexpr double kCancelChance = 1.0 / 150.0;

bool IsPartyOrFriend(Relation relation) { return relation == RELATION_PARTY || relation == RELATION_FRIENDLY; }

// The sneaking check comes first. A sneaking party or friendly candidate is hidden even from a
// berserk actor, while a sneaking hostile one is still seen by a berserk actor.
bool IsEnemy(const CActor& actor, const CActor& candidate) {
    const Relation own = actor.GetRelation();
    const Relation other = candidate.GetRelation();
    // A sneaking actor is not seen by the other side.
    if (IsPartyOrFriend(own) != IsPartyOrFriend(other) && candidate.IsSneaking()) return false;
    if (own == RELATION_BERSERK || other == RELATION_BERSERK) return true;
    return (IsPartyOrFriend(own) && other == RELATION_HOSTILE) || (own == RELATION_HOSTILE && IsPartyOrFriend(other));
}

// Berserk actors, and any relation besides party, friendly and hostile, have no allies.
bool IsAlly(const CActor& actor, const CActor& candidate) {
    if (IsPartyOrFriend(actor.GetRelation())) return IsPartyOrFriend(candidate.GetRelation());
    if (actor.GetRelation() == RELATION_HOSTILE) return candidate.GetRelation() == RELATION_HOSTILE;
    return false;
}

}  // namespace

void CAI::IssueOrders(CEngine&, CActor&) {}

void CAI::DropUnknownSpells(const SpellMap&, const std::string&) {}

CActor* CAI::FindTarget(const CActor& actor, std::uint32_t flags, const CSpell* spell, double range) {
    const CArea* area = actor.GetArea();
    if (!area) return nullptr;
    CActor* best = nullptr;
    double bestDistance = 0.0;
    // Runs for each actor the grid visits and keeps the best so far. Example with casters
    // preferred: a spellcaster 30 units away weighs 5, one 10 away weighs 0.01, and a charmed
    // non-caster 30 away weighs 55.
    const auto weigh = [&](CActor& candidate) {
        if (&candidate == &actor) return;
        if ((flags & TARGET_ENEMIES) ? !IsEnemy(actor, candidate) : !IsAlly(actor, candidate)) return;
        // A foe holding back is left be until the party comes to it.
        if ((flags & TARGET_ENEMIES) && area->GetGame() && area->GetGame()->IsHoldingBack(candidate.GetId())) return;
        if (spell && !spell->CanAffect(candidate.IsSummoned(), candidate.GetRace(), [&candidate](const CDamageType& t) {
                return candidate.GetCategoryResistance(t, nullptr);
            }))
            return;
        double distance = actor.DistanceTo(candidate);
        if ((flags & TARGET_PREFER_CASTERS) && candidate.GetClass() == CLASS_SPELLCASTER)
            distance = std::max(distance - kCasterBonus, kNearest);
        if (candidate.HasStatus(STATUS_CHARMED) || candidate.HasStatus(STATUS_DOMINATED))
            distance += kControlledPenalty;
        // Of two as near, the later in the area's order.
        if (best && (distance > bestDistance ||
                     (distance == bestDistance &&
                      candidate.GetGridFiling().order < best->GetGridFiling().order)))
            return;
        // The range test follows the comparison and uses the weighted distance, so a preferred
        // caster can pass a range that its true distance exceeds.
        if ((flags & TARGET_WITHIN_RANGE) && (distance > range || !area->CanReachActor(actor, candidate, range)))
            return;
        best = &candidate;
        bestDistance = distance;
    };
    // Outward in widening rings until no one beyond the last can come nearer than
    // the best found; each ring weighs only those the rings within it did not.
    const double bonus = (flags & TARGET_PREFER_CASTERS) ? kCasterBonus : 0.0;
    const CActorGrid& grid = area->GetActorGrid();
    grid.ForEachNear(actor.GetX(), actor.GetY(), CActorGrid::kBucketSize, weigh);
    // An actor not yet weighed lies beyond reach, so its weight is at least reach minus bonus.
    // Once bestDistance + bonus <= reach, no one outside can win. Example: a best weighing 30 with
    // casters preferred ends the search only at a reach of 55 or more.
    for (double reach = CActorGrid::kBucketSize;; reach *= 2.0) {
        if ((best && bestDistance + bonus <= reach) || grid.Covers(actor.GetX(), actor.GetY(), reach)) return best;
        grid.ForEachNearBeyond(actor.GetX(), actor.GetY(), reach, 2.0 * reach, weigh);
    }
}

void CAI::AttackNearest(CActor& actor, std::uint32_t flags) {
    // TARGET_ENEMIES is forced on, and no spell narrows the candidates.
    CActor* target = FindTarget(actor, flags | TARGET_ENEMIES, nullptr, 0.0);
    if (!target) return;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s issues attack order against %s\n", actor.GetName().c_str(),
               target->GetName().c_str());
    actor.PushOrder(std::make_shared<CAttackOrder>(target->GetId()), false);
}

bool CAI::RandomCancel() { return DRAVCommon::Random() < kCancelChance; }


}  // namespace DRAV
