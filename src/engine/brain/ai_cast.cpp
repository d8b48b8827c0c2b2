/*
 * Reads, clones, saves and runs the two casting AIs. On the first IssueOrders, CAIBaseCast sorts
 * the caster's usable spells into summon, damage, heal, hinder and aid lists. It then calls the
 * class's IssueCastOrders, whose helpers pick a target, check mana and push either a cast order or
 * a mana potion order. The cast AI walks its named spells in order, then hands each tick to its
 * backup AI. The autocast AI draws random spells from its enabled categories under cool-downs, and
 * otherwise attacks.
 */
#include "engine/brain/ai_cast.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

#include "common/exception.h"
#include "common/random.h"
#include "common/trace.h"
#include "engine/brain/ai_spell_use.h"
#include "engine/engine.h"
#include "rules/items/item_attribute.h"
#include "rules/items/item_template.h"
#include "rules/module.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/game.h"
#include "world/item.h"
#include "world/order.h"
#include "world/tile.h"

namespace DRAV {

// Spell words stop at the first nested block or at the element's end. The nested block is the
// backup AI, so every spell key must come before it.
CAICast::CAICast(DRAVCommon::CDataFileReader& reader) {
    while (!reader.IsAnyBlockStart() && !reader.AtBlockEnd()) m_spellNames.push_back(reader.ReadWord());
    m_backup = ReadElement(reader);
}

CAICast::CAICast(std::vector<std::string> spellNames, std::shared_ptr<CAI> backup)
    : m_backup(std::move(backup)), m_spellNames(std::move(spellNames)) {
    if (!m_backup) throw CDRAVException(DRAV_ERR_UNEXPECTED, "a cast AI needs a backup AI");
}

// Only the names and a fresh backup clone pass on. The index, the last cast tick, the sorted lists
// and the out-of-potions mark all start at their defaults.
CAI* CAICast::CloneInto(CAIRoom& room) const { return room.Make<CAICast>(m_spellNames, m_backup->Clone()); }

// The same order SaveState writes: next index, last cast tick, then the backup's block nested
// inside this one.
void CAICast::LoadState(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("ai-cast");
    m_nextSpellIndex = reader.ReadUInt();
    m_lastCastTick = reader.ReadUInt();
    m_backup->LoadState(reader);
    reader.EndBlock();
}

void CAICast::SaveState(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("ai-cast");
    writer.WriteValue(m_nextSpellIndex);
    writer.WriteValue(m_lastCastTick);
    m_backup->SaveState(writer);
    writer.EndBlock();
}

namespace {

constexpr std::array<std::pair<const char*, AutocastCategory>, 6> kCategoryWords{{
    {"summon", AUTOCAST_SUMMON},
    {"hinder", AUTOCAST_HINDER},
    {"aid", AUTOCAST_AID},
    {"heal", AUTOCAST_HEAL},
    {"damage", AUTOCAST_DAMAGE},
    {"maybedamage", AUTOCAST_MAYBEDAMAGE},
}};

// ORs the flag of each word up to the element's end. A repeated word changes nothing, and an empty
// list gives 0, which enables no category. Any other word goes to reader.Fail.
std::uint32_t ReadCategories(DRAVCommon::CDataFileReader& reader) {
    std::uint32_t categories = 0;
    while (!reader.AtBlockEnd()) {
        bool known = false;
        for (const auto& [word, category] : kCategoryWords) {
            if (reader.IsWord(word)) {
                categories |= category;
                known = true;
                break;
            }
        }
        if (!known)
            reader.Fail(DRAV_ERR_BAD_DATA,
                        "expected an autocast category (summon, hinder, aid, heal, damage or maybedamage)");
        reader.Advance();
    }
    return categories;
}

}  // namespace

CAIAutocast::CAIAutocast(DRAVCommon::CDataFileReader& reader) : m_categories(ReadCategories(reader)) {}

// Only the categories carry over. The timers start at 0, so from tick 1 on every cool-down is
// over.
CAI* CAIAutocast::CloneInto(CAIRoom& room) const { return room.Make<CAIAutocast>(m_categories); }

// Four ticks in AutocastTimer order, as SaveState writes them.
void CAIAutocast::LoadState(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("ai-autocast");
    for (std::uint32_t& tick : m_nextTicks) tick = reader.ReadUInt();
    reader.EndBlock();
}

void CAIAutocast::SaveState(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("ai-autocast");
    for (std::uint32_t tick : m_nextTicks) writer.WriteValue(tick);
    writer.EndBlock();
}

}  // namespace DRAV

