// The order rule's word on a wield: the slot, the other hand, and what the item
// wants of its wielder, named.

#include <algorithm>
#include <cctype>

#include "rules/items/item_attribute.h"
#include "rules/items/item_template.h"
#include "rules/kinds/item_kinds.h"
#include "rules/kinds/modifiers.h"
#include "rules/vocabulary/attributes.h"
#include "world/actor.h"
#include "world/item.h"
#include "world/order_rule.h"

namespace DRAV {
namespace {

// Leaves `told` empty, so Told() gives the player the same words as `why`.
OrderVerdict NotNow(std::string why) { return {OrderFit::NotNow, std::move(why), {}}; }

std::string SlotWords(std::int32_t slot) {
    std::string where = CActor::GetEquipSlotName(slot);
    // Each char goes through unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(where.begin(), where.end(), where.begin(), [](unsigned char c) { return std::tolower(c); });
    return "the " + where + " slot";
}

}  // namespace

// The checks run in a fixed order (slot kind, then the actor's equip test, then the other hand),
// so the words name the first test that fails.
OrderVerdict JudgeWield(const CActor& actor, const CItem& item, std::int32_t slot) {
    // The actor's own tests decide; this finds the words for their refusal.
    const CItemTemplate& kind = item.GetTemplate();
    if (!actor.FitsSlot(slot, item))
        return NotNow(SlotWords(slot) + " takes no " + GetItemKindKey(kind.GetKind()));
    if (!actor.CanEquipInSlot(slot, item)) {
        if (actor.IsSummoned()) return NotNow(actor.GetName() + " is summoned and wields nothing");
        // Only the first attribute the item wants and the actor lacks is named; if every want is
        // met, the refusal had another cause and falls to the plain words below.
        for (const auto& attribute : kind.GetAttributes()) {
            if (attribute->GetType() != ITEMATTR_ATTRIBUTE_REQ) continue;
            const auto& want = static_cast<const CItemAttributeAttributeReq&>(*attribute);
            // Summed in 64 bits so a large modifier cannot overflow; base 10 plus modifier 0
            // against a minimum of 12 fails and reads "has 10".
            const std::int64_t has = std::int64_t{actor.GetAttribute(want.GetAttribute())} +
                                     actor.GetModifier(GetAttributeModifierIndex(want.GetAttribute()));
            if (has >= std::int64_t{want.GetMinimum()}) continue;
            return NotNow(kind.GetName() + " needs " + GetAttributeName(want.GetAttribute()) + " " +
                          std::to_string(want.GetMinimum()) + ", and " + actor.GetName() + " has " +
                          std::to_string(has));
        }
        return NotNow(actor.GetName() + " cannot wield it");
    }
    CItem* blocking = nullptr;
    // `blocking` may stay null, and then the words say "something".
    if (!actor.CheckTwoHandedConflict(slot, item, &blocking))
        return NotNow(actor.GetName() + " holds " + (blocking ? blocking->GetTemplate().GetName() : "something") +
                      " in the other hand");
    return {};
}

OrderVerdict JudgeItemFit(const CActor& actor, const CItem& item) {
    if (actor.CanUseItem(item)) return {};
    const ItemKind kind = item.GetTemplate().GetKind();
    // A potion, scroll or wand is judged as a use in its turn, not as a wield.
    if (kind == ITEM_POTION || kind == ITEM_SCROLL || kind == ITEM_WAND) return JudgeItemUse(actor, item, false);
    for (std::int32_t slot = 0; slot < kEquipSlotCount; ++slot)
        if (actor.FitsSlot(slot, item)) return JudgeWield(actor, item, slot);
    // No slot fits, so JudgeWield's slot test fails and names the weapon slot.
    return JudgeWield(actor, item, SLOT_WEAPON);
}

}  // namespace DRAV
