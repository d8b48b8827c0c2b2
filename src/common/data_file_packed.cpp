/*
 * Reads a packed archive: a little-endian 32-bit entry count, then that many fixed-size records,
 * each giving an entry's kind, subkind, name, offset and size. Construction reads the whole index
 * into m_index, so a malformed archive fails before any entry is asked for. Each read looks up the
 * entry by its three keys, reopens the archive and copies the entry's bytes whole into memory;
 * Open serves them through a memory stream. Every failure is a CDRAVException naming the archive,
 * or the entry within it, by its author path.
 */
#include "common/data_file_packed.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/data_file_path.h"
#include "common/exception.h"
#include "common/memory_stream.h"
#include "platform/win32/file_path.h"

namespace DRAVCommon {
namespace {

// Little-endian: the bytes 01 02 00 00 give 0x0201, that is 513.
std::uint32_t LoadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint32_t LoadU16(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

// "ARCHIVE: cannot open: reason" and the like, in the system's words where it gave them.
CDRAVException Refusal(const std::string& what, const std::string& failed, const std::string& reason) {
    return CDRAVException(DRAV_ERR_BAD_DATA, what + ": " + failed + ": " + reason, reason);
}

// Callers set errno to 0 first, so a stale value from an earlier call is not reported as the
// reason.
std::string SystemReason() { return errno ? std::strerror(errno) : "the system gave no reason"; }

// Opens the archive and returns its size, leaving the stream at the start.
std::uint64_t OpenArchive(std::ifstream& file, const std::string& path) {
    // Messages show the author's form of the path; the native form is only used to reach the file.
    const std::string shown = AuthorPath(path);
    std::string native = Win32::NativePath(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(native, error);
    if (error) throw Refusal(shown, "cannot open", error.message());
    // A directory is refused here, before the stream would open it.
    if (!std::filesystem::is_regular_file(status))
        throw Refusal(shown, "cannot open", std::filesystem::is_directory(status) ? std::strerror(EISDIR)
                                                                               : "not a regular file");
    errno = 0;
    file.open(native, std::ios::binary);
    if (!file) throw Refusal(shown, "cannot open", SystemReason());
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (!file || size < 0) throw Refusal(shown, "cannot read", SystemReason());
    return static_cast<std::uint64_t>(size);
}

}  // namespace

// For chapter 1 the archive is root\module1.drav.
CDataFileFactoryPacked::CDataFileFactoryPacked(const std::string& root, std::int32_t chapter)
    : m_path(root + "\\module" + std::to_string(chapter) + ".drav") {
    ReadIndex();
}

CDataFileFactoryPacked::CDataFileFactoryPacked(FromPathTag, std::string path) : m_path(std::move(path)) {
    ReadIndex();
}

std::shared_ptr<CDataFileFactoryPacked> CDataFileFactoryPacked::FromPath(const std::string& path) {
    return std::shared_ptr<CDataFileFactoryPacked>(new CDataFileFactoryPacked(FromPathTag{}, path));
}

void CDataFileFactoryPacked::ReadIndex() {
    std::ifstream file;
    std::uint64_t archiveSize = OpenArchive(file, m_path);

    unsigned char countBytes[kCountSize];
    if (!file.read(reinterpret_cast<char*>(countBytes), kCountSize))
        throw CDRAVException(DRAV_ERR_BAD_DATA, AuthorPath(m_path) + ": the archive is too short for its entry count");
    std::uint32_t count = LoadU32(countBytes);

    // The count is data, not a promise: an index that cannot fit in the file is
    // refused before anything is sized from it.
    if (kCountSize + kRecordSize * count > archiveSize)
        throw CDRAVException(DRAV_ERR_BAD_DATA, AuthorPath(m_path) + ": the archive claims " + std::to_string(count) +
                                                    " entries, more than its size holds");

    std::vector<unsigned char> records(static_cast<std::size_t>(kRecordSize * count));
    // With no entries there is nothing to read, and the index stays empty.
    if (count > 0 && !file.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size())))
        throw CDRAVException(DRAV_ERR_BAD_DATA, AuthorPath(m_path) + ": the archive has a truncated index");

    m_index.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* record = records.data() + kRecordSize * i;
        PackedEntry& entry = m_index[i];
        entry.kind = LoadU16(record);
        entry.subkind = LoadU16(record + 2);
        const char* name = reinterpret_cast<const char*>(record + 4);
        // The name stops at its first NUL, and never takes the field's last byte.
        entry.name.assign(name, ::strnlen(name, kNameSize - 1));
        // Offset and size follow the 4 bytes of kind and subkind and the name field.
        entry.offset = LoadU32(record + 4 + kNameSize);
        entry.size = LoadU32(record + 8 + kNameSize);
    }
}

std::string CDataFileFactoryPacked::EntryPath(DataFileKind kind, DataFileSubkind subkind, const std::string& name) const {
    std::string entry = DescribeDataFile(kind, subkind, name);
    std::replace(entry.begin(), entry.end(), '\\', '/');
    return AuthorPath(m_path) + "(" + entry + ")";
}

const PackedEntry& CDataFileFactoryPacked::FindEntry(DataFileKind kind, DataFileSubkind subkind,
                                                     const std::string& name) const {
    // A linear search: with duplicate keys the first record wins.
    for (const PackedEntry& entry : m_index)
        if (entry.kind == kind && entry.subkind == subkind && entry.name == name) return entry;
    throw Refusal(EntryPath(kind, subkind, name), "cannot open", "the archive holds no such entry");
}

std::shared_ptr<std::istream> CDataFileFactoryPacked::Open(DataFileKind kind, DataFileSubkind subkind,
                                                           const std::string& name) {
    return std::make_shared<CMemoryStream>(ReadAll(kind, subkind, name));
}

std::shared_ptr<ByteVector> CDataFileFactoryPacked::ReadAll(DataFileKind kind, DataFileSubkind subkind,
                                                            const std::string& name) {
    const PackedEntry& entry = FindEntry(kind, subkind, name);

    std::ifstream file;
    // The archive is reopened on every read, so its current size is checked again against the
    // entry.
    std::uint64_t archiveSize = OpenArchive(file, m_path);
    // The sum is taken in 64 bits, so an offset and size near the 32-bit limit cannot wrap and
    // pass the check.
    if (archiveSize == 0 || std::uint64_t{entry.offset} + entry.size > archiveSize)
        throw Refusal(EntryPath(kind, subkind, name), "cannot read", "the entry lies beyond the end of the archive");

    auto bytes = std::make_shared<ByteVector>(entry.size);
    // A zero-size entry yields an empty buffer without seeking or reading.
    if (entry.size > 0) {
        file.seekg(static_cast<std::streamoff>(entry.offset));
        if (!file.read(reinterpret_cast<char*>(bytes->data()), entry.size))
            throw Refusal(EntryPath(kind, subkind, name), "cannot read", SystemReason());
    }
    return bytes;
}

}  // namespace DRAVCommon
