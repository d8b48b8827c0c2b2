#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "driver.h"
#include "game/app.h"
#include "game/chapter_info.h"
#include "game/data_folder.h"
#include "game/dialogs/dialog.h"
#include "game/identity.h"
#include "support/temp_dir.h"

namespace {

using namespace QuillmereE2E;
namespace fs = std::filesystem;
using QuillmereTest::TempDir;

const std::string kAppId = QUILLMERE_APP_ID;

// How a command ended, and what it said on each stream.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// A path as one word of a shell command line.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

Ran RunCommand(const std::string& command) {
    TempDir streams;
    const int raw = std::system((command + " >" + Quote(streams / "out") + " 2>" + Quote(streams / "err")).c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, QuillmereTest::ReadTextFile(streams / "out"),
            QuillmereTest::ReadTextFile(streams / "err")};
}

// The build installed into a folder of its own, packed, and the package unpacked into
// another, once for the whole program; the commands' ends are kept for the table.
struct Trees {
    TempDir installed, package, unpacked, home;
    Ran install, pack, unpack;
    std::string deb;
    std::string installedBefore;

    Trees() {
        install = RunCommand(Quote(QUILLMERE_CMAKE_COMMAND) + " --install " + Quote(QUILLMERE_BUILD_DIR) +
                             " --prefix " + Quote(installed.Path()));
        installedBefore = installed.Listing();
        pack = RunCommand("cd " + Quote(QUILLMERE_BUILD_DIR) + " && " + Quote(QUILLMERE_CPACK_COMMAND) +
                          " -G DEB -B " + Quote(package.Path()));
        for (const auto& entry : fs::directory_iterator(package.Path()))
            if (entry.path().extension() == ".deb") deb = entry.path();
        unpack = RunCommand("dpkg -x " + Quote(deb) + " " + Quote(unpacked.Path()));
    }
    std::string Program() const { return installed / "bin/quillmere"; }
    std::string UnpackedProgram() const { return unpacked / "usr/games/quillmere"; }

