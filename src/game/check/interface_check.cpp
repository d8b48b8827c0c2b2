#include "game/check/interface_check.h"

#include <SDL_ttf.h>

#include <memory>

#include "common/data_file_packed.h"
#include "common/exception.h"
#include "graphics/xp_device.h"
#include "platform/d3d9/recording_device.h"
#include "ui/ui_draw_help.h"
#include "ui/ui_image_table.h"

namespace DRAV {

void CheckInterfaceArchive(const std::string& folder, const std::function<void(const std::string&)>& report) {
    // Each failure names the archive, and the entry in it, itself.
    const auto tell = [&](const CDRAVException& failure) {
        report(failure.GetMessage() + " (the game does not start without the interface's archive)");
    };
    std::shared_ptr<DRAVCommon::CDataFileFactoryPacked> interface;
    try {
        interface = DRAVCommon::CDataFileFactoryPacked::FromPath(folder + "\\uiwin32.drav");
    } catch (const CDRAVException& failure) {
        tell(failure);
        return;
    }
    // The fonts are made as the game's window makes them, with the font library
    // started for the while.
    if (TTF_Init() < 0) return;
    const D3DPtr<D3D9Layer::CRecordingDevice> device = D3D9Layer::CRecordingDevice::Create(640, 480);
    DRAVCommon::CXPDevice wrapper(device.get());
    try {
        DRAVUI::CUIDrawHelp help(interface.get(), 100, nullptr);
        for (int id = 1; id < DRAVUI::kUiImageCount; ++id) {
            try {
                help.LoadImage(&wrapper, id);
            } catch (const CDRAVException& failure) {
                tell(failure);
            }
        }
    } catch (const CDRAVException& failure) {
        tell(failure);
    }
    TTF_Quit();
}

}  // namespace DRAV
