/*
 * Carries out the inventory page's drags. Element ids are decoded into an equipment slot, a
 * backpack cell or a pile cell, and each source and target pair becomes one or more instant orders
 * pushed on the actor. Each Issue call ends in Finish, which runs the queued orders through the
 * app, drains the engine's events, plays the inventory sound and calls the page's refresh
 * callback. Orders pushed one after another therefore each complete before the next is pushed.
 * Orders the rules may refuse are judged first and, when refused, shown over the page instead of
 * issued, and the nearby container is found again after gets and after drops made without a
 * container.
 */
#include "game/dialogs/sheet/inv_drop_table.h"

#include "engine/engine.h"
#include "game/app.h"
#include "game/dialogs/sheet/actor_inv_dlg.h"
#include "game/dialogs/text_dlg.h"
#include "rules/definitions/object_template.h"
#include "rules/items/item_template.h"
#include "rules/kinds/item_kinds.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/game.h"
#include "world/item.h"
#include "world/object.h"
#include "world/order.h"
#include "world/order_rule.h"

namespace {

// The page's actor is a party member; the question holds it as the party does.
std::shared_ptr<DRAV::CActor> Shared(CDRAVApp& app, DRAV::CActor& actor) {
    // A party member gets the party's own pointer, so the confirm dialog shares ownership with the
    // party.
    for (const auto& member : app.GetEngine()->GetGame()->GetParty())
        if (member.get() == &actor) return member;
    // Otherwise an aliasing pointer with an empty owner: it points at the actor but owns nothing,
    // so the actor must outlive whatever holds it.
    return std::shared_ptr<DRAV::CActor>(std::shared_ptr<void>(), &actor);
}

std::shared_ptr<DRAV::CItem> At(const DRAV::ItemPtrList& items, int index) {
    // Bounds-checked: a negative index or one at or past the end gives null; e.g. index 5 on a
    // five-item list is null.
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)]
                                                                         : nullptr;
}

}  // namespace

CInvDropTable::CInvDropTable(CDRAVApp& app, DRAV::CActor& actor, DRAV::ThingId containerId)
    : m_app(app), m_actor(actor), m_containerId(containerId) {}

void CInvDropTable::FindContainer() {
    // Cleared first so each early return leaves no container.
    m_container = nullptr;
    DRAV::CArea* area = m_actor.GetArea();
    if (!area) return;
    // A given id is tried first; if the area no longer holds that object, the search falls through
    // to a nearby one instead.
    if (m_containerId != 0) {
        m_container = area->FindObject(m_containerId);
        if (m_container) return;
    }
    // A dead actor keeps only the given container and never searches.
    if (!m_actor.IsAlive()) return;
    for (const auto& object : area->GetObjects()) {
        // The first match in the area's object order wins; locked containers and those not next to
        // the actor are skipped.
        if (object->GetTemplate().IsContainer() && !object->IsLocked() && m_actor.IsNextToObject(*object)) {
            m_container = object.get();
            return;
        }
    }
}

std::shared_ptr<DRAV::CItem> CInvDropTable::ItemOfId(int id) const {
    if (IsSlotId(id)) {
        const int slot = id - kSlotBase;
        // Slot ids run to 299, but only offsets below kEquipSlotCount index equipment; any higher
        // offset gives null.
        return slot < DRAV::kEquipSlotCount ? m_actor.GetEquipment()[static_cast<std::size_t>(slot)] : nullptr;
    }
    if (IsBackpackCell(id)) return At(m_actor.GetBackpackItems(), id - kBackpackBase);
    // Pile cells stand for nothing while there is no container.
    if (IsPileCell(id) && m_container) return At(m_container->GetItems(), id - kPileBase);
    return nullptr;
}

void CInvDropTable::Finish(bool findContainer) {
    // Orders run before their events are drained, and both happen before the refresh, so the page
    // shows the actor after the orders.
    m_app.RunInstantOrders();
    m_app.DrainEngineEvents();
    if (const auto& audio = m_app.GetAudio()) audio->PlaySound(kInventorySound);
    // Found again before the refresh so the page shows the container as it stands after the order.
    if (findContainer) FindContainer();
    if (m_refresh) m_refresh();
}

