// Encounters: named groups of monsters an area places in stages, kept, cleared or
// renewed as the party comes and goes, and the proximity test that wakes them.

#include <string>

#include "common/exception.h"
#include "common/trace.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"

namespace DRAV {

// An encounter with no quest tag is never complete. Otherwise it counts as complete once the area
// reports its quest tag set. That decides whether it is skipped on a fresh load or cleared on a
// reactivate.
bool CArea::IsQuestComplete(const CPatchActionEncounter& encounter) const {
    return !encounter.quest.empty() && IsQuestTagSet(encounter.quest);
}

// Only the fresh and reactivate load types do anything here. For any other load type, the
// encounter is left to the actors already in the area.
void CArea::LoadOneEncounter(const CPatchActionEncounter& encounter, const CModule& module, std::int32_t loadType,
                             bool respawned) {
    const char* name = encounter.name.c_str();
    const char* quest = encounter.quest.c_str();
    if (loadType == AREA_LOAD_FRESH) {
        // The count also covers party members, so a name already used by a placed encounter, or by
        // an actor in the party, stops the load.
        if (EncounterActorsPresent(encounter.name) != 0)
            throw CDRAVException(DRAV_ERR_BAD_DATA,
                                 m_name + ".drav: encounter \"" + encounter.name + "\" is already here");
        if (IsQuestComplete(encounter)) {
            DRAV_TRACE(1, "Encounter %s, quest %s complete, don't load\n", name, quest);
            return;
        }
        // Only stage 0 is placed on arrival. Later stages come through AdvanceEncounterStage.
        LoadEncounterStage(encounter, module, 0);
    } else if (loadType == AREA_LOAD_REACTIVATE) {
        // The checks run in this order. A non-respawning encounter is never cleared, even when its
        // quest is done. A respawning one with its quest done is cleared whether or not time has
        // passed.
        if (!encounter.respawn) {
            DRAV_TRACE(1, "Encounter %s doesn't respawn, leave in its current state\n", name);
        } else if (IsQuestComplete(encounter)) {
            DRAV_TRACE(1, "Encounter %s, quest %s complete, clear\n", name, quest);
            ClearEncounter(encounter.name);
        } else if (respawned) {
            ClearEncounter(encounter.name);
            DRAV_TRACE(1, "Encounter %s, quest %s incomplete, respawn\n", name, quest);
            LoadEncounterStage(encounter, module, 0);
        }
    }
    // A saved game's actors carry the encounter's state.
}

// Each monster is made tagged with the encounter's name and the stage number, then placed near the
// encounter's cell. The at() call throws std::out_of_range for a stage the encounter does not
// have.
void CArea::LoadEncounterStage(const CPatchActionEncounter& encounter, const CModule& module, std::size_t stage) {
    for (const CEncounterMonster& monster : encounter.stages.at(stage).monsters) {
        std::shared_ptr<CActor> actor =
            CreateEncounterActor(monster.key, encounter.name, static_cast<std::int32_t>(stage), module);
        if (!monster.completionTag.empty()) actor->SetCompletionTag(monster.completionTag);
        // If placement fails, the exception leaves the monsters already placed from this stage in
        // the area.
        if (!PlaceActor(encounter.column, encounter.row, false, actor))
            throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, m_name + ".drav: no room near (" +
                                                            std::to_string(encounter.column) + " " +
                                                            std::to_string(encounter.row) + ") for encounter \"" +
                                                            encounter.name + "\"");
        // The post is taken from where PlaceActor put the actor, not from the encounter's cell.
        actor->SetPost(actor->GetX(), actor->GetY());
    }
}

// A stage past the last is ignored without error. For example, with three stages, stage 3 places
// nothing. An unknown name still throws through FindEncounter.
void CArea::AdvanceEncounterStage(const std::string& name, const CModule& module, std::size_t stage) {
    const CPatchActionEncounter& encounter = FindEncounter(name);
    if (stage < encounter.stages.size()) LoadEncounterStage(encounter, module, stage);
}

const CPatchActionEncounter& CArea::FindEncounter(const std::string& name) const {
    if (const CPatchActionEncounter* encounter = FindEncounterIfAny(name)) return *encounter;
    throw CDRAVException(DRAV_ERR_BAD_DATA, m_name + ": no encounter \"" + name + "\"");
}

