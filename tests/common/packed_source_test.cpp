/*
 * Tests CDataFileFactoryPacked against archives that ArchiveBytes builds byte by byte. An archive
 * is a little-endian 32-bit record count, then 76-byte index records (16-bit kind, 16-bit subkind,
 * 64-byte name field, 32-bit offset, 32-bit size), then the bodies. The tests cover lookup by
 * kind, subkind and name, streams bounded to one entry, counts or entries that overrun the file,
 * truncated or vanished files, the name field's limits, and duplicates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "common/data_file_packed.h"
#include "common/data_file_reader.h"
#include "support/expect_drav.h"
#include "support/temp_dir.h"

using namespace DRAVCommon;
using QuillmereTest::TempDir;

namespace {

// Builds archive bytes record by record, so tests can write any index they like.
class ArchiveBytes {
public:
    // The count comes first, so records and bodies can be appended after it.
    explicit ArchiveBytes(std::uint32_t count) { PutU32(count); }

    // Each record is 2 + 2 + 64 + 4 + 4 = 76 bytes. The offset and size are taken as given, so a
    // test can point an entry anywhere.
    ArchiveBytes& Record(std::uint16_t kind, std::uint16_t subkind, const std::string& nameField,
                         std::uint32_t offset, std::uint32_t size) {
        PutU16(kind);
        PutU16(subkind);
        char name[64] = {};
        // A name longer than 64 bytes is cut, and a shorter one keeps the zero bytes `name` starts
        // with.
        std::memcpy(name, nameField.data(), std::min<std::size_t>(nameField.size(), 64));
        m_bytes.insert(m_bytes.end(), name, name + 64);
        PutU32(offset);
        PutU32(size);
        return *this;
    }
    ArchiveBytes& Body(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    const ByteVector& Bytes() const { return m_bytes; }

private:
    // Low byte first, so the archive reads the same on any host.
    void PutU16(std::uint32_t v) {
        m_bytes.push_back(static_cast<std::uint8_t>(v));
        m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void PutU32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    ByteVector m_bytes;
};

// The offset just past the index: a 4-byte count plus one 76-byte record (80), or plus two (156),
// where the first body then starts.
constexpr std::uint32_t kIndex1 = 4 + 76;
constexpr std::uint32_t kIndex2 = 4 + 2 * 76;

std::shared_ptr<CDataFileFactoryPacked> Open(const TempDir& dir, const ArchiveBytes& archive) {
    return CDataFileFactoryPacked::FromPath(dir.WriteBytes("test.drav", archive.Bytes()));
}

std::string AsText(const ByteVector& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

TEST(PackedSource, ServesEntriesByKindSubkindAndName) {
    TempDir dir;
    ArchiveBytes archive(2);
    // The bodies follow the index back to back: "hello" at 156 and "fig" at 161.
    archive.Record(DFK_CHAPTER, DFS_NONE, "world.drav", kIndex2, 5)
        .Record(DFK_ACTOR, DFS_FIG, "world.drav", kIndex2 + 5, 3)
        .Body("hello")
        .Body("fig");
    auto source = Open(dir, archive);
    EXPECT_EQ(AsText(*source->ReadAll(DFK_CHAPTER, DFS_NONE, "world.drav")), "hello");
    EXPECT_EQ(AsText(*source->ReadAll(DFK_ACTOR, DFS_FIG, "world.drav")), "fig");
    // A lookup needs the kind, the subkind and the name to match, and the name must match in case
    // too.
    EXPECT_DRAV_CODE(source->ReadAll(DFK_ACTOR, DFS_NONE, "world.drav"), 1);
    EXPECT_DRAV_CODE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "World.drav"), 1);
    // The archive and the entry as the archive files it.
    EXPECT_EQ(DRAV_MESSAGE(source->Open(DFK_ICON, DFS_NONE, "missing.png")),
              source->GetPath() + "(icon/missing.png): cannot open: the archive holds no such entry");
}

TEST(PackedSource, ChapterConstructorNamesTheArchiveAfterTheChapter) {
    TempDir dir;
    ArchiveBytes archive(1);
    archive.Record(DFK_GLOBAL, DFS_NONE, "a", kIndex1, 1).Body("x");
    dir.WriteBytes("module3.drav", archive.Bytes());
    // Given a folder and chapter 3, the constructor opens module3.drav there. Chapter 4 has no
    // such archive and gives code 1.
    CDataFileFactoryPacked source(dir.Path().string(), 3);
    EXPECT_EQ(AsText(*source.ReadAll(DFK_GLOBAL, DFS_NONE, "a")), "x");
    EXPECT_DRAV_CODE(CDataFileFactoryPacked(dir.Path().string(), 4), 1);
}

TEST(PackedSource, OpenIsLimitedToTheEntry) {
    TempDir dir;
    ArchiveBytes archive(2);
    archive.Record(DFK_CHAPTER, DFS_NONE, "a.drav", kIndex2, 10)
        .Record(DFK_CHAPTER, DFS_NONE, "b.drav", kIndex2 + 10, 11)
        .Body("<a> 1 </a>")
        .Body(" next_entry");
    auto source = Open(dir, archive);
    auto stream = source->Open(DFK_CHAPTER, DFS_NONE, "a.drav");
    // Only entry a's 10 bytes come through, though b's body follows directly in the file.
    std::string all(std::istreambuf_iterator<char>(*stream), {});
    EXPECT_EQ(all, "<a> 1 </a>");

    CDataFileReader reader(*source, DFK_CHAPTER, DFS_NONE, "a.drav");
    reader.SkipBlock("a");
    EXPECT_TRUE(reader.AtEnd());  // the next entry's words are not seen
    EXPECT_DRAV_CODE(reader.ReadWord(), 1);

    // Each Open is its own stream.
    auto first = source->Open(DFK_CHAPTER, DFS_NONE, "b.drav");
    auto second = source->Open(DFK_CHAPTER, DFS_NONE, "b.drav");
    std::string word;
    *first >> word;
    EXPECT_EQ(word, "next_entry");
    *second >> word;
    EXPECT_EQ(word, "next_entry");
    // Position 1 is inside the entry, just past its leading space, and not in the archive's
    // header: the stream's positions are relative to the entry.
    second->seekg(1);
    *second >> word;
    EXPECT_EQ(word, "next_entry");
}

TEST(PackedSource, EmptyIndexOpensAndFindsNothing) {
    TempDir dir;
    auto source = Open(dir, ArchiveBytes(0));
    EXPECT_TRUE(source->GetIndex().empty());
    EXPECT_DRAV_CODE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "world.drav"), 1);
}

TEST(PackedSource, CountLargerThanTheFileIsRefusedUpFront) {
    TempDir dir;
    // Each count claims more records than the file's bytes can hold (even 2 needs 156 bytes of
    // index in an 80-byte file), so opening fails at once with a message naming the file.
    for (std::uint32_t count : {2u, 1000u, 56512727u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        ArchiveBytes archive(count);
        archive.Record(DFK_CHAPTER, DFS_NONE, "a", kIndex1, 0);
        std::string message = DRAV_MESSAGE(Open(dir, archive));
        EXPECT_NE(message.find("test.drav"), std::string::npos) << message;
        EXPECT_DRAV_CODE(Open(dir, archive), 1);
    }
}

TEST(PackedSource, TruncatedArchivesAreCode1) {
    TempDir dir;
    ArchiveBytes full(1);
    full.Record(DFK_CHAPTER, DFS_NONE, "a", kIndex1, 0);
    // Cut to no bytes, to part of the count, and to one byte short of the single 76-byte record.
    for (std::uint32_t keep : {0u, 3u, 4u + 75u}) {
        SCOPED_TRACE(keep);
        ByteVector cut(full.Bytes().begin(), full.Bytes().begin() + keep);
        std::string path = dir.WriteBytes("cut.drav", cut);
        EXPECT_DRAV_CODE(CDataFileFactoryPacked::FromPath(path), 1);
    }
    EXPECT_DRAV_CODE(CDataFileFactoryPacked::FromPath(dir / "absent.drav"), 1);
}

TEST(PackedSource, EntriesBeyondTheEnd) {
    TempDir dir;
    ArchiveBytes archive(4);
    // A four-record index, 4 + 4 * 76 = 308 bytes, plus the 4-byte body gives a 312-byte file, as
    // the ASSERT confirms.
    std::uint32_t end = kIndex1 + 3 * 76 + 4;
    // An empty entry at exactly the end is served as empty. An entry ending one byte past the end
    // is refused, and so is one whose offset plus size passes the top of 32 bits. An empty entry
    // starting past the end is refused as well.
    archive.Record(DFK_CHAPTER, DFS_NONE, "empty_at_end", end, 0)
        .Record(DFK_CHAPTER, DFS_NONE, "past_end", end - 2, 3)
        .Record(DFK_CHAPTER, DFS_NONE, "wraps", 0xFFFFFFF0u, 0x20)
        .Record(DFK_CHAPTER, DFS_NONE, "offset_past_end", end + 1, 0)
        .Body("body");
    ASSERT_EQ(archive.Size(), end);
    auto source = Open(dir, archive);
    EXPECT_TRUE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "empty_at_end")->empty());
    EXPECT_DRAV_CODE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "past_end"), 1);
    EXPECT_DRAV_CODE(source->Open(DFK_CHAPTER, DFS_NONE, "past_end"), 1);
    EXPECT_DRAV_CODE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "wraps"), 1);
    // Offset and size are added in 64 bits: wrapped in 32, they would pass the bound
    // and size a buffer from the entry (4 GB for a size near the top) before any read fails.
    const std::string wrapped = DRAV_MESSAGE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "wraps"));
    EXPECT_NE(wrapped.find("/wraps): cannot read: the entry lies beyond the end"), std::string::npos) << wrapped;
    EXPECT_DRAV_CODE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "offset_past_end"), 1);
    std::string message = DRAV_MESSAGE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "past_end"));
    EXPECT_NE(message.find("past_end"), std::string::npos) << message;
}

TEST(PackedSource, NamesHoldAtMost63Characters) {
    TempDir dir;
    std::string name63(63, 'n');
    std::string fullField(64, 'f');  // no NUL at all: the 64th byte is ignored
    std::string afterNul = std::string("short") + '\0' + "garbage";
    ArchiveBytes archive(3);
    // Bodies start after the three-record index. A 63-character name fits with its terminator, and
    // a 64-byte field without a NUL is read as its first 63 bytes, so the full 64-character name
    // finds nothing. Bytes after a NUL are ignored.
    archive.Record(DFK_CHAPTER, DFS_NONE, name63, kIndex1 + 2 * 76, 1)
        .Record(DFK_CHAPTER, DFS_NONE, fullField, kIndex1 + 2 * 76 + 1, 1)
        .Record(DFK_CHAPTER, DFS_NONE, afterNul, kIndex1 + 2 * 76 + 2, 1)
        .Body("123");
    auto source = Open(dir, archive);
    EXPECT_EQ(AsText(*source->ReadAll(DFK_CHAPTER, DFS_NONE, name63)), "1");
    EXPECT_EQ(AsText(*source->ReadAll(DFK_CHAPTER, DFS_NONE, std::string(63, 'f'))), "2");
    EXPECT_DRAV_CODE(source->ReadAll(DFK_CHAPTER, DFS_NONE, fullField), 1);
    EXPECT_EQ(AsText(*source->ReadAll(DFK_CHAPTER, DFS_NONE, "short")), "3");
}

TEST(PackedSource, FirstOfDuplicateEntriesIsServed) {
    TempDir dir;
    ArchiveBytes archive(2);
    archive.Record(DFK_ITEM, DFS_TEX, "dup", kIndex2, 5)
        .Record(DFK_ITEM, DFS_TEX, "dup", kIndex2 + 5, 6)
        .Body("first")
        .Body("second");
    auto source = Open(dir, archive);
    EXPECT_EQ(AsText(*source->ReadAll(DFK_ITEM, DFS_TEX, "dup")), "first");
    // The entry returned is the first of the duplicate index records itself.
    EXPECT_EQ(&source->FindEntry(DFK_ITEM, DFS_TEX, "dup"), &source->GetIndex()[0]);
}

TEST(PackedSource, ArchiveShrunkAfterOpeningIsCode1) {
    TempDir dir;
    ArchiveBytes archive(1);
    archive.Record(DFK_CHAPTER, DFS_NONE, "a", kIndex1, 4).Body("data");
    auto source = Open(dir, archive);
    // The file is rewritten two bytes shorter after opening. The read is refused, so entries are
    // checked against the file as it is now and not only as it was opened.
    ByteVector shorter(archive.Bytes().begin(), archive.Bytes().end() - 2);
    dir.WriteBytes("test.drav", shorter);
    EXPECT_DRAV_CODE(source->ReadAll(DFK_CHAPTER, DFS_NONE, "a"), 1);
    std::filesystem::remove(dir / "test.drav");
    EXPECT_DRAV_CODE(source->Open(DFK_CHAPTER, DFS_NONE, "a"), 1);
}

TEST(PackedSource, AFolderIsNotAnArchive) {
    TempDir dir;
    // A folder named like the chapter's archive is refused with code 1.
    dir.WriteFile("module1.drav/inside", "");
    EXPECT_DRAV_CODE(CDataFileFactoryPacked(dir.Path().string(), 1), 1);
}