void CInvDropTable::IssueUnwield(std::int32_t slot) {
    m_actor.PushInstantOrder(std::make_shared<DRAV::CUnwieldOrder>(slot));
    Finish(false);
}

void CInvDropTable::IssueWield(const std::shared_ptr<DRAV::CItem>& item, std::int32_t slot) {
    // Ids past the seven slots count as slots but stand for none.
    if (slot < 0 || slot >= DRAV::kEquipSlotCount) return;
    // A slot that cannot take it, or a wielder it wants more of, leaves what the
    // slot holds and asks nothing.
    if (m_app.RefusesOverPage(m_actor, DRAV::CWieldOrder(item->GetId(), slot), DRAV::JudgeWield(m_actor, *item, slot),
                              "Can't Wield Item"))
        return;
    // For an item the actor is not proficient with, the confirm dialog takes over and nothing is
    // pushed here.
    if (!m_actor.IsProficientWith(*item)) {
        m_app.SetDialog(false, std::make_shared<CActorInvDlgConfirmWield>(&m_app, Shared(m_app, m_actor), item, slot));
        return;
    }
    // An occupied slot is unwielded first, in the same run, so the wield finds it empty.
    if (m_actor.GetEquipped(static_cast<DRAV::EquipSlot>(slot)))
        m_actor.PushInstantOrder(std::make_shared<DRAV::CUnwieldOrder>(slot));
    m_actor.PushInstantOrder(std::make_shared<DRAV::CWieldOrder>(item->GetId(), slot));
    Finish(false);
}

void CInvDropTable::IssueGet(DRAV::ThingId itemId) {
    // With no container the get names container 0.
    m_actor.PushInstantOrder(std::make_shared<DRAV::CGetOrder>(m_container ? m_container->GetId() : 0, itemId));
    Finish(true);
}

void CInvDropTable::IssueDrop(DRAV::ThingId itemId) {
    const bool hadContainer = m_container != nullptr;
    m_actor.PushInstantOrder(std::make_shared<DRAV::CDropOrder>(hadContainer ? m_container->GetId() : 0, itemId));
    // Only a drop made with no container looks for one again; a drop into a known container keeps
    // it.
    Finish(!hadContainer);
}

void CInvDropTable::IssueSplit(DRAV::ThingId itemId) {
    // Splits a stack with a count of 1.
    m_actor.PushInstantOrder(std::make_shared<DRAV::CSplitOrder>(itemId, 1));
    Finish(false);
}

void CInvDropTable::IssueCombine(DRAV::ThingId itemId) {
    const DRAV::ItemPtrList& backpack = m_actor.GetBackpackItems();
    const DRAV::CItem* dragged = DRAV::FindItemById(backpack, itemId);
    if (!dragged) return;
    for (const auto& other : backpack) {
        // Matching is by template key, and the dragged stack itself is skipped; with two other
        // stacks of that key, the first in backpack order is joined.
        if (other.get() == dragged || other->GetTemplate().GetKey() != dragged->GetTemplate().GetKey()) continue;
        m_actor.PushInstantOrder(std::make_shared<DRAV::CCombineOrder>(itemId, other->GetId()));
        Finish(false);
        return;
    }
}

void CInvDropTable::IssueGive(DRAV::ThingId itemId, const DRAV::CActor& receiver) {
    m_actor.PushInstantOrder(std::make_shared<DRAV::CGiveOrder>(receiver.GetId(), itemId));
    Finish(false);
}

bool CInvDropTable::GiveOrRefuse(const DRAV::CItem& item, DRAV::CActor* member,
                                 const std::function<void()>& before) {
    // False only without a member; a refusal and a give both return true, so callers can tell a
    // member target from none.
    if (!member) return false;
    // The receiver, and the item's leaving, are judged before it leaves a slot or a pile for the give.
    DRAV::OrderVerdict verdict = DRAV::JudgeReceiver(m_actor, *member);
    // The parting is judged only when the receiver passes, so the first refusal found is the one
    // shown.
    if (verdict.fit == DRAV::OrderFit::Now) verdict = DRAV::JudgeParting(item);
    if (m_app.RefusesOverPage(m_actor, DRAV::CGiveOrder(member->GetId(), item.GetId()), verdict, "Can't Give Item"))
        return true;
    // The id is read before `before` runs, since that unwield or get moves the item.
    const DRAV::ThingId itemId = item.GetId();
    before();
    IssueGive(itemId, *member);
    return true;
}

