#pragma once
// The names a script gives the native functions as written texts, read in the
// script as Lua reads it (a call inside a comment or a string is none), so that
// a name the module lacks is told before play, where the script names it.

#include <string>
#include <vector>

#include "script/script_name_kind.h"

namespace DRAV {

class CLuaScript;
class CModule;

struct ScriptName {
    std::string function;  // "drav_give_item"
    ScriptNameKind kind;
    std::string name;
    std::string entry;  // of an area: "" for its first
    std::string where;  // "FILE:LINE" of the name, "FILE" when the line is not known
};

// Every literal name in `script` at an argument that the native function's table
// entry says names a thing. An entry goes with the area named before it.
std::vector<ScriptName> FindScriptNames(const CLuaScript& script);

// Whether `module` defines `name` as a thing of `kind`, looked up where the
// native functions look it up in play. An area, its entry and a talk state are
// not the module's definitions: true for those.
bool ModuleDefinesName(const CModule& module, ScriptNameKind kind, const std::string& name);

}  // namespace DRAV
