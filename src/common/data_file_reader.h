#pragma once
// The pull reader of the ".drav" element text: whitespace-separated tokens, "#"
// comments to the end of the line, <name> ... </name> elements, quoted texts,
// groups in parentheses. Loaders ask for exactly the values their grammar expects,
// in order, and the reader checks each step.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/exception.h"

namespace DRAVCommon {

// A place in a data file, kept to name it in a message after the file has been
// read: its line is counted as the reader passes it, never by reading the file
// again, which may have changed since.
struct CDataFilePlace {
    CDataFilePlace() = default;
    CDataFilePlace(std::string file, std::uint32_t line) : file(std::move(file)), line(line) {}

    std::string file;
    // Counted from 1; 0 when it was not known as the place was taken.
    std::uint32_t line = 0;

    // "FILE:LINE"; "FILE" when the line is not known.
    std::string Where() const;
    std::uint32_t Line() const { return line; }
};

class CDataFileReader {
public:
    // Reads the data file `name` from `source`.
    CDataFileReader(CDataFileFactory& source, DataFileKind kind, DataFileSubkind subkind, const std::string& name);

    // Reads the file at `path` (saved games and their headers); code 1 when it cannot be opened.
    // The game wrote it: a word or a quoted text the writer could not have written
    // is refused as it is read (code 1), since it could never be saved again, and
    // so is a run of more than kWrittenRunLimit bytes without a blank, or of blanks
    // and comments: read no further than that, and refused by what reads or passes it.
    explicit CDataFileReader(const std::string& path);

    // Reads `stream`; `sourceName` names it in error messages.
    CDataFileReader(std::shared_ptr<std::istream> stream, std::string sourceName);

    CDataFileReader(const CDataFileReader&) = delete;
    CDataFileReader& operator=(const CDataFileReader&) = delete;

    // Peeks: they never advance.
    bool IsBlock(const std::string& name) const;
    bool IsAnyBlockStart() const { return m_token.size() > 1 && m_token[0] == '<' && m_token[1] != '/'; }
    // Code 1 at the end of the data or with no element open.
    bool AtBlockEnd() const {
        if (m_token.empty() || m_blocks.empty()) FailAtBlockEnd();
        const std::string& closing = m_blocks.back();
        return m_token.size() == closing.size() && m_token[1] == '/' && m_token == closing;
    }
    bool IsWord(const std::string& word) const { return m_token == word; }
    // The name of the element the current token opens, or "" when it opens none.
    std::string PeekBlockName() const;
    // The current token; empty at the end of the data.
    const std::string& GetToken() const { return m_token; }
    bool AtEnd() const { return m_token.empty(); }

    // Elements.
    void BeginBlock(const std::string& name);
    void EndBlock();
    void SkipBlock(const std::string& name);  // up to the first closing tag of that name
    // A file holds one element: code 1 when anything follows it.
    void RequireEnd() const;
    // How many elements are open.
    std::size_t GetDepth() const { return m_blocks.size(); }
    // After a fault in the element that stood at `start` (GetPlace) with `depth`
    // elements open, passes over the rest of it up to and past its closing tag,
    // closing any it holds: a check reads on past a fault this way. An element the
    // fault came before is passed over from its opening tag, a stray word by
    // itself. Code 1 when the data ends first or a run was too long to read.
    void PassElement(std::size_t depth, std::uint64_t start);
    // Keeps a copy of the next word read, or passed as the first of an element
    // PassElement passes over from its opening tag: the key of a definition, for a
    // check to know what a definition it could not read would have defined.
    void NoteNextWord() {
        m_noteWord = true;
        m_notedWord.clear();
    }
    const std::string& GetNotedWord() const { return m_notedWord; }

    // Groups: true when a group of `count` values follows; with `allowZero` the
    // token "0" is an absent group and is consumed.
    bool BeginGroup(std::uint32_t count, bool allowZero) {
        // Most values are no group: answer those without a call.
        if (count >= 2 && !m_token.empty() && m_token[0] != '(' && !(allowZero && IsWord('0'))) return false;
        return OpenGroup(count, allowZero);
    }
    bool BeginPairGroup() { return BeginGroup(2, true); }

    // Values: each consumes the current token (code 1 at the end of the data).
    std::string ReadWord();
    std::string ReadWordOrEmpty();  // "0" reads as ""
    std::string ReadQuoted() { return ReadQuoted(SIZE_MAX, "a quoted text"); }
    // The same, refused (code 1, naming it `what`) as soon as it passes `most` bytes:
    // a text past its bound is never read whole.
    // In a file the game wrote, a text that holds a NUL byte or is not UTF-8 is
    // refused the same way.
    std::string ReadQuoted(std::size_t most, const char* what);
    // The same, taking any bytes: a file's path, which the system names.
    std::string ReadQuotedBytes(std::size_t most, const char* what);
    std::uint32_t ReadUInt();
    std::int32_t ReadInt();
    double ReadDouble();
    // The same within [least, most]; a number outside is code 1 naming `what`, the
    // range and the token, which stays current. Doubles must also be finite.
    std::int32_t ReadInt(std::int32_t least, std::int32_t most, const char* what);
    std::uint32_t ReadUInt(std::uint32_t least, std::uint32_t most, const char* what);
    double ReadDouble(double least, double most, const char* what);
    bool ReadBool();
    // A group of red, green, blue or one grey number, each 0 to 255, stored as
    // 0x00RRGGBB; the top byte is kept.
    void ReadColour(std::uint32_t& colour);

