// The order queues, attack targets and attackers, the action timers, animation
// codes and the geometry of moving, reaching and standing next to things.

#include <gtest/gtest.h>

#include <cmath>

#include "rules/magic/spell_apply_effect.h"
#include "support/expect_drav.h"
#include "world/actor_test_support.h"
#include "world/object.h"
#include "world/order.h"
#include "world/order_rule.h"
#include "world/saved_orders.h"

using namespace DRAV;
using WorldTest::SampleActor;

namespace {

// Wraps a single status part in a spell application so that AppendEffects gives the actor just
// that status, as the dominated and confused cases below need.
std::shared_ptr<CSpellApply> StatusEffect(StatusKind status) {
    auto effect = std::make_shared<CSpellApply>("Spell", CDamageType{}, 0, 0, true, false);
    effect->GetParts().push_back(std::make_shared<CSpellApplyEffectStatus>(0, status));
    return effect;
}

// Builds a bare actor from an id rather than from the sample, placed at the given point with the
// given radius. The actor is set idle, which counts as alive; the reach test makes the same actor
// fail by setting it dead.
std::shared_ptr<CActor> Standing(ThingId id, double x, double y, double radius) {
    auto actor = std::make_shared<CActor>(id);
    actor->SetPosition(x, y);
    actor->SetRadius(radius);
    actor->SetActionState(ACTION_IDLE);
    return actor;
}

}  // namespace

TEST(ActorOrders, QueuesPopOnlyTheirFrontOrder) {
    auto actor = SampleActor("ferryman");
    auto move = std::make_shared<COrder>(ORDER_MOVE);
    auto attack = std::make_shared<COrder>(ORDER_ATTACK);
    auto wield = std::make_shared<COrder>(ORDER_WIELD);
    EXPECT_EQ(actor->GetCurrentOrder(), nullptr);
    EXPECT_EQ(actor->GetInstantOrder(), nullptr);
    actor->PushOrder(move, false);
    actor->PushOrder(attack, false);
    actor->PushInstantOrder(wield);
    EXPECT_EQ(actor->GetCurrentOrder(), move);
    EXPECT_EQ(actor->GetOrders(), (std::list<std::shared_ptr<COrder>>{move, attack}));
    // Only the front order of a queue can be popped: attack is second behind move, so the pop
    // fails with code 2 and the queue is left as it was.
    EXPECT_DRAV_CODE(actor->PopOrder(*attack), 2);
    // The instant queue holds only wield, so popping move from it fails the same way.
    EXPECT_DRAV_CODE(actor->PopInstantOrder(*move), 2);
    actor->PopOrder(*move);
    EXPECT_EQ(actor->GetCurrentOrder(), attack);
    actor->PopInstantOrder(*wield);
    EXPECT_EQ(actor->GetInstantOrder(), nullptr);
    // Once wield is gone, popping it a second time also fails with code 2.
    EXPECT_DRAV_CODE(actor->PopInstantOrder(*wield), 2);
    // Each queue holds no more than a save keeps; the rest are not queued.
    for (std::size_t i = 0; i <= kOrderQueueLimit; ++i) {
        // Each pass adds two orders to the continuing queue, one plain and one placed ahead of the
        // attack left at its front, and one to the instant queue. After limit + 1 passes, both
        // ways of pushing must have stopped at the cap.
        actor->PushOrder(move, false);
        actor->PushOrderBefore(ORDER_ATTACK, move);
        actor->PushInstantOrder(wield);
    }
    // Attack already sits in this queue and more than twice the limit was offered, yet the size
    // equals the limit exactly.
    EXPECT_EQ(actor->GetContinuingOrders().size(), kOrderQueueLimit);
    // The instant queue was empty before the loop and got limit + 1 pushes, one more than it
    // keeps.
    EXPECT_EQ(actor->GetInstantOrders().size(), kOrderQueueLimit);
}

