/*
 * Holds an area's cells, actors, objects and effects, and keeps the indexes beside them in step: a
 * plain-floor flag per cell, the actor grid, and a map from each id to the first actor of that id
 * in list order. Every change to the actor list goes through InsertActor or EraseActor. Each files
 * or unfiles the actor, renumbers those after it so grid order matches list position, and updates
 * the id map. Objects are removed at once, or marked and purged later; a purge that erases any
 * drops the waypoint calculator.
 */
#include "world/area.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/exception.h"
#include "world/cell.h"
#include "world/game.h"
#include "world/movement/party_visibility.h"
#include "world/movement/waypoint_calculator.h"

namespace DRAV {

namespace {

// Matches by address, so it finds the holder of this very thing and not an equal one; the end
// iterator when none holds it.
template <typename List, typename Thing>
typename List::iterator FindHolding(List& list, const Thing& thing) {
    return std::find_if(list.begin(), list.end(), [&](const auto& held) { return held.get() == &thing; });
}

// A linear scan that skips empty holders and gives the first match in list order, or null when
// none matches.
template <typename List>
auto FindById(const List& list, ThingId id) -> decltype(list.front().get()) {
    for (const auto& thing : list)
        if (thing && thing->GetId() == id) return thing.get();
    return nullptr;
}

// A cell with no master is never plain floor.
bool IsFloor(const CTile& cell) {
    return cell.GetMaster() && cell.GetMaster()->GetDefinition().GetKind() == TILE_FLOOR;
}

}  // namespace

CArea::CArea(CGame* game) : m_game(game) {}

// Members go in reverse order of declaration, as the default does.
CArea::~CArea() = default;

CPartyView& CArea::GetPartyView() {
    if (!m_partyView) m_partyView = std::make_unique<CPartyView>();
    return *m_partyView;
}

// Without a game nothing hands out ids, and the default ThingId is returned.
ThingId CArea::NewThingId(ThingType type) const { return m_game ? m_game->NewThingId(type) : ThingId{}; }

bool CArea::IsQuestTagSet(const std::string& tag) const { return m_game && m_game->IsQuestTagSet(tag); }

CTile* CArea::GetTile(std::uint32_t column, std::uint32_t row) const {
    if (column >= m_columns || row >= m_rows) return nullptr;
    return m_grid[std::size_t{row} * m_columns + column].get();
}

CTile* CArea::GetTileUnder(double x, double y) const {
    // The negated test also turns NaN away. The results are compared as doubles before the cast,
    // so a huge coordinate cannot wrap into range.
    if (!(x >= 0.0 && y >= 0.0)) return nullptr;
    const double column = std::floor(x / kCellSize), row = std::floor(y / kCellSize);
    if (column >= m_columns || row >= m_rows) return nullptr;
    return GetTile(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
}

void CArea::SetCellMaster(std::uint32_t column, std::uint32_t row, CMasterTile* master) {
    CTile* cell = GetTile(column, row);
    if (!cell) return;
    cell->SetMaster(master);
    // The plain-floor cache must follow every change of master, as TestTiles passes a cell it
    // marks without looking at the tile.
    m_plainFloor[std::size_t{row} * m_columns + column] = IsFloor(*cell);
}

// Takes signed values so callers may ask about the cells one past either edge; those are never
// plain floor.
bool CArea::IsPlainFloor(std::int64_t column, std::int64_t row) const {
    return column >= 0 && row >= 0 && column < m_columns && row < m_rows &&
           m_plainFloor[static_cast<std::size_t>(row * m_columns + column)];
}

const CTile* CArea::CellAt(std::int64_t column, std::int64_t row) const {
    if (column < 0 || row < 0) return nullptr;
    // Clamping keeps a large index from wrapping into range when narrowed; GetTile then rejects
    // it, as no column or row count exceeds UINT32_MAX.
    return GetTile(static_cast<std::uint32_t>(std::min<std::int64_t>(column, UINT32_MAX)),
                   static_cast<std::uint32_t>(std::min<std::int64_t>(row, UINT32_MAX)));
}

void CArea::AddActor(std::shared_ptr<CActor> actor) { InsertActor(m_actors.size(), std::move(actor)); }

std::shared_ptr<CActor> CArea::RemoveActor(const CActor& actor) {
    const auto found = FindHolding(m_actors, actor);
    if (found == m_actors.end()) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "the actor is not in area " + m_name);
    // The copy keeps the actor alive after the list lets go of it.
    std::shared_ptr<CActor> removed = *found;
    EraseActor(static_cast<std::size_t>(found - m_actors.begin()));
    return removed;
}

void CArea::RestoreActors(ActorList actors) {
    // Old actors leave the grid before the list that owns them is replaced.
    for (const auto& actor : m_actors) m_actorGrid.Unfile(*actor);
    m_actors = std::move(actors);
    // Filing each at its index sets every order afresh, so no Renumber is needed.
    for (std::size_t i = 0; i < m_actors.size(); ++i) m_actorGrid.File(*m_actors[i], static_cast<std::uint32_t>(i));
    ReindexActors();
}

void CArea::ReindexActors() {
    m_actorsById.clear();
    // The first of an id in the list is the one found, as InsertActor keeps it.
    for (const auto& actor : m_actors) {
        ActorsOfId& held = m_actorsById[actor->GetId()];
        if (!held.first) held.first = actor.get();
        ++held.count;
    }
}

void CArea::InsertActor(std::size_t index, std::shared_ptr<CActor> actor) {
    // The reference is taken before the move empties `actor`.
    CActor& filed = *actor;
    m_actors.insert(m_actors.begin() + static_cast<std::ptrdiff_t>(index), std::move(actor));
    m_actorGrid.File(filed, static_cast<std::uint32_t>(index));
    // Those behind the new actor moved up a place, and their order must change before the id map
    // compares orders below.
    m_actorGrid.Renumber(m_actors, index + 1);
    ActorsOfId& held = m_actorsById[filed.GetId()];
    ++held.count;
    // The new actor becomes the first of its id when it stands before the current first. Example:
    // the first at index 3 and a new one at 2; renumbering made the old first 4, 4 > 2, so the new
    // one is found.
    if (!held.first || held.first->GetGridFiling().order > index) held.first = &filed;
}

void CArea::EraseActor(std::size_t index) {
    CActor& leaving = *m_actors[index];
    // Unfiled and its id read while the list still holds it, as erasing may release the last
    // reference.
    m_actorGrid.Unfile(leaving);
    const ThingId id = leaving.GetId();
    m_actors.erase(m_actors.begin() + static_cast<std::ptrdiff_t>(index));
    // Those after the gap moved down a place.
    m_actorGrid.Renumber(m_actors, index);
    const auto held = m_actorsById.find(id);
    if (held == m_actorsById.end()) return;
    // The last of its id takes the entry away, so FindActor returns null for that id.
    if (--held->second.count == 0) {
        m_actorsById.erase(held);
        return;
    }
    if (held->second.first != &leaving) return;
    // Another of the same id is found in its place.
    const auto next = std::find_if(m_actors.begin(), m_actors.end(), [id](const auto& other) { return other->GetId() == id; });
    held->second.first = next == m_actors.end() ? nullptr : next->get();
}

CActor* CArea::FindActor(ThingId id) const {
    const auto held = m_actorsById.find(id);
    return held == m_actorsById.end() ? nullptr : held->second.first;
}
CObject* CArea::FindObject(ThingId id) const { return FindById(m_objects, id); }

void CArea::AddEffect(std::shared_ptr<CEffect> effect) {
    const CEffect* key = effect.get();
    // Adding the same effect twice keeps one entry.
    if (m_effectPlaces.contains(key)) return;
    m_effects.push_back(std::move(effect));
    // The stored position lets RemoveEffect erase without a search.
    m_effectPlaces.emplace(key, std::prev(m_effects.end()));
}

void CArea::RemoveEffect(const CEffect& effect) {
    const auto found = m_effectPlaces.find(&effect);
    if (found == m_effectPlaces.end()) return;
    m_effects.erase(found->second);
    m_effectPlaces.erase(found);
}

CObject* CArea::FindObjectAt(const std::string& templateName, std::uint32_t column, std::uint32_t row) const {
    for (const auto& object : m_objects) {
        if (object->GetTemplate().GetKey() != templateName) continue;
        // A negative coordinate lies in no cell; for the rest the truncating cast is the floor.
        if (object->GetX() < 0.0 || object->GetY() < 0.0) continue;
        if (static_cast<std::uint64_t>(object->GetX() / kCellSize) == column &&
            static_cast<std::uint64_t>(object->GetY() / kCellSize) == row)
            return object.get();
    }
    return nullptr;
}

void CArea::ApplyRemoveObjectPatch(const std::string& objectName) {
    // Marks every object of that name and removes none; PurgeRemovedObjects does that.
    for (const std::shared_ptr<CObject>& object : m_objects)
        if (object->GetObjectName() == objectName) m_objectsToRemove.push_back(object);
}

void CArea::PurgeRemovedObjects() {
    bool removed = false;
    for (const std::shared_ptr<CObject>& object : m_objectsToRemove) {
        // Marked twice, or gone since it was marked: nothing more to remove.
        const auto found = FindHolding(m_objects, *object);
        if (found == m_objects.end()) continue;
        m_objects.erase(found);
        removed = true;
    }
    m_objectsToRemove.clear();
    // Paths may now cross where the objects stood.
    if (removed) DropWaypointCalculator();
}

CWaypointCalculator* CArea::GetWaypointCalculator() {
    // Built on first use, and again after DropWaypointCalculator discards it.
    if (!m_waypoints) m_waypoints = std::make_shared<CWaypointCalculator>(*this, 60, 10);
    return m_waypoints.get();
}

void CArea::RemoveObject(const CObject& object) {
    const auto found = FindHolding(m_objects, object);
    if (found == m_objects.end()) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "the object is not in area " + m_name);
    m_objects.erase(found);
}

