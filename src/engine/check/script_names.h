#pragma once
// The names a script gives other files as literal texts: the arguments after the
// context of the native functions that look a thing up by its name, found by a
// scan of the file's text, so that a name no file defines is told before play.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace DRAV {

// An entry goes with the area named before it.
// A talk state goes with the conversation whose element holds the script.
enum class ScriptNameKind { Item, Quest, Spell, Faction, Area, Entry, TalkState };

struct ScriptName {
    std::string function;  // "drav_give_item"
    ScriptNameKind kind;
    std::string name;
    std::string entry;  // of an area: "" for its first
    std::uint32_t line = 0;
    std::size_t offset = 0;  // in the text, where the name's literal starts
};

// Every literal name in `text` that a native function of the table is given.
std::vector<ScriptName> FindScriptNames(const std::string& text);

}  // namespace DRAV
