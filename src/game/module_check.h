#pragma once
// Checks a module without a window: every file of every chapter, each problem on a
// line of its own, then a summary.

#include <ostream>
#include <string>

namespace DRAV {

// The exit status of the check: 0 when the module holds no problem.
int RunModuleCheck(const std::string& moduleFolder, std::ostream& out);

}  // namespace DRAV
