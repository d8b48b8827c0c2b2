/*
 * Inventory page of an actor sheet: a paper doll of equipment slots, the backpack, a pile or
 * container list, weight and gold figures and combat stats. It also holds a yes/no box that asks
 * before an item is wielded without proficiency. m_table resolves cell ids to items, carries out
 * drops and calls Refresh back after a change; Refresh rebuilds every widget from the actor.
 * Starting a drag highlights the places an item may go, and OnDrop clears the highlights before
 * passing the move to the table. A dominated actor gets a read-only page, with slots that cannot
 * be dragged and lists in shown mode.
 */
#include "game/dialogs/sheet/actor_inv_dlg.h"

#include <iomanip>
#include <sstream>

#include "engine/engine.h"
#include "game/app.h"
#include "game/dialogs/sheet/item_dlg.h"
#include "rules/items/item_template.h"
#include "rules/kinds/attack_info.h"
#include "rules/kinds/formulas.h"
#include "rules/kinds/modifiers.h"
#include "rules/kinds/number_texts.h"
#include "ui/element_info.h"
#include "ui/ui_action_element.h"
#include "ui/ui_action_window.h"
#include "ui/ui_background.h"
#include "ui/ui_items_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_static_text.h"
#include "ui/ui_text_element.h"
#include "world/actor.h"
#include "world/game.h"
#include "world/item.h"
#include "world/object.h"
#include "world/order.h"
#include "world/order_rule.h"

namespace {

std::string WieldQuestion(const DRAV::CActor& actor, const DRAV::CItem& item) {
    const std::string& name = item.GetTemplate().GetName();
    // The item's name appears twice, in the statement and in the question.
    return actor.GetName() + " is not proficient in the use of " + name + ". " +
           "Are you certain you wish to wield " + name + "?";
}

}  // namespace

// Holds the actor and the item by shared_ptr, so both stay alive until the player answers.
CActorInvDlgConfirmWield::CActorInvDlgConfirmWield(CDRAVApp* app, std::shared_ptr<DRAV::CActor> actor,
                                                   std::shared_ptr<DRAV::CItem> item, std::int32_t slot)
    : CYesNoDlg(app, "Wield?", WieldQuestion(*actor, *item)),
      m_actor(std::move(actor)),
      m_item(std::move(item)),
      m_slot(slot) {}

// When the slot is occupied, its item is unwielded first, because the wield order is queued after
// the unwield. Both instant orders then run, and engine events are drained so that their results
// reach the UI at once.
void CActorInvDlgConfirmWield::OnYes() {
    if (m_actor->GetEquipped(static_cast<DRAV::EquipSlot>(m_slot)))
        m_actor->PushInstantOrder(std::make_shared<DRAV::CUnwieldOrder>(m_slot));
    m_actor->PushInstantOrder(std::make_shared<DRAV::CWieldOrder>(m_item->GetId(), m_slot));
    m_app->RunInstantOrders();
    m_app->DrainEngineEvents();
}

namespace {

using namespace DRAVUI;
using Table = CInvDropTable;

constexpr int kPaperDollImage = 9;
constexpr std::uint32_t kPaperDollTint = 0x14FFFFFF;
constexpr int kCellSize = 48;
constexpr int kListRows = 6;
// Flags shared by the weight and gold boxes.
constexpr std::uint32_t kFigureFlags = UIF_FRAMED | UIF_CENTRED | UIF_ONE_LINE;

// Where each equipment slot stands on the paper doll, before the layout's offset.
constexpr POINT kSlotPlaces[DRAV::kEquipSlotCount] = {{16, 192}, {144, 192}, {80, 160}, {80, 16},
                                                       {80, 96},  {144, 128}, {16, 128}};

// Fixed notation with one digit after the point: 12.345 gives "12.3".
std::string OneDecimal(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << value;
    return text.str();
}

}  // namespace

// The dominated status is read once here, so a change while the page is open does not change what
// can be dragged.
CActorInvDlg::CActorInvDlg(CDRAVApp* app, DRAV::CActor* actor, DRAV::ThingId containerId)
    : CBaseActorDlg2(app, actor),
      m_table(*app, *actor, containerId),
      m_canChange(!actor->HasStatus(DRAV::STATUS_DOMINATED)) {
    // The table calls Refresh after each change it makes; it is a member, so the captured this
    // lives as long as the table does.
    m_table.SetRefresh([this] { Refresh(); });
}

