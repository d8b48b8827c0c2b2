/*
 * Turns the state a tick has left a game in into a bit set of save points and, over a whole run,
 * picks the ticks to save at. SavePointsNow reads the current area's actors and effects and the
 * events the shell raised in the tick, then adds WalkPoints. WalkPoints looks only at walkers
 * whose pathfinder is the standard one, who have an order and whose walk has begun.
 * ChooseSavePoints draws one tick for each bit met and fills long gaps with plain saves, and
 * SavePointName gives a single bit its words for reports.
 */
#include "lockstep/save_points.h"

#include <algorithm>

#include "world/area.h"
#include "world/effect.h"
#include "world/events/event.h"
#include "world/game.h"
#include "world/movement/pathfind_standard.h"

namespace QuillmereTest {

using namespace DRAV;

namespace {

// Null unless the pathfinder is the standard one, the actor has a current order and HasWalked
// holds.
const CPathfindStandard* Walk(const CActor& actor) {
    const auto* walk = dynamic_cast<const CPathfindStandard*>(actor.GetPathfinder().get());
    return walk && actor.GetCurrentOrder() && walk->HasWalked() ? walk : nullptr;
}

// True when `other` is the one this walk is held by or is among its holders.
bool HoldsUp(const CPathfindStandard& walk, ThingId other) {
    const std::vector<ThingId> holders = walk.GetHolders();
    return walk.GetHeldBy() == other || std::find(holders.begin(), holders.end(), other) != holders.end();
}

std::uint32_t WalkPoints(const CArea& area) {
    std::uint32_t points = SAVE_ANY_TICK;
    for (const auto& actor : area.GetActors()) {
        const CPathfindStandard* walk = Walk(*actor);
        if (!walk) continue;
        if (walk->IsHeldUp()) points |= SAVE_WALK_HELD;
        if (walk->GetWaits() > 0) points |= SAVE_WALK_WAITING;
        if (walk->GetSearches() > 0 || walk->HasOwnPath()) points |= SAVE_WALK_SEARCHING;
        // The point is set only when the one given way to is found among the area's actors.
        if (area.FindActor(walk->GetGivingWayTo())) points |= SAVE_GIVING_WAY;
        // Two walkers are in each other's way when A is held by B and B's own walk, checked the
        // same way, names A as holding it up or held by it.
        if (const CActor* holder = area.FindActor(walk->GetHeldBy()))
            if (const CPathfindStandard* other = Walk(*holder); other && HoldsUp(*other, actor->GetId()))
                points |= SAVE_IN_EACH_OTHERS_WAY;
    }
    return points;
}

}  // namespace

std::uint32_t SavePointsNow(const CEngine& engine, const LockstepShell& shell) {
    const CGame& game = *engine.GetGame();
    const CArea* area = game.GetCurrentArea();
    std::uint32_t points = SAVE_ANY_TICK;
    // With no current area only SAVE_ANY_TICK, which is zero, comes back.
    if (!area) return points;
    for (const auto& actor : area->GetActors())
        if (actor->GetActionState() == ACTION_WIND_UP) points |= SAVE_WIND_UP;
    // One that has landed stays listed until the next tick, and no longer flies.
    const auto& effects = area->GetEffects();
    if (std::any_of(effects.begin(), effects.end(), [](const auto& effect) { return !effect->IsDone(); }))
        points |= SAVE_IN_FLIGHT;
    // A tick may raise several of these codes, and each sets its own bit.
    for (const auto& event : shell.Raised()) {
        if (event->GetCode() == EVENT_WAY_OUT_REACHED) points |= SAVE_ARRIVING;
        if (event->GetCode() == EVENT_TALK) points |= SAVE_TALK;
        if (event->GetCode() == EVENT_DIALOG_BOX) points |= SAVE_PAGE;
    }
    // With kLongQuestionTicks at 30, the point is set once QuestionWaited for this tick reaches
    // 30.
    if (shell.QuestionWaited(game.GetTick()) >= kLongQuestionTicks) points |= SAVE_QUESTION_WAITING;
    return points | WalkPoints(*area);
}

std::vector<ChosenSave> ChooseSavePoints(const std::vector<std::uint32_t>& points, std::mt19937& chooser,
                                         int plainEvery) {
    std::vector<ChosenSave> chosen;
    // kind walks the bits 1, 2, 4 and so on up to 1024, so SAVE_ANY_TICK is never drawn here.
    // Ticks count from 1, so points[0] is tick 1.
    for (std::uint32_t kind = 1; kind <= kLastSavePoint; kind <<= 1) {
        std::vector<int> ticks;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i] & kind) ticks.push_back(static_cast<int>(i) + 1);
        if (ticks.empty()) continue;
        // One tick per kind, drawn evenly from all ticks bearing it. Two kinds may draw the same
        // tick, and it is then listed twice.
        chosen.push_back({ticks[std::uniform_int_distribution<std::size_t>(0, ticks.size() - 1)(chooser)], kind});
    }
    std::sort(chosen.begin(), chosen.end(), [](const ChosenSave& a, const ChosenSave& b) { return a.tick < b.tick; });
    std::vector<ChosenSave> filled;
    int last = 0;
    // A gap cut into the fewest equal parts no longer than `plainEvery`.
    const auto fill = [&](int until) {
        const int gap = until - last;
        // Worked: with last 0, until 25 and plainEvery 10, gap is 25 and parts 3. Plain saves fall
        // at 8 and 16, leaving stretches of 8, 8 and 9. A gap of 0 gives no parts and no save.
        const int parts = (gap + plainEvery - 1) / plainEvery;
        for (int part = 1; part < parts; ++part) filled.push_back({last + gap * part / parts, SAVE_ANY_TICK});
    };
    for (const ChosenSave& save : chosen) {
        fill(save.tick);
        filled.push_back(save);
        last = save.tick;
    }
    // The end counts as tick points.size() + 1, so the last stretch is filled without a save past
    // the run.
    fill(static_cast<int>(points.size()) + 1);
    return filled;
}

// Names one bit; a combined set or zero falls to the default.
std::string SavePointName(std::uint32_t point) {
    switch (point) {
        case SAVE_WIND_UP: return "in a wind-up";
        case SAVE_IN_FLIGHT: return "with something in flight";
        case SAVE_ARRIVING: return "as the party arrives at a way out";
        case SAVE_TALK: return "with a talk pending";
        case SAVE_PAGE: return "as a page opens";
        case SAVE_WALK_HELD: return "with a walk held up";
        case SAVE_WALK_WAITING: return "with a walker waiting";
        case SAVE_WALK_SEARCHING: return "with a walker searching its way";
        case SAVE_GIVING_WAY: return "with a walker giving way";
        case SAVE_IN_EACH_OTHERS_WAY: return "with two walkers in each other's way";
        case SAVE_QUESTION_WAITING: return "with a question long unanswered";
        default: return "at a tick";
    }
}

}  // namespace QuillmereTest
