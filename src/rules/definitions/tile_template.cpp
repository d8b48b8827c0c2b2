/*
 * Reads tile definitions. Load takes a key, a name, a graphic, a (width depth) footprint and a
 * kind. For a door, LoadDoor then reads its height, either a lua script or a lock difficulty, and
 * any flag words. The constructor builds a definition from parts with no door data. kDoorFlagWords
 * maps each flag word to its bit.
 */
#include "rules/definitions/tile_template.h"

#include <utility>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "rules/kinds/number_bounds.h"
#include "rules/vocabulary/vocabulary_table.h"
#include "script/script_loader.h"

namespace DRAV {

namespace {

struct DoorFlagWord {
    const char* word;
    TileFlag flag;
};

// FindTableKey returns a row here; the bit comes from the row's flag, not from its position.
constexpr DoorFlagWord kDoorFlagWords[] = {
    {"reset", TILE_FLAG_RESET},
    {"noclose", TILE_FLAG_NOCLOSE},
    {"open", TILE_FLAG_OPEN},
};

}  // namespace

CTileTemplate::CTileTemplate(std::string key, std::string name, TileKind kind, std::string graphicName,
                             std::uint32_t width, std::uint32_t depth, DRAVCommon::CDataFilePlace graphicPlace)
    : m_key(std::move(key)),
      m_name(std::move(name)),
      m_kind(kind),
      m_graphicName(std::move(graphicName)),
      m_graphicPlace(std::move(graphicPlace)),
      m_width(width),
      m_depth(depth) {}

void CTileTemplate::Load(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("tile");
    m_key = reader.ReadWord();
    m_name = reader.ReadQuoted();
    m_graphicPlace = reader.Place(reader.GetTokenStart());
    m_graphicName = reader.ReadWord();
    if (!reader.BeginGroup(2, false)) reader.Fail(DRAV_ERR_BAD_DATA, "expected a group of width and depth");
    m_width = reader.ReadUInt(1, kMostTileCells, "a width in cells");
    m_depth = reader.ReadUInt(1, kMostTileCells, "a depth in cells");
    const TileKind kind = ParseTileKind(reader.GetToken());
    // Unlike objects, tiles accept door and block as well; only an unrecognised word fails.
    if (kind == TILE_INVALID) reader.Fail(DRAV_ERR_BAD_DATA, "expected floor, empty, solid, door or block");
    reader.Advance();
    m_kind = kind;
    if (m_kind == TILE_DOOR) LoadDoor(reader);
    reader.EndBlock();
}

void CTileTemplate::LoadDoor(DRAVCommon::CDataFileReader& reader) {
    // How high a click on the closed door may hit, in world units.
    m_doorDrawValue = reader.ReadUInt(0, kMostDoorHeight, "a door's height");
    // A script and a lock exclude each other, so a scripted door keeps a lock value of 0.
    if (reader.IsBlock("lua")) m_script = LoadScript(reader, "tile " + m_key);
    else m_lockValue = reader.ReadUInt(0, kMostDifficulty, "a lock's difficulty");
    while (!reader.AtBlockEnd()) {
        // Flags may come in any order and may repeat, since they are OR-ed in. For example, "open
        // reset" gives 4 | 1 = 5.
        const int row = FindTableKey(kDoorFlagWords, &DoorFlagWord::word, reader.GetToken());
        // An unknown word is code 1.
        if (row < 0) reader.Fail(DRAV_ERR_BAD_DATA, "expected reset, noclose or open");
        m_flags |= kDoorFlagWords[row].flag;
        reader.Advance();
    }
}

}  // namespace DRAV
