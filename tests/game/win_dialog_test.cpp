/*
 * Tests the chapter-end dialog CWinDlg, both built by hand on an in-memory data source and reached
 * through the app shell once a chapter is won. A dialog holds a deque of pages: those read in
 * order from the chapter's win file, then a closing page built from the closing text, which always
 * comes last. Closing a page with more than one left opens a dialog on the rest, and the single
 * remaining page's buttons depend on whether a next chapter is present and whether this chapter
 * leads on. The fixture tests share the shell's app, recorder and home folder, and each asserts
 * loaded before it plays.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/data_file_memory.h"
#include "dialog_test_support.h"
#include "game/dialogs/front/chapter_dlg.h"
#include "game/dialogs/front/load_dlg.h"
#include "game/dialogs/front/start_dlg.h"
#include "game/dialogs/chapter_end/win_dlg.h"
#include "support/sample_game.h"
#include "ui/ui_button.h"
#include "ui/ui_image.h"
#include "ui/ui_manager.h"
#include "world/game.h"

namespace {

using QuillmereTest::ShellOnSample;

// Gives a data source whose chapter holds win.drav with the given text; an empty string adds no
// file at all, so the dialog meets a chapter without a win file rather than an empty one.
std::shared_ptr<DRAVCommon::CDataFileFactoryMemory> ChapterWith(const std::string& win) {
    auto source = std::make_shared<DRAVCommon::CDataFileFactoryMemory>();
    if (!win.empty())
        source->Add(DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "win.drav",
                    DRAVCommon::ByteVector(win.begin(), win.end()));
    return source;
}

// Walks the element tree depth first, so labels come out in the order the page lays its buttons
// out.
void CollectButtons(const DRAVUI::CUIElement& element, std::vector<std::string>& labels) {
    if (auto* button = dynamic_cast<const DRAVUI::CUITextButton*>(&element)) labels.push_back(button->m_label);
    if (auto* group = dynamic_cast<const DRAVUI::CUIGroup*>(&element))
        for (const auto& child : group->GetChildren()) CollectButtons(*child, labels);
}

// Lays the page out on a fresh manager at 1024 by 768 and returns every button label in order, so
// tests can compare the exact row of buttons a page offers.
std::vector<std::string> Buttons(CWinDlg& page) {
    DRAVUI::CUIManager ui;
    page.CreateControls(RECT{0, 0, 1024, 768}, ui);
    std::vector<std::string> labels;
    for (const auto& element : ui.GetElements()) CollectButtons(*element, labels);
    return labels;
}

// The last page's buttons where no chapter follows: nothing to play or buy, only the website and
// Exit.
const std::vector<std::string> kLastOfLastChapter{"Launch Website", "Exit"};

TEST(WinPages, TheFileGivesItsPagesInOrderAndTheClosingPageAlwaysComesLast) {
    const std::string three =
        "<win> <page> \"a.png\" \"First\" </page> <page> \"b.png\" \"Second of\n two\" </page>"
        " <page> \"c.png\" \"Third\" </page> </win>";
    struct Case {
        std::string file;
        std::vector<std::string> pictures;
    };
    // An absent, empty or unreadable file leaves only the closing page, chapter.jpg; a page with a
    // picture but no text is dropped, as b.png is; a page cut off before its closing tag still
    // counts, as a.png does.
    const std::vector<Case> cases = {
        {"", {"chapter.jpg"}},
        {"<win> </win>", {"chapter.jpg"}},
        {"<win> <page> \"a.png\" \"First\" </page> <page> \"b.png\" </page> </win>", {"a.png", "chapter.jpg"}},
        {"<win> <page> \"a.png\" \"First\" </win>", {"a.png", "chapter.jpg"}},
        {"not a win file", {"chapter.jpg"}},
        {three, {"a.png", "b.png", "c.png", "chapter.jpg"}},
    };
    for (const Case& c : cases) {
        auto source = ChapterWith(c.file);
        CWinDlg first(nullptr, source.get(), "Congratulations!", "The marsh is quiet.", false, false);
        std::vector<std::string> pictures;
        for (const WinPage& page : first.GetPages()) pictures.push_back(page.picture);
        EXPECT_EQ(pictures, c.pictures) << c.file;
        EXPECT_EQ(first.GetPages().back().kind, DRAVCommon::DFK_CHAPTER);
        // The front page is a ui picture whenever the file gave a page of its own, and the closing
        // page itself when it gave none.
        EXPECT_EQ(first.GetPages().front().kind, c.pictures.size() > 1 ? DRAVCommon::DFK_UI : DRAVCommon::DFK_CHAPTER);
        // With the final flag false and the next-chapter flag false, a lone closing page is
        // already the last page of the last chapter.
        if (c.pictures.size() == 1) {
            EXPECT_EQ(Buttons(first), kLastOfLastChapter) << c.file;
        }
    }

    auto source = ChapterWith(three);
    CWinDlg first(nullptr, source.get(), "Congratulations!", "The marsh is quiet.", false, true);
    // The line break and the space after it read as one space: "Second of\n two" becomes "Second
    // of two".
    EXPECT_EQ(first.GetPages()[1].text, "Second of two") << "a text spanning lines is one text";
    // A chapter that leads on is not where the game ends: no thanks yet. The site is
    // the one the front page gives and the Launch Website button opens.
    EXPECT_EQ(first.GetPages().back().text,
              "The marsh is quiet. LINE LINE For more information on Quillmere, visit our site: LINE LINE "
              "https://quillmere.example/ LINE ");
    CWinDlg last(nullptr, source.get(), "Congratulations!", "The marsh is quiet.", false, false);
    EXPECT_EQ(last.GetPages().back().text,
              "The marsh is quiet. LINE LINE Thank you for playing Quillmere! LINE LINE For more information on "
              "Quillmere, visit our site: LINE LINE https://quillmere.example/ LINE ");
    // Drops the front page each round and builds a dialog on what is left: with four pages that is
    // three dialogs, each offering Next alone.
    std::deque<WinPage> pages = first.GetPages();
    while (pages.size() > 1) {
        CWinDlg page(nullptr, source.get(), "Congratulations!", pages, false, true);
        EXPECT_EQ(Buttons(page), std::vector<std::string>{"Next"});
        pages.pop_front();
    }
    // On the one page left, the next-chapter flag chooses between purchase info and Play Next
    // Chapter; the website and Exit follow either way.
    CWinDlg absent(nullptr, source.get(), "Congratulations!", pages, false, true);
    EXPECT_EQ(Buttons(absent), (std::vector<std::string>{"Next Chapter Purchase Info", "Launch Website", "Exit"}));
    CWinDlg present(nullptr, source.get(), "Congratulations!", pages, true, true);
    EXPECT_EQ(Buttons(present), (std::vector<std::string>{"Play Next Chapter", "Launch Website", "Exit"}));

    // None of the pictures exists: each page still shows, with an empty picture of the full size.
    DRAVUI::CUIManager ui;
    // The dialog's first element is a group whose first child is the picture; since the source
    // holds no image files, the id is 0 yet the rect keeps the size the config picks.
    first.CreateControls(RECT{0, 0, 1024, 768}, ui);
    auto& group = dynamic_cast<DRAVUI::CUIGroup&>(*ui.GetElements().front());
    auto& picture = dynamic_cast<DRAVUI::CUIImage&>(*group.GetChildren().front());
    EXPECT_EQ(picture.GetImageId(), 0);
    EXPECT_EQ(DRAVUI::Width(*picture.GetRect()), ui.GetConfig()->Pick(514, 730));
    EXPECT_EQ(DRAVUI::Height(*picture.GetRect()), ui.GetConfig()->Pick(258, 366));
}

class ChapterEndTest : public ::testing::Test, protected ShellOnSample {
protected:
    // Depth-first search for the first image's id, or -1 when the subtree holds none; it stops at
    // the first image even if its id is 0.
    static int FindPicture(const DRAVUI::CUIElement& element) {
        if (auto* image = dynamic_cast<const DRAVUI::CUIImage*>(&element)) return image->GetImageId();
        if (auto* group = dynamic_cast<const DRAVUI::CUIGroup*>(&element))
            for (const auto& child : group->GetChildren())
                if (int id = FindPicture(*child); id != -1) return id;
        return -1;
    }
    // The first picture on screen, searching the app's top-level elements in order; -1 if none
    // shows one.
    int FirstPicture() {
        for (const auto& element : app.GetUIManager().GetElements())
            if (int id = FindPicture(*element); id != -1) return id;
        return -1;
    }
    // The sample's game played by the shell and won with `closing` as its closing text.
    void Win(const std::string& closing) {
        // The order counts: the engine is set and play begun before the closing text is set, and
        // OnChapterComplete then builds the first page from that text, leaving the game's own copy
        // empty.
        CDRAVAppTestAccess::SetEngine(app, m_sample.EnginePtr());
        CDRAVAppTestAccess::StartPlaying(app);
        m_sample.Game().SetClosingText(closing);
        app.OnChapterComplete(true);
    }

    QuillmereTest::SampleGame m_sample;
};

TEST_F(ChapterEndTest, ThePagesOpenOnceFollowEachOtherAndTheLastLeadsOn) {
    ASSERT_TRUE(loaded);
    Win("Reedwater is safe.");
    EXPECT_TRUE(m_sample.Game().GetClosingText().empty()) << "taken by the first page";
    auto* first = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(recorder.titles.back(), "Quillmere - Congratulations!");
    // With the sample's first chapter, the win file's two pages come before the closing page.
    const std::size_t count = first->GetPages().size();
    ASSERT_EQ(count, 3u) << "the chapter's two pages and the closing page";
    EXPECT_EQ(first->GetPages()[0].picture, "win1_ferry.jpg");
    EXPECT_GE(FirstPicture(), 1000) << "read from the chapter's ui pictures";
    EXPECT_EQ(first->GetPages().back().text.rfind("Reedwater is safe. LINE LINE", 0), 0u);
    EXPECT_EQ(first->GetPages().back().text.find("Thank you"), std::string::npos) << "the game goes on";
    EXPECT_FALSE(first->OnButton(CWinDlg::kWebsite)) << "the website leaves the page open";

    // Closes page 1 with kNext and page 2 with 0, so a close other than Next also moves on while
    // pages remain; with three pages the dialogs left hold 2 and then 1.
    for (std::size_t page = 1; page < count; ++page) {
        app.CloseDialog(page % 2 ? CWinDlg::kNext : 0);
        auto* next = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetPages().size(), count - page);
        EXPECT_EQ(next->GetTitle(), "Congratulations!");
    }
    // Each page replaces the one before instead of stacking over it.
    EXPECT_TRUE(app.GetCoveredDialogs().empty());
    app.CloseDialog(CWinDlg::kNext);
    EXPECT_NE(dynamic_cast<CStartDlg*>(app.GetCurrentDialog().get()), nullptr);
}

// Ashcombe is the sample's last chapter: its closing page offers no next chapter,
// and Exit goes back to the front page.
TEST_F(ChapterEndTest, TheSamplesSecondChapterEndsAsTheLast) {
    ASSERT_TRUE(loaded);
    // The sample's second chapter, with the hero named Wren.
    QuillmereTest::SampleGame ashcombe(2, [](DRAV::CActor& hero) { hero.SetName("Wren"); });
    CDRAVAppTestAccess::SetEngine(app, ashcombe.EnginePtr());
    CDRAVAppTestAccess::StartPlaying(app);
    ashcombe.Game().SetClosingText("The boats go down past the chain.");
    app.OnChapterComplete(true);
    CWinDlg* page = nullptr;
    // Ends either on a dialog that is not a CWinDlg, leaving page null, or on the one-page dialog,
    // which the checks below use.
    while ((page = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get())) && page->GetPages().size() > 1) {
        EXPECT_EQ(Buttons(*page), std::vector<std::string>{"Next"});
        // The boats going down over the weir are told under the one picture that shows
        // them; the closing page's, the weir the morning after, shows none left.
        const WinPage& shown = page->GetPages().front();
        // Both sides are true or both false: the boats are told on the win2_boats.jpg page and on
        // no other.
        EXPECT_EQ(shown.text.find("go down over the weir") != std::string::npos, shown.picture == "win2_boats.jpg")
            << shown.picture << ": " << shown.text;
        app.CloseDialog(CWinDlg::kNext);
    }
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Buttons(*page), kLastOfLastChapter);
    // Where the game ends, the thanks follow the story at once, in sight above the site.
    EXPECT_EQ(page->GetPages().back().text.rfind(
                  "The boats go down past the chain. LINE LINE Thank you for playing Quillmere! LINE LINE", 0),
              0u);
    // On the last page of the last chapter, the code that moved between pages works as Exit.
    app.CloseDialog(CWinDlg::kNext);  // Exit
    EXPECT_NE(dynamic_cast<CStartDlg*>(app.GetCurrentDialog().get()), nullptr);
    EXPECT_FALSE(app.IsGameRunning());
    // Its save, loaded again, shows the congratulations rather than a chapter to buy.
    CLoadInfoItem finished;
    finished.m_chapter = 2;
    finished.m_chapterCompleted = true;
    EXPECT_EQ(ChooseLoadRoute(finished, app.GetChapterTable()), LoadRoute::Congratulations);
}

// The save listed as "End of Chapter N", continued from the load dialog; nothing is
// loaded. It closes as its road closed, or, saved before the game kept the ending,
// on a page of its own. Chapter 1 is the last of a module of Reedwater alone.
TEST_F(ChapterEndTest, AFinishedLastChaptersSaveShowsThatChaptersOwnEnding) {
    ASSERT_TRUE(loaded);
    ChapterInfoMap& table = CDRAVAppTestAccess::ChapterTable(app);
    struct Case {
        int chapter;
        int chapters;        // what chapter 1's record announces
        std::string ending;  // what the chapter was won with; none for an older save
        std::vector<std::string> pictures;
    };
    const std::vector<std::string> ashcombe{"win2_boats.jpg", "win2_ledger.jpg", "chapter.jpg"};
    const std::vector<Case> cases = {
        {2, 2, "Sefton's chain drops into the river. LINE LINE Sefton keeps Marrow's ledger.", ashcombe},
        {2, 2, "Wren turns the windlass, the boats go \"one by one\". LINE LINE Wren follows the ledger.", ashcombe},
        {1, 1, "The ferry pulls away from Reedwater.", {"win1_ferry.jpg", "win1_marsh.jpg", "chapter.jpg"}},
        {2, 2, "", ashcombe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + ": " + c.ending);
        // Chapter 1's record announces how many chapters there are, which decides which chapter's
        // end is the last.
        table.at(1)->m_chapterCount = c.chapters;
        const std::string title = "Wren (End of Chapter " + std::to_string(c.chapter);
        std::string closing = "You have completed Quillmere. LINE LINE";
        // An older save is written by hand with the chapter and its completed flag and no ending,
        // so the expected closing stays the generic text.
        if (c.ending.empty()) {
            home.folder.WriteFile("docs/Orvex Saved Games/Wren.drav",
                                  "<save> <version> Orvex 5 0 </version> ( " + std::to_string(c.chapter) +
                                      " true ) \"Wren.drav\" \"Wren\" \"" + title + ")\" </save>");
        } else {  // won, and saved by the last page's Exit
            // Wins the chapter and keeps the last page's full text, then closes once per picture,
            // three times for three pages, so the final close is the Exit that saves.
            QuillmereTest::SampleGame won(c.chapter, [](DRAV::CActor& hero) { hero.SetName("Wren"); });
            CDRAVAppTestAccess::SetEngine(app, won.EnginePtr());
            CDRAVAppTestAccess::StartPlaying(app);
            won.Game().SetClosingText(c.ending);
            won.Game().SetStateCode(DRAV::GAME_WON);
            app.OnChapterComplete(true);
            closing = dynamic_cast<CWinDlg&>(*app.GetCurrentDialog()).GetPages().back().text;
            for (std::size_t page = 0; page < c.pictures.size(); ++page) app.CloseDialog(CWinDlg::kNext);
        }
        app.SetDialog(true, std::make_shared<CLoadDlg>(&app));
        auto* load = dynamic_cast<CLoadDlg*>(app.GetCurrentDialog().get());
        ASSERT_NE(load, nullptr);
        // Only this case's save may be listed, whether written by hand or by Exit.
        ASSERT_EQ(load->GetList()->m_items.size(), 1u);
        EXPECT_EQ(load->GetList()->m_items[0]->m_title.rfind(title, 0), 0u);
        // Continues the first listed save, which opens its ending instead of the game.
        app.CloseDialog(CLoadDlg::kFirstGame);

        auto* page = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetSource(), table.at(c.chapter)->m_package.get()) << "the pictures are the chapter's own";
        std::vector<std::string> pictures;
        for (const WinPage& each : page->GetPages()) pictures.push_back(each.picture);
        EXPECT_EQ(pictures, c.pictures);
        // The reopened last page must begin with the closing the chapter was won with, or the
        // generic text for an older save.
        EXPECT_EQ(page->GetPages().back().text.rfind(closing, 0), 0u);
        EXPECT_GE(FirstPicture(), 1000) << "the first page's picture was read";
        EXPECT_FALSE(app.IsGameRunning());
        // Clears every dialog so the next case starts from nothing on screen.
        CDRAVAppTestAccess::DropDialogs(app);
    }
}

TEST_F(ChapterEndTest, AnAbsentNextChapterLeadsToItsChapterPage) {
    ASSERT_TRUE(loaded);
    // Setting chapter 2's state to 0 makes it the absent next chapter.
    app.GetChapterTable().at(2)->m_state = 0;
    Win("Done.");
    while (auto* page = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get())) {
        // Each close should shrink the deque; the bound stops a loop that never reaches the last
        // page.
        ASSERT_LT(page->GetPages().size(), 10u);
        // Next Chapter on the last page, Next on every page before it.
        app.CloseDialog(page->GetPages().size() == 1 ? CWinDlg::kNextChapter : CWinDlg::kNext);
    }
    auto* chapter = dynamic_cast<CChapterDlg*>(app.GetCurrentDialog().get());
    ASSERT_NE(chapter, nullptr);
    EXPECT_TRUE(chapter->IsChapterAbsent());
}

TEST_F(ChapterEndTest, ASaveThatFailsOnTheLastPageKeepsThatPageAndItsWayOn) {
    ASSERT_TRUE(loaded);
    Win("Reedwater is safe.");
    while (auto* page = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get())) {
        if (page->GetPages().size() == 1) break;
        app.CloseDialog(CWinDlg::kNext);
    }
    // A documents "folder" below a file: no save folder can be made.
    setenv("XDG_DOCUMENTS_DIR", "/dev/null/docs", 1);
    // Both ways on save first; a failed save shows one Save Error box, shows the last page again
    // with the same buttons, and leaves the game running.
    for (int way : {CWinDlg::kNextChapter, CWinDlg::kNext}) {
        recorder.boxes.clear();
        app.CloseDialog(way);
        ASSERT_EQ(recorder.boxes.size(), 1u) << way;
        EXPECT_EQ(recorder.boxes[0].first, "Save Error");
        auto* last = dynamic_cast<CWinDlg*>(app.GetCurrentDialog().get());
        ASSERT_NE(last, nullptr) << way << ": the last page is shown again";
        EXPECT_EQ(last->GetPages().size(), 1u);
        EXPECT_EQ(Buttons(*last), (std::vector<std::string>{"Play Next Chapter", "Launch Website", "Exit"}));
        EXPECT_TRUE(app.IsGameRunning());
    }
    // With the documents folder back under home, the save succeeds and Next leads to the front
    // page.
    setenv("XDG_DOCUMENTS_DIR", (home.folder / "docs").c_str(), 1);
    app.CloseDialog(CWinDlg::kNext);
    EXPECT_NE(dynamic_cast<CStartDlg*>(app.GetCurrentDialog().get()), nullptr) << "saved, the way on is open";
    EXPECT_FALSE(app.IsGameRunning());
}

}  // namespace