TEST(ActorOrders, ADominatedActorTakesOnlyForcedOrdersAndKeepsThemOnCancel) {
    auto actor = SampleActor("ferryman");
    actor->AppendEffects({StatusEffect(STATUS_DOMINATED)});
    actor->PushOrder(std::make_shared<COrder>(ORDER_MOVE), false);
    // Under domination, an order pushed without the forced flag is dropped and the queue stays
    // empty.
    EXPECT_EQ(actor->GetCurrentOrder(), nullptr);
    actor->PushOrder(std::make_shared<COrder>(ORDER_ATTACK), true);
    actor->PushInstantOrder(std::make_shared<COrder>(ORDER_GET));
    actor->SetOrdersChanged(false);
    // CancelOrders leaves the forced orders of a dominated actor in place and does not raise the
    // changed flag that was just cleared.
    actor->CancelOrders();
    EXPECT_NE(actor->GetCurrentOrder(), nullptr);
    EXPECT_FALSE(actor->GetOrdersChanged());
    // ClearOrders empties both queues even under domination and raises the changed flag.
    actor->ClearOrders();
    EXPECT_EQ(actor->GetCurrentOrder(), nullptr);
    EXPECT_EQ(actor->GetInstantOrder(), nullptr);
    EXPECT_TRUE(actor->GetOrdersChanged());
}

// What comes after an attack in the queue waits until the foe falls; an order put
// ahead of it comes first, and one put ahead of the current attack stops its swing.
TEST(ActorOrders, AnOrderPutBeforeAnAttackGoesAheadOfTheFirstOne) {
    auto actor = SampleActor("ferryman");
    auto move = std::make_shared<COrder>(ORDER_MOVE);
    auto attack = std::make_shared<COrder>(ORDER_ATTACK);
    auto later = std::make_shared<COrder>(ORDER_ATTACK);
    auto drink = std::make_shared<COrder>(ORDER_USE);
    auto cast = std::make_shared<COrder>(ORDER_CAST);
    actor->PushOrderBefore(ORDER_ATTACK, move);  // nothing to go ahead of: appended
    actor->PushOrder(attack, false);
    actor->PushOrder(later, false);
    actor->SetOrdersChanged(false);
    // Drink lands after move and ahead of the first attack. Later attacks stay behind, and move,
    // still at the front, keeps running.
    actor->PushOrderBefore(ORDER_ATTACK, drink);
    EXPECT_EQ(actor->GetOrders(), (std::list<std::shared_ptr<COrder>>{move, drink, attack, later}));
    EXPECT_FALSE(actor->GetOrdersChanged()) << "the walk goes on";

    actor->PopOrder(*move);
    actor->PopOrder(*drink);
    // Attack is now the current order, so cast goes in front of it and the current order changes,
    // which raises the flag.
    actor->PushOrderBefore(ORDER_ATTACK, cast);
    EXPECT_EQ(actor->GetOrders(), (std::list<std::shared_ptr<COrder>>{cast, attack, later}));
    EXPECT_TRUE(actor->GetOrdersChanged()) << "the swing under way stops";

    // A confused actor ignores PushOrderBefore, so the queue keeps cast, attack and later.
    actor->AppendEffects({StatusEffect(STATUS_CONFUSED)});
    actor->PushOrderBefore(ORDER_ATTACK, std::make_shared<COrder>(ORDER_USE));
    EXPECT_EQ(actor->GetOrders().size(), 3u);
}

