/*
 * Builds the actor sheet's abilities page: a group with a "Hide Unusable Abilities" check button
 * and a "Reset Actions" button, placed with a group holding two spell lists titled Spells and
 * Powers, all centred on the page. Ids from kFirstAbility to kLastAbility index the actor's spell
 * list. Alt-click uses that mapping to open a spell page, and drag-and-drop uses it to bind a cast
 * action to a quick-action slot. OnSuspend saves each list's scroll position, and the next
 * FillLists restores it and then zeroes it, so a saved place lasts for one refill. Other button
 * and alt-click ids go to CBaseActorDlg2.
 */
#include "game/dialogs/sheet/actor_spells_dlg.h"

#include <algorithm>

#include "game/app.h"
#include "game/dialogs/sheet/spell_dlg.h"
#include "rules/magic/spell.h"
#include "ui/element_info.h"
#include "ui/ui_action_window.h"
#include "ui/ui_button.h"
#include "ui/ui_group.h"
#include "ui/ui_manager.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_spell_list.h"
#include "world/actor.h"

namespace {

using namespace DRAVUI;

constexpr int kButtonHeight = 32;
constexpr int kVisibleRows = 6;
constexpr int kClickSound = 0;
// Quick-action kind written into a slot before the ability's key, so the slot casts that ability.
constexpr int kCastKind = CDRAVActorInfo::kKindCast;

// The list's first row back at `position`, held to what the list can scroll.
void Restore(CUISpellListWindow& list, int position) {
    CUIScrollBar& bar = list.ScrollBar();
    // The position is raised to 0 before the unsigned cast so a negative value cannot wrap to a
    // huge row, then capped at the bar's range; e.g. 9 with a range of 4 becomes 4, and -3 becomes
    // 0.
    bar.m_position = std::min(static_cast<std::uint32_t>(std::max(position, 0)), bar.m_range);
    // The thumb is redrawn from the new position; setting m_position alone would leave it showing
    // the old place.
    bar.UpdateThumb();
}

}  // namespace

void CActorSpellsDlg::CreatePage(RECT page, CUIManager& container) {
    const auto config = container.GetConfig();
    // Button width and the column count of each list both come from the config's choice between
    // its two values.
    const int buttonWidth = config->Pick(256, 192);
    const int columns = config->Pick(8, 5);

    auto buttons = std::make_shared<CUIGroup>("", true, false, 0u, 16, config);
    auto hide = std::make_shared<CUICheckButton>(config, kHideUnusable, "Hide Unusable Abilities", false);
    hide->SetSize(buttonWidth, kButtonHeight);
    buttons->AddChild(hide);
    // The groups hold the shared pointers; the dialog keeps only raw ones for later reads.
    m_hideUnusable = hide.get();
    auto reset = std::make_shared<CUITextButton>(kResetActions, "Reset Actions", config);
    reset->SetSize(buttonWidth, kButtonHeight);
    buttons->AddChild(reset);

    auto lists = std::make_shared<CUIGroup>("", true, false, 0u, 16, config);
    auto spells = std::make_shared<CUISpellListWindow>(config, 0, columns, kVisibleRows, true, false, "Spells", true);
    auto powers = std::make_shared<CUISpellListWindow>(config, 0, columns, kVisibleRows, false, true, "Powers", true);
    m_spells = spells.get();
    m_powers = powers.get();
    lists->AddChild(spells);
    lists->AddChild(powers);

    auto column = std::make_shared<CUIGroup>("", false, false, 0u, 16, config);
    column->AddChild(buttons);
    column->AddChild(lists);
    container.AddElement(column);
    column->CenterOn(RectCenter(page));

    // Filled last, once m_hideUnusable and both lists exist, since FillLists reads all three.
    FillLists();
}

