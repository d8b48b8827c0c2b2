#include "lockstep/lockstep_shell.h"

#include <algorithm>

#include "world/events/event.h"
#include "world/game.h"

namespace QuillmereTest {

using namespace DRAV;

EventList TakeEvents(const CEngine& engine) {
    EventList events;
    std::shared_ptr<CEvent> event;
    while (engine.GetGame()->PopEvent(event)) events.push_back(event);
    return events;
}

void OpenPages(CEngine& engine, const EventList& raised) {
    for (const auto& event : raised)
        if (event->GetCode() == EVENT_DIALOG_BOX) engine.HoldFoesBackForPage();
}

void LockstepShell::Take(CEngine& engine) {
    const CGame& game = *engine.GetGame();
    const std::uint32_t tick = game.GetTick();
    m_raised = TakeEvents(engine);
    OpenPages(engine, m_raised);
    // The player answers at last; a question goes unasked once the way out is no
    // longer offered, as the shell asks only while it is.
    std::erase_if(m_held, [&](const Waiting& waiting) {
        return tick - waiting.since >= kHeldTicks ||
               (waiting.event->GetCode() == EVENT_WAY_OUT_REACHED && game.GetStateCode() != GAME_EXIT_AVAILABLE);
    });
    for (const auto& event : m_raised)
        if (CGame::IsWaitingEvent(*event)) m_held.push_back({event, tick});
    // What the shell still has to open, as the game keeps it waiting: a talk whose
    // people have left the party's area opens nothing, and one question of leaving
    // waits at a time, as the game stands still while it is asked.
    const EventList kept = game.KeptWaiting(Held());
    std::erase_if(m_held, [&](const Waiting& waiting) {
        return std::find(kept.begin(), kept.end(), waiting.event) == kept.end();
    });
}

EventList LockstepShell::Held() const {
    EventList held;
    for (const Waiting& waiting : m_held) held.push_back(waiting.event);
    return held;
}

std::uint32_t LockstepShell::QuestionWaited(std::uint32_t tick) const {
    const auto question = std::find_if(m_held.begin(), m_held.end(), [](const Waiting& waiting) {
        return waiting.event->GetCode() == EVENT_WAY_OUT_REACHED;
    });
    return question == m_held.end() ? 0 : tick - question->since;
}

}  // namespace QuillmereTest
