#pragma once
// Where the game finds the module it plays when it is given none: the sample
// installed with the program (share/quillmere under the prefix it went to), or the
// sample of the build the program was made in. Both are found from the program's
// own place, never from where it was built or installed, so that a tree moved whole
// still plays.

#include <string>

// `program` is the program's own file. The first of the two folders that holds a
// module, or the installed one when neither does, so that the failure names the
// folder a player's install should have filled.
std::string DefaultModuleFolder(const std::string& program);
