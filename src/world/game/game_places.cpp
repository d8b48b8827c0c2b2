// The caches of visited areas and loaded travel maps: both keep everything for the
// whole game.

#include <algorithm>
#include <vector>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "common/trace.h"
#include "rules/module.h"
#include "world/area.h"
#include "world/game.h"

namespace DRAV {
namespace {

// Hands back the module's data source; a module without one throws bad data naming what was to be
// read, so callers never get a null package.
std::shared_ptr<DRAVCommon::CDataFileFactory> RequirePackage(const CModule& module, const std::string& what) {
    auto package = module.GetPackage();
    if (!package) throw CDRAVException(DRAV_ERR_BAD_DATA, "no data source to read " + what);
    return package;
}

// Every place a map leads to must be an area the module has, with the entry named
// (none named: the area's default). A fault is told where the map names the area.
void CheckMapAreas(const CMap2& map, const CModule& module) {
    // Each area the map lists is checked against the module: the area it leads to must exist, and
    // a named entry must be one of that area's entries.
    for (const auto& area : map.GetAreas()) {
        const auto leadsTo = [&] {
            return area->GetEntryPlace().Where() + ": area \"" + area->GetName() + "\" leads to \"" +
                   area->GetEntryArea() + "\"";
        };
        // The pointer stays null only when the lookup throws, and that case rethrows, so the
        // dereference below always has a set pointer.
        const std::vector<std::string>* entries = nullptr;
        try {
            entries = &module.GetAreaEntryNames(area->GetEntryArea());
        } catch (const CDRAVException& failure) {
            // The module's own message is kept but prefixed with where the map names the area.
            throw CDRAVException(DRAV_ERR_BAD_DATA, leadsTo() + ": " + failure.GetMessage());
        }
        if (!area->GetEntryName().empty() &&
            std::find(entries->begin(), entries->end(), area->GetEntryName()) == entries->end())
            throw CDRAVException(DRAV_ERR_BAD_DATA, leadsTo() + ", which has no entry \"" + area->GetEntryName() + "\"");
    }
}

}  // namespace

// Areas are cached by the name asked for: a second visit reactivates the cached area from
// `lastArea` instead of loading it again, and the area becomes current either way.
CArea* CGame::FindAndLoadArea(const std::string& lastArea, const std::string& name, const CModule& module) {
    const auto found = m_areas.find(name);
    // A cache entry holding null counts as unvisited, and the fresh load below overwrites it.
    if (found != m_areas.end() && found->second) {
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "Found inactive area %s.\n", name.c_str());
        m_currentArea = found->second.get();
        m_currentArea->Reactivate(lastArea, module);
        return m_currentArea;
    }
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "Loading area file %s for the first time.\n", name.c_str());
    auto area = std::make_shared<CArea>(this);
    area->LoadAreaFile(lastArea, name, module, AREA_LOAD_FRESH, false);
    // The area is cached and made current only once LoadAreaFile returns, so a load that throws
    // leaves the current area and the cache as they were.
    m_currentArea = area.get();
    m_areas[name] = std::move(area);
    return m_currentArea;
}

// Keyed by the area's own name; an area already cached under that name is replaced.
void CGame::AddArea(std::shared_ptr<CArea> area) {
    if (!area) throw CDRAVException(DRAV_ERR_BAD_DATA, "no area to add to the game");
    const std::string name = area->GetName();
    m_areas[name] = std::move(area);
}

// An empty name means no current area; an unknown name throws and leaves the current area
// unchanged.
void CGame::SetCurrentArea(const std::string& name) {
    if (name.empty()) {
        m_currentArea = nullptr;
        return;
    }
    const auto found = m_areas.find(name);
    if (found == m_areas.end() || !found->second)
        throw CDRAVException(DRAV_ERR_BAD_DATA, "area \"" + name + "\" has not been visited");
    m_currentArea = found->second.get();
}

// Marking the view stale makes the next visibility update a full pass from every living member
// rather than a partial one.
void CGame::FlagCurrentAreaEntered() {
    ++m_placings;
    if (m_currentArea) m_currentArea->SetViewStale(true);
}

// Maps load once from "<name>.drav" and stay cached; a map is checked before it is cached, so one
// that fails its check is never stored and the next call reads it again.
CMap2* CGame::FindAndLoadTempMap(const std::string& name, const CModule& module) {
    CMap2* map = nullptr;
    const auto found = m_maps.find(name);
    if (found != m_maps.end() && found->second) {
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "Found loaded map %s.\n", name.c_str());
        map = found->second.get();
    } else {
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "Loading map %s\n", name.c_str());
        const std::string fileName = name + ".drav";
        auto package = RequirePackage(module, "map " + name);
        DRAVCommon::CDataFileReader reader(*package, DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, fileName);
        std::shared_ptr<CMap2> loaded = CMap2::Load(this, reader);
        CheckMapAreas(*loaded, module);
        map = loaded.get();
        m_maps[name] = std::move(loaded);
    }
    // Runs on every call, cached or not: an area not yet known becomes known once `m_revealed`
    // holds a nonzero value for its name. This never makes a known area unknown.
    for (const auto& area : map->GetAreas()) {
        if (area->IsKnown()) continue;
        const auto revealed = m_revealed.find(area->GetName());
        if (revealed != m_revealed.end() && revealed->second != 0) area->SetKnown(true);
    }
    return map;
}

}  // namespace DRAV
