#pragma once
// The Lua chunk a "lua" element's body becomes. The game has always read the
// body word by word, as the reader splits it, and joined the words with single
// blanks: a "--" comment hides the rest of the body, a quoted text may run over
// several lines with its line breaks made blanks. The chunk reads just so, yet
// keeps the file's line breaks wherever Lua reads a break as it reads a blank,
// so that the lines Lua counts are the file's.

#include <cstdint>
#include <string>

namespace DRAVCommon {
class CDataFileReader;
}

namespace DRAV {

// The chunk's first line: a body is the body of this function.
extern const char* const kScriptHeader;

struct CLuaBody {
    std::string chunk;  // kScriptHeader, the body from its second line on, then "end"
    // The file's lines of the chunk's second line and of the element's closing
    // tag, where the chunk's closing "end" stands; 0 when the lines cannot be
    // counted, and then the body stands on one line.
    std::uint32_t firstLine = 0, lastLine = 0;
};

// Reads every word of the open "lua" element; its closing tag stays current.
CLuaBody ReadLuaBody(DRAVCommon::CDataFileReader& reader);

}  // namespace DRAV