void CActorSpellsDlg::FillLists() {
    // One check state filters both lists, so toggling it refilters spells and powers together.
    const bool usableOnly = m_hideUnusable->m_checked;
    m_spells->Fill(*m_actor, kFirstAbility, usableOnly);
    // Restored after Fill so the clamp in Restore uses the range of the rows just filled.
    Restore(*m_spells, m_savedSpellsPosition);
    m_powers->Fill(*m_actor, kFirstAbility, usableOnly);
    Restore(*m_powers, m_savedPowersPosition);
    // Zeroed so a later refill, such as from toggling the check button, starts at the top unless
    // OnSuspend saves a place again.
    m_savedSpellsPosition = 0;
    m_savedPowersPosition = 0;
}

// Ids count along the actor's spell list from kFirstAbility; e.g. kFirstAbility + 2 is the third
// entry. False for ids outside the range or past the list's end; `ability` may be null to test the
// id only.
bool CActorSpellsDlg::GetAbilityOfId(int id, const DRAV::CSpell** ability) const {
    if (id < kFirstAbility || id > kLastAbility) return false;
    const DRAV::SpellList spells = m_actor->GetSpells();
    const auto index = static_cast<std::size_t>(id - kFirstAbility);
    // An id beyond the list names no ability: the lists are built from it.
    if (index >= spells.size()) return false;
    if (ability) *ability = spells[index];
    return true;
}

bool CActorSpellsDlg::OnButton(int id) {
    const auto& audio = m_app->GetAudio();
    switch (id) {
        case kHideUnusable:
            FillLists();
            if (audio) audio->PlaySound(kClickSound);
            return false;
        case kResetActions:
            m_app->ResetQuickActions(*m_actor);
            if (audio) audio->PlaySound(kClickSound);
            // The bar may be absent; every use of m_quickActionBar in this file checks it first.
            if (m_quickActionBar) m_quickActionBar->ClearFilled();
            return false;
        default:
            return CBaseActorDlg2::OnButton(id);
    }
}

bool CActorSpellsDlg::OnAltClick(int id) {
    const DRAV::CSpell* ability = nullptr;
    if (GetAbilityOfId(id, &ability)) {
        m_app->SetDialog(false, std::make_shared<CSpellDlg>(m_app, *ability, m_actor));
        return false;
    }
    return CBaseActorDlg2::OnAltClick(id);
}

// Lights the quick-action bar as a drop target only for an ability the actor can use now; other
// abilities drag with no highlight.
void CActorSpellsDlg::OnBeginDrag(int id) {
    const DRAV::CSpell* ability = nullptr;
    if (GetAbilityOfId(id, &ability) && m_quickActionBar && IsAbilityUsable(*ability, *m_actor))
        m_quickActionBar->SetFlag(UIF_SELECTED, true);
}

void CActorSpellsDlg::OnEndDrag() {
    if (m_quickActionBar) m_quickActionBar->ClearFilled();
}

void CActorSpellsDlg::OnDrop(int sourceId, int targetId) {
    // Clears the highlight first, so every drop ends it, even one that assigns nothing.
    OnEndDrag();
    int slot = 0;
    const DRAV::CSpell* ability = nullptr;
    // The target must be an assignable slot, from kFirstAssignableSlot up to but not including
    // kSlotCount, and the source must be an ability; otherwise nothing changes.
    if (!GetQuickActionSlotOfId(targetId, &slot) || slot < kFirstAssignableSlot ||
        slot >= CUIActionWindow2::kSlotCount || !GetAbilityOfId(sourceId, &ability))
        return;
    // Whether the actor can cast it now is the cast's business, not the slot's.
    m_app->SetQuickActionKind(*m_actor, kCastKind, slot);
    // Kind and spell key go to the same slot, and the key, not a pointer, is what the slot keeps.
    m_app->SetQuickActionSpell(*m_actor, ability->GetKey(), slot);
    if (const auto& audio = m_app->GetAudio()) audio->PlaySound(kClickSound);
    if (m_quickActionBar) m_quickActionBar->ClearFilled();
}

void CActorSpellsDlg::OnSuspend() {
    // Null checks cover a suspend before CreatePage has built the lists.
    if (m_spells) m_savedSpellsPosition = static_cast<int>(m_spells->ScrollBar().m_position);
    if (m_powers) m_savedPowersPosition = static_cast<int>(m_powers->ScrollBar().m_position);
}