    // Consumes the current token and reads the next one.
    void Advance();

    // Throws `code` with a message naming the file, the line and the current token.
    [[noreturn]] void Fail(std::int32_t code, const std::string& what) const;

    // Where the current token stands: the byte offset of its last byte, worked out
    // from the read position only when asked.
    std::uint64_t GetPlace() const {
        const std::uint64_t next = m_taken - static_cast<std::uint64_t>(m_end - m_next);
        return next ? next - 1 : 0;
    }
    // The offset of the current token's first byte, for a word as it stood in the text.
    std::uint64_t GetTokenStart() const {
        const std::uint64_t next = m_taken - static_cast<std::uint64_t>(m_end - m_next);
        return next >= m_token.size() ? next - m_token.size() : 0;
    }
    // "FILE:LINE" of the current token, and its line alone.
    std::string Where() const { return Place().Where(); }
    std::uint32_t GetLine() const { return LineAt(GetPlace()); }
    // The place of the current token, or of an offset read before. Lines are
    // counted up to a place only when one is taken, each byte once while places are
    // taken in the order they stand; an offset of a chunk already let go (more
    // than 32 KiB back) has no line. So a loader takes the place of what it may
    // have to name as it reads it, not its offset.
    CDataFilePlace Place() const { return Place(GetPlace()); }
    CDataFilePlace Place(std::uint64_t offset) const;
    // Throws `code` with "FILE:LINE: what", for a fault found in values read from `place` on.
    [[noreturn]] void FailAt(const CDataFilePlace& place, std::int32_t code, const std::string& what) const;
    // Throws `error` again with `context` ("monster \"heron\"") after the place it
    // names, or naming the current place when it names none.
    [[noreturn]] void FailWithin(const CDRAVException& error, const std::string& context) const;

    const std::string& GetSourceName() const { return m_sourceName; }

private:
    CDataFileReader(std::shared_ptr<std::istream> stream, std::string sourceName, std::size_t runLimit);
    // Bytes come from the stream a chunk at a time and are scanned in place.
    bool FillChunk();  // false at the end of the data
    void ReadRawToken(std::string& token);
    void SkipToLineEnd();
    // The line of the byte at `offset`; 0 when its chunk has been let go.
    std::uint32_t LineAt(std::uint64_t offset) const;
    // The current token; code 1 at the end of the data.
    const std::string& RequireToken(const char* wanted) const {
        if (m_token.empty()) FailMissing(wanted);
        return m_token;
    }
    [[noreturn]] void FailMissing(const char* wanted) const;
    [[noreturn]] void FailLongRun() const;
    // True when [from, to) takes the run of white space and comments being passed
    // over past the bound; `passed` counts it.
    bool PassesBound(std::size_t& passed, const char* from, const char* to) const {
        passed += static_cast<std::size_t>(to - from);
        return passed > m_runLimit;
    }
    // The current token stands for a run past the bound, of blanks and comments
    // when it is a blank, which no token is.
    void MarkLongRun(std::string& token) {
        m_longRun = true;
        if (token.empty()) token = " ";
    }
    bool IsWord(char word) const { return m_token.size() == 1 && m_token[0] == word; }
    bool IsClosing(const std::string& name) const;  // the token is </name>
    [[noreturn]] void FailAtBlockEnd() const;
    bool OpenGroup(std::uint32_t count, bool allowZero);  // BeginGroup past its quick answer
    std::string OpenBlockName() const;  // of the innermost open element
    // The current token as a number, not consumed.
    template <typename T>
    T PeekNumber(const char* wanted) const;
    template <typename T>
    T ParseNumber(const char* wanted);
    template <typename T>
    T ParseNumberWithin(const char* wanted, T least, T most, const char* what);

    std::shared_ptr<std::istream> m_stream;
    std::streambuf* m_buffer = nullptr;
    std::vector<char> m_chunk;
    const char* m_next = nullptr;
    const char* m_end = nullptr;
    std::string m_token;
    // Bytes taken from the stream so far: a pointer p into the chunk stands at m_taken - (m_end - p).
    std::uint64_t m_taken = 0;
    // Lines are counted up to m_lineAt, in the chunk, when a place is taken, and
    // the rest of a chunk as the next one is read: each byte once.
    mutable const char* m_lineAt = nullptr;
    mutable std::uint32_t m_line = 1;  // of the byte at m_lineAt
    mutable bool m_lineAfterReturn = false;
    std::uint32_t m_chunkLine = 1;  // of the chunk's first byte
    bool m_chunkAfterReturn = false;
    // The closing tags of the open elements, innermost last, ready to compare.
    std::vector<std::string> m_blocks;
    std::uint32_t m_groupCountdown = 0;
    bool m_ended = false;  // the last read met the end of the data
    bool m_noteWord = false;
    std::string m_notedWord;
    bool m_written = false;  // a file the game wrote: only what the writer writes is taken
    std::size_t m_runLimit = SIZE_MAX;  // the longest run taken between blanks, or of them
    // The current token is a run past m_runLimit, not read whole. It is refused by
    // whatever reads it or passes it, so that the refusal names the element that
    // holds it rather than the one read before it.
    bool m_longRun = false;
    std::string m_sourceName;
};

}  // namespace DRAVCommon
