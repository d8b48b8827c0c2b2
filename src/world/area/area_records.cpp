/*
 * Reads an area file's entry, exit, sky and sound records, with each constructor consuming one
 * named block whose fields come in a fixed order, and looks entries and exits up by name. Cells
 * are read as a ( column row ) group. Exit centres and sound corners are then turned into world
 * units from those cells.
 */
#include "world/area/area_records.h"

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "rules/definitions/place_file.h"
#include "rules/vocabulary/read_word.h"
#include "script/script_loader.h"
#include "world/cell.h"

namespace DRAV {

void ReadCellGroup(DRAVCommon::CDataFileReader& reader, const char* what, std::uint32_t& column,
                   std::uint32_t& row) {
    // Without the group, the read fails naming the record being read; otherwise it reads two
    // unsigned numbers.
    if (!reader.BeginGroup(2, false)) reader.Fail(DRAV_ERR_BAD_DATA, std::string("expected ( column row ) of ") + what);
    column = reader.ReadUInt();
    row = reader.ReadUInt();
}

Direction ReadFacing(DRAVCommon::CDataFileReader& reader) {
    return ReadParsedWord(reader, "a facing", ParseDirection);
}

CAreaEntry::CAreaEntry(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("entry");
    name = reader.ReadWord();
    text = reader.ReadQuoted();
    cellPlace = reader.Place();
    ReadCellGroup(reader, "an entry", column, row);
    script = LoadScript(reader, "entry " + name);
    reader.EndBlock();
}

CAreaExit::CAreaExit(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("exit");
    name = reader.ReadWord();
    text = reader.ReadQuoted();
    cellPlace = reader.Place();
    ReadCellGroup(reader, "an exit", column, row);
    // An exit's point is its cell's centre: column 4 gives x = 4.5 * kCellSize.
    x = (column + 0.5) * kCellSize;
    y = (row + 0.5) * kCellSize;
    requiredTag = reader.ReadWordOrEmpty();
    destinationPlace = reader.Place();
    // The destination is either a group holding an area and an optional entry, or a bare area
    // word, which leaves destinationEntry empty.
    if (reader.BeginGroup(2, false)) {
        destinationArea = reader.ReadWord();
        destinationEntry = reader.ReadWordOrEmpty();
    } else {
        destinationArea = reader.ReadWord();
    }
    script = LoadScript(reader, "exit " + name);
    // Without an object block, the exit keeps the default template "exit" and faces north.
    if (reader.IsBlock("object")) {
        reader.BeginBlock("object");
        // This may read an empty key, which replaces the default "exit".
        objectTemplate = ReadKeyOrEmpty(reader, "an exit object template");
        facing = ReadFacing(reader);
        reader.EndBlock();
    }
    reader.EndBlock();
}

CAreaSkyInfo::CAreaSkyInfo(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("sky");
    place = reader.Place();
    name = reader.ReadWord();
    // How far off the layer stands, the size of one of its tiles, and how fast it
    // moves each way. The tiles cover the view: ones smaller than a unit would take
    // thousands a frame.
    values[0] = reader.ReadDouble(0.0, kMostSkyDistance, "a sky's distance");
    values[1] = reader.ReadDouble(1.0, kMostSkyDistance, "a sky tile's size");
    values[2] = reader.ReadDouble(-kMostSkyDistance, kMostSkyDistance, "a sky's speed east");
    values[3] = reader.ReadDouble(-kMostSkyDistance, kMostSkyDistance, "a sky's speed south");
    reader.EndBlock();
}

CAreaSoundInfo::CAreaSoundInfo(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("sound");
    place = reader.Place();
    name = reader.ReadQuoted();
    // A sound whose block ends right after its name has no rectangle and covers the whole area.
    if (!reader.AtBlockEnd()) {
        hasRectangle = true;
        // Corners sit on cell edges: no half-cell offset.
        const auto column = [&] {
            // The upper bound is kMaxAreaColumns itself, because a corner may lie on the grid's
            // far edge.
            return reader.ReadInt(0, static_cast<std::int32_t>(kMaxAreaColumns), "a column") * kCellSize;
        };
        const auto row = [&] { return reader.ReadInt(0, static_cast<std::int32_t>(kMaxAreaRows), "a row") * kCellSize; };
        reader.BeginGroup(2, false);
        x1 = column();
        y1 = row();
        reader.BeginGroup(2, false);
        x2 = column();
        y2 = row();
    }
    reader.EndBlock();
}

void LoadAreaSounds(DRAVCommon::CDataFileReader& reader, AreaSoundList& sounds) {
    reader.BeginBlock("sounds");
    while (!reader.AtBlockEnd()) sounds.push_back(std::make_shared<CAreaSoundInfo>(reader));
    reader.EndBlock();
}

namespace {

// Skips null records and returns the first one with a matching name; the return type is whatever
// the list's element pointer yields from get().
template <typename List>
auto FindByName(const List& list, const std::string& name) -> decltype(list.front().get()) {
    for (const auto& record : list)
        if (record && record->name == name) return record.get();
    return nullptr;
}

}  // namespace

CAreaEntry* FindAreaEntry(const AreaEntryList& entries, const std::string& name) {
    // An empty name gives the first entry, or null when there are no entries; FindAreaExit has no
    // such default.
    if (name.empty()) return entries.empty() ? nullptr : entries.front().get();
    return FindByName(entries, name);
}
CAreaExit* FindAreaExit(const AreaExitList& exits, const std::string& name) { return FindByName(exits, name); }

}  // namespace DRAV
