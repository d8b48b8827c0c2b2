// Patches: changes the area file ties to quest tags, fired when the tag is set and
// applied again, silently, whenever the area is rebuilt.

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/exception.h"
#include "rules/module.h"
#include "script/script_run.h"
#include "world/area.h"
#include "world/events/event.h"
#include "world/game.h"

namespace DRAV {

// Brings each patch into line with its trigger tag as the area is built. A patch already fired is
// applied again with reapply set, so one-time effects are skipped. On a respawn, a fired patch
// whose tag is now clear is instead forgotten and not applied. A patch not yet fired whose tag is
// set fires now as a first application. A patch that is neither fired nor has its tag set waits.
void CArea::LinkPatches(const CModule& module, std::int32_t loadType, bool respawned) {
    for (const std::shared_ptr<CPatch>& patch : m_patches) {
        const bool tagSet = IsQuestTagSet(patch->GetTriggerTag());
        // FindName matches by patch name, so two patches sharing a name share one fired entry.
        const auto fired = FindName(m_firedPatches, patch->GetName());
        if (fired != m_firedPatches.end()) {
            // A respawn undoes a patch whose tag has been cleared since.
            if (respawned && !tagSet) m_firedPatches.erase(fired);
            else ApplyPatch(*patch, module, loadType, respawned, true);
        } else if (tagSet) {
            // The name is recorded before the actions run; if an action throws, the patch still
            // counts as fired.
            m_firedPatches.push_back(patch->GetName());
            ApplyPatch(*patch, module, loadType, respawned, false);
        }
    }
}

// True only for a patch keyed to exactly this tag that has not yet fired.
bool CArea::IsPatchAwaiting(const CPatch& patch, const std::string& tag) const {
    return patch.GetTriggerTag() == tag && FindName(m_firedPatches, patch.GetName()) == m_firedPatches.end();
}

bool CArea::AwaitsTag(const std::string& tag) const {
    return std::any_of(m_patches.begin(), m_patches.end(),
                       [&](const std::shared_ptr<CPatch>& patch) { return IsPatchAwaiting(*patch, tag); });
}

// Fires, as first applications, every waiting patch keyed to the tag, in list order. The waypoint
// calculator is dropped once, and only if at least one patch applied.
void CArea::TriggerTagPatches(const std::string& tag, const CModule& module) {
    bool applied = false;
    for (const std::shared_ptr<CPatch>& patch : m_patches) {
        if (!IsPatchAwaiting(*patch, tag)) continue;
        // Marking it fired first makes IsPatchAwaiting false for it, so it cannot fire twice.
        m_firedPatches.push_back(patch->GetName());
        ApplyPatch(*patch, module, AREA_LOAD_FRESH, false, false);
        applied = true;
    }
    if (applied) DropWaypointCalculator();
}

// Runs the patch's actions in order. reapply is true when the area is being rebuilt for a patch
// fired earlier. An unknown action type throws, leaving the actions before it already applied.
void CArea::ApplyPatch(const CPatch& patch, const CModule& module, std::int32_t loadType, bool respawned,
                       bool reapply) {
    for (const std::shared_ptr<CPatchAction>& action : patch.GetActions()) {
        switch (action->GetType()) {
            case PATCH_REMOVE_OBJECT:
                ApplyRemoveObjectPatch(static_cast<const CPatchActionRemoveObject&>(*action).objectName);
                break;
            case PATCH_OBJECT:
                // The third argument is true only on the first firing.
                PlaceObject(static_cast<const CPatchActionObject&>(*action), module, !reapply);
                break;
            case PATCH_ENCOUNTER: {
                const auto& encounter = static_cast<const CPatchActionEncounter&>(*action);
                // On a first firing, the encounter is loaded as fresh and not respawned. When
                // reapplying, it loads only for fresh or reactivating loads, with their own
                // arguments. The saved load types load no encounter here.
                if (!reapply) LoadOneEncounter(encounter, module, AREA_LOAD_FRESH, false);
                else if (loadType == AREA_LOAD_FRESH || loadType == AREA_LOAD_REACTIVATE)
                    LoadOneEncounter(encounter, module, loadType, respawned);
                break;
            }
            case PATCH_TILES:
                // Tiles are laid on every application, reapply included, since the grid itself is
                // rebuilt from the file.
                ApplyTilesPatch(static_cast<const CPatchActionTiles&>(*action), module);
                break;
            case PATCH_EFFECT:
                ApplyEffectPatch(static_cast<const CPatchActionEffect&>(*action), reapply);
                break;
            case PATCH_OPEN_DOOR:
            case PATCH_CLOSE_DOOR:
                SetDoorState(static_cast<const CPatchActionDoor&>(*action), reapply);
                break;
            default:
                throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "patch \"" + patch.GetName() + "\": action " +
                                                                std::to_string(action->GetType()) +
                                                                " is not supported");
        }
    }
}

