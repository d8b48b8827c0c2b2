// The effects of a resolved spell that act at once: summon, heal and restore
// energy, damage, dispel, created items and raise.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/random.h"
#include "engine/engine.h"
#include "engine/spell_words.h"
#include "rules/kinds/number_texts.h"
#include "rules/magic/spell.h"
#include "rules/magic/spell_apply.h"
#include "rules/magic/spell_effect_dispel.h"
#include "rules/magic/spell_effects_conjure.h"
#include "rules/magic/spell_effects_vital.h"
#include "rules/module.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/events/event.h"
#include "world/game.h"
#include "world/item.h"

namespace DRAV {

namespace {

// Spell durations are counted in seconds and turned into ticks with this rate, so a 10-second
// duration lasts 300 ticks.
constexpr std::uint32_t kTicksPerSecond = 30;

// Half of durability plus its modifier, with integer division truncating, gives the number of
// heals or raises an actor can take: durability 15 with a +2 modifier gives 17 / 2 = 8.
std::int32_t RecoveryCapacity(const CActor& actor) {
    return (static_cast<std::int32_t>(actor.GetAttribute(ATTR_DURABILITY)) + actor.GetModifier(MOD_DURABILITY)) / 2;
}

// This can go below zero: ResolveHeal refuses only when it is negative, so a target with exactly
// zero left is healed once more and drops to -1.
std::int32_t RecoveriesLeft(const CActor& actor) { return RecoveryCapacity(actor) - actor.GetHealsReceived(); }

// Caps the caster's level for per-level growth: level 12 with a cap of 10 counts as 10.
std::int32_t ScaledLevel(std::int32_t casterLevel, std::int32_t cap) { return std::min(casterLevel, cap); }

// Seconds of duration, base plus per-level growth up to the cap: base 5, 2 per level, cap 10,
// caster level 12 gives 5 + 2 * 10 = 25 seconds. With a cap of 0, a positive level adds nothing.
std::int32_t DurationValue(const CSpellDuration& duration, std::int32_t casterLevel) {
    return duration.GetBase() + duration.GetPerLevel() * ScaledLevel(casterLevel, duration.GetLevelCap());
}

// Die size and fixed amount at the caster's level; a magnitude without a level cap
// does not grow.
void MagnitudeAt(const CSpellMagnitude& magnitude, std::int32_t casterLevel, std::int32_t& die,
                 std::int32_t& fixed) {
    die = magnitude.GetDice();
    fixed = magnitude.GetBonus();
    // With a cap of zero, the base dice and bonus are used as they stand: dice 6, bonus 2, 1 die
    // and 1 bonus per level, cap 5, caster level 3 would otherwise give die 9, fixed 5.
    if (magnitude.GetLevelCap() == 0) return;
    const std::int32_t level = ScaledLevel(casterLevel, magnitude.GetLevelCap());
    die += magnitude.GetDicePerLevel() * level;
    fixed += magnitude.GetBonusPerLevel() * level;
}

}  // namespace

// Only a party caster can fizzle on the summon limits. A summon created by anyone else is always
// hostile, whatever relation the effect names.
void CEngine::ResolveSummon(const CSpellWords& words, std::int32_t column, std::int32_t row, bool fromParty,
                            const CSpellEffectSummon& effect, std::int32_t casterLevel) {
    CGame& game = Game();
    CArea& area = CurrentArea();
    // An empty reason means the summon goes ahead. Casts from outside the party skip the check
    // entirely.
    if (const std::string why = fromParty ? SummonFizzle(effect) : std::string(); !why.empty()) {
        game.PushMessage(MESSAGE_NOTICE, words.Fizzles(why));
        return;
    }
    // A negative cell means there is no spot to summon into, and the spell ends without a message.
    if (column < 0 || row < 0) return;
    std::shared_ptr<CActor> actor;
    // When the game has run out of thing ids, the creation throws. The player sees a fizzle
    // instead of the exception escaping.
    try {
        actor = area.CreateEncounterActor(effect.GetMonsterKey(), "", 0, Module());
    } catch (const CThingSerialsSpent&) {
        game.PushMessage(MESSAGE_NOTICE,
                         words.Fizzles("the game can number no more creatures until it is saved and loaded."));
        return;
    }
    // If the cell cannot hold the creature, the new actor is dropped and no message is pushed.
    if (!area.PlaceActor(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row), false, actor)) return;
    const Relation relation = fromParty ? effect.GetRelation() : RELATION_HOSTILE;
    actor->SetRelation(relation);
    // The summon lasts the duration's seconds from now in ticks: 25 seconds cast at tick 1000 ends
    // at tick 1750.
    actor->SetSummonEndTick(game.GetTick() +
                            static_cast<std::uint32_t>(DurationValue(effect.GetDuration(), casterLevel)) *
                                kTicksPerSecond);
    actor->SetEncounter("", 0);
    actor->SetExperience(0);
    // A summoned sneaker starts with its sneak power already active. The renewed flag is read back
    // but not used.
    if (actor->HasSkill(SKILL_SNEAK)) {
        bool renewed = false;
        actor->ActivatePower(GetSpell(Module().GetSpells(), "s_power-sneak"), game.GetTick(), renewed);
    }
    if (fromParty && relation == RELATION_PARTY) {
        // Party members come last in the area's list.
        area.AddActor(area.RemoveActor(*actor));
        game.AddPartyMember(actor);
        game.PushEvent(std::make_shared<CInfoEvent>(0));
    }
    game.PushMessage(MESSAGE_SUMMONING, words.Summons(actor->GetName()));
}