CActorInvDlg::~CActorInvDlg() { m_slots.clear(); }

void CActorInvDlg::CreatePage(RECT page, CUIManager& container) {
    const auto config = container.GetConfig();
    auto at = [&](int x, int y) { return POINT{page.left + x, page.top + y}; };

    auto doll = std::make_shared<CUIImageBackground>(config, kPaperDollImage, kPaperDollTint);
    const POINT dollAt = at(config->Pick(48, 0), 0);
    doll->SetRect(RECT{dollAt.x, dollAt.y, page.left + config->Pick(256, 208), page.top + 352});
    container.AddElement(doll);

    // Cleared so that a second CreatePage does not add a second set of slot pointers.
    m_slots.clear();
    const int slotOffset = config->Pick(48, 0);
    for (int slot = 0; slot < DRAV::kEquipSlotCount; ++slot) {
        // Slot cells get ids kSlotBase + slot, and OnBeginDrag uses the slot number as the index
        // into m_slots.
        auto widget = std::make_shared<CUIActionElement2>(config, Table::kSlotBase + slot, true, false);
        widget->SetSize(kCellSize, kCellSize);
        widget->SetFlag(UIF_DRAGGABLE, m_canChange);
        // slotOffset shifts the whole doll, as the doll image itself is shifted.
        widget->MoveTo(at(slotOffset + kSlotPlaces[slot].x, kSlotPlaces[slot].y));
        container.AddElement(widget);
        m_slots.push_back(widget.get());
    }

    const auto listMode = m_canChange ? CUIItemsListWindow::MODE_OWN : CUIItemsListWindow::MODE_SHOWN;
    auto backpack = std::make_shared<CUIItemsListWindow>(config, Table::kBackpackList, "Backpack", 6, kListRows,
                                                         listMode);
    backpack->MoveTo(at(config->Pick(384, 240), 0));
    container.AddElement(backpack);
    m_backpackList = backpack.get();

    // Finds the container before the pile list is made; Refresh reads its result through
    // GetContainer.
    m_table.FindContainer();

    auto pile = std::make_shared<CUIItemsListWindow>(config, Table::kPileList, "", 1, kListRows, listMode);
    pile->MoveTo(at(config->Pick(816, 576), 0));
    container.AddElement(pile);
    m_pileList = pile.get();

    // Makes a framed one-line text 32 pixels high at y = 320 and returns a raw pointer; the
    // container owns the widget.
    auto figure = [&](int x, int width) {
        auto text = std::make_shared<CUIStaticText>("", 0, config);
        const POINT place = at(x, 320);
        text->SetRect(RECT{place.x, place.y, place.x + width, place.y + 32});
        text->SetFlag(kFigureFlags, true);
        container.AddElement(text);
        return text.get();
    };
    m_weightText = figure(config->Pick(368, 272), config->Pick(240, 160));
    m_goldText = figure(config->Pick(704, 496), config->Pick(240, 160));

    auto stats = std::make_shared<CUITextElement>(config, 0, "", false, true);
    const int statsHeight = config->Pick(88, 64);
    stats->SetRect(RECT{page.left, page.bottom - statsHeight, page.left + config->Pick(304, 208), page.bottom});
    container.AddElement(stats);
    m_statsText = stats.get();

    // Fills everything once the layout is complete.
    Refresh();
}

