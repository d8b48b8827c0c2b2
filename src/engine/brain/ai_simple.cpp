/*
 * Reads the data-file options of six simple AIs, clones them into a brain's room, keeps what some
 * of them must carry across saves, and each tick turns the actor's state into orders. Each
 * IssueOrders works only by pushing, popping or cancelling orders on the actor, so an order it
 * pushes stands until the actor finishes it, a random cancel clears it or a later tick replaces
 * it. Charge, forcetalk and wander keep state from tick to tick; stand, shoot and followparty read
 * only the actor and its area.
 */
#include "engine/brain/ai_simple.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "common/exception.h"
#include "common/random.h"
#include "common/trace.h"
#include "engine/engine.h"
#include "rules/kinds/number_bounds.h"
#include "rules/magic/spell.h"
#include "rules/vocabulary/skill_id.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/order.h"

namespace DRAV {
namespace {

// Reads words up to the end of the enclosing element; each must be `allowed`.
// Returns whether it was given at least once.
bool ReadOptionWords(DRAVCommon::CDataFileReader& reader, const std::string& allowed, const char* aiType) {
    // An empty element ends the loop at once and gives false; a word other than `allowed` is
    // reported through Fail, and a repeated word is accepted.
    bool given = false;
    while (!reader.AtBlockEnd()) {
        if (!reader.IsWord(allowed))
            reader.Fail(DRAV_ERR_BAD_DATA, std::string("the ") + aiType + " AI takes only the word \"" + allowed + "\"");
        reader.Advance();
        given = true;
    }
    return given;
}

}  // namespace

CAIStand::CAIStand(DRAVCommon::CDataFileReader& reader) : m_sneak(ReadOptionWords(reader, "sneak", "stand")) {}

CAI* CAIStand::CloneInto(CAIRoom& room) const { return room.Make<CAIStand>(m_sneak); }

// With "spellcaster" the flags hold TARGET_PREFER_CASTERS, otherwise they hold none.
CAICharge::CAICharge(DRAVCommon::CDataFileReader& reader)
    : m_flags(ReadOptionWords(reader, "spellcaster", "charge") ? TARGET_PREFER_CASTERS : 0u) {}

CAI* CAICharge::CloneInto(CAIRoom& room) const { return room.Make<CAICharge>(m_flags); }

CAIForceTalk::CAIForceTalk(DRAVCommon::CDataFileReader& reader)
    : m_range(reader.ReadUInt(0, static_cast<std::uint32_t>(kMostReach), "a hail's reach")) {
    while (!reader.AtBlockEnd()) {
        // A nested element where a tag name belongs is bad data; each word after the range becomes
        // a tag that, once set, stops the hail.
        if (reader.IsAnyBlockStart()) reader.Fail(DRAV_ERR_BAD_DATA, "expected a tag name of the forcetalk AI");
        m_tags.push_back(reader.ReadWord());
    }
}

// The clone copies range and tags but none of the looking state, so it starts as before its first
// look.
CAI* CAIForceTalk::CloneInto(CAIRoom& room) const { return room.Make<CAIForceTalk>(m_range, m_tags); }

void CAIForceTalk::LoadState(DRAVCommon::CDataFileReader& reader) {
    // No "ai-forcetalk" block sets m_loaded, so the next IssueOrders counts as if a talk had just
    // begun, and the other fields keep their defaults.
    m_loaded = !reader.IsBlock("ai-forcetalk");
    if (m_loaded) return;
    reader.BeginBlock("ai-forcetalk");
    m_talksSeen = reader.ReadUInt();
    m_lettingBe = reader.ReadBool();
    m_lettingBeFrom = reader.ReadDouble(0.0, std::numeric_limits<double>::max(), "how near the party stood");
    reader.EndBlock();
}

void CAIForceTalk::SaveState(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("ai-forcetalk");
    writer.WriteValue(m_talksSeen);
    writer.WriteBool(m_lettingBe);
    // Infinite while nobody of the party stood in sight: such a one is let be from afar.
    writer.WriteDouble(std::min(m_lettingBeFrom, std::numeric_limits<double>::max()));
    writer.EndBlock();
}

// The clone keeps radius and home, so once the home is fixed the clone strolls around the same
// point.
CAI* CAIWander::CloneInto(CAIRoom& room) const { return room.Make<CAIWander>(m_radius, m_homeX, m_homeY); }

void CAIWander::LoadState(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("ai-wander");
    m_homeX = reader.ReadDouble();
    m_homeY = reader.ReadDouble();
    reader.EndBlock();
}

void CAIWander::SaveState(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("ai-wander");
    writer.WriteDouble(m_homeX);
    writer.WriteDouble(m_homeY);
    writer.EndBlock();
}

CAI* CAIShoot::CloneInto(CAIRoom& room) const { return room.Make<CAIShoot>(); }

CAI* CAIFollowParty::CloneInto(CAIRoom& room) const { return room.Make<CAIFollowParty>(); }

// ---- the orders ----

namespace {

// These are in area units; kCellSize turns a count of columns or rows into a width or height, so
// 40 columns are 100.0 wide.
constexpr double kShootRange = 100.0;
constexpr double kFollowDistance = 25.0;
constexpr int kWanderTries = 10;
constexpr double kCellSize = 2.5;

// Wind-up and strike make the attack cycle, which charge and shoot leave alone so a blow under way
// is not cut off.
bool InAttackCycle(const CActor& actor) {
    return actor.GetActionState() == ACTION_WIND_UP || actor.GetActionState() == ACTION_STRIKE;
}

}  // namespace

void CAIStand::IssueOrders(CEngine&, CActor& actor) {
    // Nothing is done unless sneaking was asked for, the actor has the skill and is not already
    // sneaking; then the first sneak-school spell in the actor's list is switched on as an instant
    // order.
    if (!m_sneak || !actor.HasSkill(SKILL_SNEAK) || actor.IsSneaking()) return;
    for (const CSpell* spell : actor.GetSpells()) {
        if (spell && spell->GetSchool() == SKILL_SNEAK) {
            actor.PushInstantOrder(std::make_shared<CPowerOrder>(spell->GetKey()));
            return;
        }
    }
}

void CAICharge::ChoosePower(const CActor& actor) {
    const CSpell* best = nullptr;
    for (const CSpell* spell : actor.GetSpells()) {
        // Null entries, non-powers and sneak-school powers are passed over, as are powers the
        // actor cannot meet or use now.
        if (!spell || !(spell->GetFlags() & SPELL_POWER) || spell->GetSchool() == SKILL_SNEAK) continue;
        if (!actor.MeetsSpellRequirements(*spell) || !actor.CanUsePower(*spell)) continue;
        // With >= a later spell wins a tie: of two usable powers costing 5 each, the second in the
        // list is kept; when none qualifies, null is chosen and that still counts as the choice
        // made.
        if (!best || spell->GetEnergyCost() >= best->GetEnergyCost()) best = spell;
    }
    SetChosenPower(best);
}

void CAICharge::LoadState(DRAVCommon::CDataFileReader& reader) {
    // No block means the power was not kept when saved, so it is chosen again on the next tick.
    if (!reader.IsBlock("ai-charge")) return;
    reader.BeginBlock("ai-charge");
    m_power.Load(reader);
    m_powerStarted = reader.ReadBool();
    reader.EndBlock();
}

void CAICharge::SaveState(DRAVCommon::CDataFileWriter& writer) const {
    if (!m_power.IsKept()) return;
    writer.BeginBlock("ai-charge");
    m_power.Save(writer);
    writer.WriteBool(m_powerStarted);
    writer.EndBlock();
}

void CAICharge::IssueOrders(CEngine&, CActor& actor) {
    m_power.TakeUpSaved(actor);
    // The choice is made once; after that the power is only read.
    if (!m_power.IsChosen()) ChoosePower(actor);
    // In a pause every order is dropped and nothing new is given until the pause ends.
    if (actor.GetActionState() == ACTION_PAUSE) {
        if (actor.GetCurrentOrder()) actor.CancelOrders();
        return;
    }
    const bool attacking = InAttackCycle(actor);
    const CSpell* power = m_power.Get();
    if (power && !attacking) {
        // The power is only for the strike: off again once the attack is over.
        if (actor.GetCurrentPower()) actor.PushInstantOrder(std::make_shared<CPowerOrder>());
        // Clearing the flag lets the power be started again on the next wind-up.
        m_powerStarted = false;
    }
    // Random cancels happen only outside the attack cycle, so the actor now and then picks a new
    // nearest target without breaking a blow.
    if (!attacking && RandomCancel()) {
        actor.CancelOrders();
        return;
    }
    if (!actor.GetCurrentOrder()) {
        AttackNearest(actor, m_flags);
    } else if (power && !actor.GetCurrentPower() && actor.GetActionState() == ACTION_WIND_UP && !m_powerStarted) {
        // m_powerStarted limits this to once per wind-up: a power that ends early in the same
        // wind-up is not pushed again.
        actor.PushInstantOrder(std::make_shared<CPowerOrder>(power->GetKey()));
        m_powerStarted = true;
    }
}

void CAIForceTalk::IssueOrders(CEngine& engine, CActor& actor) {
    if (!actor.GetArea()) return;
    CActor* other = nullptr;
    const bool near = actor.GetArea()->PartyProximityTest(actor, &other, static_cast<double>(m_range)) && other &&
                      other->GetRelation() == RELATION_PARTY;
    // A conversation the party had while in range, with this one or anyone, is
    // not begun again before the party has walked out of range: begun at once, it
    // would close every way out of it but a reply, the way away included. A party
    // that comes on nearer than it stood is not leaving, and is met again.
    const std::uint32_t talks = engine.GetGame()->GetTalksBegun();
    // On the first look m_talksSeen is kNotLooked, so the count is not yet taken as a change;
    // std::exchange clears m_loaded so a loaded save counts as a talk only once.
    const bool talkedSince = std::exchange(m_loaded, false) || (m_talksSeen != kNotLooked && talks != m_talksSeen);
    m_talksSeen = talks;
    const bool wasLettingBe = m_lettingBe;
    // Letting be needs the party near; once begun it holds, and it begins when a talk started
    // since the last look or the party has not acted since the last talk.
    m_lettingBe = near && (m_lettingBe || talkedSince || !engine.GetGame()->HasPartyActedSinceTalk());
    const double nearest = m_lettingBe ? NearestMemberDistance(actor) : 0.0;
    // The distance is recorded when letting be begins or a new talk came; otherwise coming on by
    // more than kCameNearer ends it: let be at 8.0, a nearest member at 6.5, below 7.0, is met
    // again, one at 7.2 is not.
    if (m_lettingBe && (!wasLettingBe || talkedSince)) m_lettingBeFrom = nearest;
    else if (m_lettingBe && nearest < m_lettingBeFrom - kCameNearer) m_lettingBe = false;
    if (m_lettingBe) {
        const std::shared_ptr<COrder> order = actor.GetCurrentOrder();
        // A walk to talk already under way is dropped while the party is let be.
        if (order && order->GetType() == ORDER_MOVE_TALK) actor.PopOrder(*order);
    }
    // No hail while letting be, while busy with another order, or while a party member is coming
    // to strike.
    if (!near || m_lettingBe || actor.GetCurrentOrder() || IsSetUpon(actor)) return;
    for (const std::string& tag : m_tags)
        if (engine.GetGame()->IsQuestTagSet(tag)) return;
    // The order carries the talk count as this one saw it.
    actor.PushOrder(std::make_shared<CMoveTalkOrder>(other->GetId(), talks), false);
}

bool CAIForceTalk::IsSetUpon(const CActor& actor) {
    // Only each party member's current order is checked; an attack queued behind another order
    // does not count.
    for (const auto& member : actor.GetArea()->GetActors()) {
        const std::shared_ptr<COrder> order = member->GetRelation() == RELATION_PARTY ? member->GetCurrentOrder() : nullptr;
        if (order && order->GetType() == ORDER_ATTACK && order->GetThingId() == actor.GetId()) return true;
    }
    return false;
}

double CAIForceTalk::NearestMemberDistance(const CActor& actor) {
    // Infinity when no party member who is not sneaking stands in the area; SaveState clamps it
    // before writing.
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& member : actor.GetArea()->GetActors())
        if (member->GetRelation() == RELATION_PARTY && !member->IsSneaking())
            nearest = std::min(nearest, actor.DistanceTo(*member));
    return nearest;
}