// Replaces grid cells with the patch's tiles, then refreshes everything that depends on the grid:
// blocked actors, unused masters, the current area's view, and a tiles-replaced event.
void CArea::ApplyTilesPatch(const CPatchActionTiles& action, const CModule& module) {
    // Every entry is checked before the first cell changes, so a bad patch leaves the grid whole.
    std::vector<std::shared_ptr<CMasterTile>> masters;
    for (const std::shared_ptr<CPatchTile>& tile : action.tiles) {
        const CTileTemplate* definition = module.FindTileTemplate(tile->tileName);
        if (!definition)
            throw CDRAVException(DRAV_ERR_BAD_DATA,
                                 m_name + ".drav: patch tile \"" + tile->tileName + "\" is not defined");
        std::shared_ptr<CMasterTile> master;
        // A door laid by a patch starts closed, whatever its definition says.
        if (definition->GetKind() == TILE_DOOR)
            master = std::make_shared<CMasterTileDoor>(*definition, this, tile->column, tile->row, tile->facing);
        else master = std::make_shared<CMasterTile>(*definition, this, tile->column, tile->row, tile->facing);
        // The sum is done in 64 bits so it cannot wrap: a column of 4294967295 plus a width of 2
        // would wrap to 1 in 32 bits and pass the check.
        if (std::uint64_t{tile->column} + master->GetWidth() > m_columns ||
            std::uint64_t{tile->row} + master->GetDepth() > m_rows)
            throw CDRAVException(DRAV_ERR_BAD_DATA, m_name + ".drav: patch tile \"" + tile->tileName + "\" at (" +
                                                        std::to_string(tile->column) + " " +
                                                        std::to_string(tile->row) + ") reaches past the grid");
        masters.push_back(std::move(master));
    }
    for (const std::shared_ptr<CMasterTile>& master : masters) {
        // Cells hold a raw pointer to the master, which stays valid while m_masterTiles holds its
        // shared pointer.
        m_masterTiles.push_back(master);
        for (std::uint32_t x = master->GetColumn(); x < master->GetColumn() + master->GetWidth(); ++x) {
            for (std::uint32_t y = master->GetRow(); y < master->GetRow() + master->GetDepth(); ++y) {
                CTile& cell = *GetTile(x, y);
                // The cell's old door is gone; its record would point at no door.
                if (cell.IsDoor()) RemoveOpenDoor(cell);
                SetCellMaster(x, y, master.get());
            }
        }
    }
    ReplaceBlockedActors();
    PurgeUnusedMasters();
    if (m_game) {
        // The view marked stale is the game's current area, which need not be this one.
        if (CArea* current = m_game->GetCurrentArea()) current->SetViewStale(true);
        m_game->PushEvent(std::make_shared<CInfoEvent>(EVENT_TILES_REPLACED));
    }
}

void CArea::ApplyEffectPatch(const CPatchActionEffect& action, bool reapply) {
    // The visual effect plays only on a first firing, and only when the area belongs to a game.
    if (reapply || !m_game) return;
    m_game->PushEvent(std::make_shared<CEffectEvent>(action.effectName, std::shared_ptr<const DRAVGraph::CEffectParams>(action.params),
                                                     action.x, action.y));
}

// On a first firing, opens or closes every door cell whose door definition key is listed in the
// action, keeping the open-door records in step, and pushes one event. Both paths then move
// blocked actors and mark the view stale.
void CArea::SetDoorState(const CPatchActionDoor& action, bool reapply) {
    const PatchActionType type = action.GetType();
    // Guards the door cast made in ApplyPatch.
    if (type != PATCH_OPEN_DOOR && type != PATCH_CLOSE_DOOR)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "door action " + std::to_string(type));
    // Counted on every call, reapply included.
    CountMadeThing();
    // Rebuilding, the open-door records already hold what became of the patched
    // doors, closings since included; they are applied after the patches.
    if (!reapply) {
        for (std::uint32_t column = 0; column < m_columns; ++column) {
            for (std::uint32_t row = 0; row < m_rows; ++row) {
                CTile& cell = *GetTile(column, row);
                if (!cell.IsDoor()) continue;
                CMasterTileDoor* door = cell.GetDoor();
                const std::string& key = door->GetDefinition().GetKey();
                if (std::find(action.tileNames.begin(), action.tileNames.end(), key) == action.tileNames.end())
                    continue;
                if (action.open) {
                    door->SetOpen(true);
                    // An opened door also loses its lock.
                    door->SetLockValue(0);
                    AddOpenDoor(cell);
                } else {
                    door->SetOpen(false);
                    RemoveOpenDoor(cell);
                }
            }
        }
        if (m_game)
            m_game->PushEvent(std::make_shared<CInfoEvent>(action.open ? EVENT_DOORS_OPENED : EVENT_DOORS_CLOSED));
    }
    ReplaceBlockedActors();
    SetViewStale(true);
}

}  // namespace DRAV
