/*
 * Splits Lua text into tokens, one per call to Next, which skips blanks and line breaks and then
 * picks a comment, name, number, short string, long bracket or symbol by its first one or two
 * bytes. Every line break goes through PassLineBreak, so m_line is the line of each token's first
 * byte. PassShortString and PassLongBracket fill a string's value span and `plain` flag.
 * LongBracketLevel only looks ahead and leaves m_at on the opening '['. Tokens are byte offsets
 * into a string_view, so the text must outlive the lexer and any reading of its tokens.
 */
#include "script/lua_lexer.h"

namespace DRAV {
namespace {

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameByte(char c) { return IsNameStart(c) || IsDigit(c); }

// Lua's symbols of more than one byte, each before any it begins with.
constexpr std::string_view kLongSymbols[] = {"...", "..", "==", "~=", "<=", ">=", "<<", ">>", "//", "::"};

}  // namespace

void CLuaLexer::PassLineBreak() {
    const char first = m_text[m_at++];
    // Two different break bytes in a row, "\r\n" or "\n\r", count as one line; "\n\n" counts two
    // because the second byte equals the first.
    if (m_at < m_text.size() && IsLineBreak(m_text[m_at]) && m_text[m_at] != first) ++m_at;
    ++m_line;
}

int CLuaLexer::LongBracketLevel() const {
    std::size_t at = m_at + 1;
    while (at < m_text.size() && m_text[at] == '=') ++at;
    // Example: "[==[" at m_at stops `at` at m_at + 3, giving level 3 - 1 = 2; "[=x", or a run of
    // '=' that reaches the end of the text, gives -1.
    return at < m_text.size() && m_text[at] == '[' ? static_cast<int>(at - m_at - 1) : -1;
}

void CLuaLexer::PassLongBracket(int level, LuaToken& token) {
    // Skips the first '[', the level's '=' bytes and the second '['.
    m_at += static_cast<std::size_t>(level) + 2;
    // Lua drops a line break that directly follows the opening bracket.
    if (m_at < m_text.size() && IsLineBreak(m_text[m_at])) PassLineBreak();
    token.valueBegin = m_at;
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        if (IsLineBreak(c)) {
            PassLineBreak();
            continue;
        }
        if (c == ']') {
            std::size_t at = m_at + 1;
            while (at < m_text.size() && m_text[at] == '=') ++at;
            // A closing bracket of another level, such as "]=]" inside "[[ ]]", is content; the
            // scan goes on from the byte after its first ']'.
            if (at < m_text.size() && m_text[at] == ']' && at - m_at - 1 == static_cast<std::size_t>(level)) {
                token.valueEnd = m_at;
                token.plain = true;
                m_at = at + 1;
                return;
            }
        }
        ++m_at;
    }
    // Unclosed: the value runs to the end of the text and `plain` keeps its default of false.
    token.valueEnd = m_at;
}

void CLuaLexer::PassShortString(LuaToken& token) {
    const char quote = m_text[m_at++];
    token.valueBegin = m_at;
    bool escaped = false;
    while (m_at < m_text.size()) {
        const char c = m_text[m_at];
        if (c == quote) {
            token.valueEnd = m_at++;
            // A string is plain only if no backslash was met on the way to its quote.
            token.plain = !escaped;
            return;
        }
        // Lua refuses a line break that is not escaped: the string ends unfinished.
        if (IsLineBreak(c)) break;
        ++m_at;
        // A backslash that is the text's last byte ends the loop unfinished; otherwise the byte
        // after it is consumed below, so "\"" does not close the string.
        if (c != '\\' || m_at == m_text.size()) continue;
        escaped = true;
        // An escaped line break still goes through PassLineBreak, so the line count stays right.
        if (IsLineBreak(m_text[m_at])) {
            PassLineBreak();
        } else if (m_text[m_at++] == 'z') {
            // "\z" skips the white space that follows, line breaks too.
            while (m_at < m_text.size() && (IsBlank(m_text[m_at]) || IsLineBreak(m_text[m_at])))
                IsLineBreak(m_text[m_at]) ? PassLineBreak() : void(++m_at);
        }
    }
    // Unfinished: the value stops before the unescaped line break or at the end of the text, and
    // `plain` stays false.
    token.valueEnd = m_at;
}

LuaToken CLuaLexer::Next() {
    const std::size_t size = m_text.size();
    while (m_at < size && (IsBlank(m_text[m_at]) || IsLineBreak(m_text[m_at])))
        IsLineBreak(m_text[m_at]) ? PassLineBreak() : void(++m_at);
    LuaToken token;
    token.begin = m_at;
    token.line = m_line;
    // At the end of the text the token keeps kind End, with begin and end both equal to the text's
    // size.
    if (m_at == size) {
        token.end = m_at;
        return token;
    }
    const char c = m_text[m_at];
    // '\0' stands for no next byte; none of the tests below accepts it.
    const char next = m_at + 1 < size ? m_text[m_at + 1] : '\0';
    if (c == '-' && next == '-') {
        token.kind = LuaTokenKind::Comment;
        m_at += 2;
        // Only "--" followed by a full long-bracket opening starts a long comment; "--[x" is a
        // line comment.
        const int level = m_at < size && m_text[m_at] == '[' ? LongBracketLevel() : -1;
        if (level >= 0) {
            PassLongBracket(level, token);
            // A closed long comment still reports plain false, so its Value is never taken for a
            // string's.
            token.plain = false;
        } else {
            while (m_at < size && !IsLineBreak(m_text[m_at])) ++m_at;
        }
    } else if (IsNameStart(c)) {
        token.kind = LuaTokenKind::Name;
        while (m_at < size && IsNameByte(m_text[m_at])) ++m_at;
    } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
        token.kind = LuaTokenKind::Number;
        // "0x" or "0X" makes the number hex: its exponent letter becomes 'p' or 'P', and 'e'
        // counts as a digit.
        const bool hex = c == '0' && (next == 'x' || next == 'X');
        if (hex) m_at += 2;
        const char* exponent = hex ? "Pp" : "Ee";
        while (m_at < size) {
            const char d = m_text[m_at];
            // The exponent letter may take one sign: "1e-5" is read whole, as is "0x1p+4".
            if (d == exponent[0] || d == exponent[1]) {
                ++m_at;
                if (m_at < size && (m_text[m_at] == '+' || m_text[m_at] == '-')) ++m_at;
            } else if (IsHexDigit(d) || d == '.') {
                ++m_at;
            } else {
                break;
            }
        }
    } else if (c == '"' || c == '\'') {
        token.kind = LuaTokenKind::String;
        PassShortString(token);
    } else if (const int level = c == '[' ? LongBracketLevel() : -1; level >= 0) {
        token.kind = LuaTokenKind::String;
        PassLongBracket(level, token);
    } else {
        token.kind = LuaTokenKind::Symbol;
        // Any byte that starts no longer symbol, such as '(' or '@', becomes a one-byte symbol.
        std::size_t length = 1;
        for (std::string_view symbol : kLongSymbols) {
            // Near the end of the text, substr returns a shorter piece, which cannot equal the
            // symbol.
            if (m_text.substr(m_at, symbol.size()) == symbol) {
                length = symbol.size();
                break;
            }
        }
        m_at += length;
    }
    token.end = m_at;
    return token;
}

}  // namespace DRAV
