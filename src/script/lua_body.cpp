#include "script/lua_body.h"

#include <algorithm>
#include <vector>

#include "common/data_file_reader.h"
#include "script/lua_lexer.h"

namespace DRAV {

const char* const kScriptHeader = "function drav_script( context )\n";

namespace {

// Whether Lua reads a line break at each of `blanks` (ascending places of
// blanks in `text`) as it reads the blank: not inside a string or a comment,
// and a "--" comment runs on to the end of the text.
std::vector<bool> BreakableBlanks(std::string_view text, const std::vector<std::size_t>& blanks) {
    std::vector<bool> breakable(blanks.size(), true);
    std::size_t blank = 0;
    CLuaLexer lexer(text);
    for (LuaToken token = lexer.Next(); token.kind != LuaTokenKind::End && blank < blanks.size();
         token = lexer.Next()) {
        while (blank < blanks.size() && blanks[blank] < token.begin) ++blank;
        if (token.kind != LuaTokenKind::String && token.kind != LuaTokenKind::Comment) continue;
        for (; blank < blanks.size() && blanks[blank] < token.end; ++blank) breakable[blank] = false;
    }
    return breakable;
}

}  // namespace

CLuaBody ReadLuaBody(DRAVCommon::CDataFileReader& reader) {
    std::string joined;
    // The file's line of each word, and last of the closing tag, as the reader counts them.
    std::vector<std::uint32_t> lines;
    std::vector<std::size_t> blanks;  // in `joined`, after each word but the last
    while (!reader.AtBlockEnd()) {
        if (!lines.empty()) {
            blanks.push_back(joined.size());
            joined += ' ';
        }
        lines.push_back(reader.GetLine());
        joined += reader.ReadWord();
    }
    const bool empty = lines.empty();
    lines.push_back(reader.GetLine());

    CLuaBody body;
    body.chunk = kScriptHeader;
    const bool counted = lines.front() != 0;
    const std::vector<bool> breakable = counted ? BreakableBlanks(joined, blanks) : std::vector<bool>();
    std::uint32_t owed = 0;  // the file's line breaks not yet in the chunk
    std::size_t from = 0;
    for (std::size_t i = 0; i < blanks.size(); ++i) {
        body.chunk.append(joined, from, blanks[i] - from);
        from = blanks[i] + 1;
        if (counted) owed += lines[i + 1] - lines[i];
        if (owed > 0 && breakable[i]) {
            body.chunk.append(owed, '\n');
            owed = 0;
        } else {
            body.chunk += ' ';
        }
    }
    body.chunk.append(joined, from);
    if (!empty) body.chunk += ' ';
    // The closing "end" stands on a line of its own, past any "--" comment: the
    // closing tag's line, or the next when the last word shares it.
    if (counted) {
        owed += lines.back() - lines[lines.size() - (empty ? 1 : 2)];
        body.firstLine = lines.front();
        body.lastLine = lines.back();
    }
    body.chunk.append(std::max<std::uint32_t>(owed, 1), '\n');
    body.chunk += "end\n";
    return body;
}

}  // namespace DRAV
