/*
 * Checks how dialogs lay out their frame and title, how each dialog kind answers keys, the
 * controls and results of the yes/no and text dialogs, and the front pages (start, about, chapter)
 * inside the shell running on the sample. The standalone tests build a dialog into a fresh UI
 * manager and read back its element ids and rectangles, with no app behind it. FrontPageTest
 * instead gets a whole ShellOnSample for each test, so titles and message boxes are recorded and
 * chapters can be announced or broken. A global environment starts the font and image libraries
 * once for every test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/data_file_memory.h"
#include "common/exception.h"
#include <SDL_image.h>
#include <SDL_ttf.h>
#include "dialog_test_support.h"
#include "engine/engine.h"
#include "game/dialogs/front/about_dlg.h"
#include "game/dialogs/front/chapter_dlg.h"
#include "game/dialogs/front/start_dlg.h"
#include "game/dialogs/text_dlg.h"
#include "game/dialogs/yes_no_dlg.h"
#include "platform/win32/virtual_keys.h"
#include "ui/ui_button.h"
#include "ui/ui_image.h"
#include "ui/ui_manager.h"

namespace {

using QuillmereTest::ShellOnSample;

// The dialogs draw text and pictures: the font and image libraries live for the
// whole test program, as they do for the program. SDL itself is left to the
// window layer, which the other shell tests drive on their own terms.
class SdlEnvironment : public ::testing::Environment {
public:
    // Runs once before the first test, so every dialog that draws text has fonts and every picture
    // can be decoded from JPEG or PNG.
    void SetUp() override {
        TTF_Init();
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    }
    // Runs once after the last test, shutting the libraries down in the reverse order of SetUp.
    void TearDown() override {
        IMG_Quit();
        TTF_Quit();
    }
};

// Registering from a namespace-scope initializer hands the environment to gtest before main runs,
// and gtest owns it from then on; the pointer exists only so the call happens.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

// Builds nothing but what it is told to.
class BareDlg : public CDRAVDlg {
public:
    // The default rectangle has zero width, which CreateControls takes as "no controls": only the
    // base frame and title are built.
    explicit BareDlg(RECT controls = RECT{0, 0, 0, 0}) : CDRAVDlg(nullptr), m_controls(controls) {}
    std::string GetTitle() override { return "Bare"; }
    void CreateControls(RECT, DRAVUI::CUIManager& container) override {
        if (m_controls.right == m_controls.left) return;
        // Id 4 is what the layout test looks for between the frame and the title in the element
        // list, as in {0, 4, 0}.
        auto button = std::make_shared<DRAVUI::CUITextButton>(4, "Four", container.GetConfig());
        button->SetRect(m_controls);
        container.AddElement(button);
    }
    // No button press asks for a close and closing does nothing, so the key table below exercises
    // only the base class's handling.
    bool OnButton(int) override { return false; }
    void OnClose(int) override {}

private:
    RECT m_controls;
};

// Appends one letter per answer, so a test can see which of OnYes and OnNo a close result reached,
// and in what order.
class Answers : public CYesNoDlg {
public:
    Answers() : CYesNoDlg(nullptr, "Wield?", "Wield the knife?") {}
    void OnYes() override { answers += "y"; }
    void OnNo() override { answers += "n"; }
    std::string answers;
};

// Only the manager's top-level ids, in insertion order: groups are not opened, unlike
// ShellOnSample::ScreenIds.
std::vector<int> Ids(DRAVUI::CUIManager& ui) {
    std::vector<int> ids;
    for (const auto& element : ui.GetElements()) ids.push_back(element->GetId());
    return ids;
}

// RECT is a plain Win32 struct with no equality operator, so the four edges are compared one by
// one.
bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DialogFrame, AnEmptyDialogGetsATitleAndFrameOnTheCentreAndRebuildsTheSame) {
    DRAVUI::CUIManager ui;
    BareDlg bare;
    const RECT area{0, 0, 1024, 768};
    bare.Create(area, ui);
    // With no controls there are two id-0 elements: the frame at index 0 and the title at index 1.
    ASSERT_EQ(Ids(ui), (std::vector<int>{0, 0}));
    const RECT title = *ui.GetElements()[1]->GetRect();
    EXPECT_TRUE(SameRect(title, RECT{512, 384 - 16, 512, 384})) << "a title's height above the centre";
    // The frame reaches 4 beyond the title on every side: 512-4=508 and 512+4=516 across,
    // 368-4=364 at the top, and 384+4=388 at the bottom.
    EXPECT_TRUE(SameRect(*ui.GetElements()[0]->GetRect(), RECT{508, 364, 516, 388}));

    // A second build on a cleared manager must give the same rectangles, so Create carries no
    // state from one build into the next.
    ui.Clear();
    bare.Create(area, ui);
    EXPECT_EQ(Ids(ui), (std::vector<int>{0, 0}));
    EXPECT_TRUE(SameRect(*ui.GetElements()[1]->GetRect(), title));

    // Controls near the top squeeze the title between 0 and them; the large
    // layout's title is taller.
    DRAVUI::CUIManager top;
    top.GetConfig()->flags = DRAVUI::CUIConfig::LARGE_LAYOUT;
    BareDlg high(RECT{400, 10, 600, 42});
    high.Create(area, top);
    // When controls exist they sit between the frame and the title, so the title moves to index 2.
    ASSERT_EQ(Ids(top), (std::vector<int>{0, 4, 0}));
    // The title spans the controls' width, from x=400 to x=600, and is squeezed between y=0 and
    // the controls' top at 10.
    EXPECT_TRUE(SameRect(*top.GetElements()[2]->GetRect(), RECT{400, 0, 600, 10}));
    DRAVUI::CUIManager lower;
    lower.GetConfig()->flags = DRAVUI::CUIConfig::LARGE_LAYOUT;
    BareDlg low(RECT{400, 100, 600, 132});
    low.Create(area, lower);
    // With room to spare the large-layout title is 24 high: it runs from 100-24=76 down to the
    // controls' top at 100.
    EXPECT_TRUE(SameRect(*lower.GetElements()[2]->GetRect(), RECT{400, 76, 600, 100}));
    // Worked edges: left 400-4, top 76-4, right 600+4, and bottom 384+4, because the frame still
    // reaches below the centre.
    EXPECT_TRUE(SameRect(*lower.GetElements()[0]->GetRect(), RECT{396, 72, 604, 388}))
        << "4 beyond the title, the controls and the centre";
}

TEST(DialogKeys, EachDialogKindAnswersTheKeysItsOwnWay) {
    BareDlg bare;
    Answers question;
    CTextDlg text(nullptr, "Help", "Some text", nullptr, false);
    CStartDlg start(nullptr);
    struct Row {
        CDRAVDlg* dialog;
        int key;
        bool closes;
        int result;
    };
    // Bare and text dialogs close with 0 on Esc or Enter, and the bare one ignores other keys;
    // yes/no gives 1 for Y and 2 for N or Esc, and ignores Enter; the start page closes on none of
    // these.
    const Row rows[] = {
        {&bare, VK_ESCAPE, true, 0},   {&bare, VK_RETURN, true, 0},      {&bare, 'Y', false, 0},
        {&question, 'Y', true, 1},     {&question, 'N', true, 2},        {&question, VK_ESCAPE, true, 2},
        {&question, VK_RETURN, false, 0}, {&text, VK_ESCAPE, true, 0},   {&text, VK_RETURN, true, 0},
        {&start, VK_ESCAPE, false, 0}, {&start, VK_RETURN, false, 0},    {&start, 'N', false, 0},
    };
    for (const Row& row : rows) {
        // Starting at -1 means a dialog that reports closing but never writes a result fails the
        // comparison.
        int result = -1;
        const bool closes = row.dialog->OnKey(row.key, false, &result);
        EXPECT_EQ(closes, row.closes) << row.dialog->GetTitle() << " key " << row.key;
        if (closes) {
            EXPECT_EQ(result, row.result) << row.dialog->GetTitle() << " key " << row.key;
        }
    }
}

TEST(YesNoDialog, KeepsItsSizeInBothLayoutsAndAnswersNoToAnythingButYes) {
    for (bool large : {false, true}) {
        DRAVUI::CUIManager ui;
        if (large) ui.GetConfig()->flags = DRAVUI::CUIConfig::LARGE_LAYOUT;
        Answers question;
        question.CreateControls(RECT{0, 0, 1024, 768}, ui);
        ASSERT_EQ(Ids(ui), (std::vector<int>{0, 1, 2}));
        // The panel is 448 wide and centred across the 1024-wide area: 288+448=736.
        EXPECT_TRUE(SameRect(*ui.GetElements()[0]->GetRect(), RECT{288, 240, 736, 480}));
        const int width = large ? 80 : 64;
        // The two buttons sit 8 either side of x=512, 16 below the panel and 32 high; each is 64
        // wide, or 80 in the large layout.
        EXPECT_TRUE(SameRect(*ui.GetElements()[1]->GetRect(), RECT{504 - width, 496, 504, 528}));
        EXPECT_TRUE(SameRect(*ui.GetElements()[2]->GetRect(), RECT{520, 496, 520 + width, 528}));
    }
    Answers question;
    // Result 1 reaches OnYes, while both 2 and 0 reach OnNo, which gives "ynn".
    for (int result : {1, 2, 0}) question.OnClose(result);
    EXPECT_EQ(question.answers, "ynn");
    EXPECT_TRUE(question.OnButton(1));
    EXPECT_TRUE(question.OnButton(2));
    EXPECT_FALSE(question.OnButton(0));
}

TEST(TextDialog, ShowsManualAndExtraButtonsOnlyWhenGivenAndRefusesUnknownResults) {
    class Extra : public CTextDlg {
    public:
        // The label is set after the base constructor has run, before any controls are built; the
        // extra button then takes id 3.
        Extra() : CTextDlg(nullptr, "Item", "A knife.", nullptr, true) { m_extraLabel = "Use"; }
        void OnExtraButton() override { ++extra; }
        int extra = 0;
    };
    // The button row is the manager's last element and is a group; `done` receives the rectangle
    // of its last child, which is Done.
    auto buttonIds = [](CTextDlg& dialog, RECT* done) {
        DRAVUI::CUIManager ui;
        dialog.CreateControls(RECT{0, 0, 1024, 768}, ui);
        auto* row = dynamic_cast<DRAVUI::CUIGroup*>(ui.GetElements().back().get());
        std::vector<int> ids;
        for (const auto& child : row->GetChildren()) ids.push_back(child->GetId());
        if (done) *done = *row->GetChildren().back()->GetRect();
        return ids;
    };
    CTextDlg plain(nullptr, "Help", "Text", nullptr, false);
    RECT done{};
    EXPECT_EQ(buttonIds(plain, &done), std::vector<int>{1});
    EXPECT_EQ((done.left + done.right) / 2, 512) << "Done alone stands in the middle";
    EXPECT_EQ(done.bottom, 608) << "centred 32 above the bottom of the 480-high panel";
    auto anchored = CTextDlg::CTextDlgWithAnchor(nullptr, "Strength", "Text", "Attributes");
    // The anchored form adds a manual button (id 2) ahead of Done, just as the extra button (id 3)
    // comes first below.
    EXPECT_EQ(buttonIds(*anchored, nullptr), (std::vector<int>{2, 1}));
    Extra extra;
    EXPECT_EQ(buttonIds(extra, nullptr), (std::vector<int>{3, 1}));

    // Only result 3 reaches OnExtraButton; 0 and 1 close the dialog without calling it.
    extra.OnClose(3);
    extra.OnClose(0);
    extra.OnClose(1);
    EXPECT_EQ(extra.extra, 1);
    EXPECT_FALSE(extra.OnButton(0));
    try {
        // Any result outside the dialog's own buttons throws DRAV_ERR_UNEXPECTED with an empty
        // message.
        extra.OnClose(4);
        FAIL() << "an unknown result is refused";
    } catch (const CDRAVException& failure) {
        EXPECT_EQ(failure.GetCode(), DRAV_ERR_UNEXPECTED);
        EXPECT_TRUE(failure.GetMessage().empty());
    }
}

// gtest builds a fresh fixture for each test, so each test gets its own window, private home
// folders and loaded sample; inheriting ShellOnSample gives the tests direct access to `app` and
// `recorder`.
class FrontPageTest : public ::testing::Test, protected ShellOnSample {
protected:
    CDRAVChapterInfo& Chapter(int n) { return *app.GetChapterTable().at(n); }
    DRAVUI::CUIGroup* Strip() {
        // Element 1 is the page's group, and its last child is the strip of chapter pictures; this
        // is null when element 1 is not a group.
        auto* page = dynamic_cast<DRAVUI::CUIGroup*>(app.GetUIManager().GetElements()[1].get());
        return page ? dynamic_cast<DRAVUI::CUIGroup*>(page->GetChildren().back().get()) : nullptr;
    }
    // Swaps in an engine that has loaded chapter 2 from its package and starts play, so the app
    // counts as playing chapter 2.
    void StartPlayingChapterTwo() {
        auto engine = std::make_shared<DRAV::CEngine>();
        engine->LoadModule(2, DRAV::CModuleVersionRange("Orvex", 5, 0), Chapter(2).m_package);
        CDRAVAppTestAccess::SetEngine(app, engine);
        CDRAVAppTestAccess::StartPlaying(app);
    }
};

TEST_F(FrontPageTest, TheStripShowsInstalledChaptersThePurchasePictureAndBlanks) {
    ASSERT_TRUE(loaded);
    // The sample holds two chapters and says so: two pictures and nothing more.
    EXPECT_EQ(Chapter(1).m_chapterCount, 2);
    ASSERT_EQ(Chapter(2).m_state, CDRAVChapterInfo::kStatePresent);
    EXPECT_EQ(Chapter(2).m_chapterCount, 2);
    EXPECT_EQ(app.GetChapterTable().size(), 2u);
    app.SetDialog(true, std::make_shared<CStartDlg>(&app));
    EXPECT_EQ(recorder.titles.back(), "Quillmere - Welcome");
    // Strip buttons take ids from 100 upward, one for each chapter the first chapter announces.
    EXPECT_EQ(ScreenIds(), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 100, 101, 0}));

    // A module announcing four chapters of which two are installed.
    AnnounceChapters(4);
    app.SetDialog(true, std::make_shared<CStartDlg>(&app));
    EXPECT_EQ(ScreenIds(), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 100, 101, 102, 0, 0}));
    ASSERT_NE(Strip(), nullptr);
    std::vector<int> images;
    for (const auto& child : Strip()->GetChildren()) {
        images.push_back(dynamic_cast<DRAVUI::CUIImageButton&>(*child).GetImageId());
        // Every slot keeps the 66-pixel width, whether it holds a thumbnail, the purchase picture
        // or a blank.
        EXPECT_EQ(DRAVUI::Width(*child->GetRect()), 66);
    }
    // The two thumbnails were realized as pictures of their own.
    EXPECT_GE(images[0], 1000);
    EXPECT_GE(images[1], 1000);
    EXPECT_EQ(images[2], CStartDlg::kPurchaseImage);
    EXPECT_EQ(images[3], 0);

    // The blank button does nothing; nor do the keys.
    auto page = app.GetCurrentDialog();
    EXPECT_FALSE(page->OnButton(0));
    // Neither Esc nor Enter closes the front page, matching the key table above.
    app.HandleMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    app.HandleMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(app.GetCurrentDialog(), page);
    EXPECT_THROW(page->OnClose(6), CDRAVException);
}

TEST_F(FrontPageTest, AboutCoversAFreshFrontPageAndManualFailuresAreReportedOnce) {
    ASSERT_TRUE(loaded);
    app.SetDialog(true, std::make_shared<CStartDlg>(&app));
    auto first = app.GetCurrentDialog();
    // About is opened over a newly built start page instead of the one just closed, which leaves
    // exactly one dialog covered.
    app.CloseDialog(CStartDlg::kAbout);
    EXPECT_NE(dynamic_cast<CAboutDlg*>(app.GetCurrentDialog().get()), nullptr);
    ASSERT_EQ(app.GetCoveredDialogs().size(), 1u);
    EXPECT_NE(app.GetCoveredDialogs().back(), first) << "a fresh front page";
    EXPECT_EQ(recorder.titles.back(), "Quillmere - About");
    // Esc closes About and uncovers the start page, so the window title goes back to the welcome
    // page's.
    app.HandleMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(recorder.titles.back(), "Quillmere - Welcome");

    // No browser on the test's PATH: one box, then a new page.
    auto before = app.GetCurrentDialog();
    // PrivateHome set PATH to an empty folder, so xdg-open cannot be found: one box is shown, and
    // then a new start page is set.
    app.CloseDialog(CStartDlg::kManual);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, "Manual Error");
    EXPECT_EQ(recorder.boxes[0].second,
              "Failed to load the manual: xdg-open, which opens it in your web browser, was not found. It comes with "
              "the xdg-utils package. The manual is " + QuillmereTest::SampleArchiveRoot() +
                  "/manual/rules.htm, to open in a browser yourself. You may continue to play.");
    EXPECT_NE(dynamic_cast<CStartDlg*>(app.GetCurrentDialog().get()), nullptr);
    EXPECT_NE(app.GetCurrentDialog(), before);
}

TEST_F(FrontPageTest, AboutNamesTheChapterOnlyWhileAGameIsPlayed) {
    ASSERT_TRUE(loaded);
    const std::string chapterLine = " LINE Chapter 2: The Weir at Ashcombe (5.1) LINE ";
    // Before StartPlayingChapterTwo the shell has no game being played, so the text names no
    // chapter.
    const std::string before = BuildAboutText(app);
    EXPECT_EQ(before.find(" LINE Chapter "), std::string::npos) << "chapter 1's engine is made at start-up";
    EXPECT_EQ(before.rfind("Quillmere LINE Version ", 0), 0u);
    StartPlayingChapterTwo();
    const std::string during = BuildAboutText(app);
    const std::size_t at = during.find(chapterLine);
    ASSERT_NE(at, std::string::npos) << during;
    EXPECT_LT(during.find("Copyright"), at);
    for (const char* licence : {"(GPL-3.0-or-later)", "(CC-BY-SA-4.0)", "(Apache-2.0)"})
        EXPECT_LT(during.find(licence), at) << licence;
    EXPECT_GT(during.find("Visit the official website:"), at);
    EXPECT_LT(during.find("Visit the official website:"), during.find("Libraries:"));
}

TEST_F(FrontPageTest, ChapterPagesOfPresentAndAbsentChapters) {
    ASSERT_TRUE(loaded);
    CChapterDlg present(&app, 2);
    EXPECT_FALSE(present.IsChapterAbsent());
    EXPECT_EQ(present.GetTitle(), "The Weir at Ashcombe");
    // The text is built as "Chapter N: title (major.minor) LINE" followed by m_text2 and a closing
    // " LINE ".
    EXPECT_EQ(present.BuildChapterText(), "Chapter 2: The Weir at Ashcombe (5.1) LINE " + Chapter(2).m_text2 + " LINE ");
    Chapter(2).m_versionMajor = 0;
    EXPECT_EQ(present.BuildChapterText().find("("), std::string::npos) << "no version for major version 0";
    Chapter(2).m_versionMajor = 1;
    Chapter(2).m_versionMinor = 2;
    EXPECT_NE(present.BuildChapterText().find("Ashcombe (1.2) LINE"), std::string::npos);

    // The sample's last chapter announces none after it.
    EXPECT_TRUE(Chapter(2).m_text3.empty());
    EXPECT_TRUE(Chapter(2).m_text4.empty());
    // Chapter 3 is not in the table yet, so building its page throws.
    EXPECT_THROW(CChapterDlg(&app, 3), CDRAVException);

    // A third chapter announced by the second but not installed.
    AnnounceChapters(3);
    Chapter(2).m_text3 = "The Mill Race";
    Chapter(2).m_text4 = "Below the weir a wheel turns again.";
    // An absent chapter's title and blurb come from the previous chapter's m_text3 and m_text4,
    // and no version is shown for it.
    CChapterDlg absent(&app, 3);
    EXPECT_TRUE(absent.IsChapterAbsent());
    EXPECT_EQ(absent.GetTitle(), "The Mill Race");
    EXPECT_EQ(absent.BuildChapterText(), "Chapter 3: The Mill Race LINE Below the weir a wheel turns again. LINE ");
    EXPECT_THROW(CChapterDlg(&app, 9), CDRAVException);
    // Chapter 1 announces chapter 2 when its files are gone.
    Chapter(2).m_state = 0;
    EXPECT_EQ(CChapterDlg(&app, 2).GetTitle(), "The Weir at Ashcombe");
    // The state is put back so the loop below works with chapter 2 present again.
    Chapter(2).m_state = CDRAVChapterInfo::kStatePresent;

    // Done, Esc and Enter, and the purchase button: always a new front page.
    for (int id : {CChapterDlg::kDone, 0}) {
        app.SetDialog(true, std::make_shared<CChapterDlg>(&app, 3));
        const std::size_t covered = app.GetCoveredDialogs().size();
        EXPECT_EQ(ScreenIds(), (std::vector<int>{0, 0, 0, 3, 1, 0}));
        app.CloseDialog(id);
        EXPECT_NE(dynamic_cast<CStartDlg*>(app.GetCurrentDialog().get()), nullptr);
        // The chapter page is replaced rather than covered, so the number of covered dialogs stays
        // the same.
        EXPECT_EQ(app.GetCoveredDialogs().size(), covered) << "the new front page takes the chapter page's place";
    }
    // The purchase address is formed from the chapter number.
    EXPECT_EQ(ChapterPurchasePage(3), "https://quillmere.example/3.html");
}

TEST_F(FrontPageTest, UnreadablePicturesLeaveEmptyPicturesOfTheSameSize) {
    ASSERT_TRUE(loaded);
    // Chapter 2's files are gone after start-up, and chapter 1's thumbnail is no image.
    Chapter(2).m_package = std::make_shared<DRAVCommon::CDataFileFactoryMemory>();
    auto broken = std::make_shared<DRAVCommon::CDataFileFactoryMemory>();
    broken->Add(DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "thumb.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'g'});
    Chapter(1).m_package = broken;

    app.SetDialog(true, std::make_shared<CStartDlg>(&app));
    // The strip keeps the same ids as with intact files, so a broken picture removes no slot.
    EXPECT_EQ(ScreenIds(), (std::vector<int>{0, 0, 0, 1, 2, 3, 4, 5, 100, 101, 0}));
    for (int n : {0, 1}) {
        auto& button = dynamic_cast<DRAVUI::CUIImageButton&>(*Strip()->GetChildren()[n]);
        // An image id of 0 means no picture was made, yet the button keeps its 66-pixel width.
        EXPECT_EQ(button.GetImageId(), 0);
        EXPECT_EQ(DRAVUI::Width(*button.GetRect()), 66);
    }

    // Id 101 is the second strip slot, so this opens chapter 2's page.
    app.CloseDialog(101);
    ASSERT_NE(dynamic_cast<CChapterDlg*>(app.GetCurrentDialog().get()), nullptr);
    auto* page = dynamic_cast<DRAVUI::CUIGroup*>(app.GetUIManager().GetElements()[1].get());
    ASSERT_NE(page, nullptr);
    // The page's picture is the first child of its group and keeps its 730×366 size even with no
    // image.
    auto& picture = dynamic_cast<DRAVUI::CUIImage&>(*page->GetChildren()[0]);
    EXPECT_EQ(picture.GetImageId(), 0);
    EXPECT_EQ(DRAVUI::Width(*picture.GetRect()), 730);
    EXPECT_EQ(DRAVUI::Height(*picture.GetRect()), 366);
    // Unreadable pictures leave empty pictures without raising any message box.
    EXPECT_TRUE(recorder.boxes.empty());
}

}  // namespace
