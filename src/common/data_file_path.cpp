/*
 * Reads a chapter's files from a loose folder tree, and decides how a message names a data file.
 * Each open first goes through RegularFile, which lets through only a regular file. It then goes
 * through OpenStream, which opens the file in binary mode and reports the system's reason if that
 * fails. Both throw DRAV_ERR_BAD_DATA, naming the path in the form AuthorPath gives it. The
 * constructor probes the chapter's world file, so a wrong root or chapter fails at once rather
 * than at the first load.
 */
#include "common/data_file_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/data_file_packed.h"
#include "common/exception.h"
#include "platform/win32/file_path.h"

namespace DRAVCommon {
namespace {

// "PATH: cannot open: reason", the path as an author opens it.
CDRAVException CannotOpen(const std::string& path, const std::string& reason) {
    return CDRAVException(DRAV_ERR_BAD_DATA, AuthorPath(path) + ": cannot open: " + reason, reason);
}

// A folder opens as a stream too, and reports a size no vector can hold: only a
// regular file is taken, and anything else is refused in the system's words.
std::string RegularFile(const std::string& path) {
    std::string native = Win32::NativePath(path);
    std::error_code error;
    // The error_code overload reports a failed query through `error` instead of throwing, so the
    // refusal keeps this message's form.
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    if (error) throw CannotOpen(path, error.message());
    if (std::filesystem::is_directory(status)) throw CannotOpen(path, std::strerror(EISDIR));
    if (!std::filesystem::is_regular_file(status)) throw CannotOpen(path, "not a regular file");
    return native;
}

// Opens `path`, which RegularFile took; refused with the system's reason.
template <typename Stream>
void OpenStream(Stream& stream, const std::string& path, const std::string& native) {
    // errno is cleared first, so that a value left by an earlier call is never reported as this
    // open's reason.
    errno = 0;
    stream.open(native, std::ios::binary);
    if (!stream) throw CannotOpen(path, errno ? std::strerror(errno) : "the system gave no reason");
}

}  // namespace

std::string AuthorPath(const std::string& path) {
    std::string slashed = path;
    // Backslashes become slashes before normalizing, so "modules\\sample\\.\\1\\items.drav" splits
    // into folders and comes out as "modules/sample/1/items.drav".
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return std::filesystem::path(slashed).lexically_normal().generic_string();
}

CDataFileFactoryPath::CDataFileFactoryPath(std::string root, std::int32_t chapter)
    : m_root(std::move(root)), m_chapter(chapter) {
    // Only the open is tried; nothing is read, and the probe stream closes when the constructor
    // returns.
    const std::string world = FullPath(DFK_CHAPTER, DFS_NONE, "world.drav");
    std::ifstream probe;
    OpenStream(probe, world, RegularFile(world));
}

std::string CDataFileFactoryPath::FullPath(DataFileKind kind, DataFileSubkind subkind,
                                           const std::string& name) const {
    return BuildDataFolder(m_root, m_chapter, kind, subkind) + "\\" + name;
}

std::string CDataFileFactoryPath::PathOf(DataFileKind kind, DataFileSubkind subkind, const std::string& name) const {
    return AuthorPath(FullPath(kind, subkind, name));
}

std::string NameDataFile(const CDataFileFactory& source, DataFileKind kind, DataFileSubkind subkind,
                         const std::string& name) {
    // The source's concrete type chooses the naming: a source that is neither a folder tree nor an
    // archive falls back to DescribeDataFile.
    if (const auto* tree = dynamic_cast<const CDataFileFactoryPath*>(&source)) return tree->PathOf(kind, subkind, name);
    if (const auto* archive = dynamic_cast<const CDataFileFactoryPacked*>(&source))
        return archive->EntryPath(kind, subkind, name);
    return DescribeDataFile(kind, subkind, name);
}

std::shared_ptr<std::istream> CDataFileFactoryPath::Open(DataFileKind kind, DataFileSubkind subkind,
                                                         const std::string& name) {
    const std::string path = FullPath(kind, subkind, name);
    auto stream = std::make_shared<std::ifstream>();
    OpenStream(*stream, path, RegularFile(path));
    return stream;
}

std::shared_ptr<ByteVector> CDataFileFactoryPath::ReadAll(DataFileKind kind, DataFileSubkind subkind,
                                                          const std::string& name) {
    const std::string path = FullPath(kind, subkind, name);
    std::ifstream file;
    OpenStream(file, path, RegularFile(path));
    const auto cannotRead = [&] {
        const std::string reason = errno ? std::strerror(errno) : "the system gave no reason";
        return CDRAVException(DRAV_ERR_BAD_DATA, AuthorPath(path) + ": cannot read: " + reason, reason);
    };
    // errno is cleared again, so that a failed seek or tell reports its own cause.
    errno = 0;
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // tellg gives -1 when it fails, which the size < 0 test catches even if the stream state
    // missed it.
    if (!file || size < 0) throw cannotRead();
    auto bytes = std::make_shared<ByteVector>(static_cast<std::size_t>(size));
    // An empty file yields an empty vector without attempting a read.
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes->data()), size)) throw cannotRead();
    return bytes;
}

}  // namespace DRAVCommon
