#pragma once
// Lua text split into tokens as Lua's own scanner splits it, for what the game
// learns of a script without running it: where a line break reads as a blank,
// and which names a script hands the game as written texts.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace DRAV {

enum class LuaTokenKind { Name, Number, String, Symbol, Comment, End };

struct LuaToken {
    LuaTokenKind kind = LuaTokenKind::End;
    std::size_t begin = 0, end = 0;  // [begin, end) of the text
    std::uint32_t line = 1;          // of its first byte, counted from 1 as Lua counts
    // A string's value as written, [valueBegin, valueEnd), when `plain`: a long
    // string, or a short one without escapes. A string with an escape is worked
    // out by Lua, and not read here.
    std::size_t valueBegin = 0, valueEnd = 0;
    bool plain = false;

    std::string_view Text(std::string_view text) const { return text.substr(begin, end - begin); }
    std::string_view Value(std::string_view text) const { return text.substr(valueBegin, valueEnd - valueBegin); }
};

class CLuaLexer {
public:
    explicit CLuaLexer(std::string_view text) : m_text(text) {}

    // The next token, comments included; End at the end of the text. A string or
    // a comment that does not close runs to the end of the text, or, for a short
    // string, to the end of its line.
    LuaToken Next();

private:
    // Past the line break at m_at ("\r\n" and "\n\r" are one), counting it.
    void PassLineBreak();
    // The level of a long bracket opening at m_at ("[[" 0, "[=[" 1), or -1.
    int LongBracketLevel() const;
    // Past the long bracket of `level` whose opening starts at m_at; the value
    // lies between its brackets.
    void PassLongBracket(int level, LuaToken& token);
    void PassShortString(LuaToken& token);

    std::string_view m_text;
    std::size_t m_at = 0;
    std::uint32_t m_line = 1;
};

}  // namespace DRAV