TEST(ActorOrders, TargetChangesWithin195TicksMoveTheAttackersButNotTheMainTarget) {
    auto attacker = Standing(0x3000001, 0, 0, 1);
    auto first = Standing(0x3000002, 0, 0, 1);
    auto second = Standing(0x3000003, 0, 0, 1);
    // The second change comes 100 ticks after the first, within the 195-tick window.
    attacker->SetAttackTarget(1000, first.get());
    attacker->SetAttackTarget(1100, second.get());
    EXPECT_FALSE(first->HasAttackers(nullptr));
    std::size_t count = 0;
    // The attacker has moved from the first target's attacker list to the second's, and there it
    // is the only attacker.
    EXPECT_TRUE(second->HasAttackers(&count));
    EXPECT_EQ(count, 1u);
    // Inside the window, the tick and the id of the last target change stay those of the first
    // change at tick 1000, not the later one.
    EXPECT_EQ(attacker->GetTargetChangeTick(), 1000u);
    EXPECT_EQ(attacker->GetTargetChangeId(), first->GetId());
    // The first target no longer lists the attacker, so removing it fails with code 2.
    EXPECT_DRAV_CODE(first->RemoveAttacker(*attacker), 2);
}

TEST(ActorOrders, ReleasedAttackersStopAndPause) {
    auto target = Standing(0x3000001, 0, 0, 1);
    auto striking = Standing(0x3000002, 0, 0, 1);
    auto recovering = Standing(0x3000003, 0, 0, 1);
    striking->SetAttackTarget(10, target.get());
    recovering->SetAttackTarget(10, target.get());
    striking->BeginAttack(20, target.get());
    recovering->StartRecovery(20, ACTIONKIND_ATTACK);
    const std::uint32_t recoveryEnd = recovering->GetActionEndTick();
    // Releasing at tick 50 drops every attacker's target. The one winding up pauses until 65,
    // fifteen ticks on, and its action timer is cleared. The one already recovering keeps its
    // recovery end.
    target->ReleaseAttackers(true, 50);
    EXPECT_FALSE(target->HasAttackers(nullptr));
    EXPECT_EQ(striking->GetAttackTarget(), nullptr);
    EXPECT_EQ(striking->GetActionState(), ACTION_PAUSE);
    EXPECT_EQ(striking->GetPauseEndTick(), 65u);
    EXPECT_EQ(striking->GetActionEndTick(), 0u);
    EXPECT_EQ(recovering->GetActionEndTick(), recoveryEnd);
    // The pause and the recovery both over: idle in one tick.
    recovering->ExpireEffects(std::max(65u, recoveryEnd));
    EXPECT_EQ(recovering->GetActionState(), ACTION_IDLE);
}

TEST(ActorOrders, WindUpAndRecoveryTimers) {
    auto actor = SampleActor("ferryman");
    auto target = Standing(0x3000009, 0, 0, 1);
    actor->BeginAttack(300, target.get());
    EXPECT_EQ(actor->GetActionState(), ACTION_WIND_UP);
    // A wind-up begun at tick 300 ends 60 ticks later, at 360.
    EXPECT_EQ(actor->GetActionEndTick(), 360u);
    EXPECT_EQ(actor->GetTargetChangeId(), target->GetId());
    actor->StartRecovery(400, ACTIONKIND_ATTACK);
    // Recovery lasts 4 seconds less a fifth of the attack speed, but never less than half a
    // second, at 30 ticks a second. With a speed of 10 that is 2 s, or 60 ticks, so it ends at
    // 460. With a speed of 20 or more the floor of 0.5 s gives 15 ticks.
    const double seconds = std::max(0.5, 4.0 - actor->GetActionSpeed(ACTIONKIND_ATTACK, nullptr) / 5.0);
    EXPECT_EQ(actor->GetActionEndTick(), 400u + static_cast<std::uint32_t>(30.0 * seconds));
    EXPECT_EQ(actor->GetActionState(), ACTION_RECOVERING);
    actor->EnterPauseState(410);
    // A recovery started during a pause does not replace it; the state stays pause.
    actor->StartRecovery(420, ACTIONKIND_ATTACK);
    EXPECT_EQ(actor->GetActionState(), ACTION_PAUSE);
}

