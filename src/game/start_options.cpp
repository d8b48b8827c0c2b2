/*
 * Turns the program's arguments into one StartOptions, and supplies the help and version texts
 * printed for it. ParseStartOptions walks the words once. "--" ends option reading, help and
 * version return at once with nothing else kept, and "--check" takes the next word or the text
 * after "=". Any other word is the module folder, and a second folder or an empty one makes the
 * line Misused. UsageText builds its help from the internal name, and VersionLine from the product
 * title and version number.
 */
#include "game/start_options.h"

#include "game/identity.h"

namespace {

// A result that carries only the Misused action and the reason, with no module.
StartOptions Misused(std::string problem) {
    StartOptions options;
    options.action = StartOptions::Action::Misused;
    options.problem = std::move(problem);
    return options;
}

StartOptions Only(StartOptions::Action action) {
    StartOptions options;
    options.action = action;
    return options;
}

}  // namespace

StartOptions ParseStartOptions(const std::vector<std::string>& arguments) {
    StartOptions options;
    bool moduleGiven = false;
    bool optionsEnded = false;
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        const std::string& word = arguments[n];
        std::string module;
        // After "--" every word, even one that starts with '-', is a module folder: "-- -odd"
        // plays the folder "-odd".
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (word == "--help" || word == "-h")) return Only(StartOptions::Action::Help);
        if (!optionsEnded && word == "--version") return Only(StartOptions::Action::Version);
        if (!optionsEnded && (word == "--check" || word.rfind("--check=", 0) == 0)) {
            // A bare "--check" as the last word has no folder after it. Otherwise n is advanced
            // past the folder so the loop does not read it again. "--check=" with nothing after it
            // gives an empty module, which is refused below.
            if (word == "--check" && n + 1 == arguments.size()) return Misused("--check needs a module folder");
            module = word == "--check" ? arguments[++n] : word.substr(8);
            options.action = StartOptions::Action::Check;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            return Misused("unknown option '" + word + "'");
        } else {
            module = word;
        }
        // This holds for the check's folder too: "a --check b" names two folders.
        if (moduleGiven) return Misused("one module folder at a time, not '" + options.module + "' and '" + module + "'");
        if (module.empty()) return Misused("the module folder is an empty name");
        moduleGiven = true;
        options.module = module;
    }
    return options;
}

std::string UsageText() {
    return "Usage: quillmere [MODULE]\n"
           "       quillmere --check MODULE\n"
           "       quillmere --help | --version\n"
           "\n"
           "Plays the module in the folder MODULE or, without one, the sample module\n"
           "installed with the game.\n"
           "\n"
           "  --check MODULE  reads every file of the module without opening a window and\n"
           "                  prints each problem as FILE:LINE: what; the exit status is 1\n"
           "                  if there was one\n"
           "  -h, --help      prints this help\n"
           "  --version       prints the name and version\n"
           "\n"
           "Saved games go to \"" +
           GetInternalName() +
           " Saved Games\" in the documents folder: XDG_DOCUMENTS_DIR, else\n"
           "the one the desktop names in ~/.config/user-dirs.dirs, else ~/Documents.\n"
           "The settings go to ~/.config/quillmere (XDG_CONFIG_HOME for ~/.config).\n"
           "The exit status is 0 when all went well, 1 when the module did not load or\n"
           "its check found a problem, 2 when the command line was not understood.\n";
}

std::string VersionLine() { return GetProductTitle() + " " + GetVersionNumber(); }
