#pragma once
// Counting the lines of a data file's text in one pass, however many places in it
// are asked for: the element reader counts its chunks with it as it reads, and a
// scan of a whole text asks a CLineCounter for the line of each place it finds.
// A line ends at a line feed, a carriage return, or the two together: files
// written on any system count alike.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace DRAVCommon {

// The lines that end in [from, to). `afterReturn` says whether the byte before
// `from` was a carriage return (a line feed after it ends no second line), and is
// left saying the same of the byte before `to`, so that a text counted in pieces
// counts as it does whole.
std::uint32_t CountLineEnds(const char* from, const char* to, bool& afterReturn);

// The first line feed or carriage return in [from, to), or `to`.
const char* FindLineEnd(const char* from, const char* to);

// The line of places in one text, from 1. Asked for places in the order they
// stand, it counts each byte once: the whole scan stays linear in the text's size.
// A place before the last one asked is counted again from the text's start.
class CLineCounter {
public:
    explicit CLineCounter(std::string_view text) : m_text(text) {}

    // The line of the byte at `offset`; past the text's end, of its end.
    std::uint32_t LineOf(std::size_t offset);

private:
    std::string_view m_text;
    std::size_t m_counted = 0;  // the bytes before this are counted
    std::uint32_t m_line = 1;   // the line of the byte at m_counted
    bool m_afterReturn = false;
};

}  // namespace DRAVCommon
