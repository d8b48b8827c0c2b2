// The visibility pass against the plain flood it stands for: fresh stop and
// visited grids every pass, every seed flooded. Members wander over random maps of
// walls and doors that open and close, and after every pass both must have marked
// the same cells seen and explored.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "world/movement/party_visibility.h"
#include "world/movement/text_map.h"

using namespace DRAV;
using MovementTest::TextMap;

namespace {

// The reference's own grids: seen and explored are compared with the area's seen and explored
// cells, and flooded with the area's second seen cells. A full pass clears seen and flooded, but
// explored is never cleared, so it gathers cells over every pass.
struct Grids {
    CCellBits seen;
    CCellBits flooded;
    CCellBits explored;
};

// The pass as first written, on grids of its own.
bool ReferencePass(const CArea& area, const ActorList& party, bool full, Grids& grids) {
    const std::uint32_t columns = area.GetColumns();
    const std::uint32_t rows = area.GetRows();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> cells;
    for (const auto& member : party) {
        // A member stands in cell floor(x / 2.5): x = 6.0 gives column 2. A dead member, or one
        // off the map, seeds nothing.
        const double column = std::floor(member->GetX() / 2.5);
        const double row = std::floor(member->GetY() / 2.5);
        if (member->IsAlive() && column >= 0 && row >= 0 && column < columns && row < rows)
            cells.emplace_back(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    }
    if (full) {
        grids.seen.Clear();
        grids.flooded.Clear();
    } else {
        // On a partial pass, if every seed cell is already flooded, nothing can change and the
        // pass returns false. An empty party also leaves all true.
        bool all = true;
        for (const auto& [column, row] : cells) all = all && grids.flooded.Get(column, row);
        if (all) return false;
    }
    // Stop holds the border cells and the tiles that block view. It is rebuilt on every pass, so a
    // door opened or closed since the last pass counts at once.
    CCellBits stop;
    CCellBits visited;
    stop.Resize(columns, rows);
    visited.Resize(columns, rows);
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t column = 0; column < columns; ++column)
            stop.Set(column, row,
                     row == 0 || column == 0 || row + 1 == rows || column + 1 == columns ||
                         area.GetTile(column, row)->BlocksView());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ring;
    for (const auto& [column, row] : cells) {
        // Skipping flooded seeds also skips a second member in the same cell, because the first
        // one has already set it.
        if (grids.flooded.Get(column, row)) continue;
        grids.flooded.Set(column, row, true);
        grids.seen.Set(column, row, true);
        grids.explored.Set(column, row, true);
        visited.Set(column, row, true);
        ring.emplace_back(column, row);
    }
    // Ring r holds the cells at eight-way distance r from the seeds; ring 0 is the seeds
    // themselves.
    for (int r = 0; !ring.empty(); ++r) {
        // A partial pass expands rings 0 to 48, so it marks cells out to distance 49. A full pass
        // runs until the ring is empty, but still marks explored only out to distance 49.
        if (r >= 49 && !full) break;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> next;
        for (const auto& [column, row] : ring) {
            for (int dc = -1; dc <= 1; ++dc) {
                for (int dr = -1; dr <= 1; ++dr) {
                    const long c = long(column) + dc;
                    const long w = long(row) + dr;
                    if ((dc == 0 && dr == 0) || c < 0 || w < 0 || c >= long(columns) || w >= long(rows)) continue;
                    // Visited keeps a cell from being reached twice. A stop cell is marked seen
                    // but never queued, so the flood lights up walls and the map's edge without
                    // passing them.
                    if (visited.Get(c, w)) continue;
                    visited.Set(c, w, true);
                    grids.seen.Set(c, w, true);
                    if (r < 49) grids.explored.Set(c, w, true);
                    if (!stop.Get(c, w)) next.emplace_back(c, w);
                }
            }
        }
        ring = std::move(next);
    }
    // True only for a full pass; a partial pass that flooded new cells still returns false.
    return full;
}

// Open ground `columns` x 70 with `walls` wall runs and a few doors.
std::vector<std::string> RandomLines(std::mt19937& random, int columns, int walls) {
    // Each wall runs right or down from a random cell and is clipped at the edge. Every eleventh
    // cell from i = 5 is a door: a run of 20 puts doors at i = 5 and 16.
    std::vector<std::string> lines(70, std::string(static_cast<std::size_t>(columns), '.'));
    for (int wall = 0; wall < walls; ++wall) {
        const bool across = random() % 2 == 0;
        const int column = static_cast<int>(random() % static_cast<unsigned>(columns));
        const int row = static_cast<int>(random() % 70);
        const int length = 5 + static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            const int c = across ? column + i : column;
            const int r = across ? row : row + i;
            if (c < columns && r < 70) lines[r][c] = i % 11 == 5 ? 'D' : '#';
        }
    }
    return lines;
}

}  // namespace

