#pragma once
// The names a script gives other files as literal texts: the arguments after the
// context of the native functions that look a thing up by its name, found by a
// scan of the file's text, so that a name no file defines is told before play.

#include <cstdint>
#include <string>
#include <vector>

namespace DRAV {

// An entry goes with the area named before it.
enum class ScriptNameKind { Item, Quest, Spell, Faction, Area, Entry };

struct ScriptName {
    std::string function;  // "drav_give_item"
    ScriptNameKind kind;
    std::string name;
    std::string entry;  // of an area: "" for its first
    std::uint32_t line = 0;
};

// Every literal name in `text` that a native function of the table is given.
std::vector<ScriptName> FindScriptNames(const std::string& text);

}  // namespace DRAV
