#pragma once
// What a chapter's data file <name>.drav is to a journey that names it: a travel
// map, or an area with the entries the party can arrive at. Only as much of the
// file is read as tells that; the area itself is built by the world.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/kinds/thing_id.h"

namespace DRAVCommon {
class CDataFileFactory;
class CDataFileReader;
}

namespace DRAV {

// Tile ids number a cell row x 1000 + column in 24 bits, so no grid is wider than
// kMaxAreaColumns nor deeper than kMaxAreaRows.
inline constexpr std::uint32_t kMaxAreaColumns = 1000;
inline constexpr std::uint32_t kMaxAreaRows = (kMaxThingSerial + 1) / kMaxAreaColumns;
static_assert((kMaxAreaRows - 1) * kMaxAreaColumns + (kMaxAreaColumns - 1) <= kMaxThingSerial);

struct CPlaceFile {
    bool travelMap = false;
    // An area's entries in the order of its file; none for a map.
    std::vector<std::string> entryNames;
    // An area's grid, which a saved game's places must lie on; 0 by 0 for a map.
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
};

// A map's first element, or an area's grid size and entry names, its cells,
// scripts and whatever else precedes the list passed over unread. Code 1 when the
// module has no file of that name ("the module has no area "<name>""), or an area's
// file holds no readable entry list (naming the file).
CPlaceFile ReadPlaceFile(const std::shared_ptr<DRAVCommon::CDataFileFactory>& package, const std::string& name);

// An area's grid size, the group ( columns rows ) that opens its "rows" element,
// each within its bound.
void ReadGridSize(DRAVCommon::CDataFileReader& reader, std::uint32_t& columns, std::uint32_t& rows);

}  // namespace DRAV
