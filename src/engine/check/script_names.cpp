#include "engine/check/script_names.h"

#include <map>

#include "common/line_count.h"

namespace DRAV {
namespace {

// Each native function's name arguments, counted from the context as 1.
const std::map<std::string, std::vector<std::pair<int, ScriptNameKind>>> kNameArguments = {
    {"drav_give_item", {{2, ScriptNameKind::Item}}},
    {"drav_remove_item", {{2, ScriptNameKind::Item}}},
    {"drav_has_item", {{2, ScriptNameKind::Item}}},
    {"drav_assign_quest", {{2, ScriptNameKind::Quest}}},
    {"drav_check_assigned", {{2, ScriptNameKind::Quest}}},
    {"drav_journal", {{2, ScriptNameKind::Quest}}},
    {"drav_launch_spell", {{2, ScriptNameKind::Spell}}},
    {"drav_get_faction_rank", {{2, ScriptNameKind::Faction}}},
    {"drav_set_faction_rank", {{2, ScriptNameKind::Faction}}},
    {"drav_goto_area", {{2, ScriptNameKind::Area}, {3, ScriptNameKind::Entry}}},
    {"drav_goto_state", {{2, ScriptNameKind::TalkState}}},
    {"drav_add_talk_path", {{3, ScriptNameKind::TalkState}}},
    {"drav_diplomacy_check", {{3, ScriptNameKind::TalkState}, {4, ScriptNameKind::TalkState}}},
};

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The arguments of the call whose "(" stands at `open`, as written, with the offset
// each starts at; empty when the call does not close.
std::vector<std::pair<std::string, std::size_t>> Arguments(const std::string& text, std::size_t open) {
    std::vector<std::pair<std::string, std::size_t>> arguments;
    std::size_t start = open + 1;
    int depth = 0;
    for (std::size_t at = open + 1; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            const std::size_t close = text.find(c, at + 1);
            if (close == std::string::npos) return {};
            at = close;
        } else if (c == '(' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == '}') && depth > 0) {
            --depth;
        } else if ((c == ',' && depth == 0) || c == ')') {
            arguments.emplace_back(text.substr(start, at - start), start);
            if (c == ')') return arguments;
            start = at + 1;
        }
    }
    return {};
}

// The text of a plain quoted literal, or false for anything worked out in play.
bool Literal(const std::string& argument, std::string& name, std::size_t& skipped) {
    const std::size_t first = argument.find_first_not_of(" \t\r\n");
    const std::size_t last = argument.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || last <= first || argument[first] != '"' || argument[last] != '"') return false;
    name = argument.substr(first + 1, last - first - 1);
    skipped = first;
    return name.find_first_of("\"\\") == std::string::npos;
}

}  // namespace

std::vector<ScriptName> FindScriptNames(const std::string& text) {
    std::vector<ScriptName> names;
    // Names are found in the order they stand: their lines are counted in one pass.
    DRAVCommon::CLineCounter lines(text);
    for (std::size_t at = text.find("drav_"); at != std::string::npos; at = text.find("drav_", at + 1)) {
        if (at > 0 && IsNameCharacter(text[at - 1])) continue;
        std::size_t end = at;
        while (end < text.size() && IsNameCharacter(text[end])) ++end;
        const auto found = kNameArguments.find(text.substr(at, end - at));
        if (found == kNameArguments.end()) continue;
        const std::size_t open = text.find_first_not_of(" \t", end);
        if (open == std::string::npos || text[open] != '(') continue;
        const auto arguments = Arguments(text, open);
        for (const auto& [index, kind] : found->second) {
            if (static_cast<std::size_t>(index) > arguments.size()) break;
            const auto& [argument, offset] = arguments[index - 1];
            std::string name;
            std::size_t skipped = 0;
            if (!Literal(argument, name, skipped)) {
                // An entry means nothing without the literal area before it.
                if (kind == ScriptNameKind::Area) break;
                continue;
            }
            if (kind == ScriptNameKind::Entry) {
                names.back().entry = name;
                continue;
            }
            // A reply that ends the talk names no state.
            if (kind == ScriptNameKind::TalkState && name.empty()) continue;
            const std::size_t start = offset + skipped;
            names.push_back({found->first, kind, name, "", lines.LineOf(start), start});
        }
    }
    return names;
}

}  // namespace DRAV
