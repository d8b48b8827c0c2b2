#include "game/dialogs/front/about_dlg.h"

#include <sstream>

#include "engine/engine.h"
#include "game/app.h"
#include "game/identity.h"
#include "rules/module.h"

namespace {

constexpr int kCopyrightYear = 2026;

// As the file LICENSE says them, installed beside the program's documents.
constexpr const char* kLicences =
    "The program is free software under the GNU General Public License, version 3 or (at your option) any "
    "later version (GPL-3.0-or-later). The sample module's data is under the Creative Commons "
    "Attribution-ShareAlike 4.0 International licence (CC-BY-SA-4.0), and its interface font, Open Sans, under the "
    "Apache License 2.0 (Apache-2.0). There is no warranty, to the extent the law permits; the file LICENSE "
    "holds the terms. LINE ";

// Only what ships with the program: the libraries it links and the font it packs.
constexpr const char* kCredits =
    " LINE Credits LINE "
    "Programming, design, writing and art by the GAMENAME team. LINE LINE "
    "Libraries: LINE "
    "SDL 2.0, with SDL_image for texture loading, SDL_ttf for font rendering and SDL_mixer for audio "
    "(zlib License). LINE "
    "Through SDL: FreeType (FreeType License), the Independent JPEG Group's JPEG code (IJG License), "
    "libpng (libpng License) and zlib (zlib License). LINE "
    "Lua 5.3 for scripting (MIT License). LINE "
    "Open Asset Import Library for models (BSD 3-Clause License). LINE "
    "Mesa for OpenGL rendering (MIT License). LINE LINE "
    "Font: LINE "
    "Open Sans (Apache License 2.0). LINE ";

}  // namespace

// The text is built here, before the dialog exists, so a chapter started while the box is open
// does not appear in it.
CAboutDlg::CAboutDlg(CDRAVApp* app) : CTextDlg(app, "About", BuildAboutText(*app), nullptr, false) {
    // Label of the extra button; a click on it comes to OnExtraButton.
    m_extraLabel = "Website";
}

void CAboutDlg::OnExtraButton() { m_app->OpenWebsite(); }

// Every piece is streamed into one ostringstream, so numbers such as the year and module versions
// are formatted as decimal text in place.
std::string BuildAboutText(const CDRAVApp& app) {
    std::ostringstream text;
    text << GetProductTitle() << " LINE " << GetVersionText() << " LINE ";
    text << "Copyright " << kCopyrightYear << " " << GetCompanyName() << ". LINE " << kLicences;

    // The engine of chapter 1 is made at start-up, so a module alone does not mean
    // that a game is being played.
    const auto& engine = app.GetEngine();
    // GetEngine may hand back an empty pointer and GetModule a null module, so both are tested
    // before either is dereferenced; if any test fails, the chapter line is left out entirely.
    if (app.IsGameRunning() && engine && engine->GetModule()) {
        const DRAV::CModule& module = *engine->GetModule();
        // Find can return null for a chapter number missing from the table; the line then keeps
        // its number and version with an empty name, for example "Chapter 3:  (1.2)".
        const CDRAVChapterInfo* chapter = app.GetChapterTable().Find(module.GetChapter());
        text << " LINE Chapter " << module.GetChapter() << ": " << (chapter ? chapter->m_text1 : std::string())
             << " (" << module.GetVersion() << "." << module.GetSecondVersion() << ") LINE ";
    }

    // The contact block always follows, whether or not a chapter line was written; the company
    // name is used three times in it.
    text << " LINE Contact LINE "
         << "Visit the official website: LINE " << GetProductWebsite() << " LINE "
         << "For updates, support, and more information. LINE "
         << "Email: " << GetSupportEmail() << " LINE "
         << "With any questions or feedback. LINE LINE "
         << GetCompanyName() << " LINE " << GetCompanyWebsite() << " LINE "
         << "Visit " << GetCompanyName() << " for information about the company and its other games. LINE ";
    // Credits come last; kCredits begins with its own LINE markers, so it stands apart from the
    // contact block.
    text << kCredits;
    return text.str();
}
