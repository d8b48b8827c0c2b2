// Which definition a graphic that fails to load is the fault of. An actor's graphic
// joins files several definitions name: its own, the items it wears and the wand and
// potion every actor shows. The error is told at the line an author must mend.

#include <algorithm>

#include "graphics/scene/graphics_manager.h"
#include "rules/items/item_template.h"
#include "rules/module.h"
#include "rules/monsters/actor_template.h"
#include "world/actor.h"
#include "world/item.h"

namespace DRAVGraph {
namespace {

// Where the actor's own graphic is named: its monster's definition, else the head a
// hero took.
const DRAVCommon::CDataFilePlace* FindGraphicPlace(const DRAV::CModule* module, const DRAV::CActor& actor) {
    if (!module) return nullptr;
    const std::string& name = actor.GetGraphicName();
    const DRAV::CActorTemplate* definition = module->FindMonsterTemplate(actor.GetTemplateName());
    if (definition && definition->GetGraphic() == name) return &definition->GetGraphicPlace();
    for (const DRAV::HeadList* heads : {&module->GetMaleHeads(), &module->GetFemaleHeads()})
        for (const std::shared_ptr<DRAV::CHeadInfo>& head : *heads)
            if (head->word == name) return &head->place;
    return nullptr;
}

std::string Describe(const DRAV::CModule* module, const DRAV::CActor& actor) {
    std::string who = "a hero";
    if (module && module->FindMonsterTemplate(actor.GetTemplateName()))
        who = "the monster \"" + actor.GetTemplateName() + "\"";
    else if (!actor.GetName().empty())
        who = "\"" + actor.GetName() + "\"";
    return who + " is drawn with \"" + actor.GetGraphicName() + "\"";
}

// The item the actor wears whose graphic `shown` is.
const DRAV::CItemTemplate* FindWornItem(const DRAV::CActor& actor, const GraphicOverride& shown) {
    const auto gender = static_cast<std::size_t>(actor.GetGender());
    for (std::int32_t slot = 0; slot < DRAV::kEquipSlotCount; ++slot) {
        const DRAV::CItem* item = actor.GetEquipped(static_cast<DRAV::EquipSlot>(slot));
        if (!item || (slot == DRAV::SLOT_OFFHAND) != shown.offHand || gender > 1) continue;
        if (item->GetTemplate().GetGraphics()[gender] == shown.name) return &item->GetTemplate();
    }
    return nullptr;
}

}  // namespace

void CGraphicsManager::FailNamedAt(const CDRAVException& error, const DRAVCommon::CDataFilePlace& place,
                                   const std::string& what) {
    const std::string where = place.file.empty() ? std::string() : place.Where() + ": ";
    throw CDRAVException(error.GetCode(), where + what + ": " + error.GetMessage());
}

void CGraphicsManager::FailActorGraphic(DRAVCommon::CXPDevice* device, const DRAV::CActor& actor,
                                        const GraphicOverrideList& overrides, const CDRAVException& error) {
    static const DRAVCommon::CDataFilePlace kNowhere;
    const DRAVCommon::CDataFilePlace* place = FindGraphicPlace(m_module, actor);
    const DRAVCommon::CDataFilePlace& own = place ? *place : kNowhere;
    const std::string& name = actor.GetGraphicName();
    // Each load stands alone: none enters the caches, so what failed is tried afresh.
    const auto load = [&](const GraphicOverrideList& some) {
        return std::make_shared<CGraphic>(LoadContext(device), DRAVCommon::DFK_ACTOR, name, DRAVCommon::DFK_ITEM,
                                          &some, nullptr, actor.GetColor().get());
    };
    std::shared_ptr<CGraphic> bare;
    try {
        bare = load({});
    } catch (const CDRAVException& bareError) {
        FailNamedAt(bareError, own, Describe(m_module, actor));
    }
    for (const GraphicOverride& shown : overrides) {
        try {
            load({shown});
            continue;
        } catch (const CDRAVException& shownError) {
            const bool everyActors = std::any_of(std::begin(kWandAndPotion), std::end(kWandAndPotion),
                                                 [&](const char* each) { return shown.name == each; });
            if (everyActors)
                FailNamedAt(shownError, own,
                            Describe(m_module, actor) + ", whose figure \"" + bare->GetFigureName() +
                                "\" has no place for the wand and potion an actor shows without the flag "
                                "nowandpotion");
            const DRAV::CItemTemplate* item = FindWornItem(actor, shown);
            if (!item) FailNamedAt(shownError, own, Describe(m_module, actor));
            const auto gender = static_cast<std::size_t>(actor.GetGender());
            FailNamedAt(shownError, item->GetGraphicPlace(gender),
                        "the item \"" + item->GetKey() + "\" is drawn with \"" + shown.name + "\" on the figure \"" +
                            bare->GetFigureName() + "\"");
        }
    }
    FailNamedAt(error, own, Describe(m_module, actor));
}

}  // namespace DRAVGraph
