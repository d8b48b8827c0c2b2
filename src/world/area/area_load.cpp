// Reading an area file into the area: header, travel, skies and sounds, the grid
// and its tiles, objects, entries and exits.

#include <cstdint>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/data_file_path.h"
#include "common/data_file_reader.h"
#include "common/exception.h"
#include "common/refusal_text.h"
#include "common/trace.h"
#include "rules/definitions/travel_hours.h"
#include "rules/items/item_template.h"
#include "rules/module.h"
#include "rules/monsters/actor_template.h"
#include "rules/vocabulary/read_word.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"
#include "common/shown_text.h"
#include "script/script_limits.h"

namespace DRAV {

namespace {

// Every load error goes through here, prefixed with the source and line that place.Where() gives.
[[noreturn]] void FailAt(const DRAVCommon::CDataFilePlace& place, const std::string& what) {
    throw CDRAVException(DRAV_ERR_BAD_DATA, place.Where() + ": " + what);
}

// A patch's places are checked as the file is read, as its objects are: one off
// the grid would end the game only when the patch's tag is set, far into play.
// Each is told where its element was read.
void RequireOnGrid(const DRAVCommon::CDataFilePlace& place, const std::string& what, double x, double y,
                   std::uint32_t columns, std::uint32_t rows) {
    // IsOnGrid decides, from the grid's column and row counts, whether a point in world
    // coordinates lies on the grid.
    if (IsOnGrid(x, y, columns, rows)) return;
    FailAt(place, what + " at (" + DRAVCommon::ExactNumber(x) + " " + DRAVCommon::ExactNumber(y) + ") lies off the grid");
}

// An unnamed object is reported by its template name.
void RequireObjectOnGrid(const CPatchActionObject& element, std::uint32_t columns, std::uint32_t rows) {
    RequireOnGrid(element.place,
                  "object \"" + (element.objectName.empty() ? element.templateName : element.objectName) + "\"",
                  element.x, element.y, columns, rows);
}

void RequireCellOnGrid(const DRAVCommon::CDataFilePlace& place, const std::string& what, std::uint32_t column,
                       std::uint32_t row, std::uint32_t columns, std::uint32_t rows) {
    // The values are unsigned, so only the upper bound can fail. For example, on a 10 by 8 grid,
    // cell (10 0) fails and (9 7) passes.
    if (column < columns && row < rows) return;
    FailAt(place, what + " at cell (" + std::to_string(column) + " " + std::to_string(row) + ") lies off the grid");
}

// Objects, encounters, tile lists and effects are checked. Any other action type has no place to
// check.
void RequirePatchOnGrid(const CPatchAction& action, std::uint32_t columns, std::uint32_t rows) {
    switch (action.GetType()) {
        case PATCH_OBJECT:
            RequireObjectOnGrid(static_cast<const CPatchActionObject&>(action), columns, rows);
            break;
        case PATCH_ENCOUNTER: {
            const auto& encounter = static_cast<const CPatchActionEncounter&>(action);
            RequireCellOnGrid(action.place, "encounter \"" + encounter.name + "\"", encounter.column, encounter.row,
                              columns, rows);
            break;
        }
        case PATCH_TILES:
            // Each tile carries its own place, so the error points at the tile's line rather than
            // the patch's.
            for (const auto& tile : static_cast<const CPatchActionTiles&>(action).tiles)
                RequireCellOnGrid(tile->place, "patch tile \"" + tile->tileName + "\"", tile->column, tile->row,
                                  columns, rows);
            break;
        case PATCH_EFFECT: {
            const auto& effect = static_cast<const CPatchActionEffect&>(action);
            RequireOnGrid(action.place, "effect \"" + effect.effectName + "\"", effect.x, effect.y, columns, rows);
            break;
        }
        default: break;
    }
}

// Every stage's monsters, checked as the file is read: a later stage is placed in
// the middle of play, far from the file that names a monster no one can make.
void RequireEncounterMonsters(const CPatchActionEncounter& encounter, const CModule& module) {
    // Every stage is checked, not only stage 0. A missing template fails at the monster's line. A
    // template that fails Validate is reported again, with the monster's place and the encounter's
    // name in front of its message.
    for (const CEncounterStage& stage : encounter.stages) {
        for (const CEncounterMonster& monster : stage.monsters) {
            const CActorTemplate* definition = module.FindMonsterTemplate(monster.key);
            if (!definition)
                FailAt(monster.place,
                       "encounter \"" + encounter.name + "\": no monster \"" + monster.key + "\" is defined");
            try {
                definition->Validate();
            } catch (const CDRAVException& error) {
                FailAt(monster.place, "encounter \"" + encounter.name + "\": " + error.GetMessage());
            }
        }
    }
}

}  // namespace

void CArea::LoadAreaFile(const std::string& fromArea, const std::string& areaName, const CModule& module,
                         std::int32_t loadType, bool checkRespawn, bool* respawned) {
    // Without a package there is nothing to read. The file read is the area name with ".drav"
    // added.
    if (!module.GetPackage()) throw CDRAVException(DRAV_ERR_BAD_DATA, "no data source to read area " + areaName);
    DRAVCommon::CDataFileReader reader(*module.GetPackage(), DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE,
                                       areaName + ".drav");
    ReadAreaFile(reader, fromArea, areaName, module, loadType, checkRespawn, respawned);
}

// The blocks are read in a fixed order: the header fields, optional world and travel blocks,
// skies, optional sounds, rows, objects, optional encounters, entries, exits, and optional
// patches. Nothing may follow the area block.
void CArea::ReadAreaFile(DRAVCommon::CDataFileReader& reader, const std::string& fromArea,
                         const std::string& areaName, const CModule& module, std::int32_t loadType,
                         bool checkRespawn, bool* respawned) {
    // AREA_LOAD_FRESH through AREA_LOAD_SAVED_OTHER is taken as a contiguous range. Any value
    // outside it fails before m_name is touched.
    if (loadType < AREA_LOAD_FRESH || loadType > AREA_LOAD_SAVED_OTHER)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "area load type " + std::to_string(loadType));
    m_name = areaName;