void CArea::SetGridSize(std::uint32_t columns, std::uint32_t rows) {
    TileGrid grid(std::size_t{columns} * rows);
    for (std::uint32_t y = 0; y < rows; ++y) {
        for (std::uint32_t x = 0; x < columns; ++x) {
            std::shared_ptr<CTile>& cell = grid[std::size_t{y} * columns + x];
            // Tiles where the old and new grids overlap are kept; the rest are new tiles with no
            // master, which the collision tests treat as blocking. Example: 3 by 2 grown to 4 by 4
            // keeps the six cells with x < 3 and y < 2, and ten are new.
            if (x < m_columns && y < m_rows) cell = m_grid[std::size_t{y} * m_columns + x];
            else cell = std::make_shared<CTile>(y, x, nullptr);
        }
    }
    m_grid = std::move(grid);
    m_plainFloor.resize(m_grid.size());
    // Rebuilt for every cell, as a new row length moves every index.
    for (std::size_t cell = 0; cell < m_grid.size(); ++cell) m_plainFloor[cell] = IsFloor(*m_grid[cell]);
    m_columns = columns;
    m_rows = rows;
    // The actor grid covers the same ground in world units, refiling its actors.
    m_actorGrid.Resize(columns * kCellSize, rows * kCellSize);
    m_seenCells.Resize(columns, rows);
    m_exploredCells.Resize(columns, rows);
    m_secondSeenCells.Resize(columns, rows);
    m_viewStale = true;
}

void CArea::PurgeUnusedMasters() {
    // A mark and sweep: every mark is cleared, those some cell points to are set, and masters left
    // unmarked are erased.
    for (const auto& master : m_masterTiles) master->SetUsedMark(0);
    for (const auto& cell : m_grid)
        if (cell->GetMaster()) cell->GetMaster()->SetUsedMark(1);
    std::erase_if(m_masterTiles, [](const auto& master) { return master->GetUsedMark() == 0; });
}

void CArea::ClearVisibilityBits() {
    // Explored cells are kept; only what is seen is cleared.
    m_seenCells.Clear();
    m_secondSeenCells.Clear();
}

}  // namespace DRAV
