// The two order queues, the attack target and attackers, and the action timers.

#include <algorithm>
#include <cmath>

#include "common/exception.h"
#include "world/actor.h"
#include "world/order.h"
#include "world/saved_orders.h"

namespace DRAV {
namespace {

// A pause begun at tick 100 ends at tick 115.
constexpr std::uint32_t kPauseTicks = 15;

// Removes the front order only if it is this very object. Otherwise it throws, naming the queue,
// so an order cannot be popped out of turn or twice.
void PopFront(OrderQueue& queue, const COrder& order, const char* which) {
    if (queue.empty() || queue.front().get() != &order)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, std::string("the order is not the front of the ") + which +
                                                        " queue");
    queue.erase(queue.begin());
}

}  // namespace

// When this is false, unforced pushes, pushes before a type and cancels are ignored.
bool CActor::FollowsOwnWill() const { return !HasStatus(STATUS_CONFUSED) && !HasStatus(STATUS_DOMINATED); }

// A save keeps a queue whole, so it never holds more than a load takes back.
void CActor::PushInstantOrder(std::shared_ptr<COrder> order) {
    // Instant orders ignore the actor's will. Once the limit is reached, any further order is
    // dropped without notice.
    if (m_instantOrders.size() < kOrderQueueLimit) m_instantOrders.push_back(std::move(order));
}

void CActor::PushOrder(std::shared_ptr<COrder> order, bool forced) {
    // Forcing only gets past the will check. A full queue still drops the order.
    if ((!forced && !FollowsOwnWill()) || m_continuingOrders.size() >= kOrderQueueLimit) return;
    m_continuingOrders.push_back(std::move(order));
}

void CActor::PushOrderBefore(OrderType before, std::shared_ptr<COrder> order) {
    if (!FollowsOwnWill() || m_continuingOrders.size() >= kOrderQueueLimit) return;
    // If no queued order has the given type, the new order goes at the end.
    const auto next = std::find_if(m_continuingOrders.begin(), m_continuingOrders.end(),
                                   [before](const auto& queued) { return queued->GetType() == before; });
    // Going ahead of the current front order replaces the current order, so the change is flagged
    // and the old order's walk is forgotten. An empty queue sets neither.
    if (next == m_continuingOrders.begin() && next != m_continuingOrders.end()) {
        m_ordersChanged = 1;
        ForgetWalk();
    }
    m_continuingOrders.insert(next, std::move(order));
}

std::shared_ptr<COrder> CActor::GetInstantOrder() const {
    return m_instantOrders.empty() ? nullptr : m_instantOrders.front();
}

std::shared_ptr<COrder> CActor::GetCurrentOrder() const {
    return m_continuingOrders.empty() ? nullptr : m_continuingOrders.front();
}

std::list<std::shared_ptr<COrder>> CActor::GetOrders() const {
    return {m_continuingOrders.begin(), m_continuingOrders.end()};
}

void CActor::PopInstantOrder(const COrder& order) { PopFront(m_instantOrders, order, "instant"); }

void CActor::PopOrder(const COrder& order) {
    PopFront(m_continuingOrders, order, "continuing");
    // The walk belonged to the popped order.
    ForgetWalk();
}

void CActor::CancelOrders() {
    if (FollowsOwnWill()) ClearOrders();
}

void CActor::ReleaseAttackers(bool pause, std::uint32_t tick) {
    // Loops over a copy, so the calls below cannot disturb the iteration by changing m_attackers.
    const std::vector<CActor*> attackers = m_attackers;
    for (CActor* attacker : attackers) {
        // Only attackers mid-blow drop to idle. Recovering or paused ones keep their state.
        if (attacker->m_actionState == ACTION_WIND_UP || attacker->m_actionState == ACTION_STRIKE)
            attacker->m_actionState = ACTION_IDLE;
        if (attacker->m_attackTarget == this) attacker->SetAttackTarget(0, nullptr);
        if (pause) attacker->EnterPauseState(tick);
    }
    m_attackers.clear();
}

void CActor::BeginAttack(std::uint32_t tick, const CActor* target) {
    m_actionState = ACTION_WIND_UP;
    m_actionEndTick = tick + kWindUpTicks;
    m_targetChangeTick = tick;
    m_targetChangeId = target ? target->GetId() : 0;
}

void CActor::StartRecovery(std::uint32_t tick, std::int32_t actionKind) {
    // A pause is not overwritten, but its action end tick is still set.
    if (m_actionState != ACTION_PAUSE) m_actionState = ACTION_RECOVERING;
    // At speed 5, 4 - 1 = 3 seconds gives 90 ticks. From speed 17.5 upward, the 0.5-second floor
    // gives 15 ticks.
    const double seconds = std::max(0.5, 4.0 - GetActionSpeed(actionKind, nullptr) / 5.0);
    m_actionEndTick = tick + static_cast<std::uint32_t>(std::trunc(30.0 * seconds));
}

void CActor::EnterPauseState(std::uint32_t tick) {
    // A recovering actor keeps its recovery end tick through the pause. Any other state loses it.
    if (m_actionState != ACTION_RECOVERING) m_actionEndTick = 0;
    m_actionState = ACTION_PAUSE;
    m_pauseEndTick = tick + kPauseTicks;
}

void CActor::ResetCombatState() {
    m_damageTaken = 0;
    m_lastDamage = 0;
    m_lastDamageTick = 0;
    m_healsReceived = 0;
    m_energyUsed = 0;
    m_actionState = ACTION_IDLE;
    m_unspentPoints = 0;
    m_skillEdit = 0;
    m_storeFlag = 0;
    // Leaving the target's attackers too: a list naming an actor that may be gone
    // would later be followed to freed memory.
    SetAttackTarget(0, nullptr);
}

bool CActor::HasAttackers(std::size_t* count) const {
    if (count) *count = m_attackers.size();
    return !m_attackers.empty();
}

bool CActor::IsHeldOnlyBy(const CActor& attacker) const {
    // True only when exactly one attacker is listed and it is the given actor.
    return m_attackers.size() == 1 && m_attackers.front() == &attacker;
}

}  // namespace DRAV
