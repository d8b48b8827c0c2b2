/*
 * Drives the real program from its splash to the front page and checks what that page offers: the
 * chapter strip, the About and Exit buttons, the manual, and the pages of an installed and an
 * announced chapter. Each test builds a Driver, scripts steps through ToTheFrontPage, and reads
 * the returned Observed. Check helpers such as CurrentTitle and StripButtons run inside the
 * program's process and hand back strings, which the test then parses. Screenshots are judged by
 * Variation, which tells a picture from a plain face, and are copied into QUILLMERE_E2E_SCREEN_DIR
 * so they outlive the run's temporary home.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "driver.h"
#include "game/app.h"
#include "game/dialogs/front/chapter_dlg.h"
#include "game/dialogs/dialog.h"
#include "ui/ui_button.h"
#include "ui/ui_group.h"

namespace {

using namespace QuillmereE2E;
namespace fs = std::filesystem;

// The splash, ended by a click, and a moment for the front page to paint.
std::vector<Step> ToTheFrontPage(std::vector<Step> then) {
    // The splash needs its 200 ms before the click can end it, and the click at 500,400 must land
    // on the splash itself; the last 100 ms lets the front page paint before `then` runs.
    std::vector<Step> steps{Wait(200), Move(500, 400), Click(500, 400), Wait(100)};
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
}

// Runs in the program's process; "(none)" stands for no dialog, so a test can tell that case from
// an empty title.
std::string CurrentTitle() {
    const auto& dialog = GetApp().GetCurrentDialog();
    return dialog ? dialog->GetTitle() : "(none)";
}

// The chapter strip's buttons as "id:image@x,y" at their centres in window pixels.
std::string StripButtons() {
    // Every top-level group whose last child is a group is read as a page with its strip, so any
    // other group shaped that way would add buttons too.
    auto& ui = GetApp().GetUIManager();
    std::ostringstream out;
    for (const auto& element : ui.GetElements()) {
        auto* page = dynamic_cast<DRAVUI::CUIGroup*>(element.get());
        if (!page || page->GetChildren().empty()) continue;
        auto* strip = dynamic_cast<DRAVUI::CUIGroup*>(page->GetChildren().back().get());
        if (!strip) continue;
        for (const auto& child : strip->GetChildren()) {
            // A reference cast, so a strip child that is not an image button throws std::bad_cast
            // instead of being skipped.
            auto& button = dynamic_cast<DRAVUI::CUIImageButton&>(*child);
            const POINT centre = RectCenter(*button.GetRect());
            // The scale is used as a percentage: a centre at x 200 UI units with scale 150 is
            // written as 200 * 150 / 100 = 300 window pixels.
            const LONG scale = static_cast<LONG>(ui.GetScale());
            // Entries end with a blank, which lets the test split them with >> and parse each one
            // with the matching "%d:%d@%d,%d" format.
            out << button.GetId() << ':' << button.GetImageId() << '@' << centre.x * scale / 100 << ','
                << centre.y * scale / 100 << ' ';
        }
    }
    return out.str();
}

// How much a square around a point varies: a picture does, a plain face does not.
double Variation(SDL_Surface* image, int x, int y) {
    // The copy as packed RGB24 makes every pixel three bytes in R, G, B order, so p[0..2] index
    // the same way whatever format IMG_Load gave.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGB24, 0);
    double lo = 1e9, hi = -1e9;
    // An 11 by 11 grid, four pixels apart, spanning ±20 around the point; the point must lie at
    // least 20 pixels inside the image for every sample to fall within the pixels.
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -20; dx <= 20; dx += 4) {
            const auto* p = static_cast<const Uint8*>(rgb->pixels) + (y + dy) * rgb->pitch + (x + dx) * 3;
            // Weighted luma on a 0–255 scale; the result is its range over the grid, so a flat
            // colour gives 0 and a picture gives tens.
            const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            lo = std::min(lo, luma);
            hi = std::max(hi, luma);
        }
    SDL_FreeSurface(rgb);
    return hi - lo;
}

TEST(FrontPage, AClickOnTheSplashShowsWelcomeWithTheStripAndKeysChangeNothing) {
    Driver driver;
    // Escape and Return are pressed on the front page itself; the title checked after them shows
    // they opened or closed nothing.
    Observed run = driver.Execute(ToTheFrontPage({
        Screenshot("welcome"),
        Check("strip", StripButtons),
        Key(SDL_SCANCODE_ESCAPE),
        Key(SDL_SCANCODE_RETURN),
        Wait(50),
        Check("after keys", CurrentTitle),
    }));
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().caption << ": " << run.boxes.front().text;
    ASSERT_FALSE(run.titles.empty());
    EXPECT_EQ(run.titles.back(), "Quillmere - Welcome");
    EXPECT_EQ(run.checks["after keys"], "Welcome");

    // The sample's two chapters, each by its picture, and nothing after them.
    std::istringstream strip(run.checks["strip"]);
    std::vector<std::tuple<int, int, int, int>> buttons;
    std::string entry;
    while (strip >> entry) {
        int id = 0, image = 0, x = 0, y = 0;
        // The format mirrors what StripButtons writes; any entry that does not yield all four
        // fields stops the test here.
        ASSERT_EQ(std::sscanf(entry.c_str(), "%d:%d@%d,%d", &id, &image, &x, &y), 4) << entry;
        buttons.emplace_back(id, image, x, y);
    }
    ASSERT_EQ(buttons.size(), 2u) << run.checks["strip"];
    // Ids 100 and 101 in that order are the two chapter buttons; a third entry would already have
    // failed the size check.
    EXPECT_EQ(std::get<0>(buttons[0]), 100);
    EXPECT_EQ(std::get<0>(buttons[1]), 101);

    const Shot& shot = run.shots["welcome"];
    ASSERT_FALSE(shot.path.empty()) << run.log;
    // The screenshot lives under the driver's temporary home, so it is copied out to be kept after
    // the run.
    fs::create_directories(QUILLMERE_E2E_SCREEN_DIR);
    fs::copy_file(shot.path, std::string(QUILLMERE_E2E_SCREEN_DIR) + "/welcome.png", fs::copy_options::overwrite_existing);
    SDL_Surface* image = IMG_Load(shot.path.c_str());
    ASSERT_NE(image, nullptr);
    // 20 and 10 leave a gap between a picture and a plain face, so a faint texture does not pass
    // as either.
    for (std::size_t n = 0; n < buttons.size(); ++n)
        EXPECT_GT(Variation(image, std::get<2>(buttons[n]), std::get<3>(buttons[n])), 20.0)
            << "button " << n << " shows a picture";
    // Where a third button would stand, beside the second, the strip is plain.
    const int step = std::get<2>(buttons[1]) - std::get<2>(buttons[0]);
    EXPECT_LT(Variation(image, std::get<2>(buttons[1]) + step, std::get<3>(buttons[1])), 10.0);
    SDL_FreeSurface(image);
}

TEST(FrontPage, AboutIsTitledAndEscReturnsToWelcome) {
    Driver driver;
    // Id 4 opens About; Escape must lead back, so the last title is Welcome while About shows up
    // somewhere earlier in the list.
    Observed run = driver.Execute(ToTheFrontPage({ClickId(4), Wait(50), Key(SDL_SCANCODE_ESCAPE), Wait(50)}));
    EXPECT_TRUE(run.exited) << run.log;
    auto about = std::find(run.titles.begin(), run.titles.end(), "Quillmere - About");
    ASSERT_NE(about, run.titles.end());
    EXPECT_EQ(run.titles.back(), "Quillmere - Welcome");
}

TEST(FrontPage, ExitEndsTheProgramWithoutAQuestion) {
    Driver driver;
    // If the click really ends the message loop, the Check step never runs, and its name is
    // missing from run.checks.
    Observed run = driver.Execute(ToTheFrontPage({ClickId(5), Wait(100), Check("still running", CurrentTitle)}));
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(run.checks.count("still running"), 0u) << "the message loop ended with the click";
}

// The first run has the logging xdg-open and expects exactly one page request with no box; the
// second takes xdg-open away and expects a box instead of a request.
TEST(FrontPage, ManualAsksTheBrowserOnceOrReportsThatItCannot) {
    {
        Driver driver;
        Observed run = driver.Execute(ToTheFrontPage({ClickId(3), Wait(200), Check("after", CurrentTitle)}));
        EXPECT_TRUE(run.exited) << run.log;
        EXPECT_TRUE(run.boxes.empty());
        ASSERT_EQ(run.browser.size(), 1u);
        EXPECT_EQ(run.browser[0], std::string(QUILLMERE_E2E_SAMPLE) + "/manual/rules.htm");
        EXPECT_EQ(run.checks["after"], "Welcome");
    }
    Driver driver;
    // The driver's bin folder is the program's only PATH, so removing this link leaves no browser
    // opener at all.
    fs::remove(driver.Home() + "/bin/xdg-open");
    Observed run = driver.Execute(ToTheFrontPage({ClickId(3), Wait(100), Check("after", CurrentTitle)}));
    EXPECT_TRUE(run.exited) << run.log;
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Manual Error");
    EXPECT_NE(run.boxes[0].text.find("It comes with the xdg-utils package."), std::string::npos) << run.boxes[0].text;
    EXPECT_EQ(run.checks["after"], "Welcome");
    EXPECT_EQ(run.titles.back(), "Quillmere - Welcome");
}

std::string Read(const std::string& path) {
    std::ifstream file(path);
    // An unreadable path yields an empty string; the Replace calls that follow then fail, because
    // their pattern is not found.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Replaces only the first occurrence. The ASSERT returns from this helper alone, so the calling
// test goes on after recording the failure.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The loose sample as a module of three chapters, the third announced by the
// second but not installed.
std::string SampleAnnouncingAThirdChapter(const Driver& driver) {
    const std::string sample = QUILLMERE_E2E_SAMPLE_FOLDER;
    // Both chapter files are left out of the links so the rewritten copies written below become
    // new files in the folder, instead of writing through a link into the sample itself.
    const std::string folder = SampleWithout(driver, sample, {"1/chapter.drav", "2/chapter.drav"});
    std::string first = Read(sample + "/1/chapter.drav");
    Replace(first, "( 1 2 )", "( 1 3 )");
    std::string second = Read(sample + "/2/chapter.drav");
    Replace(second, "( 2 2 )", "( 2 3 )");
    // Fills two empty quoted strings with a title and a line; the title comes back later as the
    // third chapter page's title, "The Mill Race".
    Replace(second, "\"\"\n \"\"", "\"The Mill Race\"\n \"Below the weir a wheel turns again.\"");
    // Each temporary stream is flushed and closed at the end of its statement, so the files are
    // complete before the driver starts the program.
    std::ofstream(folder + "/1/chapter.drav") << first;
    std::ofstream(folder + "/2/chapter.drav") << second;
    // The announcement's picture, any picture of the chapter's size.
    fs::copy_file(sample + "/1/next.jpg", folder + "/2/next.jpg");
    return folder;
}

TEST(FrontPage, ChapterPagesOfTheInstalledAndTheAnnouncedChapter) {
    Driver driver;
    driver.SetModuleFolder(SampleAnnouncingAThirdChapter(driver));
    // Chapter 2's page is read and photographed, then id 1 is clicked, the announced chapter 102
    // is opened, and its id 3 must ask the browser for a page.
    Observed run = driver.Execute(ToTheFrontPage({
        Check("strip", StripButtons),
        ClickId(101),
        Wait(50),
        Check("chapter 2", [] {
            // The cast yields null when the current dialog is not a chapter page; the placeholder
            // then makes the prefix check below fail with something readable.
            auto* page = dynamic_cast<CChapterDlg*>(GetApp().GetCurrentDialog().get());
            return page ? page->BuildChapterText() : std::string("(no chapter page)");
        }),
        Screenshot("chapter2"),
        ClickId(1),
        Wait(50),
        ClickId(102),
        Wait(50),
        Check("chapter 3", CurrentTitle),
        ClickId(3),
        Wait(200),
        Check("after", CurrentTitle),
    }));
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_TRUE(run.boxes.empty());
    // Two pictures and the purchase picture of the third chapter.
    EXPECT_NE(run.checks["strip"].find("102:84@"), std::string::npos) << run.checks["strip"];
    // rfind with position 0 returns 0 only when the text starts with the expected prefix.
    EXPECT_EQ(run.checks["chapter 2"].rfind("Chapter 2: The Weir at Ashcombe (5.1) LINE ", 0), 0u)
        << run.checks["chapter 2"];
    EXPECT_NE(std::find(run.titles.begin(), run.titles.end(), "Quillmere - The Weir at Ashcombe"), run.titles.end());
    EXPECT_EQ(run.checks["chapter 3"], "The Mill Race");
    ASSERT_EQ(run.browser.size(), 1u);
    // Only the ending is fixed; the folder before "/3.html" depends on the run.
    EXPECT_TRUE(run.browser[0].ends_with("/3.html")) << run.browser[0];
    EXPECT_EQ(run.checks["after"], "Welcome");
    const Shot& shot = run.shots["chapter2"];
    // This screenshot is kept only when a frame could be read, so an unreadable frame does not
    // fail the test.
    if (!shot.path.empty())
        fs::copy_file(shot.path, std::string(QUILLMERE_E2E_SCREEN_DIR) + "/chapter2.png",
                      fs::copy_options::overwrite_existing);
}

}  // namespace
