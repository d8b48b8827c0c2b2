#pragma once
// The module identity and version range the engine expects a chapter to have, and
// the one reader of the version a chapter's world file gives.

#include <cstdint>
#include <string>

#include "common/data_file_reader.h"

namespace DRAV {

struct CModuleVersionRange {
    // One version serves as both the maximum and the minimum.
    CModuleVersionRange(std::string identifier, std::int32_t version, std::int32_t further)
        : identifier(std::move(identifier)), maxVersion(version), minVersion(version), further(further) {}

    std::string identifier;
    std::int32_t maxVersion;
    std::int32_t minVersion;
    std::int32_t further;
};

// A world file's <version> element: the module's identifier ("" for "0"), its
// version and the version's second number.
struct CModuleVersion {
    std::string identifier;
    std::int32_t version = 0;
    std::int32_t second = 0;
    // Where the identifier and the version stand, to name the one at fault.
    DRAVCommon::CDataFilePlace identifierPlace, versionPlace;
};

// Reads the whole element; each number is 0 or more.
CModuleVersion ReadModuleVersion(DRAVCommon::CDataFileReader& reader);

}  // namespace DRAV
