/*
 * Scans the line holding `at`, flipping a quoted flag at each double quote, for a "#" outside
 * quotes before it.
 */
#include "common/data_file_word_place.h"

namespace DRAVCommon {

bool InComment(const std::string& text, std::size_t at) {
    const std::size_t lineStart = text.find_last_of("\r\n", at);
    bool quoted = false;
    // Starts after the nearest line break at or before `at`, or at 0 on the first line.
    for (std::size_t i = lineStart == std::string::npos ? 0 : lineStart + 1; i < at; ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == '#' && !quoted) return true;
    }
    return false;
}

}  // namespace DRAVCommon
