/*
 * Finds where two saves written as text first differ, and names that spot by its line number and
 * the elements around it. Both saves are split into lines and walked in step while equal. Each
 * line that opens an element is pushed onto a stack, and a closing line pops it, so the stack at
 * the first unequal line gives its path. An actor on that path is named by the first quoted line
 * directly inside it.
 */
#include "lockstep/saved_bytes.h"

#include <algorithm>
#include <vector>

namespace QuillmereTest {

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // find gives npos on a last line without a newline, and min turns that into the end of the
        // text. A trailing newline adds no empty line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string Trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

// The element a line opens, empty for any other line.
std::string Opened(const std::string& line) {
    const std::string text = Trimmed(line);
    // Only a line that is `<name>` after its indent counts; a closing `</name>` does not.
    if (text.size() < 3 || text[0] != '<' || text[1] == '/' || text.back() != '>') return {};
    return text.substr(1, text.size() - 2);
}

bool Closes(const std::string& line) { return Trimmed(line).starts_with("</"); }

// An actor's name: the first quoted line of its element, after its serial, place
// and looks.
std::string ActorName(const std::vector<std::string>& lines, std::size_t opening) {
    std::size_t depth = 0;
    for (std::size_t i = opening + 1; i < lines.size(); ++i) {
        // Nested elements are stepped over by depth. The closing line met at depth 0 ends the
        // actor and the search.
        if (!Opened(lines[i]).empty()) ++depth;
        else if (Closes(lines[i]) && depth-- == 0) break;
        else if (depth == 0 && Trimmed(lines[i]).starts_with('"')) return " " + Trimmed(lines[i]);
    }
    return {};
}

}  // namespace

std::optional<LockstepDifference> CompareSaves(std::uint32_t tick, const std::string& unsaved,
                                               const std::string& loaded) {
    if (unsaved == loaded) return std::nullopt;
    const std::vector<std::string> a = Lines(unsaved);
    const std::vector<std::string> b = Lines(loaded);
    std::vector<std::size_t> open;
    std::size_t line = 0;
    // The walk stops at the first unequal line, or at the end of the shorter save when one runs
    // out first.
    for (; line < a.size() && line < b.size() && a[line] == b[line]; ++line) {
        if (!Opened(a[line]).empty()) open.push_back(line);
        else if (Closes(a[line]) && !open.empty()) open.pop_back();
    }
    std::string where = "the save at line " + std::to_string(line + 1) + ", in";
    for (const std::size_t at : open) {
        const std::string element = Opened(a[at]);
        where += " <" + element + ">" + (element == "actor" ? ActorName(a, at) : "");
    }
    const auto text = [line](const std::vector<std::string>& lines) {
        // A save that ended before the other shows as (the end).
        return line < lines.size() ? Trimmed(lines[line]) : std::string("(the end)");
    };
    return LockstepDifference{tick, where, "written", text(a), text(b)};
}

}  // namespace QuillmereTest
