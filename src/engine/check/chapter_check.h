#pragma once
// A module author's check of one chapter, without a window or a game to play:
// every definition file, every area built as a first visit builds it (so that
// its scripts compile), every travel map, and the names one file gives another,
// in its elements and in its scripts' literal texts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "rules/module_version_range.h"

namespace DRAV {

// Whether the chapter's file `name` (without ".drav") defines things, as the
// module's load reads it; every other one is an area or a travel map.
bool IsDefinitionFile(const std::string& name);

class CGame;
class CModule;

// What a layer above the engine checks of the chapter, which the engine cannot
// reach: how its things are drawn and heard. Each problem goes to the check's report.
class CChapterSceneCheck {
public:
    virtual ~CChapterSceneCheck() = default;
    // Once the definitions are read, before any area.
    virtual void CheckDefinitions(const CModule& module) = 0;
    // Each area, built as a first visit builds it and current in `game`.
    virtual void CheckArea(const CModule& module, CGame& game) = 0;
};

// `files` are the chapter's own files by name.
// Each problem goes to `report` as "FILE:LINE: what" (FILE alone where no line
// stands for it); a file that fails stops no other from being checked.
void CheckChapter(std::int32_t chapter, const CModuleVersionRange& expected,
                  const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::vector<std::string>& files, const std::function<void(const std::string&)>& report,
                  CChapterSceneCheck* scene = nullptr);

}  // namespace DRAV
