/*
 * Tests start-up: the splash with its picture and music, how a key, a click or a window close ends
 * it, the driver's time limit, drawing on the recording device with and without a display,
 * recovery from a lost device, clamping of a stored volume, and the failures of a bad module
 * folder or of missing graphics. Each test scripts a Driver and then reads the Observed it
 * returns. Check lambdas run inside the program's process and read the live GetApp() state between
 * messages, answering in short strings that Flag reduces to "yes" or "no".
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "common/processor_clock.h"
#include "driver.h"
#include "game/app.h"
#include "game/dialogs/dialog.h"
#include "graphics/xp_device.h"
#include "platform/d3d9/device_base.h"
#include "platform/win32/shell.h"
#include "ui/ui_button.h"
#include "ui/ui_event.h"

namespace {

using namespace QuillmereE2E;
namespace fs = std::filesystem;

std::string Flag(bool value) { return value ? "yes" : "no"; }

// The 1000 ms wait gives the splash its picture and starts its ambient music before the space key
// ends both.
TEST(Startup, TheSplashShowsUntilAKeyEndsIt) {
    Driver driver;
    Observed run = driver.Execute({
        Wait(1000),
        Screenshot("splash"),
        Check("splash before", [] { return Flag(GetApp().IsSplashMode()); }),
        Check("music", [] {
            auto* audio = dynamic_cast<CDRAVAudio2*>(GetApp().GetAudio().get());
            // A null cast, a missing stream or a stopped stream each answer "no", so "yes" means
            // the music is really playing.
            return Flag(audio && audio->GetAmbientStream() && audio->GetAmbientStream()->isPlaying());
        }),
        Key(SDL_SCANCODE_SPACE),
        Wait(50),
        Check("splash after", [] { return Flag(GetApp().IsSplashMode()); }),
        Check("music after", [] {
            auto* audio = dynamic_cast<CDRAVAudio2*>(GetApp().GetAudio().get());
            // After the splash only the stream's existence is asked: it must be gone, not merely
            // paused.
            return Flag(audio && audio->GetAmbientStream());
        }),
    });
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().caption << ": " << run.boxes.front().text;
    ASSERT_FALSE(run.titles.empty());
    // The first title the window gets is already the front page's, so the splash sets no title of
    // its own.
    EXPECT_EQ(run.titles.front(), "Quillmere - Welcome");

    const Shot& splash = run.shots["splash"];
    ASSERT_FALSE(splash.path.empty()) << run.log;
    // lit is the share of non-black pixels, so above 0.9 means almost nothing of the window is
    // left black.
    EXPECT_GT(splash.lit, 0.9) << "the picture fills the window";
    fs::create_directories(QUILLMERE_E2E_SCREEN_DIR);
    fs::copy_file(splash.path, std::string(QUILLMERE_E2E_SCREEN_DIR) + "/splash.png",
                  fs::copy_options::overwrite_existing);

    EXPECT_EQ(run.checks["splash before"], "yes");
    EXPECT_EQ(run.checks["music"], "yes");
    EXPECT_EQ(run.checks["splash after"], "no");
    EXPECT_EQ(run.checks["music after"], "no");
}

// The time limit is of the work the program does: a run the machine holds up past
// it goes on, one that works past it is ended.
TEST(Startup, ARunIsEndedForTheTimeItWorksNotTheTimeItWaits) {
    Driver driver;
    driver.SetHeadless(true);
    // Four seconds of processor time: the sleeping case sleeps five seconds of real time, which
    // does not count toward it, while the working case spins for thirty.
    driver.SetTimeLimit(4);
    // The same driver serves both runs, because Execute is const and each call starts a fresh
    // program.
    for (const bool works : {false, true}) {
        // Five seconds asleep, or thirty of the thread's own at work: thirty of the
        // clock could be under four of work on a machine busy enough.
        const Observed run = driver.Execute({Check("done", [works] {
            if (!works) std::this_thread::sleep_for(std::chrono::seconds(5));
            const auto until = DRAVCommon::ThreadProcessorTime() + std::chrono::seconds(30);
            // An empty busy loop that spends only this thread's processor time; when the driver
            // ends the run, this Check never returns, so "done" is never stored.
            while (works && DRAVCommon::ThreadProcessorTime() < until) {
            }
            return "yes";
        })});
        // A run the driver ends counts as not exited, and its log names the limit it passed.
        EXPECT_EQ(run.exited, !works) << run.log;
        EXPECT_EQ(run.checks.count("done"), works ? 0u : 1u);
        EXPECT_EQ(run.log.find("it worked more than 4 seconds") != std::string::npos, works) << run.log;
    }
}

TEST(Startup, AClickOnTheSplashEndsItAndClosingEndsTheProgramCleanly) {
    Driver driver;
    Observed run = driver.Execute({
        Wait(200),
        Move(500, 400),
        Click(500, 400),
        Wait(50),
        Check("splash", [] { return Flag(GetApp().IsSplashMode()); }),
        Close(),
    });
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.checks["splash"], "no");
    EXPECT_TRUE(run.boxes.empty());
}

// A button that counts the presses it takes.
class CountingButton : public DRAVUI::CUITextButton {
public:
    using DRAVUI::CUITextButton::CUITextButton;
    int OnMouse(int kind, const POINT* point) override {
        int answer = DRAVUI::CUITextButton::OnMouse(kind, point);
        // Only presses the base button answers with ANSWER_CLICK are counted, so a press and
        // release elsewhere adds nothing.
        if (answer == DRAVUI::ANSWER_CLICK) ++clicks;
        return answer;
    }
    static inline int clicks = 0;
};

TEST(Startup, AClickThatAWidgetTakesDoesNotEndTheSplash) {
    Driver driver;
    Observed run = driver.Execute({
        Wait(100),
        Check("button", [] {
            DRAVUI::CUIManager& ui = GetApp().GetUIManager();
            // Id 7 with a rectangle at 400..560 by 300..340; ClickId then finds it through the UI
            // manager's hit test, like any built-in element.
            auto button = std::make_shared<CountingButton>(7, "Hold", ui.GetConfig());
            button->SetRect(RECT{400, 300, 560, 340});
            ui.AddElement(button);
            // The button is realized on the game's device after it is added; only then can it be
            // drawn and receive clicks.
            ui.Realize(GetApp().GetDevice(), 100);
            return "added";
        }),
        ClickId(7),
        Wait(50),
        Check("splash", [] { return Flag(GetApp().IsSplashMode()); }),
        // The shell delivered the click (to the screen's buttons, with no dialog).
        Check("event", [] {
            std::shared_ptr<DRAVUI::CUIEvent> event;
            // PopEvent returns true when an event was still waiting; "1 delivered" therefore means
            // one counted click and an empty queue.
            const bool left = GetApp().GetUIManager().PopEvent(event);
            return std::to_string(CountingButton::clicks) + (left ? " left" : " delivered");
        }),
        Click(100, 100),
        Wait(50),
        Check("splash after", [] { return Flag(GetApp().IsSplashMode()); }),
    });
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.checks["splash"], "yes");
    EXPECT_EQ(run.checks["event"], "1 delivered") << "the button under the found point took the click";
    EXPECT_EQ(run.checks["splash after"], "no");
}

TEST(Startup, WithoutADisplayTheSplashIsDrawnOnTheRecordingDevice) {
    Driver driver;
    driver.SetHeadless(true);
    Observed run = driver.Execute({Wait(500), Key(SDL_SCANCODE_ESCAPE), Wait(50)});
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    // About a frame for each 16-ms timer of the half second, with the picture and the emblem.
    EXPECT_GE(run.recordedFrames, 25);
    EXPECT_GE(run.mostFrameDraws, 2);
}

TEST(Startup, ADeviceLostDuringTheSplashIsResetAndTheSplashDrawnAgain) {
    // Assumes the headless graphics device wraps a CDeviceBase, which FailCall and IsLost need.
    auto device = [] { return static_cast<D3D9Layer::CDeviceBase*>(GetApp().GetDevice()->GetDevice()); };
    Driver driver;
    driver.SetHeadless(true);
    Observed run = driver.Execute({
        Wait(200),
        Check("lose", [&] {
            // The next Present fails with D3DERR_DEVICELOST; the Check answers an empty string
            // only so that it can run as a step.
            device()->FailCall("Present", D3DERR_DEVICELOST);
            return "";
        }),
        Wait(20),
        Check("lost", [&] { return Flag(device()->IsLost()); }),
        Wait(300),
        Check("lost later", [&] { return Flag(device()->IsLost()); }),
        Wait(100),
    });
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(run.checks["lost"], "yes");
    EXPECT_EQ(run.checks["lost later"], "no") << "the next paint reset the device";
    // The count of frames recorded before "lost later" is the index of the first frame after it;
    // the ASSERT requires at least one such frame.
    std::size_t recovered = run.framesBeforeCheck["lost later"];
    ASSERT_LT(recovered, run.frameDraws.size());
    EXPECT_GE(*std::max_element(run.frameDraws.begin() + static_cast<long>(recovered), run.frameDraws.end()), 2)
        << "the splash scene was built again";
}

TEST(Startup, AStoredVolumeAboveOneHundredReadsAsOneHundred) {
    Driver driver;
    // The registry file lives under the temporary home's .config, so it must exist before Execute
    // starts the program.
    fs::create_directories(driver.Home() + "/.config/quillmere");
    std::ofstream(driver.Home() + "/.config/quillmere/registry.txt")
        << "HKEY_CURRENT_USER\\SOFTWARE\\Velmarsh\\Quillmere\\Volume = dword:250\n";
    Observed run = driver.Execute({
        Check("volume", [] { return std::to_string(GetApp().GetAudio()->GetVolume()); }),
    });
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_EQ(run.checks["volume"], "100");
}

// The sample as the build assembles it loose, the interface archive beside the
// chapter folders, starts as the packed one does.
TEST(Startup, TheLooseSampleFolderStartsOnTheFrontPage) {
    Driver driver;
    driver.SetModuleFolder(QUILLMERE_E2E_SAMPLE_FOLDER);
    Observed run = driver.Execute({Wait(200), Key(SDL_SCANCODE_SPACE), Wait(200), Check("page", [] {
                                       const auto& dialog = GetApp().GetCurrentDialog();
                                       return dialog ? dialog->GetTitle() : std::string("(none)");
                                   })});
    EXPECT_TRUE(run.exited) << run.log;
    EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().caption << ": " << run.boxes.front().text;
    EXPECT_EQ(run.checks["page"], "Welcome");
    EXPECT_EQ(run.exitCode, 0);
}

// Every way a module folder can fail to be one ends start-up with the module
// message, in its box and on standard error, and a status that says it failed.
// The message says what is wrong: no folder, not a folder, the file missing, or
// the module's own mistake, where it is; none of these is mended by reinstalling
// the game. A box left open ends with the same status when the program is told
// to end.
TEST(Startup, AFolderThatHoldsNoModuleEndsStartUpWithAFailureStatus) {
    // Each case gets a fresh Driver, so every folder is built under its own temporary home and the
    // cases cannot see each other's files.
    const std::vector<std::pair<std::string, std::function<std::string(const Driver&)>>> cases = {
        {"missing folder", [](const Driver& driver) { return driver.Home() + "/no_such_folder"; }},
        {"box open at SIGTERM", [](const Driver& driver) { return driver.Home() + "/no_such_folder"; }},
        {"mistake in a file",
         [](const Driver& driver) {
             const std::string folder = SampleWithout(driver, QUILLMERE_E2E_SAMPLE_FOLDER, {"global_items.drav"});
             std::ifstream in(std::string(QUILLMERE_E2E_SAMPLE_FOLDER) + "/global_items.drav");
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             text.replace(text.find("metal\n  1\n"), 11, "metal\n  -3\n");
             std::ofstream(folder + "/global_items.drav") << text;
             return folder;
         }},
        {"empty folder",
         [](const Driver& driver) {
             fs::create_directories(driver.Home() + "/empty");
             return driver.Home() + "/empty";
         }},
        {"regular file",
         [](const Driver& driver) {
             std::ofstream(driver.Home() + "/module.txt") << "not a module\n";
             return driver.Home() + "/module.txt";
         }},
        {"no interface archive",
         [](const Driver& driver) { return SampleWithout(driver, QUILLMERE_E2E_SAMPLE, {"uiwin32.drav"}); }},
        {"no chapter", [](const Driver& driver) { return SampleWithout(driver, QUILLMERE_E2E_SAMPLE, {"module1.drav"}); }},
    };
    for (const auto& [name, make] : cases) {
        Driver driver;
        const std::string folder = make(driver);
        driver.SetModuleFolder(folder);
        // The held case keeps its box open until SIGTERM; an end status of 1, with no "outlived"
        // in the log, shows the signal ended the program while the box was still open.
        const bool held = name == "box open at SIGTERM";
        if (held) driver.HoldBoxesUntilTerminated();
        // No steps, because start-up must stop on its own before any step could run.
        Observed run = driver.Execute({});
        if (held) {
            EXPECT_EQ(run.endStatus, 1) << run.log;
            EXPECT_EQ(run.log.find("outlived"), std::string::npos) << run.log;
        } else {
            EXPECT_TRUE(run.exited) << name << ": " << run.log;
            EXPECT_NE(run.exitCode, 0) << name;
        }
        // Start-up fails before the message loop ever waits, so no scripted step would ever have
        // run.
        EXPECT_FALSE(run.loopEntered) << name;
        ASSERT_EQ(run.boxes.size(), 1u) << name;
        EXPECT_EQ(run.boxes[0].caption, "Game Error") << name;
        EXPECT_EQ(run.boxes[0].text.rfind("Failed to load module \"" + folder + "\"", 0), 0u) << run.boxes[0].text;
        // The same text also has to appear on standard error, so a run without a display still
        // reports the failure.
        EXPECT_NE(run.standardError.find(run.boxes[0].text), std::string::npos) << name << ": " << run.standardError;
        const std::map<std::string, std::string> told = {
            {"missing folder", "There is no such folder."},
            {"box open at SIGTERM", "There is no such folder."},
            {"regular file", "It is not a folder."},
            {"no chapter", "\"module1.drav\" is missing"},
            {"mistake in a file", "/global_items.drav:40: expected a weight from 0 to 10000 at \"-3\". It is a mistake "
                                  "of the module's; \"quillmere --check " + folder + "\" lists every one it has."}};
        // Only the empty folder and the missing interface archive fall through to the default,
        // both of which name the missing "uiwin32.drav".
        const std::string why = told.count(name) ? told.at(name) : "\"uiwin32.drav\" is missing";
        EXPECT_NE(run.boxes[0].text.find(why), std::string::npos) << run.boxes[0].text;
        // "einstall" matches both "Reinstall" and "reinstall", so no wording of advice to
        // reinstall can slip into these messages.
        EXPECT_EQ(run.boxes[0].text.find("einstall"), std::string::npos) << run.boxes[0].text;
    }
}

TEST(Startup, WithoutTheSplashGraphicsTheLaunchErrorClosesTheWindow) {
    Driver driver;
    // The loose chapter tree without its title pictures and graphics.
    std::string folder = SampleWithout(driver, QUILLMERE_E2E_SAMPLE_FOLDER, {"icon"});
    driver.SetModuleFolder(folder);
    Observed run = driver.Execute({Wait(500)});
    EXPECT_TRUE(run.exited) << run.log;
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Launch Error");
    EXPECT_EQ(run.boxes[0].text.rfind("Failed to load graphics file.", 0), 0u);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.standardError.find(run.boxes[0].text), std::string::npos) << run.standardError;
}

}  // namespace