void CActorInvDlg::Refresh() {
    // Nothing has been laid out before CreatePage, and m_backpackList is the test for that.
    if (!m_backpackList) return;
    DRAV::CActor& actor = *m_actor;
    // Bounded by both the slot count and the number of widgets actually made.
    for (int slot = 0; slot < DRAV::kEquipSlotCount && slot < static_cast<int>(m_slots.size()); ++slot) {
        CUIActionElement2& widget = *m_slots[static_cast<std::size_t>(slot)];
        widget.Reset();
        if (const DRAV::CItem* item = actor.GetEquipped(static_cast<DRAV::EquipSlot>(slot))) {
            ElementInfo::DescribeThing(widget.GetInfo(), item, &actor);
            widget.UpdateActionHint();
        } else {
            // An empty slot shows its name and the hint "Drag to wield." in place of an item.
            widget.SetInfoNoAction(DRAV::CActor::GetEquipSlotName(slot), "Drag to wield.");
        }
    }
    m_backpackList->Fill(actor.GetBackpack(), Table::kBackpackBase, &actor, &actor);

    const DRAV::CObject* container = m_table.GetContainer();
    // With no container, the list is titled "Pile" and filled with an empty list.
    m_pileList->SetCaption(container ? container->GetName() : "Pile");
    m_pileList->Fill(container ? container->GetItems() : DRAV::ItemPtrList{}, Table::kPileBase, &actor, &actor);

    // The gold comes from the game, not from the actor.
    m_goldText->m_text = std::to_string(m_app->GetEngine()->GetGame()->GetGold()) + " gold";
    // Strength is the attribute plus its modifier; for example, 14 plus 2 gives 16, which is
    // passed to GetCarryCapacity.
    const std::int32_t strength = static_cast<std::int32_t>(actor.GetAttribute(DRAV::ATTR_STRENGTH)) +
                                  actor.GetModifier(DRAV::GetAttributeModifierIndex(DRAV::ATTR_STRENGTH));
    m_weightText->m_text = OneDecimal(actor.GetCarriedWeight()) + " lbs / " +
                           OneDecimal(DRAV::GetCarryCapacity(strength)) + " lbs";

    const DRAV::CAttackInfo attack = actor.GetAttackBonus(0, false, false, nullptr);
    m_statsText->SetText("Attack Bonus: " + DRAV::FormatSignedValue(attack.attackBonus) + " LINE " +
                         "Attack Damage: " + attack.GetDamageText() + " LINE " + "Defense Class: " +
                         std::to_string(actor.GetDefenseClass(false, nullptr)));
    // Every refresh clears what the quick-action bar has filled.
    if (m_quickActionBar) m_quickActionBar->ClearFilled();
}

bool CActorInvDlg::OnAltClick(int id) {
    // Any cell the table resolves to an item opens its details; ids it cannot resolve go to the
    // base class.
    if (const std::shared_ptr<DRAV::CItem> item = m_table.ItemOfId(id)) {
        m_app->SetDialog(false, std::make_shared<CItemDlg>(m_app, *item, m_actor, true));
        return false;
    }
    return CBaseActorDlg2::OnAltClick(id);
}

void CActorInvDlg::OnBeginDrag(int id) {
    const bool fromBackpack = Table::IsBackpackCell(id);
    const bool fromPile = Table::IsPileCell(id);
    const std::shared_ptr<DRAV::CItem> item = m_table.ItemOfId(id);
    // Slot highlights appear only for items dragged from the backpack or the pile, and only on
    // slots the actor can equip them in.
    if (item && (fromBackpack || fromPile))
        for (int slot = 0; slot < static_cast<int>(m_slots.size()); ++slot)
            if (m_actor->CanEquipInSlot(slot, *item)) m_slots[static_cast<std::size_t>(slot)]->SetFlag(UIF_SELECTED, true);
    // The backpack is always highlighted as a target; the pile is highlighted only when the drag
    // did not start there.
    m_backpackList->SetFlag(UIF_SELECTED, true);
    if (!fromPile) m_pileList->SetFlag(UIF_SELECTED, true);
    // The quick-action bar is highlighted only for a backpack item that the actor can use as a
    // magic item.
    if (item && fromBackpack && m_quickActionBar && m_actor->CanUseMagicItem(*item, false))
        m_quickActionBar->SetFlag(UIF_SELECTED, true);
    // A party button is highlighted when JudgeReceiver judges that member able to receive now.
    for (const auto& button : m_partyButtons)
        if (DRAV::CActor* member = GetPartyMemberOfId(button->GetId()); member && DRAV::JudgeReceiver(*m_actor, *member).fit == DRAV::OrderFit::Now)
            button->SetFlag(UIF_SELECTED, true);
}

void CActorInvDlg::OnEndDrag() {
    for (CUIActionElement2* slot : m_slots) slot->SetFlag(UIF_SELECTED, false);
    if (m_backpackList) m_backpackList->SetFlag(UIF_SELECTED, false);
    if (m_pileList) m_pileList->SetFlag(UIF_SELECTED, false);
    for (const auto& button : m_partyButtons)
        if (GetPartyMemberOfId(button->GetId()) != m_actor) button->SetFlag(UIF_SELECTED, false);
    if (m_quickActionBar) m_quickActionBar->ClearFilled();
}

void CActorInvDlg::OnDrop(int sourceId, int targetId) {
    // The highlights go first; the target's party member, looked up from the target id, goes to
    // the table along with both ids.
    OnEndDrag();
    m_table.Drop(sourceId, targetId, GetPartyMemberOfId(targetId));
}
