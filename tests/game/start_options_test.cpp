/*
 * Runs ParseStartOptions over a table of word lists, each row giving the words, the action
 * expected and one string to compare. The string is the problem text for Misused rows and the
 * module folder for all others, so a Play row with "" also checks that no folder was taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/start_options.h"

namespace {

using Action = StartOptions::Action;

// The first word that settles the run decides; "--" ends the options.
TEST(StartOptions, EachCommandLineAsksOneThing) {
    const std::string twice = "one module folder at a time, not ";
    // Rows show the rules at work: after "--" even "--help" is a folder, a bare "--check" takes
    // the next word ("--version") as its folder, and "--help" settles the run before the later
    // "--bogus" is looked at.
    const std::vector<std::tuple<std::vector<std::string>, Action, std::string>> rows = {
        {{}, Action::Play, ""}, {{"-"}, Action::Play, "-"}, {{"--", "--help"}, Action::Play, "--help"},
        {{"marsh", "--help", "--bogus"}, Action::Help, ""}, {{"--version", "-h"}, Action::Version, ""},
        {{"--check", "--version"}, Action::Check, "--version"}, {{"--check=marsh"}, Action::Check, "marsh"},
        {{"--check"}, Action::Misused, "--check needs a module folder"},
        {{"--check="}, Action::Misused, "the module folder is an empty name"},
        {{"--fullscreen", "--help"}, Action::Misused, "unknown option '--fullscreen'"},
        {{"marsh", "--", "-x"}, Action::Misused, twice + "'marsh' and '-x'"},
        {{"a", "--check=b"}, Action::Misused, twice + "'a' and 'b'"},
    };
    for (const auto& [words, action, said] : rows) {
        const StartOptions options = ParseStartOptions(words);
        EXPECT_EQ(options.action, action) << testing::PrintToString(words);
        EXPECT_EQ(action == Action::Misused ? options.problem : options.module, said) << testing::PrintToString(words);
    }
}

}  // namespace