TEST(ActorOrders, AResetActorLeavesItsTargetsAttackers) {
    auto target = Standing(0x3000001, 0, 0, 1);
    {
        auto attacker = Standing(0x3000002, 0, 0, 1);
        attacker->SetAttackTarget(10, target.get());
        attacker->SetDamageTaken(7);
        // Besides clearing the target, the damage taken and the action state, the reset takes the
        // attacker off its target's list.
        attacker->ResetCombatState();
        EXPECT_EQ(attacker->GetAttackTarget(), nullptr);
        EXPECT_EQ(attacker->GetDamageTaken(), 0);
        EXPECT_EQ(attacker->GetActionState(), ACTION_IDLE);
    }
    // The attacker is gone; the target must not keep a pointer to it.
    EXPECT_FALSE(target->HasAttackers(nullptr));
    // Releasing after the attacker was destroyed must not reach it; this holds only because the
    // reset already unlinked it.
    target->ReleaseAttackers(true, 0);
}

TEST(ActorOrders, AnimationCodesFollowTheFightingStyle) {
    auto actor = std::make_shared<CActor>(0x3000001);
    actor->SetClass(CLASS_FIGHTER);
    // Sets the main weapon, or empties the slot when given null, starts an attack animation and
    // returns the code it chose.
    const auto attackWith = [&](const char* weapon) {
        actor->SetEquipment(SLOT_WEAPON, weapon ? WorldTest::SampleItem(weapon) : nullptr);
        actor->StartAttackAnimation();
        return actor->GetAnimation();
    };
    EXPECT_EQ(attackWith("longsword"), static_cast<std::uint32_t>(ANIM_ATTACK));
    EXPECT_EQ(attackWith("war_maul"), static_cast<std::uint32_t>(ANIM_2HATTACK));
    EXPECT_EQ(attackWith("reed_bow"), static_cast<std::uint32_t>(ANIM_RATTACK));
    actor->SetBaseActionSpeed(21);  // above 20: the fast strokes
    EXPECT_EQ(attackWith("longsword"), static_cast<std::uint32_t>(ANIM_ATTACK_FAST));
    // A ranged weapon keeps the same code at any speed.
    EXPECT_EQ(attackWith("reed_bow"), static_cast<std::uint32_t>(ANIM_RATTACK));
    actor->SetEquipment(SLOT_OFFHAND, WorldTest::SampleItem("dagger"));
    // A second weapon in the off hand turns the fast one-handed stroke into the two-weapon fast
    // stroke.
    EXPECT_EQ(attackWith("longsword"), static_cast<std::uint32_t>(ANIM_2WATTACK_FAST));

    // Combat stance follows the style too; the same code runs on, another restarts.
    actor->SetEquipment(SLOT_OFFHAND, nullptr);
    actor->SetEquipment(SLOT_WEAPON, WorldTest::SampleItem("war_maul"));
    // The generic combat code becomes the two-handed stance with the maul. This is a different
    // code from the last attack, so its time starts at 0 and the 0.5 passed in is not added.
    actor->SetAnimation(ANIM_COMBAT, 0.5);
    EXPECT_EQ(actor->GetAnimation(), static_cast<std::uint32_t>(ANIM_2HCOMBAT));
    EXPECT_EQ(actor->GetAnimationTime(), 0.0);
    actor->SetAnimation(ANIM_COMBAT, 0.25);
    // When the code stays the same, each call adds its time: 0.25 and then 0.5 gives 0.75.
    actor->SetAnimation(ANIM_COMBAT, 0.5);
    EXPECT_DOUBLE_EQ(actor->GetAnimationTime(), 0.75);
    // Switching to another code restarts the time at 0.
    actor->SetAnimation(ANIM_MOVE, 0.5);
    EXPECT_EQ(actor->GetAnimationTime(), 0.0);
}