namespace DRAV {
namespace {

// The restart span ages out a cast sequence. A timed category cools 1 to kMaxCooldownTicks ticks
// after an order. Each category gets kCategoryAttempts random picks. kTileSize turns world units
// into tile columns and rows.
constexpr std::uint32_t kCastSequenceRestartTicks = 108000;  // one game hour
constexpr std::uint32_t kMaxCooldownTicks = 1200;
constexpr int kCategoryAttempts = 5;
constexpr double kTileSize = 2.5;

bool HasEffect(const CSpell& spell, std::initializer_list<SpellEffectKind> kinds) {
    return std::any_of(spell.GetEffects().begin(), spell.GetEffects().end(), [&](const auto& effect) {
        return std::find(kinds.begin(), kinds.end(), effect->GetKind()) != kinds.end();
    });
}

// Half of durability plus its modifier, rounded toward zero. Example: durability 13 with a +2
// modifier gives 7, so an actor that has received 7 heals has none left.
bool HasRecoveriesLeft(const CActor& actor) {
    const std::int32_t capacity =
        (static_cast<std::int32_t>(actor.GetAttribute(ATTR_DURABILITY)) + actor.GetModifier(MOD_DURABILITY)) / 2;
    return actor.GetHealsReceived() != capacity;
}

void PushCast(CActor& actor, const CSpell& spell, const CActor& target) {
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s issues cast order (%s) against %s\n", actor.GetName().c_str(),
               spell.GetName().c_str(), target.GetName().c_str());
    actor.PushOrder(std::make_shared<CCastOrder>(spell.GetKey(), target.GetId()), false);
}

}  // namespace

void CAIBaseCast::IssueOrders(CEngine& engine, CActor& actor) {
    SortSpells(actor);
    IssueCastOrders(engine, actor);
}

// Filled from the actor seen on the first call and never refreshed. A spell gained later, or whose
// requirements are met only later, never enters a list.
void CAIBaseCast::SortSpells(const CActor& actor) {
    CAISpellLists& lists = m_spellLists;
    if (lists.sorted) return;
    lists.sorted = true;
    for (const CSpell* spell : actor.GetSpells()) {
        // The engine drops a cast its caster cannot make; ordered again every tick,
        // it would keep the caster from ever falling back on its blows.
        if (!actor.MeetsSpellRequirements(*spell)) continue;
        // Each spell joins only the first matching list in this order. A summon that also damages
        // counts as a summon, and a spell with none of these effects joins no list.
        if (HasEffect(*spell, {EFFECT_SUMMON}))
            lists.summon.push_back(spell);
        else if (HasEffect(*spell, {EFFECT_DAMAGE, EFFECT_ONGOING}))
            lists.damage.push_back(spell);
        else if (HasEffect(*spell, {EFFECT_HEAL}))
            lists.heal.push_back(spell);
        else if (HasEffect(*spell, {EFFECT_MODIFY, EFFECT_STATUS, EFFECT_RESIST}))
            (spell->IsHostile() ? lists.hinder : lists.aid).push_back(spell);
    }
}

