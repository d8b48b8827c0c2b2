#pragma once
// The module check's look at the interface archive "uiwin32.drav", which the game
// will not start without: opened as the game opens it, its font and every image of
// the interface's table read as the interface reads them.

#include <functional>
#include <string>

namespace DRAV {

// `folder` is the module folder as given; each problem goes to `report`.
void CheckInterfaceArchive(const std::string& folder, const std::function<void(const std::string&)>& report);

}  // namespace DRAV
