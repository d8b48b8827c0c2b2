/*
 * Plays the random player for several games kept in lockstep. Every draw from the chooser is made
 * once, against the first game, and the same indices and offsets are then turned into an order in
 * each game in turn. A load numbers things anew, so the order is rebuilt in each game rather than
 * carried over by id: from positions in its party and actor lists and, for a way out, from the
 * exit's template and spot. Each order is put to the order rule before it is pushed, and the
 * function returns false as soon as a game has nobody or nothing to give it to.
 */
#include "lockstep/random_orders.h"

#include <algorithm>

#include "rules/magic/spell.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"
#include "world/object.h"
#include "world/order.h"
#include "world/order_rule.h"
#include "world/tile.h"

namespace QuillmereTest {

using namespace DRAV;

bool GiveRandomOrder(std::mt19937& chooser, const std::vector<CEngine*>& engines) {
    const CGame& first = *engines.front()->GetGame();
    const CArea* area = first.GetCurrentArea();
    const ActorList party = first.GetParty();
    if (!area || party.empty()) return false;
    // Gives an index from 0 to count - 1, each equally likely.
    const auto pick = [&chooser](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(chooser);
    };
    const std::size_t member = pick(party.size());
    // A fallen member is given nothing, and the draw counts as no order.
    if (!party[member]->IsAlive()) return false;
    // Six kinds: 0 a walk, 1 an attack, 2 a spell, 3 a talk, 4 a trade of places and 5 a walk to a
    // way out, taken by the default branch.
    const std::size_t kind = pick(6);
    // The one another member trades places with, head on.
    const std::size_t other = party.size() > 1 ? (member + 1 + pick(party.size() - 1)) % party.size() : member;
    const std::size_t actorIndex = pick(area->GetActors().size());
    std::vector<const CObject*> exits;
    for (const auto& object : area->GetObjects())
        if (object->IsExit()) exits.push_back(object.get());
    // The way out is chosen in the first game only and matched in each game by its template key
    // and spot. It is null when the area has none, and then the default case gives up.
    const CObject* exit = exits.empty() ? nullptr : exits[pick(exits.size())];
    // The offsets are drawn whatever the kind, so the draws made never depend on the kind chosen.
    const double dx = std::uniform_real_distribution<double>(-15.0, 15.0)(chooser);
    const double dy = std::uniform_real_distribution<double>(-15.0, 15.0)(chooser);
    const SpellList spells = party[member]->GetSpells();
    // Left at 0 when she knows no spell; case 2 returns before reading it.
    const std::size_t spellIndex = spells.empty() ? 0 : pick(spells.size());
    for (CEngine* engine : engines) {
        CGame& game = *engine->GetGame();
        CArea& here = *game.GetCurrentArea();
        const ActorList members = game.GetParty();
        // A game with fewer members or actors than the indices drawn cannot be given the order.
        if (member >= members.size() || actorIndex >= here.GetActors().size()) return false;
        CActor& actor = *members[member];
        const ThingId someone = here.GetActors()[actorIndex]->GetId();
        std::shared_ptr<COrder> order;
        switch (kind) {
            case 0: {
                // A click lands on the map: the ground within its edges.
                const double most = 0.5 * kCellSize;
                // Were kCellSize 10, the ground would run from 5 to columns * 10 - 5, so a walk
                // drawn to x = -3 would land at 5.
                const double x = std::clamp(actor.GetX() + dx, most, here.GetColumns() * kCellSize - most);
                const double y = std::clamp(actor.GetY() + dy, most, here.GetRows() * kCellSize - most);
                order = std::make_shared<CMoveOrder>(x, y);
                break;
            }
            case 1: order = std::make_shared<CAttackOrder>(someone); break;
            case 2:
            {
                if (spells.empty()) return false;
                // A click aims a spell cast on the ground at the cell under the one clicked.
                const CSpell& spell = *spells[spellIndex];
                ThingId target = someone;
                // Only a single-target spell aimed at the ground takes a tile. Every other spell,
                // multi-target ones included, takes the actor drawn.
                if (spell.GetTargetType() == SPELL_TARGET_TILE && !spell.HasFlag(SPELL_MULTITARGET)) {
                    const CActor& clicked = *here.GetActors()[actorIndex];
                    const CTile* ground = here.GetTileUnder(clicked.GetX(), clicked.GetY());
                    if (!ground) return false;
                    target = ground->GetId();
                }
                order = std::make_shared<CCastOrder>(spell.GetKey(), target);
                break;
            }
            case 3: order = std::make_shared<CMoveTalkOrder>(someone); break;
            case 4: {
                // A trade needs a second living member.
                if (other == member || !members[other]->IsAlive()) return false;
                CActor& partner = *members[other];
                // The two walks cross: each member heads for the spot the other holds.
                partner.PushOrder(std::make_shared<CMoveOrder>(actor.GetX(), actor.GetY()), false);
                order = std::make_shared<CMoveOrder>(partner.GetX(), partner.GetY());
                break;
            }
            default: {
                // A load lists objects in an order of its own: the way out is the one
                // of the same kind standing on the same spot.
                const auto same = std::find_if(here.GetObjects().begin(), here.GetObjects().end(), [&](const auto& object) {
                    return exit && object->GetTemplate().GetKey() == exit->GetTemplate().GetKey() &&
                           object->GetX() == exit->GetX() && object->GetY() == exit->GetY();
                });
                if (same == here.GetObjects().end()) return false;
                order = std::make_shared<CUseOrder>(USE_OBJECT, (*same)->GetId(), 0);
            }
        }
        // A click is put to the order rule: one no play gives (a talk with oneself) is never given.
        if (JudgeOrder(*order, actor, game, *engine->GetModule(), false).fit == OrderFit::Never) return false;
        actor.PushOrder(order, false);
    }
    // True only once every game has taken the order.
    return true;
}

}  // namespace QuillmereTest
