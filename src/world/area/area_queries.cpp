// What the rules engine, the pathfinder, the renderer and the audio ask of an area,
// placing actors on free ground, and the door cells that stand open.

#include <algorithm>
#include <cmath>

#include "common/random.h"
#include "world/area.h"
#include "world/cell.h"

namespace DRAV {

namespace {

// 2π to the digits written, used for full-turn angles.
constexpr double kFullTurn = 6.283185307;

// A tile id's serial encodes its cell as row * kMaxAreaColumns + column; this splits it back
// apart.
void CellOfTileId(ThingId id, std::uint32_t& column, std::uint32_t& row) {
    const std::uint32_t serial = id & kMaxThingSerial;
    column = serial % kMaxAreaColumns;
    row = serial / kMaxAreaColumns;
}

}  // namespace

CTile* CArea::FindTile(ThingId id) const {
    // The top 8 bits of an id hold the thing kind; any kind other than a tile gives null.
    if ((id >> 24) != THING_TILE) return nullptr;
    std::uint32_t column = 0, row = 0;
    CellOfTileId(id, column, row);
    // A serial decoding to a cell outside this area's grid gives null rather than a tile.
    return column < m_columns && row < m_rows ? GetTile(column, row) : nullptr;
}

// The tests run in the order tiles, objects, then actors, and stop at the first failure, so
// blocker names the first kind of thing found in the way.
bool CArea::CanMoveTo(const CActor& actor, CThing** blocker, double x, double y) const {
    if (blocker) *blocker = nullptr;
    return TestTiles(actor, blocker, x, y) && TestObjects(actor, blocker, x, y) && TestActors(actor, blocker, x, y);
}

// The gap allowed is measured between the edges, not the centres. For radii 1 and 2 and a range of
// 3, centres up to 6 apart pass, provided the tile line and object line are clear.
bool CArea::CanReachActor(const CActor& actor, const CActor& target, double range) const {
    const double distance = std::hypot(actor.GetX() - target.GetX(), actor.GetY() - target.GetY());
    if (distance > actor.GetRadius() + target.GetRadius() + range) return false;
    return TestTileLine(actor, false, target.GetX(), target.GetY()) &&
           TestObjectLine(actor, target.GetX(), target.GetY());
}

// Like CanReachActor, with extraRadius standing for the target's size; emptyBlocks is passed on to
// the tile-line test.
bool CArea::CanReachPoint(const CActor& actor, double x, double y, double range, double extraRadius,
                          bool emptyBlocks) const {
    const double distance = std::hypot(actor.GetX() - x, actor.GetY() - y);
    if (distance > actor.GetRadius() + extraRadius + range) return false;
    return TestTileLine(actor, emptyBlocks, x, y) && TestObjectLine(actor, x, y);
}

// Searches rings around the cell's centre for the first spot where the actor can stand. It then
// sets the actor's position, area and a random facing, and adds it. It returns false if every ring
// is blocked.
bool CArea::PlaceActor(std::uint32_t column, std::uint32_t row, bool wide, const std::shared_ptr<CActor>& actor) {
    const double centreX = (column + 0.5) * kCellSize;
    const double centreY = (row + 0.5) * kCellSize;
    const int rings = wide ? 100 : 5;
    for (int ring = 0; ring < rings; ++ring) {
        // Ring r has a radius of 3 * r actor radii; ring 0 has radius 0, a single try at the
        // centre itself.
        const double radius = 2.0 * ring * (actor->GetRadius() * 1.5);
        // The number of tries grows with the ring's size. Ring 2 gives int(12.566) + 1 = 13 tries,
        // stepped one radian apart from a random start.
        const int tries = static_cast<int>(ring * kFullTurn) + 1;
        double angle = DRAVCommon::Random() * kFullTurn;
        for (int attempt = 0; attempt < tries; ++attempt) {
            angle += 1.0;
            const double x = centreX + radius * std::sin(angle);
            const double y = centreY + radius * std::cos(angle);
            if (!CanMoveTo(*actor, nullptr, x, y)) continue;
            actor->SetPosition(x, y);
            actor->SetArea(this);
            actor->SetFacing(DRAVCommon::Random() * kFullTurn);
            AddActor(actor);
            return true;
        }
    }
    return false;
}

bool CArea::IsObjectSeen(const CObject& object) const {
    // An exit whose required quest tag is not set is never seen.
    if (object.IsExit()) {
        const CAreaExit* exit = FindAreaExit(m_exits, object.GetExitName());
        if (exit && !exit->requiredTag.empty() && !IsQuestTagSet(exit->requiredTag)) return false;
    }
    // Written as a negation so that a NaN coordinate, which fails both comparisons, counts as
    // unseen too.
    if (!(object.GetX() >= 0.0 && object.GetY() >= 0.0)) return false;
    const double column = std::trunc(object.GetX() / kCellSize);
    const double row = std::trunc(object.GetY() / kCellSize);
    if (column >= m_columns || row >= m_rows) return false;
    return m_seenCells.Get(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
}

// Object sounds are checked first, each over a square reaching its radius to either side of the
// object. Area sounds come next. A sound with no rectangle matches any point, and the first match
// in list order wins.
bool CArea::FindObjectSoundAt(double x, double y, std::string& name) const {
    for (const std::shared_ptr<CObject>& object : m_objects) {
        const CObjectTemplate& definition = object->GetTemplate();
        if (definition.GetSoundName().empty()) continue;
        const double r = definition.GetSoundRadius();
        if (object->GetX() - r <= x && x <= object->GetX() + r && object->GetY() - r <= y &&
            y <= object->GetY() + r) {
            name = definition.GetSoundName();
            return true;
        }
    }
    for (const std::shared_ptr<CAreaSoundInfo>& sound : m_sounds) {
        if (!sound->hasRectangle || (sound->x1 <= x && x <= sound->x2 && sound->y1 <= y && y <= sound->y2)) {
            name = sound->name;
            return true;
        }
    }
    return false;
}

void CArea::AddOpenDoor(const CTile& tile) {
    // The waypoint calculator is dropped and the view marked stale even when the cell already has
    // a record.
    DropWaypointCalculator();
    m_viewStale = true;
    auto record = std::make_shared<CAreaOpenDoor>();
    CellOfTileId(tile.GetId(), record->column, record->row);
    // One record a cell: a second would reopen the door after one closing.
    for (const std::shared_ptr<CAreaOpenDoor>& open : m_openDoors)
        if (open->column == record->column && open->row == record->row) return;
    m_openDoors.push_back(std::move(record));
}

// Removes the first record for the tile's cell; a cell with no record changes nothing in the list,
// though the calculator is still dropped.
void CArea::RemoveOpenDoor(const CTile& tile) {
    DropWaypointCalculator();
    m_viewStale = true;
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    CellOfTileId(tile.GetId(), column, row);
    const auto found = std::find_if(m_openDoors.begin(), m_openDoors.end(), [&](const auto& record) {
        return record->column == column && record->row == row;
    });
    if (found != m_openDoors.end()) m_openDoors.erase(found);
}

// Gathers the tile plus the straight runs of door cells leading away from it in the four grid
// directions. Cells touching those runs only diagonally, or off their line, are not followed.
void CArea::CollectDoorTiles(CTile& tile, std::vector<CTile*>& tiles) const {
    tiles.push_back(&tile);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    CellOfTileId(tile.GetId(), column, row);
    // Walk out from the cell in each direction while door cells continue.
    const auto walk = [&](std::int64_t dx, std::int64_t dy) {
        // The arithmetic is done in 64 bits, so stepping left from column 0 gives -1 instead of
        // wrapping. Each walk ends at the first null or non-door cell.
        for (std::int64_t x = column + dx, y = row + dy;; x += dx, y += dy) {
            CTile* cell = const_cast<CTile*>(CellAt(x, y));
            if (!cell || !cell->IsDoor()) return;
            tiles.push_back(cell);
        }
    };
    walk(-1, 0);
    walk(1, 0);
    walk(0, -1);
    walk(0, 1);
}

}  // namespace DRAV