    reader.BeginBlock("area");
    // Also the place the people journal names, which a save holds.
    m_displayName = reader.ReadQuoted(kExpandedTextLimit, "a display name");
    // An empty fault string means the name is acceptable as shown text.
    if (const std::string fault = DRAVCommon::ShownTextFault(m_displayName); !fault.empty())
        reader.Fail(DRAV_ERR_BAD_DATA, "a display name " + fault);
    m_outdoors = reader.ReadBool();
    if (reader.IsBlock("world")) {
        reader.BeginBlock("world");
        m_worldMapName = reader.ReadWordOrEmpty();
        m_worldMapLocation = reader.ReadWordOrEmpty();
        reader.EndBlock();
    }
    // The value is reset on every load, so arriving without a travel block, or from no other area,
    // gives no journey text.
    m_journeyHours = 0;
    if (reader.IsBlock("travel")) ReadTravel(fromArea, reader);

    bool respawn = false;
    if (checkRespawn && m_game) {
        // A leave tick of 0 counts as never having left, so it never respawns. The test is whether
        // elapsed ticks reach kAreaRespawnTicks, and reaching it exactly is enough. Without
        // checkRespawn or a game, respawn stays false.
        const std::uint32_t elapsed = m_leaveTick == 0 ? 0u : m_game->GetTick() - m_leaveTick;
        respawn = elapsed / 30.0 >= kAreaRespawnTicks / 30.0;
    }
    // The out flag is optional. A null pointer simply gets no answer.
    if (respawned) *respawned = respawn;