bool CInvDropTable::RefusesDrop(const DRAV::CItem& item) {
    // Names container 0 when there is none, as IssueDrop does.
    return m_app.RefusesOverPage(m_actor, DRAV::CDropOrder(m_container ? m_container->GetId() : 0, item.GetId()),
                                 DRAV::JudgeParting(item), "Can't Drop Item");
}

void CInvDropTable::Drop(int sourceId, int targetId, DRAV::CActor* member) {
    const std::shared_ptr<DRAV::CItem> item = ItemOfId(sourceId);
    // A source with no item behind it does nothing; otherwise the source id's range picks the
    // handler.
    if (!item) return;
    if (IsSlotId(sourceId))
        DropFromSlot(sourceId - kSlotBase, item, targetId, member);
    else if (IsBackpackCell(sourceId))
        DropFromBackpack(sourceId, item, targetId, member);
    else if (IsPileCell(sourceId))
        DropFromPile(item, targetId, member);
}

void CInvDropTable::DropFromSlot(std::int32_t slot, const std::shared_ptr<DRAV::CItem>& item, int targetId,
                                 DRAV::CActor* member) {
    if (targetId == kBackpackList || IsBackpackCell(targetId)) {
        // A drop on the backpack needs only the unwield.
        IssueUnwield(slot);
    } else if (targetId == kPileList || IsPileCell(targetId)) {
        // The refusal is checked before the unwield, so a refused drop leaves the item worn.
        if (RefusesDrop(*item)) return;
        IssueUnwield(slot);
        IssueDrop(item->GetId());
    } else {
        // The unwield runs inside GiveOrRefuse only after the give is judged allowed.
        GiveOrRefuse(*item, member, [&] { IssueUnwield(slot); });
    }
}

void CInvDropTable::DropFromBackpack(int sourceId, const std::shared_ptr<DRAV::CItem>& item, int targetId,
                                     DRAV::CActor* member) {
    if (IsSlotId(targetId)) {
        IssueWield(item, targetId - kSlotBase);
    } else if (targetId == kBackpackList && item->GetCount() > 1) {
        IssueSplit(item->GetId());
    } else if (targetId == kBackpackList || (IsBackpackCell(targetId) && targetId != sourceId)) {
        IssueCombine(item->GetId());
    } else if (targetId == sourceId) {
        return;
    } else if (targetId == kPileList || IsPileCell(targetId)) {
        if (RefusesDrop(*item)) return;
        IssueDrop(item->GetId());
    } else if (member) {
        GiveOrRefuse(*item, member, [] {});
    } else if (targetId >= kQuickSlotBase + 4 && targetId < kQuickSlotBase + 10) {
        // An F-key takes no item its member cannot use: the box over the pack says why.
        if (m_app.RefusesOrderOverPage(m_actor, DRAV::CUseOrder(DRAV::USE_ITEM, item->GetId(), 0), "Can't Use Item"))
            return;
        const int slot = targetId - kQuickSlotBase;
        m_app.SetQuickActionKind(m_actor, CDRAVActorInfo::kKindUse, slot);
        m_app.SetQuickActionItem(m_actor, item->GetTemplate().GetKey(), slot);
        if (const auto& audio = m_app.GetAudio()) audio->PlaySound(kClickSound);
        // No order runs here, so Finish is skipped and only the refresh is called.
        if (m_refresh) m_refresh();
    }
}

void CInvDropTable::DropFromPile(const std::shared_ptr<DRAV::CItem>& item, int targetId, DRAV::CActor* member) {
    // Money is always just taken, whatever the target.
    if (item->GetTemplate().GetKind() == DRAV::ITEM_MONEY) {
        IssueGet(item->GetId());
    } else if (IsSlotId(targetId)) {
        // The get completes in its Finish before the wield is judged.
        IssueGet(item->GetId());
        IssueWield(item, targetId - kSlotBase);
    } else if (targetId == kBackpackList || IsBackpackCell(targetId)) {
        IssueGet(item->GetId());
    } else {
        // Any other target is a give, with the item taken from the pile first; with no member,
        // GiveOrRefuse does nothing.
        GiveOrRefuse(*item, member, [&] { IssueGet(item->GetId()); });
    }
}
