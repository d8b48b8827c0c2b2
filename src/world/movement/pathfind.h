#pragma once
// How an actor is moved one step per game tick toward a goal point. Every actor
// owns one; the standard movement is the only kind.

#include <vector>

#include "rules/kinds/thing_id.h"

namespace DRAVCommon {
class CDataFileReader;
class CDataFileWriter;
}  // namespace DRAVCommon

namespace DRAV {

class CActor;
class CArea;
class CGame;
struct SavedThingPlace;

class CPathfind {
public:
    virtual ~CPathfind() = default;

    // Forgets the goal, the waypoint and the way round an obstacle; called whenever
    // the actor's orders are emptied or its current order ends.
    virtual void Reset() = 0;
    // One step of `actor` in `area` toward (goalX, goalY), a box of the given
    // half-extents (0 for a point, 2.5 for a door); true when this step reached the
    // point it was aimed at.
    virtual bool MoveActor(CActor& actor, CArea& area, double goalX, double goalY, double halfWidth,
                           double halfHeight) = 0;
    // True once the walk, held up by people standing in its way, has found no way
    // round them: it can go no nearer, and whoever gave the order ends it.
    virtual bool HasNoWay() const = 0;
    // True while the walk has come no nearer its goal for a while: pressing against
    // someone, sliding to and fro along a wall, waiting or giving way.
    virtual bool IsHeldUp() const = 0;
    // The actor that refused the walk's last step; 0 when none did.
    virtual ThingId GetHeldBy() const = 0;
    // Once the walk has no way: those standing in it, but for whom it would have
    // one; none when walls alone shut it.
    virtual std::vector<ThingId> GetInTheWay() const = 0;

    // A saved game holds the walk as it stands, so that a loaded walk takes the
    // very steps the walk would have taken. Whether it has anything to keep:
    // nothing for a walker that never stepped.
    virtual bool HasWalked() const = 0;
    // The walk's values, inside the actor's "walk" element; those it names as
    // saved things, the walker's record at `place` naming them.
    virtual void Save(DRAVCommon::CDataFileWriter& writer, const SavedThingPlace& place) const = 0;
    // Reads what Save wrote; code 1 for values no walk takes.
    virtual void Load(DRAVCommon::CDataFileReader& reader) = 0;
    // Once the load has numbered every actor: those the walk names, found in
    // `game` as it numbered them (someone gone as nobody); code 1 for a path off
    // the grid of `area`, where the walker stands (null outside every area).
    virtual void Relink(const CGame& game, const CArea* area) = 0;

protected:
    CPathfind() = default;
    CPathfind(const CPathfind&) = default;
    CPathfind& operator=(const CPathfind&) = default;
};

}  // namespace DRAV
