#pragma once
// Counting the lines of a data file's text in one pass, however many places in it
// are asked for: the element reader counts its chunks with it as it reads
// (CDataFileReader::Place, GetLine). A line ends at a line feed, a carriage
// return, or the two together: files written on any system count alike.

#include <cstddef>
#include <cstdint>

namespace DRAVCommon {

// The lines that end in [from, to). `afterReturn` says whether the byte before
// `from` was a carriage return (a line feed after it ends no second line), and is
// left saying the same of the byte before `to`, so that a text counted in pieces
// counts as it does whole.
std::uint32_t CountLineEnds(const char* from, const char* to, bool& afterReturn);

// The first line feed or carriage return in [from, to), or `to`.
const char* FindLineEnd(const char* from, const char* to);

}  // namespace DRAVCommon