    // MakeInactive does not clear m_skies or m_sounds, so on a reactivate they are still held.
    // Reading these blocks again would add a second copy.
    const bool keepsAmbience = loadType == AREA_LOAD_REACTIVATE;
    while (reader.IsBlock("sky")) {
        if (keepsAmbience) reader.SkipBlock("sky");
        else m_skies.push_back(std::make_shared<CAreaSkyInfo>(reader));
    }
    if (reader.IsBlock("sounds")) {
        if (keepsAmbience) reader.SkipBlock("sounds");
        else LoadAreaSounds(reader, m_sounds);
    }

    // An inactive area of a saved game builds no grid and no objects. The blocks are still stepped
    // over so the reader reaches the encounters.
    const bool inactive = loadType == AREA_LOAD_SAVED_OTHER;
    if (inactive) {
        reader.SkipBlock("rows");
        reader.SkipBlock("objects");
    } else {
        const bool fresh = loadType == AREA_LOAD_FRESH;
        ReadRows(reader, module, fresh);
        ReadObjects(reader, module, fresh);
    }
    // Encounters are read for every load type. ReadEncounters and LoadOneEncounter decide by load
    // type what each one does.
    ReadEncounters(reader, module, loadType, respawn);
    if (inactive) {
        reader.SkipBlock("entries");
        reader.SkipBlock("exits");
        // Entries and exits are required blocks even when skipped. Patches may be absent.
        if (reader.IsBlock("patches")) reader.SkipBlock("patches");
    } else {
        ReadEntries(reader);
        ReadExits(reader, module);
        ReadPatches(reader, module);
        LinkPatches(module, loadType, respawn);
    }
    reader.EndBlock();
    // The file holds the one area: what follows it would be lost without a word.
    reader.RequireEnd();
    // A new area has no records: what its patches took away goes before anyone sees it.
    if (loadType == AREA_LOAD_FRESH) PurgeRemovedObjects();
    DRAV_TRACE(1, "Area: %s  Load type: %d  Objects: %d\n", m_name.c_str(), static_cast<int>(loadType),
               static_cast<int>(m_objects.size()));
}

void CArea::ReadTravel(const std::string& fromArea, DRAVCommon::CDataFileReader& reader) {
    // Arriving from nowhere, or from this same area, takes no time, so the table is not read.
    if (fromArea.empty() || fromArea == m_name) {
        reader.SkipBlock("travel");
        return;
    }
    // Zero hours from this origin, or no game to pass time in, leaves the journey at 0 and no
    // text.
    const std::uint32_t hours = CTravelHours(reader).From(fromArea);
    if (hours == 0 || !m_game) return;
    m_journeyHours = hours;
    // Told only on arrival: a journey the calendar has no room for fails here,
    // before the area is built.
    m_game->PassTime(std::uint64_t{hours} * kTicksPerTravelHour, "The journey");
}

