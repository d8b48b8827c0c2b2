/*
 * Gives each actor a save holds a serial equal to its rank among their sorted ids, and installs
 * that numbering on the game for the lifetime of a CSavedSerials. SavedSerial and SavedActorId
 * read whichever numbering is installed, falling back to the id's own serial bits when none is.
 */
#include "world/saved_serials.h"

#include <algorithm>

#include "world/actor.h"
#include "world/area.h"
#include "world/game.h"
#include "world/thing_id_counter.h"

namespace DRAV {

CSavedSerials::CSavedSerials(CGame& game) : m_game(game), m_outer(game.GetSavedSerials()) {
    for (const auto& actor : game.GetNonLocatedActors()) m_ids.push_back(actor->GetId());
    for (const auto& [name, area] : game.GetAreas())
        if (area)
            for (const auto& actor : area->GetActors()) m_ids.push_back(actor->GetId());
    std::sort(m_ids.begin(), m_ids.end());
    // The previous numbering is kept in m_outer and put back by the destructor, so nested
    // instances unwind in reverse order.
    m_game.SetSavedSerials(this);
}

CSavedSerials::~CSavedSerials() { m_game.SetSavedSerials(m_outer); }

std::uint32_t CSavedSerials::Of(ThingId id) const {
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    // With ids {5, 9, 12}, Of(9) finds index 1 and gives 2, while Of(7) lands on 9, which is not
    // 7, and gives kNoThingSerial.
    if (found == m_ids.end() || *found != id) return kNoThingSerial;
    return static_cast<std::uint32_t>(found - m_ids.begin()) + 1;
}

std::uint32_t SavedSerial(const CGame* game, ThingId id) {
    if (const CSavedSerials* serials = game ? game->GetSavedSerials() : nullptr) return serials->Of(id);
    // Without a game, or with no numbering installed, the serial is the id's own low bits.
    return id & kMaxThingSerial;
}

ThingId SavedActorId(const CGame* game, ThingId id) {
    ThingId saved = 0;
    MakeThingId(saved, THING_ACTOR, SavedSerial(game, id));
    return saved;
}

}  // namespace DRAV