TEST(PartyVisibilityReference, SameCellsAsThePlainFlood) {
    std::mt19937 random(2718);
    // Three walled maps, then open ground with no wall and with one, wide enough that
    // a member's walk keeps finding cells not yet explored.
    for (int map = 0; map < 5; ++map) {
        // Maps 0 to 2 are 130 columns with 14 walls; maps 3 and 4 are 330 columns with 0 and 1
        // walls.
        const int columns = map < 3 ? 130 : 330;
        TextMap text(RandomLines(random, columns, map < 3 ? 14 : map - 3));
        CArea& area = text.area;
        ActorList party;
        for (int i = 0; i < 4; ++i) {
            // Members start at cell centres, with k from 1 to columns - 2, so never on the border.
            auto member = text.Walker(2.5 * (1 + random() % (columns - 2)) + 1.25, 2.5 * (1 + random() % 68) + 1.25);
            member->SetRelation(RELATION_PARTY);
            party.push_back(member);
        }
        Grids grids;
        for (CCellBits* grid : {&grids.seen, &grids.flooded, &grids.explored}) grid->Resize(columns, 70);
        std::vector<CTile*> doors;
        for (std::uint32_t row = 0; row < 70; ++row)
            for (std::uint32_t column = 0; column < static_cast<std::uint32_t>(columns); ++column)
                if (dynamic_cast<CMasterTileDoor*>(area.GetTile(column, row)->GetMaster()))
                    doors.push_back(area.GetTile(column, row));
        for (int step = 0; step < 400; ++step) {
            // Members wander a cell or two at a time, now and then one far off, now
            // and then one dies; a door opens or closes.
            auto& member = *party[random() % party.size()];
            if (random() % 25 == 0) {
                // A jump lands 1.0 into a cell and may land on a border cell.
                member.SetPosition(2.5 * (random() % columns) + 1.0, 2.5 * (random() % 70) + 1.0);
            } else {
                const double x = member.GetX() + 2.5 * (static_cast<int>(random() % 5) - 2);
                const double y = member.GetY() + 2.5 * (static_cast<int>(random() % 5) - 2);
                // A step that would leave the map leaves the member where it was.
                if (x > 0 && y > 0 && x < 2.5 * columns && y < 175) member.SetPosition(x, y);
            }
            // Toggles between dead and idle, so a member can drop out as a seed and come back.
            if (random() % 60 == 0) member.SetActionState(member.IsAlive() ? ACTION_DEAD : ACTION_IDLE);
            if (!doors.empty() && random() % 30 == 0) {
                CTile& door = *doors[random() % doors.size()];
                const bool open = !door.GetDoor()->IsOpen();
                door.GetDoor()->SetOpen(open);
                if (open) area.AddOpenDoor(door);
                else area.RemoveOpenDoor(door);
            }
            // Staleness is read before either pass runs, so both passes see the same choice
            // between a full and a partial pass.
            const bool full = area.IsViewStale();
            const bool expected = ReferencePass(area, party, full, grids);
            ASSERT_EQ(UpdatePartyVisibility(&area, party), expected) << "map " << map << " step " << step;
            ASSERT_EQ(area.GetSeenCells().words, grids.seen.words) << "map " << map << " step " << step;
            ASSERT_EQ(area.GetExploredCells().words, grids.explored.words) << "map " << map << " step " << step;
            ASSERT_EQ(area.GetSecondSeenCells().words, grids.flooded.words) << "map " << map << " step " << step;
        }
    }
}
