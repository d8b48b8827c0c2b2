#pragma once
// The file's lines of the words a reader read, for a script to name the lines
// its words stand on. The reader counts no lines as it reads, so they are
// counted from its stream again, forward from the last word counted in the same
// file: a file's scripts, read in order, cost one more pass over the file.

#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace DRAV {

struct CPlacedWord {
    std::uint64_t offset = 0;  // of its first byte, as the reader gives it
    std::string_view text;
};

// The line of each word, counted from 1, a line break being "\n", "\r\n" or a
// lone "\r"; `words` in the order they stand. Empty when the stream cannot be
// read again, or no longer holds each word at its place (the file has changed
// since it was read). The stream is left where it stood.
std::vector<std::uint32_t> CountWordLines(const std::shared_ptr<std::istream>& stream,
                                          std::span<const CPlacedWord> words);

}  // namespace DRAV
