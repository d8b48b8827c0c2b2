/*
 * Lets the player choose a backpack item or an ability for one of an actor's quick-action slots.
 * CreateControls lays out the help button, a hover window, a preview of the slot, the energy line,
 * the backpack and ability lists and Done/Cancel, then Refresh redraws them from m_chosenItem or
 * m_chosenAbility. OnButton keeps at most one of the two chosen, and Done is shown only while one
 * is. When the dialog closes with kDone, OnClose writes the choice into the app's quick-action
 * table and selects the slot; slot 2, the "Select Action" slot, is also performed at once. List
 * cells are addressed by ids from kBackpackBase and kAbilityBase, 1000 ids each, taken as indexes
 * into the actor's lists.
 */
#include "game/dialogs/play/action_dlg.h"

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "game/app.h"
#include "game/dialogs/maps/help_dlg.h"
#include "game/dialogs/maps/help_pages.h"
#include "game/dialogs/sheet/item_dlg.h"
#include "game/dialogs/sheet/spell_dlg.h"
#include "platform/win32/virtual_keys.h"
#include "rules/items/item_template.h"
#include "rules/magic/spell.h"
#include "ui/element_info.h"
#include "ui/ui_action_element.h"
#include "ui/ui_background.h"
#include "ui/ui_button.h"
#include "ui/ui_group.h"
#include "ui/ui_hover_window.h"
#include "ui/ui_items_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_spell_list.h"
#include "ui/ui_static_text.h"
#include "world/actor.h"
#include "world/item.h"
#include "world/order.h"

namespace {

constexpr int kHelpIconImage = 77;
constexpr int kDialogHeight = 480;
constexpr int kListCellSize = 48;

// The slot's present content for the preview, straight from the quick-action table.
class TableOwner : public DRAVUI::IQuickActionOwner {
public:
    // Lets the preview show what the slot holds now, answering every query from the app's table
    // for the dialog's actor.
    TableOwner(CDRAVApp& app, DRAV::CActor& actor) : m_app(app), m_actor(actor) {}
    // Always the dialog's actor, whatever actor the game has selected.
    DRAV::CActor* GetSelectedActor() override { return &m_actor; }
    int GetQuickActionKind(const DRAV::CActor& actor, int slot) override { return m_app.GetQuickActionKind(actor, slot); }
    std::string GetQuickActionItem(const DRAV::CActor& actor, int slot) override {
        return m_app.GetQuickActionItem(actor, slot);
    }
    std::string GetQuickActionSpell(const DRAV::CActor& actor, int slot) override {
        return m_app.GetQuickActionSpell(actor, slot);
    }
    int GetCurrentQuickAction(const DRAV::CActor& actor) override { return m_app.GetCurrentQuickAction(actor); }
    // Dereferences both the engine and its module unchecked, so the preview needs a loaded module.
    const DRAV::CModule& GetModule() override { return *m_app.GetEngine()->GetModule(); }

private:
    CDRAVApp& m_app;
    DRAV::CActor& m_actor;
};

// Returns null for a negative or past-the-end index; with three items, index 3 gives null.
std::shared_ptr<DRAV::CItem> BackpackItem(const DRAV::CActor& actor, int index) {
    const DRAV::ItemPtrList& backpack = actor.GetBackpackItems();
    return index >= 0 && static_cast<std::size_t>(index) < backpack.size() ? backpack[index] : nullptr;
}

// Same bounds rule as BackpackItem, applied to the actor's spell list.
const DRAV::CSpell* Ability(const DRAV::CActor& actor, int index) {
    const DRAV::SpellList spells = actor.GetSpells();
    return index >= 0 && static_cast<std::size_t>(index) < spells.size() ? spells[index] : nullptr;
}

}  // namespace

// Keeps a pointer to the actor, so the actor must outlive the dialog.
CActionDlg::CActionDlg(CDRAVApp* app, DRAV::CActor& actor, int slot) : CDRAVDlg(app), m_actor(&actor), m_slot(slot) {}

std::string CActionDlg::GetTitle() {
    // Slot 2 gets the plain title, and other slots are numbered from 1 for the player: slot 0 is
    // titled "Select Quick Action 1".
    if (m_slot == 2) return m_actor->GetName() + " - Select Action";
    return m_actor->GetName() + " - Select Quick Action " + std::to_string(m_slot + 1);
}