void CAIWander::IssueOrders(CEngine&, CActor& actor) {
    // A stroll begins only on a tick where RandomCancel says so, and it cancels the order under
    // way first.
    if (!RandomCancel()) return;
    actor.CancelOrders();
    const CArea* area = actor.GetArea();
    if (!area) return;
    // A home x of exactly 0 means unset, so the first stroll fixes the home at the actor's current
    // spot.
    if (m_homeX == 0.0) SetHome(actor.GetX(), actor.GetY());
    const double width = area->GetColumns() * kCellSize;
    const double height = area->GetRows() * kCellSize;
    for (int attempt = 0; attempt < kWanderTries; ++attempt) {
        // Each coordinate is home plus radius times 2 × draw − 1, clamped to the area: radius 10,
        // home x 50 and a draw of 0.75 give 10 × 0.5 + 50 = 55.
        const double x = std::clamp(m_radius * (2.0 * DRAVCommon::Random() - 1.0) + m_homeX, 0.0, width);
        const double y = std::clamp(m_radius * (2.0 * DRAVCommon::Random() - 1.0) + m_homeY, 0.0, height);
        // Up to kWanderTries spots are tried; if none can be moved to, the actor stays idle until
        // the next stroll.
        if (area->CanMoveTo(actor, nullptr, x, y)) {
            actor.PushOrder(std::make_shared<CMoveOrder>(x, y), false);
            return;
        }
    }
}

