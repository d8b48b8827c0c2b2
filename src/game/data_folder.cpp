#include "game/data_folder.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Both from the folder that holds the program, as the build system lays them out.
constexpr const char* kInstalledData = QUILLMERE_INSTALLED_DATA_FROM_PROGRAM;
constexpr const char* kBuildSample = QUILLMERE_BUILD_SAMPLE_FROM_PROGRAM;

bool HoldsModule(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_regular_file(folder / "uiwin32.drav", ignored);
}

}  // namespace

std::string DefaultModuleFolder(const std::string& program) {
    const fs::path home = fs::path(program).parent_path();
    const fs::path installed = (home / kInstalledData).lexically_normal();
    const fs::path built = (home / kBuildSample).lexically_normal();
    if (!HoldsModule(installed) && HoldsModule(built)) return built.string();
    return installed.string();
}
