/*
 * Reads a world file's version element: an identifier that may be empty, then two non-negative
 * numbers. It keeps where the identifier and the version stand, so a range check can name the one
 * at fault.
 */
#include "rules/module_version_range.h"

#include <limits>

#include "common/data_file_reader.h"

namespace DRAV {

CModuleVersion ReadModuleVersion(DRAVCommon::CDataFileReader& reader) {
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    CModuleVersion read;
    reader.BeginBlock("version");
    read.identifierPlace = reader.Place();
    read.identifier = reader.ReadWordOrEmpty();
    read.versionPlace = reader.Place();
    read.version = reader.ReadInt(0, most, "a version");
    read.second = reader.ReadInt(0, most, "a version's second number");
    reader.EndBlock();
    return read;
}

}  // namespace DRAV