void CActionDlg::CreateControls(RECT area, DRAVUI::CUIManager& container) {
    const auto config = container.GetConfig();
    // Pick chooses between the config's two layout sizes; every later offset follows the same
    // choice.
    const int width = config->Pick(800, 640);
    const RECT box = CenteredBox(area, width, kDialogHeight);
    // Turns offsets relative to the centred box into screen points.
    auto at = [&](int x, int y) { return POINT{box.left + x, box.top + y}; };

    auto help = std::make_shared<DRAVUI::CUIImageButton>(config, kHelp, kHelpIconImage);
    help->SetSize(40, 40);
    help->MoveTo(at(config->Pick(288, 224), 16));
    help->SetFlag(DRAVUI::UIF_CENTRED, true);
    container.AddElement(help);

    auto hover = std::make_shared<DRAVUI::CUIHoverWindow>(config);
    hover->MoveTo(at(16, 16));
    container.AddElement(hover);

    auto preview = std::make_shared<DRAVUI::CUIActionElement2>(config, 0, false, false);
    preview->MoveTo(at(config->Pick(400, 320), 16));
    container.AddElement(preview);
    // The container owns the widget, and the raw pointer is kept for Refresh.
    m_preview = preview.get();

    const std::int32_t maxEnergy = m_actor->GetMaxEnergy();
    // A dead actor shows 0 energy, and max clamps overuse: with a maximum of 10 and 12 used, the
    // line reads "0/10".
    const std::int32_t energy = m_actor->IsAlive() ? std::max(0, maxEnergy - m_actor->GetEnergyUsed()) : 0;
    auto energyLine = std::make_shared<DRAVUI::CUIStaticText>(
        "Energy Points: " + std::to_string(energy) + "/" + std::to_string(maxEnergy), 0, config);
    const POINT energyAt = at(config->Pick(528, 432), 20);
    energyLine->SetRect(RECT{energyAt.x, energyAt.y, energyAt.x + config->Pick(256, 192), energyAt.y + 32});
    energyLine->SetFlag(DRAVUI::UIF_FRAMED | DRAVUI::UIF_CENTRED | DRAVUI::UIF_ONE_LINE, true);
    container.AddElement(energyLine);

    // Both lists share the same grid, 7 by 5 in the first layout and 6 by 6 in the second.
    const int columns = config->Pick(7, 6);
    const int rows = config->Pick(5, 6);
    auto items = std::make_shared<DRAVUI::CUIItemsListWindow>(config, 0, "Backpack", columns, rows,
                                                              DRAVUI::CUIItemsListWindow::MODE_SHOWN);
    items->MoveTo(at(4, config->Pick(156, 124)));
    container.AddElement(items);
    m_itemList = items.get();

    auto abilities =
        std::make_shared<DRAVUI::CUISpellListWindow>(config, 0, columns, rows, true, true, "Abilities", false);
    abilities->MoveTo(at(config->Pick(404, 324), config->Pick(156, 124)));
    container.AddElement(abilities);
    m_abilityList = abilities.get();

    auto row = std::make_shared<DRAVUI::CUIGroup>("", true, false, 0u, 16, config);
    auto done = std::make_shared<DRAVUI::CUITextButton>(kDone, "Done", config);
    auto cancel = std::make_shared<DRAVUI::CUITextButton>(kCancel, "Cancel", config);
    for (const auto& button : {done, cancel}) {
        button->SetSize(config->Pick(80, 64), 32);
        row->AddChild(button);
    }
    // The Done/Cancel row is centred horizontally, 32 pixels above the box's bottom edge.
    row->CenterOn(POINT{RectCenter(box).x, box.bottom - 32});
    container.AddElement(row);
    // Kept so that Refresh can show Done only once something is chosen.
    m_doneButton = done.get();

    // Neither drawn nor hit: it only stretches the frame over the whole dialog.
    auto frame = std::make_shared<DRAVUI::CUIBackground>(config);
    // Gives the frame the exact bounds of the dialog box.
    frame->SetRect(box);
    frame->SetFlag(DRAVUI::UIF_SHOWN, false);
    container.AddElement(frame);

    // Runs last, because it needs the preview, both lists and the Done button in place.
    Refresh();
}

void CActionDlg::Refresh() {
    // Until CreateControls has run the widget pointers are null; m_preview is checked as the sign
    // that all of them are set.
    if (!m_preview) return;
    // An item choice is described as a thing; an ability choice goes through SetAbility; with
    // neither, the slot's current content from the table is shown.
    if (m_chosenItem) {
        m_preview->Reset();
        DRAVUI::ElementInfo::DescribeThing(m_preview->GetInfo(), m_chosenItem, m_actor);
        m_preview->UpdateActionHint();
        m_preview->SetSlotLabel(m_slot);
    } else if (m_chosenAbility) {
        m_preview->SetAbility(*m_actor, *m_chosenAbility);
        m_preview->SetSlotLabel(m_slot);
    } else {
        // A fresh owner is built on the stack each time, bound to this actor.
        TableOwner owner(*m_app, *m_actor);
        m_preview->SetQuickAction(*m_actor, m_slot, owner);
    }
    // Both lists are refilled on every refresh, and the stored cell id then marks the chosen cell
    // again.
    m_itemList->Fill(m_actor->GetBackpackItems(), kBackpackBase, m_actor, nullptr);
    if (m_chosenItem) m_itemList->SelectId(m_chosenItemId);
    m_abilityList->Fill(*m_actor, kAbilityBase, true);
    if (m_chosenAbility) m_abilityList->SelectId(m_chosenAbilityId);
    // Done is shown only while an item or an ability is chosen.
    m_doneButton->SetFlag(DRAVUI::UIF_SHOWN, m_chosenItem || m_chosenAbility);
}

