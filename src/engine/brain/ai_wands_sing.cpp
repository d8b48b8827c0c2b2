/*
 * Two AIs that each wrap a backup AI: the wands AI fires the most valuable usable wand at the
 * nearest enemy and hands the actor to its backup when no wand is workable or worth firing, and
 * the sing AI lets its backup act every tick, then keeps a chosen musical power running.
 * CAIWithBackup owns the backup, forwards spell pruning to it, and nests the backup's saved state
 * inside the wrapper's own block, after whatever the wrapper keeps of its job.
 */
#include "engine/brain/ai_wands_sing.h"

#include <string>
#include <utility>

#include "common/exception.h"
#include "common/trace.h"
#include "engine/brain/ai_spell_use.h"
#include "rules/items/item_template.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/item.h"
#include "world/order.h"
#include "world/tile.h"

namespace DRAV {
namespace {

// stateBlock + 3 skips the "ai-" prefix, so "ai-wands" gives a message naming a "wands" AI.
std::shared_ptr<CAI> RequireBackup(std::shared_ptr<CAI> backup, const char* stateBlock) {
    // The block is "ai-" and the AI's type word.
    if (!backup)
        throw CDRAVException(DRAV_ERR_UNEXPECTED, std::string("a ") + (stateBlock + 3) + " AI needs a backup AI");
    return backup;
}

}  // namespace

CAIWithBackup::CAIWithBackup(DRAVCommon::CDataFileReader& reader, const char* stateBlock)
    : m_backup(ReadElement(reader)), m_stateBlock(stateBlock) {}

CAIWithBackup::CAIWithBackup(std::shared_ptr<CAI> backup, const char* stateBlock)
    : m_backup(RequireBackup(std::move(backup), stateBlock)), m_stateBlock(stateBlock) {}

void CAIWithBackup::DropUnknownSpells(const SpellMap& spells, const std::string& owner) {
    m_backup->DropUnknownSpells(spells, owner);
}

void CAIWithBackup::LoadState(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock(m_stateBlock);
    // Own state is read only when the next item is a plain value; when it is the backup's block or
    // the end, as in a save that kept none, it is skipped.
    if (!reader.AtBlockEnd() && !reader.IsAnyBlockStart()) LoadOwnState(reader);
    m_backup->LoadState(reader);
    reader.EndBlock();
}

void CAIWithBackup::SaveState(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock(m_stateBlock);
    SaveOwnState(writer);
    m_backup->SaveState(writer);
    writer.EndBlock();
}

void CAIWands::LoadOwnState(DRAVCommon::CDataFileReader& reader) { m_outOfWands = reader.ReadBool(); }

void CAIWands::SaveOwnState(DRAVCommon::CDataFileWriter& writer) const { writer.WriteBool(m_outOfWands); }

void CAISing::LoadOwnState(DRAVCommon::CDataFileReader& reader) { m_song.Load(reader); }

void CAISing::SaveOwnState(DRAVCommon::CDataFileWriter& writer) const {
    if (m_song.IsKept()) m_song.Save(writer);
}

CAIWands::CAIWands(DRAVCommon::CDataFileReader& reader) : CAIWithBackup(reader, "ai-wands") {}

CAIWands::CAIWands(std::shared_ptr<CAI> backup) : CAIWithBackup(std::move(backup), "ai-wands") {}

// Only the backup is copied; the clone starts with m_outOfWands false.
CAI* CAIWands::CloneInto(CAIRoom& room) const { return room.Make<CAIWands>(m_backup->Clone()); }

CAISing::CAISing(DRAVCommon::CDataFileReader& reader) : CAIWithBackup(reader, "ai-sing") {}

CAISing::CAISing(std::shared_ptr<CAI> backup) : CAIWithBackup(std::move(backup), "ai-sing") {}

CAI* CAISing::CloneInto(CAIRoom& room) const { return room.Make<CAISing>(m_backup->Clone()); }

void CAIWands::IssueOrders(CEngine& engine, CActor& actor) {
    // While the backup drives it acts first, and the search below still runs, so wands are looked
    // at again on any tick it leaves the actor idle.
    if (m_outOfWands) m_backup->IssueOrders(engine, actor);
    if (actor.GetActionState() == ACTION_PAUSE) {
        if (actor.GetCurrentOrder()) actor.CancelOrders();
        return;
    }
    // Random cancels skip the attack cycle so a blow under way finishes.
    if (actor.GetActionState() != ACTION_WIND_UP && actor.GetActionState() != ACTION_STRIKE && RandomCancel()) {
        actor.CancelOrders();
        return;
    }
    // While any order stands, wands are not looked at.
    if (actor.GetCurrentOrder()) return;
    const CActor* target = FindTarget(actor, TARGET_ENEMIES, nullptr, 0.0);
    bool workable = false;
    const CItem* wand = nullptr;
    ThingId aim = 0;
    for (const auto& item : actor.GetBackpackItems()) {
        // A wand the actor cannot work would be refused every tick, and the actor
        // would never fall back to its backup AI.
        if (item->GetTemplate().GetKind() != ITEM_WAND || !actor.CanUseMagicItem(*item, false)) continue;
        workable = true;
        // A wand counts as workable even with no enemy, and only a strictly more valuable one
        // replaces the current pick, so of equal-value wands the earlier one is kept.
        if (!target || (wand && item->GetTemplate().GetValue() <= wand->GetTemplate().GetValue())) continue;
        const ThingId at = WandAim(*item, actor, *target);
        // A wand whose aim is 0 would change nothing and is passed over, though it still counted
        // as workable.
        if (at == 0) continue;
        wand = item.get();
        aim = at;
    }
    if (!workable) {
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s out of wands, switch to backup AI\n", actor.GetName().c_str());
        // The backup then runs from the next tick on, at the top of IssueOrders.
        m_outOfWands = true;
        return;
    }
    if (!target) return;
    if (!wand) {
        // Wands left, but none would change anything: the backup AI fights on, and
        // the wands are looked at again whenever it leaves the actor idle.
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s has no wand worth using on %s, switch to backup AI\n",
                   actor.GetName().c_str(), target->GetName().c_str());
        // The backup is called here only on the tick the flag turns on; when it was already on,
        // the backup ran at the top of this call.
        if (!std::exchange(m_outOfWands, true)) m_backup->IssueOrders(engine, actor);
        return;
    }
    // A wand worth firing takes the actor back from the backup.
    m_outOfWands = false;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s issues use wand (%s) order against %s\n", actor.GetName().c_str(),
               wand->GetTemplate().GetName().c_str(), target->GetName().c_str());
    actor.PushOrder(std::make_shared<CUseOrder>(USE_ITEM, wand->GetId(), aim), false);
}

