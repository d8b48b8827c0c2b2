/*
 * Finds the line of each word by rereading the stream's bytes, going on from where the last call
 * stopped in the same stream. It seeks to that place and reads blocks up to the last word's end.
 * At each word's offset it records the line and compares the word's bytes. It then puts the stream
 * back where it stood. The shared place moves only when every word was found and matched.
 */
#include "script/file_lines.h"

#include <algorithm>

namespace DRAV {
namespace {

// Where the last count in a file stopped, to go on from there. One thread reads
// the data files, one file after another.
struct CCountedTo {
    std::weak_ptr<std::istream> stream;
    std::uint64_t offset = 0;
    std::uint32_t line = 1;
    bool afterReturn = false;  // the byte before `offset` is "\r"
};

CCountedTo& CountedTo() {
    static CCountedTo counted;
    return counted;
}

}  // namespace

std::vector<std::uint32_t> CountWordLines(const std::shared_ptr<std::istream>& stream,
                                          std::span<const CPlacedWord> words) {
    if (!stream || words.empty()) return {};
    CCountedTo& last = CountedTo();
    if (last.stream.lock() != stream || last.offset > words.front().offset) last = CCountedTo{stream};
    CCountedTo at = last;
    std::streambuf& buffer = *stream->rdbuf();
    std::vector<std::uint32_t> lines;
    lines.reserve(words.size());
    try {
        const std::streampos taken = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        const auto from = static_cast<std::streamoff>(at.offset);
        // The caller's position is taken first so that it can be restored. If the position cannot
        // be told or the seek fails, the result is empty.
        if (taken == std::streampos(-1) || buffer.pubseekpos(from, std::ios_base::in) != std::streampos(from)) return {};
        const std::uint64_t end = words.back().offset + words.back().text.size();
        std::size_t next = 0;                 // the next word to come to
        std::size_t comparing = words.size();  // the word whose bytes are being compared, if any
        std::size_t matched = 0;
        bool same = true;
        char block[4096];
        // The scan stops at the first byte that differs from a word, or when the stream ends.
        while (same && at.offset < end) {
            const std::streamsize got =
                buffer.sgetn(block, static_cast<std::streamsize>(std::min<std::uint64_t>(sizeof block, end - at.offset)));
            if (got <= 0) break;
            for (std::streamsize i = 0; same && i < got; ++i, ++at.offset) {
                const char c = block[i];
                if (next < words.size() && at.offset == words[next].offset) {
                    lines.push_back(at.line);
                    comparing = next++;
                    matched = 0;
                }
                if (comparing < words.size()) {
                    same = c == words[comparing].text[matched];
                    if (++matched == words[comparing].text.size()) comparing = words.size();
                }
                if (c == '\n') {
                    if (!at.afterReturn) ++at.line;
                    at.afterReturn = false;
                } else {
                    at.afterReturn = c == '\r';
                    if (at.afterReturn) ++at.line;
                }
            }
        }
        buffer.pubseekpos(taken, std::ios_base::in);
        // A mismatch, a short read or a missing word gives an empty result and leaves the saved
        // place as it was.
        if (!same || at.offset != end || lines.size() != words.size()) return {};
    } catch (const std::ios_base::failure&) {
        return {};
    }
    // The saved place is updated only on success, so the next call for later words in this stream
    // goes on from here.
    last = at;
    return lines;
}

}  // namespace DRAV
