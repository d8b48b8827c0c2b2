/*
 * Lexes the script's source with comments dropped, then looks for each bare name followed by "("
 * that the native function table lists. It splits that call's arguments at top-level commas and
 * keeps each lone plain string literal at an index the table names. An entry literal is attached
 * to the area name kept just before it. ModuleDefinesName then checks one found name against the
 * module's own lookups.
 */
#include "engine/check/script_names.h"

#include "engine/script_functions/script_function_lists.h"
#include "rules/definitions/faction.h"
#include "rules/items/item_template.h"
#include "rules/magic/spell.h"
#include "rules/module.h"
#include "script/lua_lexer.h"
#include "script/lua_script.h"

namespace DRAV {
namespace {

bool IsSymbol(const LuaToken& token, std::string_view text, std::string_view symbol) {
    return token.kind == LuaTokenKind::Symbol && token.Text(text) == symbol;
}

// The arguments of the call whose "(" is tokens[open], each as the range of its
// tokens; empty when the call does not close.
std::vector<std::pair<std::size_t, std::size_t>> Arguments(const std::vector<LuaToken>& tokens, std::string_view text,
                                                           std::size_t open) {
    // Depth counts any opening bracket and any closer alike, without matching kinds, so a comma
    // inside a nested call or table does not split: f(a, g(b, c)) gives two ranges, "a" and "g ( b
    // , c )". An empty f() gives no range.
    std::vector<std::pair<std::size_t, std::size_t>> arguments;
    std::size_t start = open + 1;
    int depth = 0;
    for (std::size_t at = open + 1; at < tokens.size(); ++at) {
        const LuaToken& token = tokens[at];
        if (token.kind != LuaTokenKind::Symbol) continue;
        const std::string_view symbol = token.Text(text);
        if (symbol == "(" || symbol == "{" || symbol == "[") {
            ++depth;
        } else if (depth > 0 && (symbol == ")" || symbol == "}" || symbol == "]")) {
            --depth;
        } else if (depth == 0 && (symbol == "," || symbol == ")")) {
            if (at > start || symbol == ",") arguments.emplace_back(start, at);
            if (symbol == ")") return arguments;
            start = at + 1;
        }
    }
    // Running out of tokens before the closing ")" gives an empty list, so the index check below
    // drops every named argument of that call.
    return {};
}

}  // namespace

std::vector<ScriptName> FindScriptNames(const CLuaScript& script) {
    const std::string_view text = script.GetSource();
    std::vector<LuaToken> tokens;
    CLuaLexer lexer(text);
    for (LuaToken token = lexer.Next(); token.kind != LuaTokenKind::End; token = lexer.Next())
        if (token.kind != LuaTokenKind::Comment) tokens.push_back(token);

    std::vector<ScriptName> names;
    for (std::size_t at = 0; at + 1 < tokens.size(); ++at) {
        if (tokens[at].kind != LuaTokenKind::Name || !IsSymbol(tokens[at + 1], text, "(")) continue;
        // A field or a method of that name, or a function the script defines, is not the game's.
        if (at > 0 && (IsSymbol(tokens[at - 1], text, ".") || IsSymbol(tokens[at - 1], text, ":") ||
                       tokens[at - 1].Text(text) == "function"))
            continue;
        const std::string_view function = tokens[at].Text(text);
        const std::span<const CScriptNameArgument> named = GetScriptNameArguments(function);
        if (named.empty()) continue;
        const auto arguments = Arguments(tokens, text, at + 1);
        for (const auto& [index, kind] : named) {
            // Table indexes count from 1; the first one past the call's last argument ends the
            // scan of this call.
            if (static_cast<std::size_t>(index) > arguments.size()) break;
            const auto [first, last] = arguments[static_cast<std::size_t>(index) - 1];
            const LuaToken& literal = tokens[first];
            // Only an argument that is a single plain string token counts; a variable, a
            // concatenation or any other expression is passed over.
            if (last != first + 1 || literal.kind != LuaTokenKind::String || !literal.plain) {
                // An entry means nothing without the literal area before it.
                if (kind == ScriptNameKind::Area) break;
                continue;
            }
            std::string name(literal.Value(text));
            if (kind == ScriptNameKind::Entry) {
                // The entry goes to the name just kept when that is an area; with no area before
                // it, the entry is dropped.
                if (!names.empty() && names.back().kind == ScriptNameKind::Area) names.back().entry = std::move(name);
                continue;
            }
            // A reply that ends the talk names no state.
            if (kind == ScriptNameKind::TalkState && name.empty()) continue;
            // Entry starts empty and is filled only if an entry literal follows; where comes from
            // the literal's own line.
            names.push_back({std::string(function), kind, std::move(name), "", script.Where(literal.line)});
        }
    }
    return names;
}

bool ModuleDefinesName(const CModule& module, ScriptNameKind kind, const std::string& name) {
    switch (kind) {
        case ScriptNameKind::Item: return FindItemTemplate(module.GetItemTemplates(), name) != nullptr;
        // An empty name is accepted here; any other name falls through to the quest lookup.
        case ScriptNameKind::QuestOrNone:
            if (name.empty()) return true;
            [[fallthrough]];
        case ScriptNameKind::Quest: return module.GetQuests().count(name) != 0;
        case ScriptNameKind::JournalEntry: return module.GetJournalTexts().count(name) != 0;
        case ScriptNameKind::Spell: return FindSpell(module.GetSpells(), name) != nullptr;
        case ScriptNameKind::Faction: return FindFaction(module.GetFactions(), name) != nullptr;
        case ScriptNameKind::Area:
        case ScriptNameKind::Entry:
        case ScriptNameKind::TalkState: break;
    }
    return true;
}

}  // namespace DRAV
