#include "engine/check/chapter_check.h"

#include <algorithm>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "engine/brain/brain_functions.h"
#include "rules/definitions/travel_map.h"
#include "rules/module.h"
#include "world/area.h"
#include "world/area/area_records.h"
#include "world/game.h"

namespace DRAV {
namespace {

using DRAVCommon::DFK_CHAPTER;
using DRAVCommon::DFS_NONE;

class CChapterCheck {
public:
    CChapterCheck(const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::function<void(const std::string&)>& report)
        : m_package(package), m_report(report) {}

    void Run(std::int32_t chapter, const CModuleVersionRange& expected, const std::vector<std::string>& placeFiles) {
        m_module.SetBrainFunctions(GetBrainFunctions());
        m_module.LoadEach(chapter, &expected, m_package, [&](const CDRAVException& failure) { Report(failure); });
        if (!m_module.GetStartArea().empty())
            CheckPlace("world.drav", m_module.GetStartArea(), m_module.GetStartEntry(), "the start");
        for (const std::string& name : placeFiles) {
            if (m_module.IsTravelMap(name)) CheckMap(name);
            else CheckArea(name);
        }
    }

private:
    void Report(const CDRAVException& failure) { m_report(failure.GetMessage()); }

    // "FILE:LINE" of the first token `word` of the chapter's file `file`: found again
    // only for a name that is wrong.
    std::string WhereWord(const std::string& file, const std::string& word) const {
        const std::string described = DRAVCommon::DescribeDataFile(DFK_CHAPTER, DFS_NONE, file);
        try {
            const std::shared_ptr<DRAVCommon::ByteVector> bytes = m_package->ReadAll(DFK_CHAPTER, DFS_NONE, file);
            const std::string text(bytes->begin(), bytes->end());
            const auto blank = [&](std::size_t at) {
                return at >= text.size() || text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r');
            };
            for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
                if ((at == 0 || blank(at - 1)) && blank(at + word.size()))
                    return described + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + at, '\n'));
        } catch (const CDRAVException&) {
        }
        return described;
    }

    // A journey `what` of `file` names into `area` at `entry` (empty: its first).
    void CheckPlace(const std::string& file, const std::string& area, const std::string& entry, const std::string& what) {
        try {
            if (m_module.IsTravelMap(area)) return;
            const std::vector<std::string>& entries = m_module.GetAreaEntryNames(area);
            if (!entry.empty() && std::find(entries.begin(), entries.end(), entry) == entries.end())
                m_report(WhereWord(file, entry) + ": " + what + " leads to the entry \"" + entry + "\" of \"" + area +
                         "\", which has none of that name");
        } catch (const CDRAVException& failure) {
            m_report(WhereWord(file, area) + ": " + what + " leads to \"" + area + "\": " + failure.GetMessage());
        }
    }

    void CheckMap(const std::string& name) {
        const std::string file = name + ".drav";
        try {
            DRAVCommon::CDataFileReader reader(*m_package, DFK_CHAPTER, DFS_NONE, file);
            const std::shared_ptr<CMap2> map = CMap2::Load(nullptr, reader);
            for (const std::shared_ptr<CMap2Area>& place : map->GetAreas())
                CheckPlace(file, place->GetEntryArea(), place->GetEntryName(), "the map's place \"" + place->GetName() + "\"");
        } catch (const CDRAVException& failure) {
            Report(failure);
        }
    }

    void CheckArea(const std::string& name) {
        const std::string file = name + ".drav";
        try {
            CGame game;
            CArea area(&game);
            area.LoadAreaFile("", name, m_module, AREA_LOAD_FRESH, false);
            for (const std::shared_ptr<CAreaExit>& exit : area.GetExits())
                CheckPlace(file, exit->destinationArea, exit->destinationEntry, "the exit \"" + exit->name + "\"");
        } catch (const CDRAVException& failure) {
            Report(failure);
        }
    }

    std::shared_ptr<DRAVCommon::CDataFileFactory> m_package;
    const std::function<void(const std::string&)>& m_report;
    CModule m_module;
};

}  // namespace

void CheckChapter(std::int32_t chapter, const CModuleVersionRange& expected,
                  const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::vector<std::string>& placeFiles, const std::function<void(const std::string&)>& report) {
    CChapterCheck(package, report).Run(chapter, expected, placeFiles);
}

}  // namespace DRAV
