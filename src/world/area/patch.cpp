/*
 * Parses patch elements from area data into typed action records. CPatch reads a name and a
 * trigger tag, then passes each following element to CPatchAction::Load. Load picks the concrete
 * action by the element's block name, and that action's constructor consumes the whole element.
 * Every action keeps the reader place where its element opened, so later errors can name it. An
 * unknown action name throws CDRAVException with the reader's position.
 */
#include "world/area/patch.h"

#include <algorithm>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "rules/kinds/number_bounds.h"
#include "rules/module.h"
#include "rules/vocabulary/read_word.h"
#include "script/script_loader.h"
#include "world/area/area_records.h"

namespace DRAV {

CPatchActionObject::CPatchActionObject(DRAVCommon::CDataFileReader& reader, const CModule& module)
    : CPatchAction(reader) {
    reader.BeginBlock("object");
    // A parenthesised pair gives both a template and an object name; without the group only a
    // template stands, and objectName stays empty.
    if (reader.BeginGroup(2, false)) {
        templateName = ReadKeyOrEmpty(reader, "an object template");
        objectName = ReadKeyOrEmpty(reader, "an object name");
    } else {
        templateName = ReadKeyOrEmpty(reader, "an object template");
    }
    // The position may stand in parentheses or bare.
    reader.BeginGroup(2, false);
    x = reader.ReadDouble();
    y = reader.ReadDouble();
    facing = ReadFacing(reader);
    // The lock difficulty must lie from 0 to kMostDifficulty, where 0 means no lock.
    lockValue = reader.ReadUInt(0, kMostDifficulty, "a lock's difficulty");
    // The item list is the last thing the element holds, read against the module's item templates.
    ReadItemList(reader, module.GetItemTemplates(), items);
    reader.EndBlock();
}

}  // namespace DRAV