ThingId CAIWands::WandAim(const CItem& wand, const CActor& actor, const CActor& target) {
    const CSpell& spell = RequireItemSpell(wand);
    // A self-targeted spell is judged on the wielder, any other on the target.
    if (SpellChangesNothing(spell, spell.GetTargetType() == SPELL_TARGET_SELF ? actor : target)) return 0;
    if (spell.GetTargetType() != SPELL_TARGET_TILE) return target.GetId();
    // A wand of a tile spell is aimed at the cell the enemy stands in: an actor is no
    // target for it, and the cast would fail.
    const CArea* area = target.GetArea();
    // The cell is the truncated position over 2.5: a target at (7.0, 3.0) stands in cell (2, 1);
    // no area or no tile there gives 0.
    const CTile* tile = area ? area->GetTile(static_cast<std::uint32_t>(target.GetX() / 2.5),
                                             static_cast<std::uint32_t>(target.GetY() / 2.5))
                             : nullptr;
    return tile ? tile->GetId() : 0;
}

void CAISing::IssueOrders(CEngine& engine, CActor& actor) {
    // The backup acts first every tick; the song only adds a power, without touching its orders.
    m_backup->IssueOrders(engine, actor);
    m_song.TakeUpSaved(actor);
    if (!m_song.IsChosen()) {
        const CSpell* best = nullptr;
        for (const CSpell* spell : actor.GetSpells()) {
            if (!spell->HasFlag(SPELL_POWER) || spell->GetSchool() == SKILL_SNEAK ||
                spell->GetSaveDamageType().category != DAMAGE_MUSICAL || !actor.MeetsSpellRequirements(*spell) ||
                !actor.CanUsePower(*spell))
                continue;
            // The highest energy cost wins, a tie going to the later spell; the choice, even of
            // none, is made once.
            if (!best || spell->GetEnergyCost() >= best->GetEnergyCost()) best = spell;
        }
        SetChosenSong(best);
    }
    const CSpell* song = m_song.Get();
    // A song starts only when no power is on and the actor has the energy for it.
    if (song && !actor.GetCurrentPower() && song->GetEnergyCost() <= actor.GetEnergy())
        actor.PushInstantOrder(std::make_shared<CPowerOrder>(song->GetKey()));
}

}  // namespace DRAV
