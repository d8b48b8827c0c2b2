// The wizard console's operations: changing the running game directly while a
// module is being tried out.

#include "engine/engine.h"

#include <utility>

#include "common/exception.h"
#include "rules/module.h"
#include "rules/items/item_template.h"
#include "rules/vocabulary/skills.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/events/event.h"
#include "world/game.h"
#include "world/item.h"

namespace DRAV {
namespace {

// The cell of the first living member, (0, 0) when the whole party is dead.
std::pair<std::uint32_t, std::uint32_t> FirstLivingCell(const CGame& game) {
    // Goes through the party list in order and truncates the first living member's position to
    // whole cells.
    for (const auto& member : game.GetParty())
        if (member->GetActionState() != ACTION_DEAD)
            return {static_cast<std::uint32_t>(member->GetX() / kCellSize),
                    static_cast<std::uint32_t>(member->GetY() / kCellSize)};
    return {0, 0};
}

}  // namespace

// A name the module rejects ends in a notice. A made item is tagged and goes to the first member
// of the party list, without checking whether that member lives.
void CEngine::WizardCreateItem(const std::string& name, std::uint32_t count) {
    CGame& game = Game();
    std::shared_ptr<CItem> item;
    try {
        item = Module().CreateItem(name, static_cast<std::int32_t>(count), game.NewThingId(5), 0);
    } catch (const CDRAVException&) {
        game.PushMessage(MESSAGE_NOTICE, "Wizard: No such item.");
        return;
    }
    if (game.GetParty().empty()) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "the wizard has no party to give to");
    const std::shared_ptr<CActor> receiver = game.GetParty().front();
    SetItemTag(*item);
    game.PushMessage(MESSAGE_NOTICE, "Wizard: Created " + item->GetTemplate().GetName());
    receiver->AddToBackpack(item, false);
}

// An unknown skill key ends in a notice; otherwise the skill is added and InscribeScroll is run on
// the actor.
void CEngine::WizardSetSkill(CActor& actor, const std::string& skillKey) {
    CGame& game = Game();
    SkillId skill{};
    try {
        skill = ParseSkill(skillKey);
    } catch (const CDRAVException&) {
        game.PushMessage(MESSAGE_NOTICE, "Wizard: No such skill.");
        return;
    }
    actor.AddSkill(skill);
    actor.InscribeScroll(Module(), &game);
    game.PushMessage(MESSAGE_NOTICE, "Wizard: Set " + actor.GetName() + " skill " + GetSkillName(skill));
}

// Restores every member. Each one who was dead is also moved from the game's list of unplaced
// actors to the chosen cell. If any are set down, foes upon them are held back unless a fight is
// under way.
void CEngine::WizardHealParty() {
    CGame& game = Game();
    CArea& area = CurrentArea();
    // Taken before any member is restored, so it is the cell of a member alive beforehand, or (0,
    // 0) if all were dead.
    const auto [column, row] = FirstLivingCell(game);
    bool setDown = false;
    for (const auto& member : game.GetParty()) {
        const bool wasDead = member->GetActionState() == ACTION_DEAD;
        member->RestoreFully();
        if (!wasDead) continue;
        std::shared_ptr<CActor> revived = game.RemoveNonLocatedActor(*member);
        // A member with no room to stand must not vanish from both lists.
        if (area.PlaceActor(column, row, true, revived)) setDown = true;
        else game.AddNonLocatedActor(std::move(revived));
    }
    if (setDown) HoldFoesUponMembersSetDown(area);
}

// Every member is given the same cell, and the label names it. A non-empty reply from MoveParty is
// thrown as an error, so only a successful move flags the area as entered.
void CEngine::WizardMoveParty(std::uint32_t column, std::uint32_t row) {
    CArea& area = CurrentArea();
    const std::string noRoom = MoveParty(area, [&] {
        PlaceParty(
            area, [column, row](const CActor&) { return std::make_pair(column, row); },
            "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")");
    });
    if (!noRoom.empty()) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "Wizard: " + noRoom);
    Game().FlagCurrentAreaEntered();
}

// The monster appears at the first living member's cell, or at (0, 0) when none lives.
void CEngine::WizardCreateMonster(const std::string& name) {
    const auto [column, row] = FirstLivingCell(Game());
    CurrentArea().SpawnActor(Module(), name, column, row);
}

}  // namespace DRAV