namespace DRAV {

namespace {

// Marked noreturn, so Load can end on this call without a return statement.
[[noreturn]] void FailElement(const DRAVCommon::CDataFileReader& reader, const std::string& what) {
    throw CDRAVException(DRAV_ERR_BAD_DATA, reader.Where() + ": " + what);
}

}  // namespace

std::shared_ptr<CPatchAction> CPatchAction::Load(DRAVCommon::CDataFileReader& reader, const CModule& module) {
    // IsBlock only tests the name without consuming it; each constructor then opens the block
    // itself.
    if (reader.IsBlock("removeobject")) return std::make_shared<CPatchActionRemoveObject>(reader);
    if (reader.IsBlock("object")) return std::make_shared<CPatchActionObject>(reader, module);
    if (reader.IsBlock("encounter")) return std::make_shared<CPatchActionEncounter>(reader);
    if (reader.IsBlock("tiles")) return std::make_shared<CPatchActionTiles>(reader);
    if (reader.IsBlock("effect")) return std::make_shared<CPatchActionEffect>(reader);
    if (reader.IsBlock("opendoor")) return std::make_shared<CPatchActionDoor>(reader, true);
    if (reader.IsBlock("closedoor")) return std::make_shared<CPatchActionDoor>(reader, false);
    // Any other element stops loading with an exception that quotes the token.
    FailElement(reader, "\"" + reader.GetToken() + "\" is not a patch action");
}

CPatchActionRemoveObject::CPatchActionRemoveObject(DRAVCommon::CDataFileReader& reader)
    : CPatchAction(reader) {
    reader.BeginBlock("removeobject");
    objectName = ReadKeyOrEmpty(reader, "an object name");
    reader.EndBlock();
}

CPatchActionEncounter::CPatchActionEncounter(DRAVCommon::CDataFileReader& reader)
    : CPatchAction(reader) {
    reader.BeginBlock("encounter");
    name = ReadKeyOrEmpty(reader, "an encounter name");
    // The cell may stand in parentheses or bare; the result is ignored because both forms read the
    // same two values.
    reader.BeginGroup(2, false);
    column = reader.ReadUInt();
    row = reader.ReadUInt();
    text = reader.ReadQuoted();
    quest = ReadKeyOrEmpty(reader, "a quest name");
    respawn = reader.ReadBool();
    // If the first remaining entry is a stage block, every entry up to the end must be one.
    // Otherwise the rest of the element forms a single implicit stage.
    if (reader.IsBlock("stage")) {
        while (!reader.AtBlockEnd()) {
            reader.BeginBlock("stage");
            stages.push_back(ReadStage(reader, name));
            reader.EndBlock();
        }
    } else {
        stages.push_back(ReadStage(reader, name));
    }
    reader.EndBlock();
}

// Reads until the enclosing block ends, sorting each entry by its shape: a script block, a
// parenthesised key with a completion tag, or a bare key.
CEncounterStage CPatchActionEncounter::ReadStage(DRAVCommon::CDataFileReader& reader, const std::string& encounter) {
    CEncounterStage stage;
    while (!reader.AtBlockEnd()) {
        if (IsScriptBlock(reader)) {
            // A second script is rejected rather than replacing the first.
            if (stage.script) FailElement(reader, "an encounter stage holds a second script");
            stage.script = LoadScript(reader, "encounter " + encounter);
        } else if (reader.BeginGroup(2, false)) {
            CEncounterMonster monster;
            // The place is taken before the key is read, so it points at the key.
            monster.place = reader.Place();
            monster.key = ReadKeyOrEmpty(reader, "a monster key");
            monster.completionTag = KeptWord(reader, ReadKeyOrEmpty(reader, "a completion tag"), "a completion tag");
            stage.monsters.push_back(std::move(monster));
        } else {
            DRAVCommon::CDataFilePlace place = reader.Place();
            // The place is captured before reading moves past the key, and the completion tag
            // stays empty.
            stage.monsters.push_back({ReadKeyOrEmpty(reader, "a monster key"), std::string(), std::move(place)});
        }
    }
    return stage;
}

// The place is taken before anything is read, so it names the tile's cell.
CPatchTile::CPatchTile(DRAVCommon::CDataFileReader& reader) : place(reader.Place()) {
    ReadCellGroup(reader, "a patch tile", column, row);
    // The tile key and facing may stand grouped or bare.
    reader.BeginGroup(2, false);
    tileName = ReadKeyOrEmpty(reader, "a tile key");
    facing = ReadFacing(reader);
}

CPatchActionTiles::CPatchActionTiles(DRAVCommon::CDataFileReader& reader)
    : CPatchAction(reader) {
    reader.BeginBlock("tiles");
    while (!reader.AtBlockEnd()) tiles.push_back(std::make_shared<CPatchTile>(reader));
    reader.EndBlock();
}

CPatchActionEffect::CPatchActionEffect(DRAVCommon::CDataFileReader& reader)
    : CPatchAction(reader) {
    reader.BeginBlock("effect");
    reader.BeginGroup(2, false);
    x = reader.ReadDouble();
    y = reader.ReadDouble();
    effectName = ReadKeyOrEmpty(reader, "an effect name");
    // CEffectParams reads its own values from the same reader, after the effect name.
    params = std::make_shared<DRAVGraph::CEffectParams>(reader);
    reader.EndBlock();
}

CPatchActionDoor::CPatchActionDoor(DRAVCommon::CDataFileReader& reader, bool open)
    : CPatchAction(reader), open(open) {
    // The open flag chooses both the block name expected here and the type GetType reports.
    reader.BeginBlock(open ? "opendoor" : "closedoor");
    while (!reader.AtBlockEnd()) tileNames.push_back(ReadKeyOrEmpty(reader, "a door tile key"));
    reader.EndBlock();
}

CPatch::CPatch(DRAVCommon::CDataFileReader& reader, const CModule& module) {
    reader.BeginBlock("patch");
    m_name = ReadKeyOrEmpty(reader, "a patch name");
    m_triggerTag = ReadKeyOrEmpty(reader, "a trigger tag");
    while (!reader.AtBlockEnd()) m_actions.push_back(CPatchAction::Load(reader, module));
    reader.EndBlock();
}

// A linear search for the first match; the two overloads give const and mutable lists an iterator
// of matching kind.
std::list<std::string>::const_iterator FindName(const std::list<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name);
}

std::list<std::string>::iterator FindName(std::list<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name);
}

}  // namespace DRAV
