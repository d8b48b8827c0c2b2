#pragma once
// The native script functions, by the files that hold them, and the table every
// evaluation registers.

#include <span>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "script/script_function.h"
#include "script/script_name_kind.h"

namespace DRAV {

struct CNativeFunction {
    const char* name;
    lua_CFunction handler;
    // The arguments that name a thing the game looks up: the module check reads
    // them in a script's calls before play.
    std::vector<CScriptNameArgument> names = {};
};
using CNativeFunctionList = std::vector<CNativeFunction>;

extern const CNativeFunctionList kTalkFunctions;   // script_talk_functions.cpp
extern const CNativeFunctionList kTagFunctions;    // script_tag_functions.cpp
extern const CNativeFunctionList kQuestFunctions;  // script_quest_functions.cpp
extern const CNativeFunctionList kWorldFunctions;  // script_world_functions.cpp
extern const CNativeFunctionList kTestFunctions;   // script_test_functions.cpp: the test-mode twins

// The 58 functions in registration order, each with its test-mode twin.
std::span<const CScriptFunction> GetNativeScriptFunctions();

// The arguments of the native function `name` that name a thing (none for a name
// the table lacks).
std::span<const CScriptNameArgument> GetScriptNameArguments(std::string_view name);

// Makes every later evaluation register GetNativeScriptFunctions().
void InstallNativeScriptFunctions();

}  // namespace DRAV