TEST(ActorOrders, FidgetsStartRarelyAndEndAfter150Calls) {
    auto actor = SampleActor("landing_trader");
    int calls = 0;
    // A fidget starts only now and then, so the loop allows up to 100000 calls before giving up.
    while (actor->GetAnimation() != ANIM_FIDGET && calls < 100000) {
        actor->UpdateFidget();
        ++calls;
    }
    ASSERT_EQ(actor->GetAnimation(), static_cast<std::uint32_t>(ANIM_FIDGET));
    EXPECT_GE(actor->GetAnimationVariant(), 1u);
    EXPECT_LE(actor->GetAnimationVariant(), 100000u);
    int fidget = 0;
    // Counts the calls until the fidget ends by itself; this should be about 150, give or take
    // one.
    while (actor->GetAnimation() == ANIM_FIDGET && fidget < 1000) {
        actor->UpdateFidget();
        ++fidget;
    }
    EXPECT_NEAR(fidget, 150, 1);

    auto ferryman = SampleActor("ferryman");  // nofidget
    for (int i = 0; i < 3000; ++i) ferryman->UpdateFidget();
    EXPECT_EQ(ferryman->GetAnimation(), static_cast<std::uint32_t>(ANIM_DEFAULT));
}

TEST(ActorOrders, MovingTurnsTheActorTheWayItWent) {
    auto actor = Standing(0x3000001, 10, 10, 1);
    actor->FinalizeMove(10, 5);  // north, toward -y
    EXPECT_NEAR(actor->GetFacing(), 0.0, 1e-6);
    EXPECT_EQ(actor->GetY(), 5.0);
    actor->FinalizeMove(15, 5);  // east
    EXPECT_NEAR(actor->GetFacing(), -1.5707963705062866, 1e-9);
    auto other = Standing(0x3000002, 15, 10, 1);
    // The other actor stands 5 units straight south at (15, 10), so the facing is plus or minus
    // pi.
    actor->FaceTowards(*other);  // south
    EXPECT_NEAR(std::fabs(actor->GetFacing()), 3.1415926535, 1e-6);
    EXPECT_DOUBLE_EQ(actor->DistanceTo(*other), 5.0);
    // From (15, 5) to (18, 9) the offsets are 3 and 4, so the distance is 5.
    EXPECT_DOUBLE_EQ(actor->DistanceToPoint(18, 9), 5.0);
}

TEST(ActorOrders, ReachNeedsBothAliveAndAdjacencyCountsTheFootprint) {
    auto a = Standing(0x3000001, 0, 0, 1);
    auto b = Standing(0x3000002, 27, 0, 1);
    const auto reached = [&] { return JudgeReach(*a, *b, kGiveReach).fit == OrderFit::Now; };
    // Centres 27 apart are within give reach, while at 27.5 they are not.
    EXPECT_TRUE(reached());
    b->SetPosition(27.5, 0);
    EXPECT_FALSE(reached());
    b->SetPosition(1, 0);
    b->SetActionState(ACTION_DEAD);
    // Even at a distance of 1, a dead target cannot be reached.
    EXPECT_FALSE(reached());

    const CObjectTemplate& chest = *WorldTest::SampleWithBrains().FindObjectTemplate("tackle_chest");  // 1.5 x 1
    CObject object(0x2000001, nullptr, "chest", chest);
    object.SetPosition(10, 10);
    object.SetFacing(DIR_EAST);  // turned: 1 along x, 1.5 along y
    // A radius of 0 makes adjacency depend only on the object's footprint.
    auto standing = Standing(0x3000003, 10, 10, 0);
    EXPECT_TRUE(standing->IsNextToObject(object));
    // Along y the turned chest reaches 0.75 from its centre, so a gap of exactly 5 past that edge
    // still counts as next to it and 5.01 does not.
    standing->SetPosition(10, 10.75 + 5.0);
    EXPECT_TRUE(standing->IsNextToObject(object));
    standing->SetPosition(10, 10.75 + 5.01);
    EXPECT_FALSE(standing->IsNextToObject(object));
    // Along x the turned chest reaches only 0.5, so 15.5 is the same 5-unit gap. This shows the
    // footprint follows the facing.
    standing->SetPosition(10.5 + 5.0, 10);
    EXPECT_TRUE(standing->IsNextToObject(object));
}
