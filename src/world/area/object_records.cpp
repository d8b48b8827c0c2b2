/*
 * Captures and restores what play changed about an area's objects: the items they hold and their
 * lock and trap states, each record keyed by definition key and the object's cell. A record is
 * built either from a live object or from a saved element. Save writes fields in exactly the order
 * the reading constructor takes them, so the two must change together. Items read from a save are
 * made anew with fresh ids, and a pile's optional place follows its items inside the stack
 * element.
 */
#include "world/area/object_records.h"

#include "common/data_file_reader.h"
#include "common/data_file_writer.h"
#include "common/exception.h"
#include "rules/module.h"
#include "rules/vocabulary/read_word.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"
#include "world/item.h"
#include "world/object.h"

namespace DRAV {

void ObjectCell(const CObject& object, std::int32_t& column, std::int32_t& row) {
    // The cast truncates toward zero, so a coordinate of -1.0 lands in cell 0, not -1.
    column = static_cast<std::int32_t>(object.GetX() / kCellSize);
    row = static_cast<std::int32_t>(object.GetY() / kCellSize);
}

CObjectItemStack::CObjectItemStack(const CObject& object)
    : definitionKey(object.GetTemplate().GetKey()), items(object.GetItems()) {
    ObjectCell(object, column, row);
    // Only piles keep an exact position; other objects are found again by cell alone.
    if (definitionKey == kPileTemplate) place.emplace(object.GetX(), object.GetY());
}

CObjectItemStack::CObjectItemStack(DRAVCommon::CDataFileReader& reader, CGame* game, const CModule& module) {
    reader.BeginBlock("stack");
    definitionKey = reader.ReadWordOrEmpty();
    column = reader.ReadInt();
    row = reader.ReadInt();
    // Items come as groups of key, count and expiry, read for as long as BeginGroup finds another.
    while (reader.BeginGroup(3, true)) {
        // Checked against the items already read, before another one is added.
        RequireRoomInSavedList(reader, items.size());
        const std::string key = ReadKeyOrEmpty(reader, "an item key");
        const std::uint32_t count = ReadItemCount(reader);
        const std::uint32_t expiry = reader.ReadUInt();
        // Without a game, each item gets a default-constructed id.
        const ThingId id = game ? game->NewThingId(THING_ITEM) : ThingId{};
        items.push_back(module.CreateItem(key, static_cast<std::int32_t>(count), id, expiry));
    }
    if (reader.IsBlock("place")) {
        reader.BeginBlock("place");
        // Within its own cell, where play lets items fall.
        const double x = reader.ReadDouble(column * kCellSize, (column + 1.0) * kCellSize, "a pile's place east");
        const double y = reader.ReadDouble(row * kCellSize, (row + 1.0) * kCellSize, "a pile's place south");
        if (definitionKey != kPileTemplate) reader.Fail(DRAV_ERR_BAD_DATA, "a place of an object that is no pile");
        // The range given to ReadDouble admits the cell's far edge, which belongs to the next
        // cell, so that edge is refused here: with column 2, x must be at least 2 cells' width and
        // below 3.
        if (x == (column + 1.0) * kCellSize || y == (row + 1.0) * kCellSize)
            reader.Fail(DRAV_ERR_BAD_DATA, "a pile's place on the next cell");
        place.emplace(x, y);
        reader.EndBlock();
    }
    reader.EndBlock();
}

void CObjectItemStack::Save(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("stack");
    // Key, column, row, item groups, then the optional place: the order the reading constructor
    // expects.
    writer.WriteWordOrZero(definitionKey);
    writer.WriteValue(column);
    writer.WriteValue(row);
    for (const std::shared_ptr<CItem>& item : items) {
        writer.BeginGroup(3);
        writer.WriteWord(item->GetTemplate().GetKey());
        // Written unsigned, as ReadItemCount reads it back.
        writer.WriteValue(static_cast<std::uint32_t>(item->GetCount()));
        writer.WriteValue(item->GetExpiryTick());
    }
    if (place) {
        writer.BeginBlock("place");
        writer.WriteDouble(place->first);
        writer.WriteDouble(place->second);
        writer.EndBlock();
    }
    writer.EndBlock();
}

CObjectLocksAndTraps::CObjectLocksAndTraps(const CObject& object) : definitionKey(object.GetTemplate().GetKey()) {
    ObjectCell(object, column, row);
    // A lock value of 0 means there is no lock, which counts as unlocked, like the field's
    // default.
    unlocked = object.GetLockValue() == 0 || object.IsUnlocked();
    // Without a trap, trapHidden and trapReadyTick keep false and 0. The removed flag is not taken
    // from the object and stays false.
    if (const std::shared_ptr<CTrap>& trap = object.GetTrap()) {
        trapHidden = trap->IsHidden();
        trapReadyTick = trap->GetReadyTick();
    }
}

CObjectLocksAndTraps::CObjectLocksAndTraps(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("lockandtrap");
    definitionKey = reader.ReadWordOrEmpty();
    column = reader.ReadInt();
    row = reader.ReadInt();
    // Read in Save's order: removed, unlocked, trapHidden, then trapReadyTick.
    removed = reader.ReadBool();
    unlocked = reader.ReadBool();
    trapHidden = reader.ReadBool();
    trapReadyTick = reader.ReadUInt();
    reader.EndBlock();
}

void CObjectLocksAndTraps::Save(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("lockandtrap");
    writer.WriteWordOrZero(definitionKey);
    writer.WriteValue(column);
    writer.WriteValue(row);
    writer.WriteBool(removed);
    writer.WriteBool(unlocked);
    writer.WriteBool(trapHidden);
    writer.WriteValue(trapReadyTick);
    writer.EndBlock();
}

}  // namespace DRAV
