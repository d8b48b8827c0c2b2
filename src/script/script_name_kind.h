#pragma once
// The names a script hands the native functions, each of a kind the game looks
// up, and the words that tell a name the game lacks: the same in play, from the
// function given it, and before play, from the module check.

#include <string>
#include <string_view>

#include "script/script_args.h"

namespace DRAV {

// An area goes with the entry named after it; a talk state belongs to the
// conversation of the partner; a quest or none may be "".
enum class ScriptNameKind { Item, Quest, QuestOrNone, JournalEntry, Spell, Faction, Area, Entry, TalkState };

// A native function's argument that names a thing: its place, counted from the
// context as 1, and the kind of thing.
struct CScriptNameArgument {
    int index;
    ScriptNameKind kind;
};

// "drav_add_talk_path names the talk state \"acept\", which its conversation lacks".
std::string UnknownNameText(std::string_view function, ScriptNameKind kind, std::string_view name);

// Thrown by a native function given a name the game lacks; the native-function
// wrapper tells it with UnknownNameText and the function's name.
class CScriptNameError : public CLuaScriptError {
public:
    CScriptNameError(ScriptNameKind kind, const std::string& name) : CLuaScriptError(name), m_kind(kind) {}

    std::string Told(std::string_view function) const { return UnknownNameText(function, m_kind, what()); }

private:
    ScriptNameKind m_kind;
};

}  // namespace DRAV
