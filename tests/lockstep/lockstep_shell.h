#pragma once
// The shell as the lockstep harness plays it, between two ticks: it takes what
// each tick raised, and holds what waits for a player who answers slowly (a
// question of leaving, a talk, a page, a container opened) for many ticks, as the
// shell holds it in a dialog or its queue, while the game keeps it waiting
// (CGame::KeptWaiting); a save is handed all it holds.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/engine.h"

namespace QuillmereTest {

using EventList = std::vector<std::shared_ptr<DRAV::CEvent>>;

// Every queued event of `engine`'s game, oldest first.
EventList TakeEvents(const DRAV::CEngine& engine);
// Opens the script's pages among `raised` as the shell puts one before the player,
// holding back the foes upon the party while she reads it. A tutorial page is the
// shell's own to find among its help pages, and stays unopened.
void OpenPages(DRAV::CEngine& engine, const EventList& raised);

class LockstepShell {
public:
    // Ticks a player leaves what waits for her unanswered.
    static constexpr std::uint32_t kHeldTicks = 300;

    // Takes the events the last tick of `engine` raised, and opens its pages.
    void Take(DRAV::CEngine& engine);
    // What the last tick raised.
    const EventList& Raised() const { return m_raised; }
    // What waits for the player, oldest first.
    EventList Held() const;
    // Ticks the oldest question of leaving still held has waited; 0 for none.
    std::uint32_t QuestionWaited(std::uint32_t tick) const;

private:
    struct Waiting {
        std::shared_ptr<DRAV::CEvent> event;
        std::uint32_t since = 0;
    };
    EventList m_raised;
    std::vector<Waiting> m_held;
};

}  // namespace QuillmereTest