void CAIShoot::IssueOrders(CEngine&, CActor& actor) {
    // A shot under way is left alone; otherwise any order is cancelled, so the target is chosen
    // anew each tick.
    if (InAttackCycle(actor)) return;
    if (actor.GetCurrentOrder()) actor.CancelOrders();
    // No new order is given while pausing or recovering.
    if (actor.GetActionState() == ACTION_PAUSE || actor.GetActionState() == ACTION_RECOVERING) return;
    CActor* target = FindTarget(actor, TARGET_ENEMIES | TARGET_WITHIN_RANGE, nullptr, kShootRange);
    if (!target) return;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s issues attack order against %s\n", actor.GetName().c_str(),
               target->GetName().c_str());
    actor.PushOrder(std::make_shared<CAttackOrder>(target->GetId()), false);
}

void CAIFollowParty::IssueOrders(CEngine&, CActor& actor) {
    // Only party or friendly actors follow.
    if (!actor.IsPartyOrFriendly()) return;
    if (RandomCancel()) {
        actor.CancelOrders();
        return;
    }
    // An order under way is left to finish.
    if (actor.GetCurrentOrder()) return;
    const CActor* ally = FindTarget(actor, 0, nullptr, 0.0);
    // Moving to the midpoint closes half the gap: an actor at (0,0) with the ally at (30,0) is 30
    // away, at least kFollowDistance, and walks to (15,0).
    if (ally && actor.DistanceTo(*ally) >= kFollowDistance)
        actor.PushOrder(std::make_shared<CMoveOrder>((actor.GetX() + ally->GetX()) / 2.0,
                                                     (actor.GetY() + ally->GetY()) / 2.0),
                        false);
}

}  // namespace DRAV
