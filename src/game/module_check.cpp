#include "game/module_check.h"

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "common/data_file_packed.h"
#include "common/data_file_path.h"
#include "common/exception.h"
#include "common/shown_text.h"
#include "engine/check/chapter_check.h"
#include "game/check/chapter_pages_check.h"
#include "game/check/scene_check.h"
#include "game/check/interface_check.h"
#include "game/identity.h"
#include "platform/win32/file_path.h"

namespace DRAV {
namespace {

namespace fs = std::filesystem;

struct Chapter {
    std::shared_ptr<DRAVCommon::CDataFileFactory> package;
    std::vector<std::string> files;  // of the chapter's own kind
};

// Chapter `number` as the game would open it, the archive before the loose folder;
// null when the module has neither.
std::unique_ptr<Chapter> OpenChapter(const std::string& folder, std::int32_t number) {
    const fs::path root = Win32::NativePath(folder);
    auto chapter = std::make_unique<Chapter>();
    if (fs::is_regular_file(root / ("module" + std::to_string(number) + ".drav"))) {
        auto packed = std::make_shared<DRAVCommon::CDataFileFactoryPacked>(folder, number);
        for (const DRAVCommon::PackedEntry& entry : packed->GetIndex())
            if (entry.kind == DRAVCommon::DFK_CHAPTER) chapter->files.push_back(entry.name);
        chapter->package = packed;
        return chapter;
    }
    const fs::path loose = root / std::to_string(number);
    if (!fs::is_directory(loose)) return nullptr;
    for (const fs::directory_entry& entry : fs::directory_iterator(loose))
        if (entry.is_regular_file()) chapter->files.push_back(entry.path().filename().string());
    chapter->package = std::make_shared<DRAVCommon::CDataFileFactoryPath>(folder, number);
    return chapter;
}

}  // namespace

int RunModuleCheck(const std::string& moduleFolder, std::ostream& out) {
    // A shared file is read, and its scripts checked, with each chapter: a problem
    // it has in both is told once.
    std::set<std::string> told;
    const auto report = [&](const std::string& said) {
        const std::string problem = DRAVCommon::MessageText(said);
        if (told.insert(problem).second) out << problem << "\n";
    };
    const CModuleVersionRange expected(GetInternalName(), kVersionMajor, 0);
    CheckInterfaceArchive(moduleFolder, report);
    std::int32_t chapters = 0;
    std::vector<std::int32_t> present;
    std::shared_ptr<CDRAVChapterInfo> first;
    for (std::int32_t number = 1;; ++number) {
        std::unique_ptr<Chapter> chapter;
        try {
            chapter = OpenChapter(moduleFolder, number);
        } catch (const CDRAVException& failure) {
            report(failure.GetMessage());
            ++chapters;
            continue;
        } catch (const fs::filesystem_error& failure) {
            report(moduleFolder + ": " + failure.code().message());
            break;
        }
        if (!chapter) {
            // The chapters the count names past a missing one are played: checked too.
            if (first && number < first->m_chapterCount) continue;
            break;
        }
        ++chapters;
        present.push_back(number);
        CSceneCheck scene(chapter->package, report);
        CheckChapter(number, expected, chapter->package, chapter->files, report, &scene);
        std::shared_ptr<CDRAVChapterInfo> record = CheckChapterPages(chapter->package, report);
        if (number == 1) first = record;
    }
    if (first) CheckChapterCount(*first, present, report);
    if (chapters == 0) report(moduleFolder + ": no module here (no \"module1.drav\" and no chapter folder \"1\")");
    out << DRAVCommon::MessageText(moduleFolder) << ": " << chapters << (chapters == 1 ? " chapter" : " chapters") << " checked, "
        << (told.empty() ? std::string("no") : std::to_string(told.size())) << (told.size() == 1 ? " problem" : " problems")
        << "\n";
    return told.empty() ? 0 : 1;
}

}  // namespace DRAV
