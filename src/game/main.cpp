#include <iostream>

#include "game/app.h"
#include "game/module_check.h"
#include "game/start_options.h"
#include "graphics/model_import.h"

// The module folder is the argument as given; without one the game plays the sample
// installed with it (see InitLoadModule).
int main(int argc, char** argv) {
    StartOptions options = ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
        case StartOptions::Action::Help: std::cout << UsageText(); return 0;
        case StartOptions::Action::Version: std::cout << VersionLine() << '\n'; return 0;
        case StartOptions::Action::Misused:
            std::cerr << "quillmere: " << options.problem << "\n\n" << UsageText();
            return kExitMisused;
        case StartOptions::Action::Check:
        case StartOptions::Action::Play: break;
    }
    // The model importer is a copy of this process: started now, while the program
    // is small, it is cheap to make and holds no copy of the loaded module.
    DRAVGraph::StartModelImporter();
    if (options.action == StartOptions::Action::Check) return DRAV::RunModuleCheck(options.module, std::cout);
    return WinMain(GetModuleHandleA(nullptr), nullptr, options.module.data(), SW_SHOWDEFAULT);
}
