#pragma once
// What the command line asks of the program: play a module, check one, or tell how
// it is used or which version it is.

#include <string>
#include <vector>

struct StartOptions {
    enum class Action { Play, Check, Help, Version, Misused };
    Action action = Action::Play;
    // The module folder as given; empty to play the sample installed with the program.
    std::string module;
    // Why the line was not understood, for Misused.
    std::string problem;
};

// The arguments after the program's name. The first option that settles the run
// (help, version, a word not understood) decides it.
StartOptions ParseStartOptions(const std::vector<std::string>& arguments);

std::string UsageText();
// "Quillmere 5.0".
std::string VersionLine();

// The exit status of a command line that was not understood.
inline constexpr int kExitMisused = 2;
