#include "game/module_check.h"

#include <filesystem>
#include <functional>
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
#include "platform/audio/audio.h"
#include "platform/win32/file_path.h"

namespace DRAV {
namespace {

namespace fs = std::filesystem;

struct Chapter {
    // Null when its folder cannot be listed: told, and nothing more to check.
    std::shared_ptr<DRAVCommon::CDataFileFactory> package;
    std::vector<std::string> files;  // of the chapter's own kind
};

// "PATH: cannot open: reason", for an entry of the module folder the system refused.
std::string Refused(const std::string& path, const std::error_code& error) {
    return DRAVCommon::AuthorPath(path) + ": cannot open: " + error.message();
}

// Chapter `number` as the game would open it, the archive before the loose folder;
// null when the module has neither. An entry of the chapter's folder the system
// refuses goes to `report` at its own path, and the rest is checked.
std::unique_ptr<Chapter> OpenChapter(const std::string& folder, std::int32_t number,
                                     const std::function<void(const std::string&)>& report) {
    const fs::path root = Win32::NativePath(folder);
    auto chapter = std::make_unique<Chapter>();
    std::error_code error;
    const std::string archive = "module" + std::to_string(number) + ".drav";
    if (fs::is_regular_file(root / archive, error)) {
        auto packed = std::make_shared<DRAVCommon::CDataFileFactoryPacked>(folder, number);
        for (const DRAVCommon::PackedEntry& entry : packed->GetIndex())
            if (entry.kind == DRAVCommon::DFK_CHAPTER) chapter->files.push_back(entry.name);
        chapter->package = packed;
        return chapter;
    }
    if (error && error != std::errc::no_such_file_or_directory) report(Refused(folder + "/" + archive, error));
    const std::string shown = folder + "/" + std::to_string(number);
    const fs::path loose = root / std::to_string(number);
    if (!fs::is_directory(loose, error)) {
        if (error && error != std::errc::no_such_file_or_directory) report(Refused(shown, error));
        return nullptr;
    }
    fs::directory_iterator entry(loose, error);
    if (error) {
        report(Refused(shown, error));
        return chapter;
    }
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::error_code refused;
        if (entry->is_regular_file(refused)) chapter->files.push_back(entry->path().filename().string());
        else if (refused) report(Refused(shown + "/" + entry->path().filename().string(), refused));
    }
    if (error) report(Refused(shown, error));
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
    // Every sound is decoded as play decodes it, on a device that plays nothing.
    const Audio::AudioDevicePtr sound = Audio::OpenSilentDevice();
    std::int32_t chapters = 0;
    std::vector<std::int32_t> present;
    std::shared_ptr<CDRAVChapterInfo> first;
    for (std::int32_t number = 1;; ++number) {
        std::unique_ptr<Chapter> chapter;
        try {
            chapter = OpenChapter(moduleFolder, number, report);
        } catch (const CDRAVException& failure) {
            report(failure.GetMessage());
            ++chapters;
            continue;
        }
        if (!chapter) {
            // The chapters the count names past a missing one are played: checked too.
            if (first && number < first->m_chapterCount) continue;
            break;
        }
        ++chapters;
        present.push_back(number);
        // A chapter folder the system would not list has nothing more to check.
        if (!chapter->package) continue;
        CSceneCheck scene(chapter->package, sound, report);
        CheckChapter(number, expected, chapter->package, chapter->files, report, &scene);
        std::shared_ptr<CDRAVChapterInfo> record = CheckChapterPages(chapter->package, sound, report);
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
