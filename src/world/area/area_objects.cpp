// What the player changed about the area's objects: contents, piles on the
// ground, picked locks, found traps and one-time traps that went off. Kept as
// records while the area is rebuilt from its file, and saved with the game.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/exception.h"
#include "rules/module.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"

namespace DRAV {

// Rebuilds the contents records from the live objects: one record for each object whose item list
// is not empty, so an emptied chest or pile leaves no record. SaveState calls it just before
// writing the records.
void CArea::CaptureItemStacks() {
    // An inactive area's records are all it still knows. A built area without
    // objects has nothing left lying about, so its list empties.
    if (!IsBuilt()) return;
    m_itemStacks.clear();
    for (const std::shared_ptr<CObject>& object : m_objects)
        if (!object->GetItems().empty()) m_itemStacks.push_back(std::make_shared<CObjectItemStack>(*object));
}

// Hands each contents record back to its object, then drops the records, because the items now
// live in the objects. Piles are made again through DropItem. Any other object must already exist
// at its recorded cell under its definition key, or the whole apply throws.
void CArea::ApplyItemStacks(const CModule& module) {
    for (const std::shared_ptr<CObjectItemStack>& stack : m_itemStacks) {
        CObject* object = nullptr;
        std::shared_ptr<CObject> pile;
        if (stack->definitionKey == kPileTemplate) {
            // With no stored place, the pile goes to the centre of its recorded cell: column 2,
            // row 3 gives x = 2.5 * kCellSize and y = 3.5 * kCellSize.
            const auto [x, y] =
                stack->place.value_or(std::pair{(stack->column + 0.5) * kCellSize, (stack->row + 0.5) * kCellSize});
            // DropItem returns a pile already lying in that cell, so two pile records for one cell
            // would merge; LoadState refuses a second pile a cell for this reason.
            pile = DropItem(module, x, y);
            object = pile.get();
        } else if (stack->column >= 0 && stack->row >= 0) {
            object = FindObjectAt(stack->definitionKey, static_cast<std::uint32_t>(stack->column),
                                  static_cast<std::uint32_t>(stack->row));
        }
        if (!object)
            throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, m_name + ": no object \"" + stack->definitionKey + "\" at (" +
                                                            std::to_string(stack->column) + " " +
                                                            std::to_string(stack->row) + ") for its items");
        for (const std::shared_ptr<CItem>& item : stack->items) object->AddItem(item);
    }
    m_itemStacks.clear();
}

// Keeps only the records marked removed, since their objects no longer exist to be captured again.
// It then adds a fresh record for every object that has a nonzero lock value or a trap.
void CArea::CaptureLocksAndTraps() {
    if (!IsBuilt()) return;
    // Records of objects gone for good stay; the others are taken afresh.
    m_locksAndTraps.erase(std::remove_if(m_locksAndTraps.begin(), m_locksAndTraps.end(),
                                         [](const auto& record) { return !record->removed; }),
                          m_locksAndTraps.end());
    for (const std::shared_ptr<CObject>& object : m_objects)
        if (object->GetLockValue() != 0 || object->GetTrap())
            m_locksAndTraps.push_back(std::make_shared<CObjectLocksAndTraps>(*object));
}

// Unlike the contents records, this list is not cleared after applying: removal records must
// survive into the next capture and save. A record whose object cannot be found at its cell
// throws.
void CArea::ApplyLocksAndTraps() {
    for (const std::shared_ptr<CObjectLocksAndTraps>& record : m_locksAndTraps) {
        CObject* object = record->column < 0 || record->row < 0
                              ? nullptr
                              : FindObjectAt(record->definitionKey, static_cast<std::uint32_t>(record->column),
                                             static_cast<std::uint32_t>(record->row));
        if (!object)
            throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, m_name + ": no object \"" + record->definitionKey +
                                                            "\" at (" + std::to_string(record->column) + " " +
                                                            std::to_string(record->row) + ") for its lock");
        // A removal record deletes the object the file just rebuilt, and the rest of the record is
        // ignored.
        if (record->removed) {
            RemoveObject(*object);
            continue;
        }
        // The unlocked flag is restored only on an object that still has a lock value.
        if (object->GetLockValue() != 0 && record->unlocked) object->SetUnlocked(true);
        if (const std::shared_ptr<CTrap>& trap = object->GetTrap()) {
            trap->SetHidden(record->trapHidden);
            trap->SetReadyTick(record->trapReadyTick);
        }
    }
}

// Writes a removal record before deleting the object, so that the next rebuild from the file, and
// any save, remove it again. RemoveObject comes last because the record is filled from the object.
void CArea::RemoveSprungTrapObject(const CObject& object) {
    auto record = std::make_shared<CObjectLocksAndTraps>();
    record->definitionKey = object.GetTemplate().GetKey();
    ObjectCell(object, record->column, record->row);
    record->removed = true;
    record->unlocked = false;
    m_locksAndTraps.push_back(std::move(record));
    RemoveObject(object);
}

// Returns the pile already lying in the cell of (x, y) if there is one; otherwise it makes a new
// unlocked pile there. The position is kept exact; only the lookup works by cell.
std::shared_ptr<CObject> CArea::DropItem(const CModule& module, double x, double y) {
    // floor, not truncation: x = -0.5 * kCellSize falls in cell -1, while truncation would put it
    // in cell 0 with the first real column.
    const auto cell = [](double at) { return static_cast<std::int64_t>(std::floor(at / kCellSize)); };
    for (const std::shared_ptr<CObject>& object : m_objects)
        if (object->GetTemplate().GetKey() == kPileTemplate && cell(object->GetX()) == cell(x) &&
            cell(object->GetY()) == cell(y))
            return object;
    const CObjectTemplate* definition = module.FindObjectTemplate(kPileTemplate);
    if (!definition) throw CDRAVException(DRAV_ERR_BAD_DATA, "no object \"pile\" is defined for dropped items");
    // The new pile gets a fresh object id and an empty name.
    auto pile = std::make_shared<CObject>(NewThingId(THING_OBJECT), this, std::string(), *definition);
    pile->SetPosition(x, y);
    pile->SetFacing(DIR_NORTH);
    pile->SetLockValue(0);
    pile->SetUnlocked(true);
    // Once in m_objects, the pile is captured like any other object by CaptureItemStacks while it
    // holds items.
    m_objects.push_back(pile);
    return pile;
}

}  // namespace DRAV