// Among mana spells on backpack potions, the highest tier wins, and a later one wins a tie.
// Finding none sets the out-of-potions mark for good, so later shortfalls skip this search.
ThingId CAIBaseCast::FindManaPotion(const CActor& actor) {
    ThingId best = 0;
    std::int32_t bestTier = 0;
    for (const auto& item : actor.GetBackpackItems()) {
        if (item->GetTemplate().GetKind() != ITEM_POTION) continue;
        for (const auto& attribute : item->GetTemplate().GetAttributes()) {
            if (attribute->GetType() != ITEMATTR_SPELL) continue;
            const CSpell& spell = static_cast<const CItemAttributeSpell&>(*attribute).GetSpell();
            if (!HasEffect(spell, {EFFECT_MANA}) || spell.GetTier() < bestTier) continue;
            best = item->GetId();
            bestTier = spell.GetTier();
        }
    }
    if (best == 0) m_outOfPotions = true;
    return best;
}

// True only when the actor can pay now. A shortfall returns false either way; potionOrdered tells
// whether a potion order went out instead, and the cast helpers pass that on as their result.
bool CAIBaseCast::ManaCheck(CActor& actor, const CSpell& spell, bool& potionOrdered) {
    potionOrdered = false;
    if (actor.GetEnergy() >= spell.GetEnergyCost()) return true;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s not enough mana to cast %s\n", actor.GetName().c_str(),
               spell.GetName().c_str());
    if (!m_outOfPotions && HasRecoveriesLeft(actor)) {
        const ThingId potion = FindManaPotion(actor);
        if (potion != 0) {
            actor.PushOrder(std::make_shared<CUseOrder>(USE_ITEM, potion, actor.GetId()), false);
            potionOrdered = true;
        }
    }
    return false;
}

// Mana is checked before any search. A hostile spell, even a self spell, goes to the nearest enemy
// it can affect. A friendly self spell goes to the caster. A friendly actor spell goes to the
// nearest affected ally, else to the caster, because FindTarget skips the searcher.
CActor* CAIBaseCast::ChooseSpellTarget(CActor& actor, const CSpell& spell, bool& potionOrdered) {
    potionOrdered = false;
    const SpellTargetType kind = spell.GetTargetType();
    if (kind != SPELL_TARGET_SELF && kind != SPELL_TARGET_ACTOR) return nullptr;
    if (!ManaCheck(actor, spell, potionOrdered)) return nullptr;
    if (spell.IsHostile()) return FindTarget(actor, TARGET_ENEMIES, &spell, 0.0);
    if (kind == SPELL_TARGET_SELF) return &actor;
    if (CActor* ally = FindTarget(actor, 0, &spell, 0.0)) return ally;
    const bool selfAffected = spell.CanAffect(actor.IsSummoned(), actor.GetRace(), [&actor](const CDamageType& t) {
        return actor.GetCategoryResistance(t, nullptr);
    });
    return selfAffected ? &actor : nullptr;
}

// A shortfall returns potionOrdered, so a potion order counts as this tick's order. The target is
// the nearest enemy, with no spell filter.
bool CAIBaseCast::CastTileTargetSpell(CActor& actor, const CSpell& spell) {
    if (spell.GetTargetType() != SPELL_TARGET_TILE) return false;
    bool potionOrdered = false;
    if (!ManaCheck(actor, spell, potionOrdered)) return potionOrdered;
    const CActor* target = FindTarget(actor, TARGET_ENEMIES, nullptr, 0.0);
    CArea* area = actor.GetArea();
    if (!target || !area) return false;
    double x = target->GetX();
    double y = target->GetY();
    // Half the time the spell aims midway. Example: caster at (0, 0) and target at (10, 5) give
    // tile column 4, row 2; the midway point (5, 2.5) gives column 2, row 1.
    if (DRAVCommon::Random() > 0.5) {
        x = (x + actor.GetX()) / 2.0;
        y = (y + actor.GetY()) / 2.0;
    }
    const auto column = static_cast<std::uint32_t>(x / kTileSize);
    const auto row = static_cast<std::uint32_t>(y / kTileSize);
    const CTile* tile = area->GetTile(column, row);
    if (!tile) return false;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s issues cast order (%s) at (%d %d)\n", actor.GetName().c_str(),
               spell.GetName().c_str(), static_cast<int>(column), static_cast<int>(row));
    actor.PushOrder(std::make_shared<CCastOrder>(spell.GetKey(), tile->GetId()), false);
    return true;
}