std::string CEngine::SummonFizzle(const CSpellEffectSummon& effect) const {
    // A party summon is refused once the party is full. Summons of any other relation are not
    // limited by party size.
    if (effect.GetRelation() == RELATION_PARTY && Game().GetParty().size() >= kMaxPartyMembers)
        return "the party can't summon any more creatures.";
    // Only one non-hostile summon of each template can be in the area at a time. Hostile copies of
    // that template do not block a new one.
    for (const std::shared_ptr<CActor>& other : CurrentArea().GetActors())
        if (other->IsSummoned() && other->GetTemplateName() == effect.GetMonsterKey() &&
            other->GetRelation() != RELATION_HOSTILE)
            return other->GetName() + " is already summoned.";
    return {};
}

void CEngine::ResolveHeal(const CSpellWords& words, CActor& target, const CSpellEffectHeal& effect,
                          std::int32_t casterLevel) {
    CGame& game = Game();
    // Refuses only when the recoveries are overdrawn (below zero).
    if (RecoveriesLeft(target) < 0) {
        game.PushMessage(MESSAGE_NOTICE, words.CannotHeal(target));
        return;
    }
    std::int32_t die = 0;
    std::int32_t fixed = 0;
    MagnitudeAt(effect.GetMagnitude(), casterLevel, die, fixed);
    // The die is rolled only when its size is positive. The fixed part is always added.
    std::int32_t amount = (die > 0 ? DRAVCommon::RollDie(die) : 0) + fixed;
    // A positive magnitude gives at least 1, and a negative one at most -1. A negative amount then
    // raises the damage taken or energy used, since subtracting it adds.
    amount = effect.GetMagnitude().IsPositive() ? std::max(amount, 1) : std::min(amount, -1);
    // The effect kind chooses the pool: heal lowers damage taken, and any other kind lowers energy
    // used. Both pools are floored at zero.
    const bool heal = effect.GetKind() == EFFECT_HEAL;
    if (heal)
        target.SetDamageTaken(std::max(target.GetDamageTaken() - amount, 0));
    else
        target.SetEnergyUsed(std::max(target.GetEnergyUsed() - amount, 0));
    // Every successful heal uses one recovery, even if the pool was already empty.
    target.SetHealsReceived(target.GetHealsReceived() + 1);
    game.PushMessage(MESSAGE_HARMLESS_SPELL, words.Heals(target, amount, !heal));
    if (target.GetRelation() == RELATION_PARTY) game.PushActorInfoEvent(EVENT_ACTOR_HIT_POINTS, target.GetId());
}

// There is no attacker and no weapon: only the label, the die size, the fixed amount and the
// damage type reach ResolveDamage, along with the save outcome and the roll count.
void CEngine::ResolveSpellDamage(const std::string& label, CActor& target, const CSpellEffectDamage& effect,
                                 std::int32_t casterLevel, const CDamageType& type, const CSaveOutcome& outcome,
                                 std::int32_t rolls) {
    std::int32_t die = 0;
    std::int32_t fixed = 0;
    MagnitudeAt(effect.GetMagnitude(), casterLevel, die, fixed);
    const CAttackInfo info(label, 0, die, fixed, 0, 0, type, 0, 0);
    ResolveDamage(nullptr, nullptr, target, info, outcome, MESSAGE_HOSTILE_SPELL, rolls);
}

void CEngine::ResolveDispel(const std::string& label, CActor& target, const CSpellEffectDispel& effect,
                            std::int32_t difficulty) {
    CGame& game = Game();
    SpellApplyList candidates;
    // Only effects whose hostility matches the dispel and whose damage type it covers are
    // candidates. Musical and power effects are never dispelled, and neither is an effect that is
    // both silent and hidden.
    for (const std::shared_ptr<CSpellApply>& applied : target.GetActiveEffects()) {
        const DamageCategory category = applied->GetDamageType().category;
        if (applied->IsHostile() != effect.GetHostile() || !effect.Covers(applied->GetDamageType()) ||
            category == DAMAGE_MUSICAL || category == DAMAGE_POWER || (applied->IsSilent() && applied->IsHidden()))
            continue;
        candidates.push_back(applied);
    }
    // Weakest effects (lowest casting value) are tried first. The stable sort keeps ties in the
    // target's own order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a->GetCastingValue() < b->GetCastingValue();
    });
    for (const std::shared_ptr<CSpellApply>& candidate : candidates) {
        const std::int32_t roll = DRAVCommon::RollDie(100);
        const std::int32_t targetValue = candidate->GetCastingValue() + 50;
        // A roll above 95 always succeeds, and 5 or less always fails. Otherwise the difficulty
        // plus the roll must beat the casting value plus 50: with casting value 30 and difficulty
        // 40, a roll of 41 or more succeeds.
        const bool success = roll > 95 || (roll > 5 && difficulty + roll > targetValue);
        const std::string rollText = FormatRollText(roll, difficulty, targetValue);
        if (!success) {
            game.PushMessage(MESSAGE_NOTICE,
                             label + " failed to dispel " + rollText + " " + candidate->GetName() + ".");
        } else {
            game.PushMessage(effect.IsHostile() ? MESSAGE_HOSTILE_SPELL : MESSAGE_HARMLESS_SPELL,
                             label + " dispelled " + rollText + " " + candidate->GetName() + ".");
            // The modifiers event is queued before the effect is removed from the target.
            if (target.GetRelation() == RELATION_PARTY) game.PushActorInfoEvent(EVENT_ACTOR_MODIFIERS, target.GetId());
            target.RemoveEffect(*candidate);
        }
        // A single-target dispel stops after its first attempt, whether that attempt succeeded or
        // failed.
        if (!effect.GetMany()) return;
    }
}

