/*
 * Reads one chapter's description from a module package. chapter.drav gives the chapter's number,
 * the chapter count, a starting level, the range of levels a player may start at and four quoted
 * texts, and the head of world.drav gives an optional version. ChapterInfoMap turns one loaded
 * chapter into entries for chapters 1 to its count, the others being number-and-count
 * placeholders. Find looks entries up without adding any.
 */
#include "game/chapter_info.h"

#include <algorithm>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "rules/kinds/number_bounds.h"
#include "rules/module_version_range.h"

using DRAVCommon::CDataFileReader;

CDRAVChapterInfo::CDRAVChapterInfo(int chapterNumber, int chapterCount)
    : m_chapterNumber(chapterNumber), m_chapterCount(chapterCount) {}

namespace {

void RequireGroup(CDataFileReader& reader) {
    if (!reader.BeginGroup(2, true)) reader.Fail(DRAV_ERR_BAD_DATA, "expected a group");
}

}  // namespace

void CDRAVChapterInfo::Load(std::shared_ptr<DRAVCommon::CDataFileFactory> package) {
    m_state = kStatePresent;
    m_package = std::move(package);

    CDataFileReader chapter(*m_package, DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "chapter.drav");
    chapter.BeginBlock("chapter");
    RequireGroup(chapter);
    m_chapterNumber = chapter.ReadInt(1, kMostChapters, "a chapter's number");
    // The place of the count token is recorded before ReadInt consumes it.
    m_countPlace = chapter.Place(chapter.GetTokenStart());
    m_chapterCount = chapter.ReadInt(1, kMostChapters, "a count of chapters");
    m_startingLevel = chapter.ReadInt(0, DRAV::kMostLevel, "a starting level");
    RequireGroup(chapter);
    m_lowestStartingLevel = chapter.ReadInt(0, DRAV::kMostLevel, "a lowest starting level");
    // Each level offered is a button of one row on the creation page.
    m_highestStartingLevel = chapter.ReadInt(
        m_lowestStartingLevel, std::min(m_lowestStartingLevel + kMostLevelChoices - 1, DRAV::kMostLevel),
        "a highest starting level");
    m_text1 = chapter.ReadQuoted();
    m_text2 = chapter.ReadQuoted();
    m_text3 = chapter.ReadQuoted();
    m_text4 = chapter.ReadQuoted();
    chapter.EndBlock();

    // Only the head of the world file: the rest is the module's business.
    CDataFileReader world(*m_package, DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "world.drav");
    world.BeginBlock("world");
    // Without a version block, the version fields keep their earlier values.
    if (world.IsBlock("version")) {
        const DRAV::CModuleVersion version = DRAV::ReadModuleVersion(world);
        m_versionMajor = version.version;
        m_versionMinor = version.second;
    }
}

std::string CDRAVChapterInfo::GetVersionText() const {
    // A major version of 0 is treated as no version and gives an empty string; 2 and 5 give "2.5".
    if (m_versionMajor == 0) return {};
    return std::to_string(m_versionMajor) + "." + std::to_string(m_versionMinor);
}

void ChapterInfoMap::Init(std::shared_ptr<CDRAVChapterInfo> first) {
    // Entries 2 to count are placeholders. A count of 1 leaves only entry 1, and entries above
    // count already in the map are kept.
    int count = first->m_chapterCount;
    (*this)[1] = std::move(first);
    for (int n = 2; n <= count; ++n) (*this)[n] = std::make_shared<CDRAVChapterInfo>(n, count);
}

CDRAVChapterInfo* ChapterInfoMap::Find(int chapterNumber) const {
    // find is used rather than operator[], so an unknown number adds nothing and yields null; the
    // returned pointer does not own the entry.
    auto found = find(chapterNumber);
    return found == end() ? nullptr : found->second.get();
}