// The area file's own encounters are searched first, then the encounters of fired patches in patch
// order. The first match wins, so a name found in both resolves to the file's encounter. The
// pointer stays valid only while m_encounters and the patches are unchanged.
const CPatchActionEncounter* CArea::FindEncounterIfAny(const std::string& name) const {
    for (const CPatchActionEncounter& encounter : m_encounters)
        if (encounter.name == name) return &encounter;
    for (const std::shared_ptr<CPatch>& patch : m_patches) {
        if (FindName(m_firedPatches, patch->GetName()) == m_firedPatches.end()) continue;
        for (const std::shared_ptr<CPatchAction>& action : patch->GetActions()) {
            if (action->GetType() != PATCH_ENCOUNTER) continue;
            // The cast relies on a PATCH_ENCOUNTER action being a CPatchActionEncounter.
            const auto& encounter = static_cast<const CPatchActionEncounter&>(*action);
            if (encounter.name == name) return &encounter;
        }
    }
    return nullptr;
}

// An actor with no encounter name never counts, even when the name asked for is empty.
std::size_t CArea::EncounterActorsPresent(const std::string& name) const {
    const auto belongs = [&](const std::shared_ptr<CActor>& actor) {
        return !actor->GetEncounterName().empty() && actor->GetEncounterName() == name;
    };
    std::size_t count = 0;
    for (const std::shared_ptr<CActor>& actor : m_actors) count += belongs(actor) ? 1 : 0;
    if (m_game)
        for (const std::shared_ptr<CActor>& actor : m_game->GetParty()) count += belongs(actor) ? 1 : 0;
    return count;
}

void CArea::ClearEncounter(const std::string& name) {
    DRAV_TRACE(1, "Clearing encounter %s from area %s.\n", name.c_str(), m_name.c_str());
    // The index moves on only when the actor stays, so the actor that takes an erased slot is
    // still checked. Party members are not touched.
    for (std::size_t index = 0; index < m_actors.size();) {
        const CActor& actor = *m_actors[index];
        if (!actor.GetEncounterName().empty() && actor.GetEncounterName() == name) {
            DRAV_TRACE(1, "Whack actor %s\n", actor.GetName().c_str());
            EraseActor(index);
        } else {
            ++index;
        }
    }
}

// Unlike ClearEncounter, the actors stay in the area. They are marked dead, set to leave no items,
// and given no attack target.
void CArea::RemoveEncounter(const std::string& name) {
    DRAV_TRACE(1, "Remove encounter %s from area %s.\n", name.c_str(), m_name.c_str());
    for (const std::shared_ptr<CActor>& actor : m_actors) {
        if (actor->GetEncounterName().empty() || actor->GetEncounterName() != name) continue;
        DRAV_TRACE(1, "Whack actor %s\n", actor->GetName().c_str());
        actor->SetActionState(ACTION_DEAD);
        actor->SetLeaveNoItemsFlag(true);
        actor->SetAttackTarget(0, nullptr);
    }
}

bool CArea::PartyProximityTest(const CActor& actor, CActor** other, double range) const {
    // The out value is cleared first, so every false result leaves it null.
    if (other) *other = nullptr;
    const auto column = static_cast<std::uint32_t>(actor.GetX() / kCellSize);
    const auto row = static_cast<std::uint32_t>(actor.GetY() / kCellSize);
    // An actor on a cell the party has not seen never triggers, whatever is near it.
    if (actor.GetX() < 0.0 || actor.GetY() < 0.0 || !m_seenCells.Get(column, row)) return false;
    // The first in the area's order that comes near; most candidates do not, so the
    // earliest is kept as they come rather than the candidates sorted first.
    CActor* first = nullptr;
    // The result is not the nearest actor. It is the party or friendly actor that comes first in
    // grid filing order, is not sneaking, and is within range.
    m_actorGrid.ForEachNear(actor.GetX(), actor.GetY(), range, [&](CActor& candidate) {
        const Relation relation = candidate.GetRelation();
        if (&candidate == &actor || (relation != RELATION_PARTY && relation != RELATION_FRIENDLY)) return;
        // The order check comes before the range test, so a later candidate is rejected without
        // measuring. For example, with first at order 5, a candidate at order 9 is skipped, while
        // one at order 2 is tested.
        if (first && candidate.GetGridFiling().order > first->GetGridFiling().order) return;
        if (candidate.IsSneaking() || !actor.IsWithin(candidate, range)) return;
        first = &candidate;
    });
    if (!first) return false;
    DRAV_TRACE(1, "%s (%g %g) hits proximity test (%s (%g %g))\n", actor.GetName().c_str(), actor.GetX(),
               actor.GetY(), first->GetName().c_str(), first->GetX(), first->GetY());
    if (other) *other = first;
    return true;
}

}  // namespace DRAV