// With no target the result is potionOrdered, so a potion order still counts. A refused target
// gives false, so the caller tries another spell.
bool CAIBaseCast::CastAtChosenTarget(CActor& actor, const CSpell& spell,
                                     const std::function<bool(const CActor&)>& refuses) {
    bool potionOrdered = false;
    const CActor* target = ChooseSpellTarget(actor, spell, potionOrdered);
    if (!target) return potionOrdered;
    if (refuses(*target)) return false;
    PushCast(actor, spell, *target);
    return true;
}

bool CAIBaseCast::CastActorTargetSpell(CActor& actor, const CSpell& spell) {
    return CastAtChosenTarget(actor, spell, [](const CActor&) { return false; });
}

// Refuses a target on which any one effect would change nothing, as EffectChangesNothing judges.
bool CAIBaseCast::CastModifySpell(CActor& actor, const CSpell& spell) {
    return CastAtChosenTarget(actor, spell, [&spell](const CActor& target) {
        return std::any_of(spell.GetEffects().begin(), spell.GetEffects().end(),
                           [&](const auto& effect) { return EffectChangesNothing(spell, *effect, target); });
    });
}

// A dead target counts as 0 hit points. Example: with a maximum of 41, half is 20, so 21 hit
// points is refused and 20 is healed. A target with no Recoveries left is refused at any hit
// points.
bool CAIBaseCast::CastHealSpell(CActor& actor, const CSpell& spell) {
    return CastAtChosenTarget(actor, spell, [](const CActor& target) {
        const std::int32_t hitPoints = target.GetActionState() == ACTION_DEAD ? 0 : target.GetHitPoints();
        return hitPoints > target.GetMaxHitPoints() / 2 || !HasRecoveriesLeft(target);
    });
}

// The index runs 0 to count - 1 over the names. At count it spends one idle tick and moves to
// count + 1, from which the backup drives. The reset comes first, so an hour after the last cast
// the sequence restarts even under the backup.
void CAICast::IssueCastOrders(CEngine& engine, CActor& actor) {
    const std::uint32_t now = engine.GetGame()->GetTick();
    if (m_lastCastTick == 0 || m_lastCastTick + kCastSequenceRestartTicks < now) m_nextSpellIndex = 0;
    const auto count = static_cast<std::uint32_t>(m_spellNames.size());
    if (m_nextSpellIndex >= count + 1) {
        m_backup->IssueOrders(engine, actor);
        return;
    }
    // The next spell waits until the actor has no order and is not paused.
    if (actor.GetCurrentOrder() || actor.GetActionState() == ACTION_PAUSE) return;
    if (m_nextSpellIndex == count) {
        ++m_nextSpellIndex;
        return;
    }
    const SpellMap& spells = engine.GetModule()->GetSpells();
    auto found = spells.find(m_spellNames[m_nextSpellIndex]);
    // A name the module lacks halts the sequence on every tick; DropUnknownSpells removes such
    // names.
    if (found == spells.end()) return;
    const CSpell& spell = *found->second;
    bool advance = true;
    switch (spell.GetTargetType()) {
    // Ordered at once with target 0 and no mana check.
    case SPELL_TARGET_SELF:
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s issues cast order (%s)\n", actor.GetName().c_str(),
                   spell.GetKey().c_str());
        actor.PushOrder(std::make_shared<CCastOrder>(spell.GetKey(), 0), false);
        break;
    case SPELL_TARGET_ACTOR:
        // Advances only when an order went out; a potion order counts, so the sequence moves past
        // that spell.
        advance = CastActorTargetSpell(actor, spell);
        break;
    case SPELL_TARGET_TILE:
        advance = CastTileTargetSpell(actor, spell);
        break;
    // Any other target type is skipped and still advances.
    default:
        break;
    }
    if (!advance) return;
    ++m_nextSpellIndex;
    m_lastCastTick = now;
}

