/*
 * Tells whether a chapter file <name>.drav is a travel map or an area, and for an area collects
 * the grid size and the entry names. ReadPlaceFile opens the file through the package and returns
 * at once on a leading map block. Otherwise it walks the area's elements up to the entries list,
 * reading only the rows element's size through ReadGridSize.
 */
#include "rules/definitions/place_file.h"

#include "common/data_file.h"
#include "common/data_file_path.h"
#include "common/data_file_reader.h"
#include "common/exception.h"

namespace DRAV {

CPlaceFile ReadPlaceFile(const std::shared_ptr<DRAVCommon::CDataFileFactory>& package, const std::string& name) {
    const std::string fileName = name + ".drav";
    std::shared_ptr<std::istream> file;
    // Open failures are swallowed, so a missing file and a failed open both end in the same code 1
    // message below.
    try {
        if (package) file = package->Open(DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, fileName);
    } catch (const CDRAVException&) {
    }
    // A null package also ends here, because file stays null; *package is used only after this
    // check.
    if (!file) throw CDRAVException(DRAV_ERR_BAD_DATA, "the module has no area \"" + name + "\"");
    DRAVCommon::CDataFileReader reader(
        file, DRAVCommon::NameDataFile(*package, DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, fileName));
    CPlaceFile place;
    if (reader.IsBlock("map")) {
        place.travelMap = true;
        return place;
    }
    // Everything but the entries' names is passed over unread.
    reader.BeginBlock("area");
    // The area's quoted name and its flag are read and dropped.
    reader.ReadQuoted();
    reader.ReadBool();
    while (!reader.IsBlock("entries")) {
        const std::string element = reader.PeekBlockName();
        // A token that opens no element before the entries list is code 1.
        if (element.empty()) reader.Fail(DRAV_ERR_BAD_DATA, "expected <entries>");
        if (element != "rows") {
            reader.SkipBlock(element);
            continue;
        }
        reader.BeginBlock("rows");
        // A second rows element would overwrite the first size.
        ReadGridSize(reader, place.columns, place.rows);
        while (!reader.AtBlockEnd()) reader.Advance();
        reader.EndBlock();
    }
    reader.BeginBlock("entries");
    while (!reader.AtBlockEnd()) {
        reader.BeginBlock("entry");
        place.entryNames.push_back(reader.ReadWord());
        // The entry's quoted text is dropped; only its name is kept.
        reader.ReadQuoted();
        while (!reader.AtBlockEnd()) {
            const std::string element = reader.PeekBlockName();
            // Bare tokens are passed one at a time and nested elements whole, until the entry
            // ends.
            if (element.empty()) reader.Advance();
            else reader.SkipBlock(element);
        }
        reader.EndBlock();
    }
    return place;
}

void ReadGridSize(DRAVCommon::CDataFileReader& reader, std::uint32_t& columns, std::uint32_t& rows) {
    if (!reader.BeginGroup(2, false)) reader.Fail(DRAV_ERR_BAD_DATA, "expected the grid size ( columns rows )");
    // Zero passes; the upper bounds keep every cell's id within kMaxThingSerial.
    columns = reader.ReadUInt(0, kMaxAreaColumns, "a grid's columns");
    rows = reader.ReadUInt(0, kMaxAreaRows, "a grid's rows");
}

}  // namespace DRAV