    // A validator's answer on an installed file under share/.
    Ran Validate(const std::string& validator, const std::string& file) const {
        return RunCommand(validator + " " + Quote(installed / ("share/" + file)));
    }
    // The program as a terminal starts it, without a display, so that a box cannot
    // open and its words reach standard error alone.
    Ran Play(const std::string& program, const std::string& arguments) const {
        return RunCommand("env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=" + Quote(home.Path()) +
                          " " + Quote(program) + " " + arguments);
    }
};

const Trees& TheTrees() {
    static const Trees trees;
    return trees;
}

std::string Skipped() {
    for (const std::string tool : {"dpkg-deb", "dpkg-shlibdeps", "desktop-file-validate", "appstreamcli"})
        if (std::system(("command -v " + tool + " >/dev/null").c_str()) != 0)
            return tool + " is not installed (scripts/setup installs it)";
    return "";
}

// Each way a player meets the program from its install, and the status and stream
// it answers with: the words are on that stream, and not on the other.
TEST(Install, EachCaseEndsWithItsStatusOnItsStream) {
    if (const std::string why = Skipped(); !why.empty()) GTEST_SKIP() << why;
    const Trees& trees = TheTrees();
    const std::string missing = trees.home / "no_such_module", empty = trees.home / "empty";
    fs::create_directories(empty);
    const std::string version = "Quillmere " + GetVersionNumber() + "\n";
    const std::string failed = "Quillmere: Game Error: Failed to load module \"";
    // Only the game's own data, damaged, is mended by reinstalling.
    const std::string damaged = " The game's installed data is damaged. Try reinstalling, or contact Velmarsh for support.\n";
    const fs::path copy = trees.home / "damaged";
    enum Stream { kOut, kErr };
    struct Row {
        std::string name;
        std::function<Ran()> run;
        int status;
        Stream stream;
        std::string words;
        bool whole;  // the stream holds the words and nothing else
    };
    const std::vector<Row> rows = {
        {"install", [&] { return trees.install; }, 0, kOut, "Installing: " + trees.Program(), false},
        {"desktop entry", [&] { return trees.Validate("desktop-file-validate", "applications/" + kAppId + ".desktop"); },
         0, kOut, "", true},
        {"metainfo",
         [&] { return trees.Validate("appstreamcli validate --no-net", "metainfo/" + kAppId + ".metainfo.xml"); }, 0,
         kOut, "Validation was successful: infos: 1", false},
        {"package", [&] { return trees.pack; }, 0, kOut, "package: " + trees.deb + " generated", false},
        {"unpack", [&] { return trees.unpack; }, 0, kOut, "", true},
        {"--help", [&] { return trees.Play(trees.Program(), "--help"); }, 0, kOut, "Usage: quillmere [MODULE]", false},
        {"--help names the check", [&] { return trees.Play(trees.Program(), "-h"); }, 0, kOut, "--check MODULE", false},
        {"--version", [&] { return trees.Play(trees.Program(), "--version"); }, 0, kOut, version, true},
        {"unpacked --version", [&] { return trees.Play(trees.UnpackedProgram(), "--version"); }, 0, kOut, version, true},
        {"unknown option", [&] { return trees.Play(trees.Program(), "--fullscreen"); }, 2, kErr,
         "quillmere: unknown option '--fullscreen'\n\nUsage: quillmere [MODULE]", false},
        {"--check without a module", [&] { return trees.Play(trees.Program(), "--check"); }, 2, kErr,
         "quillmere: --check needs a module folder\n", false},
        {"--check the installed sample",
         [&] { return trees.Play(trees.Program(), "--check " + Quote(trees.installed / "share/quillmere")); }, 0, kOut,
         trees.installed / "share/quillmere" + ": 2 chapters checked, no problems\n", true},
        {"two modules", [&] { return trees.Play(trees.Program(), "a b"); }, 2, kErr,
         "quillmere: one module folder at a time, not 'a' and 'b'\n", false},
        {"missing folder", [&] { return trees.Play(trees.Program(), Quote(missing)); }, 1, kErr,
         failed + missing + "\". There is no such folder.\n", true},
        {"folder with no module", [&] { return trees.Play(trees.Program(), Quote(empty)); }, 1, kErr,
         failed + empty + "\". \"uiwin32.drav\" is missing.\n", true},
        {"installed data damaged",
         [&] {
             fs::copy(trees.installed.Path(), copy, fs::copy_options::recursive);
             fs::remove(copy / "share/quillmere/uiwin32.drav");
             return trees.Play((copy / "bin/quillmere").string(), "");
         },
         1, kErr, failed + (copy / "share/quillmere").string() + "\". \"uiwin32.drav\" is missing." + damaged, true},
        // On the display, with no argument: it plays the unpacked sample until told to
        // end. Without its data it would stop at the box, ended only by the kill.
        {"unpacked, no argument",
         [&] {
             return RunCommand("env SDL_AUDIODRIVER=dummy HOME=" + Quote(trees.home.Path()) +
                               " timeout -k 5 --preserve-status -s TERM 4 " + Quote(trees.UnpackedProgram()));
         },
         0, kErr, "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ran ran = row.run();
        const std::string& said = row.stream == kOut ? ran.out : ran.err;
        const std::string& other = row.stream == kOut ? ran.err : ran.out;
        EXPECT_EQ(ran.status, row.status) << "out: " << ran.out << "\nerr: " << ran.err;
        if (row.whole) {
            EXPECT_EQ(said, row.words);
        } else {
            EXPECT_NE(said.find(row.words), std::string::npos) << said;
        }
        if (!row.words.empty()) {
            EXPECT_EQ(other.find(row.words), std::string::npos) << other;
        }
    }
    // Nothing is written under the prefix while the game runs.
    EXPECT_EQ(trees.installed.Listing(), trees.installedBefore);
}

// From where each tree puts the program, the game finds that tree's sample, and
// starts on it to the front page with both chapters.
TEST(Install, TheInstalledAndUnpackedTreesStartOnTheFrontPageWithBothChapters) {
    if (const std::string why = Skipped(); !why.empty()) GTEST_SKIP() << why;
    const Trees& trees = TheTrees();
    const std::vector<std::pair<std::string, fs::path>> starts = {
        {trees.Program(), trees.installed.Path() / "share/quillmere"},
        {trees.UnpackedProgram(), trees.unpacked.Path() / "usr/share/quillmere"},
    };
    for (const auto& [program, data] : starts) {
        SCOPED_TRACE(program);
        const std::string folder = DefaultModuleFolder(program);
        EXPECT_EQ(folder, data.string());
        Driver driver;
        driver.SetModuleFolder(folder);
        Observed run = driver.Execute({Wait(200), Key(SDL_SCANCODE_SPACE), Wait(200), Check("page", [] {
                                           const auto& dialog = GetApp().GetCurrentDialog();
                                           return dialog ? dialog->GetTitle() : std::string("(none)");
                                       }),
                                       Check("chapters", [] {
                                           int present = 0;
                                           for (const auto& [number, chapter] : GetApp().GetChapterTable())
                                               present += chapter->m_state == CDRAVChapterInfo::kStatePresent;
                                           return std::to_string(present);
                                       })});
        EXPECT_TRUE(run.exited) << run.log;
        EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().caption << ": " << run.boxes.front().text;
        EXPECT_EQ(run.checks["page"], "Welcome");
        EXPECT_EQ(run.checks["chapters"], "2");
        EXPECT_EQ(run.exitCode, 0);
    }
}

}  // namespace