bool CActionDlg::OnButton(int id) {
    // Only Done and Cancel return true; every other button returns false.
    if (id == kDone || id == kCancel) return true;
    if (id == kHelp) {
        m_app->SetDialog(false, std::make_shared<CHelpDlg>(m_app, kHelpAction));
        return false;
    }
    // A backpack cell: both choices are cleared first, so a refused or empty cell leaves nothing
    // chosen.
    if (id >= kBackpackBase && id < kBackpackBase + 1000) {
        m_chosenAbility = nullptr;
        m_chosenItem = nullptr;
        // The cell's index is its offset from the base: kBackpackBase + 4 is the fifth backpack
        // item.
        const auto item = BackpackItem(*m_actor, id - kBackpackBase);
        // Refused, the box over the picker says why; the picker is laid out anew,
        // with nothing chosen, when the box closes.
        if (item && m_app->RefusesOrderOverPage(*m_actor, DRAV::CUseOrder(DRAV::USE_ITEM, item->GetId(), 0),
                                                "Can't Use Item"))
            return false;
        // An empty cell still refreshes the dialog, now with nothing chosen; the sound plays only
        // for a real item.
        if (item) {
            m_chosenItem = item.get();
            m_chosenItemId = id;
            if (const auto& audio = m_app->GetAudio()) audio->PlaySound(0);
        }
        Refresh();
    } else if (id >= kAbilityBase && id < kAbilityBase + 1000) {
        m_chosenItem = nullptr;
        // Ability may return null. The id is still stored, but with no ability the preview shows
        // the table's content and Done stays hidden; the sound plays either way.
        m_chosenAbility = Ability(*m_actor, id - kAbilityBase);
        m_chosenAbilityId = id;
        Refresh();
        if (const auto& audio = m_app->GetAudio()) audio->PlaySound(0);
    }
    return false;
}

// Opens the item or spell details for the cell; a cell with nothing in it does nothing.
bool CActionDlg::OnAltClick(int id) {
    if (id >= kBackpackBase && id < kBackpackBase + 1000) {
        if (const auto item = BackpackItem(*m_actor, id - kBackpackBase))
            m_app->SetDialog(false, std::make_shared<CItemDlg>(m_app, *item, m_actor, false));
    } else if (id >= kAbilityBase && id < kAbilityBase + 1000) {
        if (const DRAV::CSpell* spell = Ability(*m_actor, id - kAbilityBase))
            m_app->SetDialog(false, std::make_shared<CSpellDlg>(m_app, *spell, m_actor));
    }
    return false;
}

bool CActionDlg::OnKey(int key, bool, int* result) {
    *result = 0;
    // VK_OEM_2 is the key that carries '?' on a US layout, matching the "? - Display help"
    // shortcut.
    if (key == static_cast<int>(VK_OEM_2)) {
        m_app->SetDialog(false, std::make_shared<CHelpDlg>(m_app, kHelpAction));
        return false;
    }
    // Escape and Enter return true with the result left at 0.
    return key == static_cast<int>(VK_ESCAPE) || key == static_cast<int>(VK_RETURN);
}

void CActionDlg::OnClose(int result) {
    // Any close other than Done, whether by Cancel or by key, leaves the quick-action table
    // unchanged.
    if (result != kDone) return;
    if (m_chosenItem) {
        m_app->SetQuickActionKind(*m_actor, CDRAVActorInfo::kKindUse, m_slot);
        // The slot stores the item's template key, not the item itself.
        m_app->SetQuickActionItem(*m_actor, m_chosenItem->GetTemplate().GetKey(), m_slot);
    } else if (m_chosenAbility) {
        m_app->SetQuickActionKind(*m_actor, CDRAVActorInfo::kKindCast, m_slot);
        m_app->SetQuickActionSpell(*m_actor, m_chosenAbility->GetKey(), m_slot);
    }
    // Every Done close selects the slot, even one that changed nothing.
    m_app->SelectQuickAction(*m_actor, m_slot);
    // Slot 2 is the "Select Action" slot, so its action is performed straight away.
    if (m_slot == 2) m_app->PerformQuickAction(*m_actor, 2);
}
