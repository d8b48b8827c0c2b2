#include "game/module_check.h"

namespace DRAV {

int RunModuleCheck(const std::string&, std::ostream&) { return 0; }

}  // namespace DRAV
