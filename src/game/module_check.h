#pragma once
// "quillmere --check MODULE": the module author's check, without a window.

#include <ostream>
#include <string>

namespace DRAV {

// Checks every chapter of the module in `moduleFolder`, loose or packed: prints
// each problem as "FILE:LINE: what", one a line, then one summary line. Returns
// the exit status: 0 when there was no problem, 1 otherwise.
int RunModuleCheck(const std::string& moduleFolder, std::ostream& out);

}  // namespace DRAV
