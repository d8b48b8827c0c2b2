/*
 * Builds the message for a name the game lacks: the function's name, the kind's noun, the quoted
 * name, and the place it was looked up.
 */
#include "script/script_name_kind.h"

#include "common/refusal_text.h"

namespace DRAV {

std::string UnknownNameText(std::string_view function, ScriptNameKind kind, std::string_view name) {
    const char* noun = "";
    // Quest and QuestOrNone share the noun "quest"; every enumerator has a case, so `noun` stays
    // empty only for a value outside the enum.
    switch (kind) {
        case ScriptNameKind::Item: noun = "item"; break;
        case ScriptNameKind::Quest:
        case ScriptNameKind::QuestOrNone: noun = "quest"; break;
        case ScriptNameKind::JournalEntry: noun = "journal entry"; break;
        case ScriptNameKind::Spell: noun = "spell"; break;
        case ScriptNameKind::Faction: noun = "faction"; break;
        case ScriptNameKind::Area: noun = "area"; break;
        case ScriptNameKind::Entry: noun = "entry"; break;
        case ScriptNameKind::TalkState: noun = "talk state"; break;
    }
    // A talk state is looked up in the partner's conversation, anything else in
    // the module's files.
    const char* lack = kind == ScriptNameKind::TalkState ? "which its conversation lacks" : "which no file defines";
    return std::string(function) + " names the " + noun + " " + DRAVCommon::QuotedPiece(name) + ", " + lack;
}

}  // namespace DRAV