void CAICast::DropUnknownSpells(const SpellMap& spells, const std::string& owner) {
    std::erase_if(m_spellNames, [&](const std::string& name) {
        if (spells.count(name)) return false;
        DRAV_TRACE(DRAVCommon::TRACE_HIGH, "%s: the cast AI names no spell of the module (%s); skipped\n",
                   owner.c_str(), name.c_str());
        return true;
    });
    // The backup AI drops its own unknown names too.
    m_backup->DropUnknownSpells(spells, owner);
}

void CAIAutocast::IssueCastOrders(CEngine& engine, CActor& actor) {
    const ActionState state = actor.GetActionState();
    if (state == ACTION_PAUSE) {
        if (actor.GetCurrentOrder()) actor.CancelOrders();
        return;
    }
    // Outside a wind-up or strike, about one tick in 150 drops every order, so a later tick
    // decides afresh.
    if (state != ACTION_WIND_UP && state != ACTION_STRIKE && RandomCancel()) {
        actor.CancelOrders();
        return;
    }
    if (actor.GetCurrentOrder()) return;
    const std::uint32_t now = engine.GetGame()->GetTick();
    using CastFunction = bool (CAIBaseCast::*)(CActor&, const CSpell&);
    struct Category {
        std::uint32_t flag;
        const std::vector<const CSpell*>* list;
        CastFunction cast;
        std::uint32_t* timer;
    };
    CAISpellLists& lists = GetSpellLists();
    // Tried in this fixed order. Maybedamage and damage share the damage list, while heal and
    // damage have no timer. Summon uses the tile cast, so a summon spell that does not target a
    // tile is never ordered.
    const std::array<Category, 6> categories{{
        {AUTOCAST_SUMMON, &lists.summon, &CAIBaseCast::CastTileTargetSpell, &m_nextTicks[AUTOCAST_TIMER_SUMMON]},
        {AUTOCAST_HINDER, &lists.hinder, &CAIBaseCast::CastModifySpell, &m_nextTicks[AUTOCAST_TIMER_HINDER]},
        {AUTOCAST_AID, &lists.aid, &CAIBaseCast::CastModifySpell, &m_nextTicks[AUTOCAST_TIMER_AID]},
        {AUTOCAST_MAYBEDAMAGE, &lists.damage, &CAIBaseCast::CastActorTargetSpell,
         &m_nextTicks[AUTOCAST_TIMER_MAYBEDAMAGE]},
        {AUTOCAST_HEAL, &lists.heal, &CAIBaseCast::CastHealSpell, nullptr},
        {AUTOCAST_DAMAGE, &lists.damage, &CAIBaseCast::CastActorTargetSpell, nullptr},
    }};
    for (const Category& category : categories) {
        if (!(m_categories & category.flag)) continue;
        // A timer equal to now still counts as cooling down.
        if (category.timer && *category.timer >= now) continue;
        // Up to five picks, repeats allowed, from an empty list none; RollDie(size) - 1 serves as
        // an index from 0 to size - 1.
        for (int attempt = 0; attempt < kCategoryAttempts && !category.list->empty(); ++attempt) {
            const auto size = static_cast<std::int32_t>(category.list->size());
            const CSpell& spell = *(*category.list)[static_cast<std::size_t>(DRAVCommon::RollDie(size) - 1)];
            if ((this->*category.cast)(actor, spell)) {
                // Only an order sets the timer, to now plus a roll of 1 to 1200. Example: an order
                // at tick 5000 reopens the category after a tick from 5001 to 6200.
                if (category.timer)
                    *category.timer = now + static_cast<std::uint32_t>(
                                                DRAVCommon::RollDie(static_cast<std::int32_t>(kMaxCooldownTicks)));
                return;
            }
        }
    }
    // When no spell was ordered, the actor attacks the nearest enemy with no preference.
    AttackNearest(actor, 0);
}

}  // namespace DRAV
