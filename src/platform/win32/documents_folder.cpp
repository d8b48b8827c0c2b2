#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "platform/win32/file_path.h"
#include "platform/win32/shlobj.h"
#include "platform/win32/user_folders.h"

namespace {

std::string ReadSmallFile(const std::string& path) {
    // Far more than any desktop writes; a larger file is not read past it.
    constexpr std::size_t kMostRead = 64 << 10;
    std::ifstream in(path, std::ios::binary);
    std::string text(kMostRead, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// The environment's word first, as before desktops were asked; then the folder the
// desktop names, as xdg-user-dir finds it, where a desktop that turned the folder
// off names the home itself; else ~/Documents, where saves have always gone.
std::optional<std::string> DocumentsFolder() {
    if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return std::string(xdg);
    const char* home = std::getenv("HOME");
    const std::string homeFolder = home ? home : "";
    if (const std::optional<std::string> config = Win32::UserConfigFolder())
        if (auto named = Win32::UserDirsFolder(ReadSmallFile(*config + "/user-dirs.dirs"), "XDG_DOCUMENTS_DIR", homeFolder))
            return named;
    if (homeFolder.empty()) return std::nullopt;
    return homeFolder + "/Documents";
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    constexpr HRESULT kFailed = static_cast<HRESULT>(0x80004005u);
    if (folder != CSIDL_PERSONAL || !path) return kFailed;
    const std::optional<std::string> found = DocumentsFolder();
    if (!found) return kFailed;
    std::string documents = *found;
    if (documents.size() >= static_cast<std::size_t>(MAX_PATH)) return kFailed;
    for (char& c : documents)
        if (c == '/') c = '\\';
    std::memcpy(path, documents.c_str(), documents.size() + 1);
    return 0;
}

int SHCreateDirectoryExA(HWND, LPCSTR path, const void*) {
    if (!path || !*path) return ERROR_PATH_NOT_FOUND;
    const std::string native = Win32::NativePath(path);
    struct stat info{};
    if (::stat(native.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return ERROR_ALREADY_EXISTS;
        errno = ENOTDIR;  // the caller may tell why
        return ERROR_PATH_NOT_FOUND;
    }
    for (std::size_t slash = native.find('/', 1); slash != std::string::npos; slash = native.find('/', slash + 1))
        ::mkdir(native.substr(0, slash).c_str(), 0755);
    if (::mkdir(native.c_str(), 0755) != 0 && errno != EEXIST) return errno == ENAMETOOLONG ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND;
    return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : ERROR_PATH_NOT_FOUND;
}