// Up to 24 hours is given in hours. More than that is given as days plus any leftover hours. For
// example, 24 gives "24 hours", 30 gives "1 day and 6 hours", and 48 gives "2 days".
std::string CArea::GetJourneyText(const std::string& chosenPlace) const {
    if (m_journeyHours == 0) return std::string();
    const auto count = [](std::uint32_t n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    std::string duration;
    if (m_journeyHours <= 24) {
        duration = count(m_journeyHours, "hour");
    } else {
        duration = count(m_journeyHours / 24, "day");
        if (m_journeyHours % 24 != 0) duration += " and " + count(m_journeyHours % 24, "hour");
    }
    // A place called "The ..." is "the ..." inside a sentence.
    std::string place = !chosenPlace.empty() ? chosenPlace : m_displayName.empty() ? m_name : m_displayName;
    // An rfind at position 0 is a starts-with test. Only the first letter is lowered, so "The
    // Keep" becomes "the Keep".
    if (place.rfind("The ", 0) == 0) place[0] = 't';
    return "Your journey to " + place + " takes " + duration + ".";
}

// Each row holds one entry per column. An entry is a cell block of one or more ( tile facing )
// groups, a single group, or 0. A 0 cell must end up covered by some other tile's footprint.
void CArea::ReadRows(DRAVCommon::CDataFileReader& reader, const CModule& module, bool fresh) {
    reader.BeginBlock("rows");
    std::uint32_t columns = 0, rows = 0;
    ReadGridSize(reader, columns, rows);

    // The cells are read before the grid is made, so a size the file does not
    // hold fails without building a grid that size.
    std::vector<CellTile> cells;
    for (std::uint32_t row = 0; row < rows; ++row) {
        reader.BeginBlock("row");
        for (std::uint32_t column = 0; column < columns; ++column) {
            if (reader.IsBlock("cell")) {
                reader.BeginBlock("cell");
                while (!reader.AtBlockEnd()) {
                    if (!reader.BeginGroup(2, false)) reader.Fail(DRAV_ERR_BAD_DATA, "expected ( tile facing ) in a cell");
                    cells.push_back(ReadCellTile(reader, module, column, row));
                }
                reader.EndBlock();
            } else if (reader.BeginGroup(2, false)) {
                cells.push_back(ReadCellTile(reader, module, column, row));
            } else {
                if (!reader.IsWord("0")) reader.Fail(DRAV_ERR_BAD_DATA, "expected a cell: ( tile facing ), 0 or <cell>");
                // A 0 entry is kept with no definition. It is only a reminder to check coverage
                // once the grid exists.
                cells.push_back({nullptr, DIR_NONE, column, row, reader.GetLine()});
                reader.Advance();
            }
        }
        reader.EndBlock();
    }

    // Tiles are placed in the order read, and each 0 cell is checked when its turn comes. For
    // example, a 2 by 2 tile read at (0 0) is placed before (1 0) is checked, so a 0 at (1 0)
    // passes.
    SetGridSize(columns, rows);
    for (const CellTile& cell : cells) {
        if (cell.definition) PlaceCellTile(reader, cell, fresh);
        else if (!GetTile(cell.column, cell.row)->GetMaster())
            FailAt({reader.GetSourceName(), cell.line}, "rows: cell (" + std::to_string(cell.column) + " " +
                                                          std::to_string(cell.row) + ") is 0 but no tile covers it");
    }
    reader.EndBlock();
}

CArea::CellTile CArea::ReadCellTile(DRAVCommon::CDataFileReader& reader, const CModule& module,
                                    std::uint32_t column, std::uint32_t row) const {
    // The line is taken before the group is read, so an undefined tile is reported at the group's
    // start.
    const std::uint32_t line = reader.GetLine();
    const std::string key = ReadKeyOrEmpty(reader, "a tile key");
    const Direction facing = ReadFacing(reader);
    const CTileTemplate* definition = module.FindTileTemplate(key);
    if (!definition) FailAt({reader.GetSourceName(), line}, "tile \"" + key + "\" is not defined");
    return {definition, facing, column, row, line};
}

void CArea::PlaceCellTile(const DRAVCommon::CDataFileReader& reader, const CellTile& tile, bool fresh) {
    const CTileTemplate& definition = *tile.definition;
    std::shared_ptr<CMasterTile> master;
    bool startsOpen = false;
    // A door is open at placement only on a fresh load with the open flag set. On other loads, its
    // open state comes from the kept open-door records.
    if (definition.GetKind() == TILE_DOOR) {
        auto door = std::make_shared<CMasterTileDoor>(definition, this, tile.column, tile.row, tile.facing);
        if (fresh && definition.HasFlag(TILE_FLAG_OPEN)) {
            door->SetOpen(true);
            startsOpen = true;
        }
        master = std::move(door);
    } else {
        master = std::make_shared<CMasterTile>(definition, this, tile.column, tile.row, tile.facing);
    }
    // The master turns the footprint by its facing.
    const std::uint32_t width = master->GetWidth();
    const std::uint32_t depth = master->GetDepth();
    // The sum is done in 64 bits so a huge width cannot wrap past the check. For example, on 10
    // columns, a tile at column 8 with width 3 reaches 11 and fails.
    if (std::uint64_t{tile.column} + width > m_columns || std::uint64_t{tile.row} + depth > m_rows)
        FailAt({reader.GetSourceName(), tile.line}, "tile \"" + definition.GetKey() + "\" at (" +
                                                      std::to_string(tile.column) + " " + std::to_string(tile.row) +
                                                      ") reaches past the grid");
    m_masterTiles.push_back(master);

    // Walls and doors always take the cell; anything else only an uncovered one.
    const bool overrides = definition.GetKind() == TILE_SOLID || definition.GetKind() == TILE_DOOR;
    // Every cell of the footprint is handled, and an open door is recorded once for each cell it
    // takes.
    for (std::uint32_t x = tile.column; x < tile.column + width; ++x) {
        for (std::uint32_t y = tile.row; y < tile.row + depth; ++y) {
            CTile& cell = *GetTile(x, y);
            if (cell.GetMaster() && !overrides) continue;
            // The cell's old door is gone; its record would point at no door.
            if (cell.IsDoor()) RemoveOpenDoor(cell);
            SetCellMaster(x, y, master.get());
            if (startsOpen) AddOpenDoor(cell);
        }
    }
}

void CArea::ReadObjects(DRAVCommon::CDataFileReader& reader, const CModule& module, bool fresh) {
    // The objects block is optional here. The inactive path in ReadAreaFile skips it without first
    // testing for it.
    if (!reader.IsBlock("objects")) return;
    reader.BeginBlock("objects");
    while (!reader.AtBlockEnd()) {
        const CPatchActionObject element(reader, module);
        // Objects are checked as they are read, so the error names the object's line. PlaceObject
        // repeats the definition check, but without a place to name.
        RequireObjectOnGrid(element, m_columns, m_rows);
        // Named by the line of the object that names what is missing.
        if (const std::string missing = MissingDefinition(element, module, fresh); !missing.empty())
            FailAt(element.place, missing);
        PlaceObject(element, module, fresh);
    }
    reader.EndBlock();
}

// The result is empty when everything the element names is defined. Items are only checked on a
// fresh load, the only load that creates them.
std::string CArea::MissingDefinition(const CPatchActionObject& element, const CModule& module, bool fresh) {
    if (!module.FindObjectTemplate(element.templateName))
        return "object template \"" + element.templateName + "\" is not defined";
    if (fresh)
        for (const ItemListEntry& entry : element.items)
            if (!FindItemTemplate(module.GetItemTemplates(), entry.key))
                return "object item \"" + entry.key + "\" is not defined";
    return {};
}

void CArea::PlaceObject(const CPatchActionObject& element, const CModule& module, bool fresh) {
    if (const std::string missing = MissingDefinition(element, module, fresh); !missing.empty())
        throw CDRAVException(DRAV_ERR_BAD_DATA, m_name + ".drav: " + missing);
    const CObjectTemplate* definition = module.FindObjectTemplate(element.templateName);
    // Piles come back from the kept or saved state.
    if (definition->GetKey() == kPileTemplate && !fresh) return;

    auto object = std::make_shared<CObject>(NewThingId(THING_OBJECT), this, element.objectName, *definition);
    object->SetPosition(element.x, element.y);
    object->SetFacing(element.facing);
    object->SetLockValue(element.lockValue);
    // A lock value of 0 means the object starts unlocked.
    object->SetUnlocked(element.lockValue == 0);
    // Contents come from the file only on a fresh load. Otherwise they come from kept or saved
    // state.
    if (fresh) {
        for (const ItemListEntry& entry : element.items) {
            const CItemTemplate* itemTemplate = FindItemTemplate(module.GetItemTemplates(), entry.key);
            object->AddItem(std::make_shared<CItem>(NewThingId(THING_ITEM), *itemTemplate,
                                                    static_cast<std::int32_t>(entry.count), 0u));
        }
    }
    m_objects.push_back(std::move(object));
}

// Monsters are checked for every load type, before the saved-other skip, so a bad monster fails
// the load even for an inactive area.
void CArea::ReadEncounters(DRAVCommon::CDataFileReader& reader, const CModule& module, std::int32_t loadType,
                           bool respawned) {
    if (!reader.IsBlock("encounters")) return;
    reader.BeginBlock("encounters");
    while (!reader.AtBlockEnd()) {
        CPatchActionEncounter encounter(reader);
        RequireEncounterMonsters(encounter, module);
        // An inactive area of a saved game keeps no records: its actors carry the state.
        if (loadType == AREA_LOAD_SAVED_OTHER) continue;
        // Off the grid, it would be refused only as finding no room when first placed.
        if (encounter.column >= m_columns || encounter.row >= m_rows)
            FailAt(encounter.place, "encounter \"" + encounter.name + "\" at cell (" + std::to_string(encounter.column) + " " +
                              std::to_string(encounter.row) + ") lies off the grid");
        // The copy in m_encounters is the one LoadOneEncounter works on.
        m_encounters.push_back(encounter);
        LoadOneEncounter(m_encounters.back(), module, loadType, respawned);
    }
    reader.EndBlock();
}

// Inside CArea's members, this overload hides the free RequireOnGrid above. That one takes
// coordinates and an explicit grid size, while this one takes a cell and uses the area's own size.
void CArea::RequireOnGrid(const DRAVCommon::CDataFilePlace& place, const std::string& what, std::uint32_t column,
                          std::uint32_t row) const {
    if (column >= m_columns || row >= m_rows)
        FailAt(place, what + " at (" + std::to_string(column) + " " + std::to_string(row) + ") lies off the grid");
}

// The entries block is required. Each entry's cell must lie on the grid built from the rows.
void CArea::ReadEntries(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("entries");
    while (!reader.AtBlockEnd()) {
        auto entry = std::make_shared<CAreaEntry>(reader);
        RequireOnGrid(entry->cellPlace, "entry \"" + entry->name + "\"", entry->column, entry->row);
        m_entries.push_back(std::move(entry));
    }
    reader.EndBlock();
}

void CArea::ReadExits(DRAVCommon::CDataFileReader& reader, const CModule& module) {
    reader.BeginBlock("exits");
    while (!reader.AtBlockEnd()) {
        // Each exit also gets an unnamed, unlocked marker object at its position, carrying the
        // exit's name and text. The exit is kept before its template is checked.
        auto exit = std::make_shared<CAreaExit>(reader);
        RequireOnGrid(exit->cellPlace, "exit \"" + exit->name + "\"", exit->column, exit->row);
        m_exits.push_back(exit);
        const CObjectTemplate* definition = module.FindObjectTemplate(exit->objectTemplate);
        if (!definition)
            FailAt(exit->cellPlace, "exit \"" + exit->name + "\": object template \"" + exit->objectTemplate +
                                "\" is not defined");
        auto marker = std::make_shared<CObject>(NewThingId(THING_OBJECT), this, std::string(), *definition);
        marker->SetPosition(exit->x, exit->y);
        marker->SetFacing(exit->facing);
        marker->SetLockValue(0);
        marker->SetUnlocked(true);
        marker->SetExit(exit->name, exit->text);
        m_objects.push_back(std::move(marker));
    }
    reader.EndBlock();
}

// Patches are stored whether fired or not. Every action is checked against the grid, and the
// monsters of every encounter action are checked, as the file is read.
void CArea::ReadPatches(DRAVCommon::CDataFileReader& reader, const CModule& module) {
    if (!reader.IsBlock("patches")) return;
    reader.BeginBlock("patches");
    while (!reader.AtBlockEnd()) {
        auto patch = std::make_shared<CPatch>(reader, module);
        for (const std::shared_ptr<CPatchAction>& action : patch->GetActions()) {
            RequirePatchOnGrid(*action, m_columns, m_rows);
            if (action->GetType() == PATCH_ENCOUNTER)
                RequireEncounterMonsters(static_cast<const CPatchActionEncounter&>(*action), module);
        }
        m_patches.push_back(std::move(patch));
    }
    reader.EndBlock();
}

}  // namespace DRAV
