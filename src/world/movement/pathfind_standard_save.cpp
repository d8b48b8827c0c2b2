// The standard walk in a saved game. Every value the next steps read is kept,
// the waypoint and the path of its own included, so that a walk saved mid-way
// takes after the load the very steps it would have taken; those it names are
// written as saved things, found again as the load numbered them.
//
// Inside the actor's "walk" element, in this order:
//   mode aimed goalX goalY goalMoves waypointTick waypointX waypointY
//   wallSide slideDirection wallCoordinate lastBlockTick blockCount turnLeft blocker
//   stepTick progressTick heldBy nearest stalled waits searches searchCount walkersHeldIt
//   givingWayTo givingWayUntil noWay
//   <holders> actor... </holders> <closed> actor x y radius... </closed>
//   <path> cut at noted cell... </path> <intheway> actor... </intheway>

#include <algorithm>
#include <limits>
#include <string>

#include "common/data_file_reader.h"
#include "common/data_file_writer.h"
#include "common/exception.h"
#include "world/area.h"
#include "world/game.h"
#include "world/movement/pathfind_standard.h"
#include "world/saved_thing.h"

namespace DRAV {
namespace {

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();
// The nearest a walk has come is no distance before its first step.
constexpr double kNeverNear = -1.0;
constexpr std::uint32_t kSavedActor = SAVED_ACTOR | SAVED_NOTHING;

void WriteActor(DRAVCommon::CDataFileWriter& writer, const SavedThingPlace& place, ThingId id) {
    CSavedThing thing;
    CSavedThing::Describe(id, place, kSavedActor, thing);
    thing.Write(writer);
}

}  // namespace

template <typename F>
void CPathfindStandard::ForEachNamed(F&& visit) {
    for (ThingId* id : {&m_blockerId, &m_heldBy, &m_givingWayTo}) visit(*id);
    for (std::size_t i = 0; i < m_holderCount; ++i) visit(m_holders[i]);
    for (std::size_t i = 0; i < m_closedCount; ++i) visit(m_closed[i].id);
    for (std::size_t i = 0; i < m_inTheWayCount; ++i) visit(m_inTheWay[i]);
}

void CPathfindStandard::Save(DRAVCommon::CDataFileWriter& writer, const SavedThingPlace& place) const {
    writer.WriteValue(m_mode);
    writer.WriteBool(m_aimed);
    for (const double value : {m_goalX, m_goalY}) writer.WriteDouble(value);
    writer.WriteValue(m_goalMoves);
    writer.WriteValue(m_waypointTick);
    for (const double value : {m_waypointX, m_waypointY}) writer.WriteDouble(value);
    writer.WriteValue(m_wallSide);
    writer.WriteValue(m_slideDirection);
    writer.WriteDouble(m_wallCoordinate);
    writer.WriteValue(m_lastBlockTick);
    writer.WriteValue(m_blockCount);
    writer.WriteBool(m_turnLeft);
    WriteActor(writer, place, m_blockerId);
    writer.WriteValue(m_stepTick);
    writer.WriteValue(m_progressTick);
    WriteActor(writer, place, m_heldBy);
    writer.WriteDouble(m_nearest == std::numeric_limits<double>::infinity() ? kNeverNear : m_nearest);
    for (const std::uint32_t count : {m_stalled, m_waits, m_searches, m_searchCount}) writer.WriteValue(count);
    writer.WriteBool(m_walkersHeldIt);
    WriteActor(writer, place, m_givingWayTo);
    writer.WriteValue(m_givingWayUntil);
    writer.WriteBool(m_noWay);

    writer.BeginBlock("holders");
    for (std::size_t i = 0; i < m_holderCount; ++i) WriteActor(writer, place, m_holders[i]);
    writer.EndBlock();
    writer.BeginBlock("closed");
    for (std::size_t i = 0; i < m_closedCount; ++i) {
        WriteActor(writer, place, m_closed[i].id);
        for (const double value : {m_closed[i].x, m_closed[i].y, m_closed[i].radius}) writer.WriteDouble(value);
    }
    writer.EndBlock();
    writer.BeginBlock("path");
    writer.WriteBool(m_pathCut);
    writer.WriteValue(m_pathAt);
    writer.WriteValue(m_pathNoted);
    for (const int cell : m_path) writer.WriteValue(cell);
    writer.EndBlock();
    writer.BeginBlock("intheway");
    for (std::size_t i = 0; i < m_inTheWayCount; ++i) WriteActor(writer, place, m_inTheWay[i]);
    writer.EndBlock();
}

void CPathfindStandard::Load(DRAVCommon::CDataFileReader& reader) {
    m_mode = reader.ReadInt(PATHFIND_NORMAL, PATHFIND_ACTOR, "a walk's mode");
    m_aimed = reader.ReadBool();
    m_goalX = reader.ReadDouble(kLowest, kHighest, "a walk's goal");
    m_goalY = reader.ReadDouble(kLowest, kHighest, "a walk's goal");
    m_goalMoves = reader.ReadUInt();
    m_waypointTick = reader.ReadUInt();
    m_waypointX = reader.ReadDouble(kLowest, kHighest, "a waypoint");
    m_waypointY = reader.ReadDouble(kLowest, kHighest, "a waypoint");
    m_wallSide = reader.ReadInt(DIR_NORTH, DIR_WEST, "the side a wall lies on");
    m_slideDirection = reader.ReadInt(DIR_NORTH, DIR_WEST, "the way a walk slides along a wall");
    m_wallCoordinate = reader.ReadDouble(kLowest, kHighest, "a wall's face");
    m_lastBlockTick = reader.ReadUInt();
    m_blockCount = reader.ReadUInt();
    m_turnLeft = reader.ReadBool();
    // Those the walk names are found again once the load has numbered everyone.
    m_savedActors.clear();
    const auto readActor = [&](const char* what) {
        m_savedActors.push_back(CSavedThing::Read(reader, kSavedActor, what));
    };
    readActor("the one a walk steps round");
    m_stepTick = reader.ReadUInt();
    m_progressTick = reader.ReadUInt(0, m_stepTick, "the tick a walk last got anywhere");
    readActor("the one holding a walk up");
    const double nearest = reader.ReadDouble(kNeverNear, kHighest, "the nearest a walk came");
    if (nearest < 0.0 && nearest != kNeverNear) reader.Fail(DRAV_ERR_BAD_DATA, "a walk came a negative way near");
    m_nearest = nearest == kNeverNear ? std::numeric_limits<double>::infinity() : nearest;
    for (std::uint32_t* count : {&m_stalled, &m_waits, &m_searches, &m_searchCount}) *count = reader.ReadUInt();
    m_walkersHeldIt = reader.ReadBool();
    readActor("the one a walk gives way to");
    m_givingWayUntil = reader.ReadUInt();
    m_noWay = reader.ReadBool();

    const auto readActors = [&](const char* element, std::size_t& count, const char* what) {
        reader.BeginBlock(element);
        for (count = 0; !reader.AtBlockEnd(); ++count) {
            if (count == kMostHolders) reader.Fail(DRAV_ERR_BAD_DATA, std::string("more than four ") + what);
            readActor(what);
        }
        reader.EndBlock();
    };
    readActors("holders", m_holderCount, "who held a walk up");
    reader.BeginBlock("closed");
    for (m_closedCount = 0; !reader.AtBlockEnd(); ++m_closedCount) {
        if (m_closedCount == kMostHolders)
            reader.Fail(DRAV_ERR_BAD_DATA, "a walk going round more than four");
        Stander& stander = m_closed[m_closedCount];
        readActor("one a walk goes round");
        stander.x = reader.ReadDouble(kLowest, kHighest, "where one a walk goes round stood");
        stander.y = reader.ReadDouble(kLowest, kHighest, "where one a walk goes round stood");
        stander.radius = reader.ReadDouble(0.0, kHighest, "the size of one a walk goes round");
    }
    reader.EndBlock();
    reader.BeginBlock("path");
    m_pathCut = reader.ReadBool();
    m_pathAt = reader.ReadUInt(0, kMostPathCells, "how far along its path a walk has got");
    m_pathNoted = reader.ReadUInt(0, kMostPathCells, "how far along its path a walk has got");
    m_path.clear();
    while (!reader.AtBlockEnd()) {
        if (m_path.size() == kMostPathCells) reader.Fail(DRAV_ERR_BAD_DATA, "a walk's path of over 512 cells");
        m_path.push_back(reader.ReadInt(0, std::numeric_limits<int>::max(), "a cell of a walk's path"));
    }
    if (m_pathAt > m_path.size() || m_pathNoted > m_path.size())
        reader.Fail(DRAV_ERR_BAD_DATA, "a walk further along its path than the path goes");
    reader.EndBlock();
    readActors("intheway", m_inTheWayCount, "in a walk's way");
}

void CPathfindStandard::Relink(const CGame& game, const CArea* area) {
    std::size_t next = 0;
    ForEachNamed([&](ThingId& id) {
        // Someone gone from the game is nobody: the walk meets nobody of that id.
        if (next < m_savedActors.size() && !m_savedActors[next++].Find(game, {area}, id))
            MakeThingId(id, THING_ACTOR, kNoThingSerial);
    });
    m_savedActors.clear();
    if (!area) {
        // A path is cells of an area's grid: one outside every area has none to follow.
        m_path.clear();
        m_pathCut = false;
        m_pathAt = 0;
        m_pathNoted = 0;
        return;
    }
    const std::uint64_t cells = std::uint64_t{area->GetColumns()} * area->GetRows();
    if (std::any_of(m_path.begin(), m_path.end(), [cells](int cell) { return std::uint64_t(cell) >= cells; }))
        throw CDRAVException(DRAV_ERR_BAD_DATA, "a walk's path leaves the grid of area \"" + area->GetName() + "\"");
}

}  // namespace DRAV