void CEngine::ResolveCreateItem(const std::string& label, CActor& target, const CSpellEffectItem& effect,
                                std::int32_t casterLevel) {
    CGame& game = Game();
    // The item vanishes at the duration's end in ticks, and one item is created.
    const std::uint32_t vanish =
        game.GetTick() + static_cast<std::uint32_t>(DurationValue(effect.GetDuration(), casterLevel)) * kTicksPerSecond;
    std::shared_ptr<CItem> item = Module().CreateItem(effect.GetItemKey(), 1, game.NewThingId(THING_ITEM), vanish);
    game.PushMessage(MESSAGE_SUMMONING, label + " creates " + item->GetTemplate().GetName() + ".");
    target.AddToBackpack(item, true);
}

void CEngine::ResolveRaise(const std::string& label, CActor& target, const CSpellEffectRaise& effect,
                           bool fromParty) {
    // Nothing happens unless the target is a party member. The dead member raised need not be the
    // target itself: it is the first dead member in party order.
    if (target.GetRelation() != RELATION_PARTY) return;
    CGame& game = Game();
    for (const std::shared_ptr<CActor>& member : game.GetParty()) {
        if (member->IsAlive()) continue;
        const std::int32_t left = RecoveriesLeft(*member);
        // Only an exact zero of recoveries left skips a member. The next dead member is then
        // tried.
        if (left == 0) {
            game.PushMessage(MESSAGE_NOTICE, label + " tries to raise " + member->GetName() + ", but " +
                                                 member->GetName() + " has no recoveries.");
            continue;
        }
        while (!member->GetActiveEffects().empty()) member->RemoveEffect(*member->GetActiveEffects().front());
        member->SetEnergyUsed(0);
        member->SetActionState(ACTION_IDLE);
        member->SetAttackTarget(game.GetTick(), nullptr);
        // Capacity minus left equals the heals already received, so the raise uses one recovery:
        // capacity 8 with 3 left gives 5 + 1 = 6.
        member->SetHealsReceived(RecoveryCapacity(*member) - left + 1);
        // A healing raise restores full hit points; otherwise the member comes back with exactly
        // one.
        member->SetDamageTaken(effect.GetHeal() ? 0 : member->GetMaxHitPoints() - 1);
        // The member is set down in the target's cell, with negative coordinates clamped to column
        // or row 0.
        const auto column = static_cast<std::uint32_t>(std::max(target.GetX(), 0.0) / kCellSize);
        const auto row = static_cast<std::uint32_t>(std::max(target.GetY(), 0.0) / kCellSize);
        // A member that fell here may still lie in the area's list rather than
        // among the actors outside areas.
        CArea& area = CurrentArea();
        if (area.FindActor(member->GetId())) {
            area.RemoveActor(*member);
            // If there is no room in the area, the member goes to the actors kept outside areas.
            if (!area.PlaceActor(column, row, false, member)) game.AddNonLocatedActor(member);
        } else {
            const auto& outside = game.GetNonLocatedActors();
            const bool wasOutside = std::any_of(outside.begin(), outside.end(),
                                                [&member](const auto& actor) { return actor == member; });
            if (wasOutside) game.RemoveNonLocatedActor(*member);
            if (!area.PlaceActor(column, row, false, member)) game.AddNonLocatedActor(member);
        }
        HoldFoesUponMembersSetDown(area);
        if (fromParty) {
            game.PushMessage(MESSAGE_HARMLESS_SPELL, label + " raises " + member->GetName() + " from the dead.");
            game.PushActorInfoEvent(EVENT_ACTOR_HIT_POINTS, member->GetId());
        }
        // At most one member is raised per cast.
        return;
    }
    // This message appears only when no party member was dead. Members skipped for lack of
    // recoveries still end here.
    if (fromParty)
        game.PushMessage(MESSAGE_NOTICE, label + " tries to raise the dead, but no-one in the party is dead.");
}

}  // namespace DRAV
