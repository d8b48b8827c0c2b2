/*
 * Startup tests for CDRAVApp::InitLoadModule, run over module folders built in a temporary
 * directory from symlinks into the built sample and from chapter records the tests write
 * themselves. The StartupTest fixture lays out the folder before the app loads it. BoxRecorder is
 * installed as the platform observer, so every message box the app raises is kept as a caption and
 * text pair for the assertions. The tests cover which of the packed and loose forms is chosen, how
 * loose chapters are probed and marked, the exact failure messages, and which chapter numbers
 * MakeEngine refuses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app_test_access.h"
#include "platform/win32/platform_observer.h"
#include "support/error_code.h"
#include "support/sample_module.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Registers itself as the platform observer for as long as it lives, records each message box's
// caption and text in call order, and answers every one with IDOK.
class BoxRecorder : public Win32::CPlatformObserver {
public:
    BoxRecorder() { Win32::SetPlatformObserver(this); }
    ~BoxRecorder() override { Win32::SetPlatformObserver(nullptr); }
    std::optional<int> OnMessageBox(const std::string& text, const std::string& caption, UINT) override {
        boxes.push_back({caption, text});
        return IDOK;
    }
    std::vector<std::pair<std::string, std::string>> boxes;
};

// A record for chapter 2 with starting level 3, as the loose-probing test checks; the same text is
// also used as chapter 5.
const char* kChapterTwo = "<chapter> ( 2 4 ) 3 ( 2 9 ) \"Chapter Two\" \"\" \"\" \"\" </chapter>";

// Module folders put together from the built sample: the packed archives, the
// loose tree, or both, with chapters of the test's own beside them.
class StartupTest : public ::testing::Test {
protected:
    // Overwrites XDG_CONFIG_HOME with a folder under the temporary directory. The body runs only
    // after all three members are built, so this applies to later calls such as InitLoadModule and
    // not to the app's constructor.
    StartupTest() { setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1); }

    // The sample's chapter 1 (unless `withChapterOne` is false) and shared folders;
    // its later chapters are left out so that a test's own chapters take their numbers.
    void LinkLooseTree(bool withChapterOne = true) {
        for (const auto& entry : fs::directory_iterator(QuillmereTest::SampleFolderRoot())) {
            const std::string name = entry.path().filename().string();
            // The interface archive is each test's own choice.
            if (name == "uiwin32.drav") continue;
            // Skips names made only of digits unless the name is "1" and chapter 1 is wanted. So
            // "1" is linked by default, "2" is always skipped, and "manual" fails the digit test
            // and is linked.
            if ((name != "1" || !withChapterOne) && name.find_first_not_of("0123456789") == std::string::npos)
                continue;
            // These are links rather than copies, so writing through these paths would write into
            // the sample tree itself.
            fs::create_symlink(entry.path(), m_folder.Path() / name);
        }
    }
    void LinkArchive(const std::string& name) {
        fs::create_symlink(fs::path(QuillmereTest::SampleArchiveRoot()) / name, m_folder.Path() / name);
    }
    // A loose chapter `number`: chapter 1's files with a record of its own.
    void AddLooseChapter(int number, const std::string& record) {
        // For chapter 1, call LinkLooseTree(false) first. Otherwise the number already names a
        // link into the sample, and the links below would be made inside the sample's own chapter
        // folder, where those names already exist.
        fs::path chapter = m_folder.Path() / std::to_string(number);
        fs::create_directories(chapter);
        for (const auto& entry : fs::directory_iterator(fs::path(QuillmereTest::SampleFolderRoot()) / "1"))
            if (entry.path().filename() != "chapter.drav") fs::create_symlink(entry.path(), chapter / entry.path().filename());
        m_folder.WriteFile(std::to_string(number) + "/chapter.drav", record);
    }
    // Returns -1 when the table has no entry at all, so a missing entry can be told apart from
    // state 0, which the tests read as absent.
    int StateOf(int chapter) const {
        const CDRAVChapterInfo* entry = m_app.GetChapterTable().Find(chapter);
        return entry ? entry->m_state : -1;
    }
    std::string Folder() const { return m_folder.Path().string(); }

    // Declaration order matters here: the recorder is built before the app and destroyed after it.
    // Any box the app raises during its lifetime is therefore recorded.
    QuillmereTest::TempDir m_folder;
    BoxRecorder m_boxes;
    CDRAVApp m_app;
};

TEST_F(StartupTest, ThePackedFormWinsAndDecidesTheFormOfLaterChapters) {
    LinkLooseTree();
    LinkArchive("module1.drav");
    LinkArchive("uiwin32.drav");
    AddLooseChapter(2, kChapterTwo);
    // On failure, the first recorded box text is printed, since it carries the app's reason.
    ASSERT_TRUE(m_app.InitLoadModule(Folder())) << (m_boxes.boxes.empty() ? "" : m_boxes.boxes[0].second);
    EXPECT_TRUE(m_app.IsPackedModule());
    EXPECT_EQ(m_app.GetModuleFolder(), Folder());
    EXPECT_EQ(m_app.GetManualPath(), Folder() + "\\manual\\rules.htm");
    // The table size comes from chapter 1's count, not from which folders are present; the sample
    // announces two.
    EXPECT_EQ(m_app.GetChapterTable().size(), 2u) << "the sample's two chapters";
    EXPECT_EQ(StateOf(1), CDRAVChapterInfo::kStatePresent);
    EXPECT_EQ(StateOf(2), 0) << "a loose chapter beside packed ones stays absent";
    ASSERT_TRUE(m_app.GetEngine());
    EXPECT_TRUE(m_app.GetAudio());
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(StartupTest, LooseChaptersAreProbedAndOneThatDoesNotReadIsAbsent) {
    // A first chapter that announces four.
    LinkLooseTree(false);
    // The group ( 1 4 ) makes the table hold chapters 1 to 4. So 5 gets no entry, and 4, which has
    // no folder, stays absent.
    AddLooseChapter(1, "<chapter> ( 1 4 ) 1 ( 1 8 ) \"Chapter One\" \"\" \"\" \"\" </chapter>");
    LinkArchive("uiwin32.drav");
    AddLooseChapter(2, kChapterTwo);
    // A record that ends after the level range. It fails to read, and chapter 3 is marked absent
    // while startup still succeeds.
    AddLooseChapter(3, "<chapter> ( 3 4 ) 1 0 \"broken\" </chapter>");
    AddLooseChapter(5, kChapterTwo);  // past the chapter count
    ASSERT_TRUE(m_app.InitLoadModule(Folder()));
    EXPECT_FALSE(m_app.IsPackedModule());
    EXPECT_EQ(StateOf(2), CDRAVChapterInfo::kStatePresent);
    EXPECT_EQ(m_app.GetChapterTable().Find(2)->m_startingLevel, 3);
    EXPECT_EQ(StateOf(3), 0);
    EXPECT_EQ(StateOf(4), 0);
    EXPECT_EQ(StateOf(5), -1);
    // A chapter whose record does not read raises no message box.
    EXPECT_TRUE(m_boxes.boxes.empty());
}

TEST_F(StartupTest, AnUnreadableArchiveFallsBackToTheLooseTree) {
    LinkLooseTree();
    LinkArchive("uiwin32.drav");
    // Two bytes that are no archive; loading goes on with the loose tree's chapter 1 instead.
    m_folder.WriteFile("module1.drav", "no");
    ASSERT_TRUE(m_app.InitLoadModule(Folder()));
    EXPECT_FALSE(m_app.IsPackedModule());
}

TEST_F(StartupTest, ABrokenModuleShowsTheModuleMessageWithTheFolderAsGiven) {
    LinkArchive("uiwin32.drav");
    LinkArchive("module1.drav");
    // The folder is taken as given: a padded argument names no folder.
    EXPECT_FALSE(m_app.InitLoadModule(Folder() + " "));
    ASSERT_EQ(m_boxes.boxes.size(), 1u);
    EXPECT_EQ(m_boxes.boxes[0].first, "Game Error");
    // The padded folder is quoted exactly as passed, with the trailing space inside the quotes.
    EXPECT_EQ(m_boxes.boxes[0].second, "Failed to load module \"" + Folder() + " \". There is no such folder.");

    // Chapter 1's record that does not read is the same failure, not a crash.
    CDRAVApp second;
    QuillmereTest::TempDir loose;
    for (const auto& entry : fs::directory_iterator(QuillmereTest::SampleFolderRoot()))
        if (entry.path().filename() != "1") fs::create_symlink(entry.path(), loose.Path() / entry.path().filename());
    fs::create_directories(loose.Path() / "1");
    for (const auto& entry : fs::directory_iterator(fs::path(QuillmereTest::SampleFolderRoot()) / "1"))
        if (entry.path().filename() != "chapter.drav")
            fs::create_symlink(entry.path(), loose.Path() / "1" / entry.path().filename());
    loose.WriteFile("1/chapter.drav", "<chapter> 0 </chapter>");
    EXPECT_FALSE(second.InitLoadModule(loose.Path().string()));
    ASSERT_EQ(m_boxes.boxes.size(), 2u);
    // rfind with position 0 only tests for a prefix. The message starts with the module sentence
    // and, as the next line checks, then names chapter.drav.
    EXPECT_EQ(m_boxes.boxes[1].second.rfind("Failed to load module \"" + loose.Path().string() + "\"", 0), 0u);
    EXPECT_NE(m_boxes.boxes[1].second.find("chapter.drav"), std::string::npos) << m_boxes.boxes[1].second;

    // Without chapter 1 in either form, the box names both files it looked for; an
    // archive that does not read is named as such.
    CDRAVApp third;
    QuillmereTest::TempDir bare;
    // Only the interface archive is present: there is neither module1.drav nor a folder 1.
    fs::create_symlink(fs::path(QuillmereTest::SampleArchiveRoot()) / "uiwin32.drav", bare.Path() / "uiwin32.drav");
    EXPECT_FALSE(third.InitLoadModule(bare.Path().string()));
    ASSERT_EQ(m_boxes.boxes.size(), 3u);
    // The escaped backslash is a single character, so the loose path is shown with a backslash
    // separator.
    EXPECT_NE(m_boxes.boxes[2].second.find("\"module1.drav\" is missing, and so is \"1\\world.drav\"."),
              std::string::npos)
        << m_boxes.boxes[2].second;
    // The same app is loaded again once the archive file exists but holds no archive, and the
    // message changes from missing to unreadable.
    bare.WriteFile("module1.drav", "no");
    EXPECT_FALSE(third.InitLoadModule(bare.Path().string()));
    ASSERT_EQ(m_boxes.boxes.size(), 4u);
    EXPECT_NE(m_boxes.boxes[3].second.find("\"module1.drav\" cannot be read."), std::string::npos)
        << m_boxes.boxes[3].second;
}

TEST_F(StartupTest, MakingAnEngineForAnAbsentOrUnknownChapterIsCodeOne) {
    LinkArchive("uiwin32.drav");
    LinkArchive("module1.drav");
    // Only the packed chapter 1 is present. Chapter 2 has a table entry from the sample's count of
    // two but no archive, and 5 has no entry at all.
    ASSERT_TRUE(m_app.InitLoadModule(Folder()));
    std::shared_ptr<DRAV::CEngine> first = m_app.GetEngine();
    // Asking again for the running chapter keeps the existing engine object, which is compared
    // here by pointer.
    m_app.MakeEngine(1);
    EXPECT_EQ(m_app.GetEngine(), first) << "the running chapter's engine stays";
    for (int chapter : {2, 5})
        EXPECT_EQ(QuillmereTest::ErrorCodeOf([&] { m_app.MakeEngine(chapter); }), 1) << chapter;
    // A refused chapter leaves the earlier engine in place.
    EXPECT_EQ(m_app.GetEngine(), first);
}

}  // namespace
