/*
 * Menu commands of the app: the shortcuts help and the about box are opened as dialogs, the manual
 * through the program the shell finds for it, and the product website through the shell. Opening
 * the manual never stops play; any failure becomes one error message that says what went wrong and
 * gives the manual's native path.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "game/app.h"
#include "game/dialogs/front/about_dlg.h"
#include "game/dialogs/maps/help_pages.h"
#include "game/dialogs/text_dlg.h"
#include "game/identity.h"
#include "platform/win32/file_path.h"
#include "platform/win32/shellapi.h"

namespace {

// The shell's answers below 32 are failures.
bool ShellFailed(HINSTANCE answer) { return reinterpret_cast<std::intptr_t>(answer) < 32; }

}  // namespace

void CDRAVApp::ShowShortcutsHelp() {
    SetDialog(true, std::make_shared<CTextDlg>(this, "Help", BuildShortcutsText(), nullptr, false));
}

void CDRAVApp::ShowAboutDlg() { SetDialog(true, std::make_shared<CAboutDlg>(this)); }

void CDRAVApp::OpenManual(const std::string& anchor) {
    // Whatever goes wrong, the player is told what is missing and where the manual
    // is, to open it herself, and play goes on.
    const std::string manual = Win32::NativePath(m_manualPath);
    std::string problem;
    char program[260] = {};
    // FindExecutableA runs only when there is a manual path. With no path, found stays null, and
    // the first branch below deals with that before found is ever read.
    const HINSTANCE found = m_manualPath.empty() ? nullptr : FindExecutableA(m_manualPath.c_str(), nullptr, program);
    if (m_manualPath.empty()) {
        problem = "the game has no manual.";
    } else if (reinterpret_cast<std::intptr_t>(found) == SE_ERR_FNF) {
        problem = manual + " is missing. Reinstalling the game brings it back, or you can contact " + GetCompanyName() +
                  " for support.";
    } else if (ShellFailed(found)) {
        problem = "xdg-open, which opens it in your web browser, was not found. It comes with the xdg-utils package. "
                  "The manual is " + manual + ", to open in a browser yourself.";
    } else {
        const std::string parameter = anchor.empty() ? m_manualPath : "file://" + m_manualPath + "#" + anchor;
        if (ShellFailed(ShellExecuteA(nullptr, "open", program, parameter.c_str(), nullptr, SW_SHOW)))
            problem = std::string(program) + " could not be started. The manual is " + manual +
                      ", to open in a browser yourself.";
    }
    // An empty problem means the program was found and started, so nothing is shown.
    if (!problem.empty())
        ShowError("Failed to load the manual: " + problem + " You may continue to play.", "Manual Error");
}

void CDRAVApp::OpenWebsite() {
    // The shell's answer is ignored here, so a failure to open the website tells the player
    // nothing.
    ShellExecuteA(nullptr, nullptr, GetProductWebsite().c_str(), nullptr, nullptr, SW_SHOW);
}
