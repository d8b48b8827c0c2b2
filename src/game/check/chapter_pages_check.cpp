/*
 * Checks one chapter's package with the game's own readers and reports each problem as text
 * instead of stopping. CheckChapterPages loads the chapter's record, then checks the pictures
 * every chapter needs, the next-chapter picture when a later chapter follows, the end pages of
 * "win.drav" with their pictures, and the shared sound effects. CheckChapterCount runs on its own,
 * comparing the first chapter's count with the chapter numbers actually found.
 */
#include "game/check/chapter_pages_check.h"

#include <algorithm>

#include "common/data_file_path.h"
#include "common/exception.h"
#include "game/audio2.h"
#include "game/dialogs/chapter_end/win_pages.h"
#include "game/dialogs/front/chapter_picture.h"

namespace DRAV {
namespace {

using DRAVCommon::DFK_CHAPTER;
using DRAVCommon::DFS_NONE;

// A picture file, and the phrase appended to its report saying where players would see it.
struct ChapterPicture {
    const char* name;
    const char* shownOn;
};

// Where the pages show each picture; a missing one shows as an empty frame.
constexpr ChapterPicture kEveryChapters[] = {
    {"thumb.jpg", "the front page and the new game page show it beside the chapter's title"},
    {"chapter.jpg", "the introduction, the chapter page and the chapter's closing page show it"},
};
constexpr ChapterPicture kNextChapters = {"next.jpg",
                                          "the chapter page shows it with the next chapter's title and teaser"};

// Reports nothing when ReadChapterPicture succeeds; otherwise it reports one line that names the
// file by its full data-file name.
void CheckPicture(DRAVCommon::CDataFileFactory& package, const ChapterPicture& picture,
                  const std::function<void(const std::string&)>& report) {
    if (ReadChapterPicture(&package, picture.name)) return;
    report(DRAVCommon::NameDataFile(package, DFK_CHAPTER, DFS_NONE, picture.name) +
           ": missing, or not a picture that reads: " + picture.shownOn);
}

void CheckWinPages(DRAVCommon::CDataFileFactory& package, const std::function<void(const std::string&)>& report) {
    // A chapter may end on its closing page alone.
    try {
        package.Open(DFK_CHAPTER, DFS_NONE, "win.drav");
    } catch (const CDRAVException&) {
        // Any failure to open the file counts as the chapter having no end pages, so nothing is
        // reported.
        return;
    }
    try {
        // Each page's picture is looked up by the kind the page carries (ReadWinPages sets
        // DFK_UI), not by the chapter kind used to open "win.drav".
        ReadWinPages(package, [&](const WinPage& page, const DRAVCommon::CDataFilePlace& place) {
            if (!ReadChapterPicture(&package, page.picture, static_cast<DRAVCommon::DataFileKind>(page.kind)))
                report(place.Where() + ": the page's picture \"" + page.picture +
                       "\" is not among the chapter's ui files, or does not read as a picture");
        });
    } catch (const CDRAVException& failure) {
        // A reader error ends the walk but pages before it were already checked, so a fault in
        // page three still leaves pages one and two checked.
        report(failure.GetMessage());
    }
}

void CheckSounds(const Audio::AudioDevicePtr& sound, DRAVCommon::CDataFileFactory& package,
                 const std::function<void(const std::string&)>& report) {
    // Every effect is tried even after one fails, so a single run lists every sound that does not
    // open.
    for (const char* name : kEffectFiles) {
        try {
            OpenSoundFile(sound, package, name);
        } catch (const CDRAVException& failure) {
            // The failure names the file itself.
            report(failure.GetMessage() + " (a sound the game plays in every chapter, and starts none without)");
        }
    }
}

}  // namespace

std::shared_ptr<CDRAVChapterInfo> CheckChapterPages(const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                                                    const Audio::AudioDevicePtr& sound,
                                                    const std::function<void(const std::string&)>& report) {
    auto record = std::make_shared<CDRAVChapterInfo>(0, 0);
    try {
        record->Load(package);
    } catch (const CDRAVException& failure) {
        report(failure.GetMessage());
        // A null record tells the caller the chapter did not read; the picture, page and sound
        // checks still run.
        record.reset();
    }
    for (const ChapterPicture& picture : kEveryChapters) CheckPicture(*package, picture, report);
    // The next-chapter picture is needed only before the last chapter: with chapter 2 of 3 it is
    // checked, with chapter 3 of 3 it is not, and with no record it is skipped.
    if (record && record->m_chapterNumber < record->m_chapterCount) CheckPicture(*package, kNextChapters, report);
    CheckWinPages(*package, report);
    CheckSounds(sound, *package, report);
    return record;
}

void CheckChapterCount(const CDRAVChapterInfo& first, const std::vector<std::int32_t>& present,
                       const std::function<void(const std::string&)>& report) {
    const std::string where = first.m_countPlace.Where() + ": the count of chapters, " +
                              std::to_string(first.m_chapterCount) + ", ";
    // First pass: every number from 1 to the count must be among the found chapters. With a count
    // of 3 and chapters {1, 2, 4}, chapter 3 is reported here.
    for (std::int32_t number = 1; number <= first.m_chapterCount; ++number)
        if (std::find(present.begin(), present.end(), number) == present.end())
            report(where + "names chapter " + std::to_string(number) + ", which the module does not hold (no \"module" +
                   std::to_string(number) + ".drav\" and no folder \"" + std::to_string(number) + "\")");
    // Second pass: found chapters above the count; in the same example, chapter 4 is reported as
    // never reached.
    for (std::int32_t number : present)
        if (number > first.m_chapterCount)
            report(where + "leaves out chapter " + std::to_string(number) + ", which play never reaches");
}

}  // namespace DRAV
