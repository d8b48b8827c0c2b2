#pragma once
// The serials a saved game names actors by: each actor's place, from 1, in the
// order the game made them. A load numbers every thing anew and keeps only that
// order, so a game writes the same save whatever serials its past gave out, and a
// game and its loaded copy, alike in all else, write alike.

#include <cstdint>
#include <vector>

#include "rules/kinds/thing_id.h"

namespace DRAV {

class CGame;

class CSavedSerials {
public:
    // Numbers every actor a save of `game` holds (those travelling with it and
    // those of every area), for as long as it lives: the game's writers, and the
    // shell's beside them, name actors by it meanwhile.
    explicit CSavedSerials(CGame& game);
    ~CSavedSerials();
    CSavedSerials(const CSavedSerials&) = delete;
    CSavedSerials& operator=(const CSavedSerials&) = delete;

    // The serial the save names `id` by; 0 for no actor of the save, as for one
    // gone from the game, whom the load then finds nowhere.
    std::uint32_t Of(ThingId id) const;
    // The counter a save holds: the serial after the last it gave.
    std::uint32_t Next() const { return static_cast<std::uint32_t>(m_ids.size()) + 1; }

private:
    CGame& m_game;
    const CSavedSerials* m_outer;
    std::vector<ThingId> m_ids;  // in the order made
};

// The serial a save of `game` names the actor `id` by; outside a save (an actor
// written alone) its own serial.
std::uint32_t SavedSerial(const CGame* game, ThingId id);
// The same as an actor's id, for lines that keep ids whole.
ThingId SavedActorId(const CGame* game, ThingId id);

}  // namespace DRAV
