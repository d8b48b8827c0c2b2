#include "common/shown_text.h"

#include <cstdint>

namespace DRAVCommon {

namespace {

// The bytes of the letter that starts at `at`, or 0 when none does: UTF-8 as the
// standard has it, with no stray or missing continuation byte, no sequence longer
// than it needs, no surrogate and nothing past U+10FFFF.
std::size_t LetterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0u) != 0x80u) return 0;
        point = (point << 6) | (next & 0x3Fu);
    }
    if ((length == 3 && point < 0x800) || (length == 4 && point < 0x10000)) return 0;
    if ((point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
    return length;
}

// Control bytes and letters a terminal may take for a command, and bytes of no letter.
void AppendEscaped(std::string& out, std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto escape = [&](unsigned char byte) {
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xFu];
    };
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = LetterLength(text, at);
        if (length == 1 && (byte >= 0x20 || byte == '\n' || byte == '\t') && byte != 0x7F) {
            out += text[at++];
        } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            escape(byte);
            escape(static_cast<unsigned char>(text[at + 1]));
            at += 2;
        } else if (length > 1) {
            out.append(text.substr(at, length));
            at += length;
        } else {
            escape(byte);
            ++at;
        }
    }
}

// Where a cut at `at` or before keeps whole letters.
std::size_t LetterStart(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u) --at;
    return at;
}

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

}  // namespace

std::string MessageText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    AppendEscaped(escaped, text);
    // Each long word keeps its ends: a name's start and a path's file.
    constexpr std::size_t kKept = (kMessageWordLimit - 3) * 2 / 5;
    std::string message;
    message.reserve(escaped.size());
    for (std::size_t at = 0; at < escaped.size();) {
        std::size_t end = at;
        while (end < escaped.size() && !IsBlank(escaped[end])) ++end;
        const std::string_view word = std::string_view(escaped).substr(at, end - at);
        if (word.size() <= kMessageWordLimit) {
            message.append(word);
        } else {
            message.append(word.substr(0, LetterStart(word, kKept)));
            message += "...";
            message.append(word.substr(LetterStart(word, word.size() - kKept)));
        }
        if (end < escaped.size()) message += escaped[end++];
        at = end;
    }
    if (message.size() <= kMessageLimit) return message;
    const std::string more = "... (" + std::to_string(message.size()) + " bytes)";
    message.resize(LetterStart(message, kMessageLimit - more.size()));
    return message + more;
}

std::string ShownTextFault(const std::string& text) {
    if (text.find('\0') != std::string::npos) return "holds a NUL byte";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = LetterLength(text, at);
        if (length == 0) return "is not UTF-8";
        at += length;
    }
    return "";
}

std::string ShownText(std::string text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text[at] == '\0' ? 0 : LetterLength(text, at);
        if (length == 0) text[at++] = '?';
        else at += length;
    }
    return text;
}

}  // namespace DRAVCommon
