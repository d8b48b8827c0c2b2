// What the player picks in the view or chooses as a quick action, turned into
// orders for the selected party members.

#include <cmath>
#include <memory>

#include "common/exception.h"
#include "engine/engine.h"
#include "game/app.h"
#include "game/dialogs/text_dlg.h"
#include "game/dialogs/play/action_dlg.h"
#include "game/dialogs/sheet/monster_dlg.h"
#include "rules/definitions/object_template.h"
#include "rules/definitions/tile_template.h"
#include "rules/items/item_template.h"
#include "rules/magic/spell.h"
#include "rules/module.h"
#include "rules/vocabulary/status.h"
#include "ui/ui_action_window.h"
#include "ui/ui_element.h"
#include "graphics/scene/graphics_manager.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"
#include "world/item.h"
#include "world/master_tile.h"
#include "world/object.h"
#include "world/opening_rule.h"
#include "world/order.h"
#include "world/order_rule.h"
#include "world/tile.h"

namespace {

// Short local names for the action kinds that CDRAVActorInfo keeps in each quick-action slot.
constexpr int kKindNone = CDRAVActorInfo::kKindNone;
constexpr int kKindAttack = CDRAVActorInfo::kKindAttack;
constexpr int kKindUse = CDRAVActorInfo::kKindUse;
constexpr int kKindCast = CDRAVActorInfo::kKindCast;
constexpr int kKindTalk = CDRAVActorInfo::kKindTalk;
constexpr int kActionPicker = CDRAVActorInfo::kKindPicker;
// Pick kinds run 0 nothing, 1 tile, 2 object, 3 actor. PerformDefaultAction throws out-of-range
// for any value outside 0..3.
constexpr int kPickNothing = 0;
constexpr int kPickTile = 1;
constexpr int kPickObject = 2;
constexpr int kPickActor = 3;
// Slot 3 remembers the last thing used or cast from the interface.
constexpr int kLastUsedSlot = 3;
// Single-precision pi/2, as the formation has always been laid out.
constexpr double kQuarterTurn = 1.5707963705062866;
// Half the gap between the two files of the formation, and also the step that the side and forward
// shifts move the whole formation by.
constexpr double kHalfSpacing = 2.5;
constexpr double kRowSpacing = 5.0;

// Used by ReturnToEntrance: a confused or dominated member keeps its queued orders when sent back,
// and every other member has them cancelled first.
bool CanTakeOrders(const DRAV::CActor& actor) {
    return !actor.HasStatus(DRAV::STATUS_CONFUSED) && !actor.HasStatus(DRAV::STATUS_DOMINATED);
}

// The top 8 bits of a thing id hold its type, which MayStandAt compares with DRAV::THING_ACTOR.
std::uint32_t ThingType(DRAV::ThingId id) { return id >> 24; }

// The thing is taken to be a tile. A tile with no master tile counts as TILE_INVALID, so it is
// neither ground nor door.
DRAV::TileKind KindOfTile(const DRAV::CThing& tile) {
    const DRAV::CMasterTile* master = static_cast<const DRAV::CTile&>(tile).GetMaster();
    return master ? master->GetDefinition().GetKind() : DRAV::TILE_INVALID;
}
bool IsGround(const DRAV::CThing& tile) { return KindOfTile(tile) == DRAV::TILE_FLOOR; }
bool IsDoor(const DRAV::CThing& tile) { return KindOfTile(tile) == DRAV::TILE_DOOR; }

// The spell of a quick action's stored name; code 4 when the module lacks it.
const DRAV::CSpell& RequireModuleSpell(const DRAV::CModule& module, const std::string& name) {
    // A name missing from the module's spell map, or mapped to a null entry, throws
    // DRAV_ERR_UNEXPECTED. The catch blocks of PerformAction and PerformQuickAction turn that into
    // a cleared slot and a message.
    const auto found = module.GetSpells().find(name);
    if (found == module.GetSpells().end() || !found->second)
        throw CDRAVException(DRAV_ERR_UNEXPECTED, "no spell \"" + name + "\"");
    return *found->second;
}

// A spell or wand that takes a spot on the ground, clicked on someone or something
// standing there, takes the cell under them: the figure under the pointer is
// where the player aimed.
void AimAtTheGround(const DRAV::CArea* area, int& pickKind, DRAV::CThing*& thing) {
    // Only actor and object picks are redirected. A tile pick, nothing picked, or no current area
    // leaves pickKind and thing untouched.
    if (!area || !thing || (pickKind != kPickActor && pickKind != kPickObject)) return;
    const bool actor = pickKind == kPickActor;
    const double x = actor ? static_cast<DRAV::CActor*>(thing)->GetX() : static_cast<DRAV::CObject*>(thing)->GetX();
    const double y = actor ? static_cast<DRAV::CActor*>(thing)->GetY() : static_cast<DRAV::CObject*>(thing)->GetY();
    // With no tile under the figure, the pick stays an actor or object pick, so a caller that
    // targets tiles then finds that the pick does not fit.
    if (DRAV::CTile* tile = area->GetTileUnder(x, y)) {
        pickKind = kPickTile;
        thing = tile;
    }
}

}  // namespace

// Copies the current selection into a fresh vector. Callers treat front() as the member whose
// quick actions and verdicts count for the click.
std::vector<DRAV::CActor*> CDRAVApp::SelectedActors() const {
    std::vector<DRAV::CActor*> actors;
    GetSelectedActors(actors);
    return actors;
}

// Unchooses the first selected member's quick-action slot once an order has gone out, so the next
// click is a plain default action again. With the whole party selected, quick actions are not in
// play and nothing changes.
void CDRAVApp::EndQuickActionChoice() {
    if (m_selectedParty == kWholeParty) return;
    const auto actors = SelectedActors();
    if (!actors.empty() && HasQuickActions(*actors.front())) SelectQuickAction(*actors.front(), CDRAVActorInfo::kNoSlot);
}

// Turns a click in the view into orders, using the first selected member's current quick-action
// kind. kKindNone goes straight to the default action. Attack and talk need an actor pick, use
// takes the item named in the current slot, and cast takes the slot's spell. Returns whether an
// order was queued or a power switched. replace cancels earlier orders, and only after the new one
// has passed its judgement.
bool CDRAVApp::PerformAction(int actionKind, int pickKind, DRAV::CThing* thing, POINT point, bool replace) {
    if (actionKind == kKindNone) return PerformDefaultAction(pickKind, thing, point, replace);
    const auto actors = SelectedActors();
    DRAV::CActor* first = actors.empty() ? nullptr : actors.front();
    bool done = false;
    // Read before the try so the catch knows which slot to clear. It is kNoSlot when nobody is
    // selected.
    const int slot = first ? GetCurrentQuickAction(*first) : CDRAVActorInfo::kNoSlot;
    try {
        switch (actionKind) {
            case kKindAttack:
            case kKindTalk: {
                if (!first) break;
                // Floor and doors are not refused here. A click on them with attack chosen falls
                // to the branch below and becomes a default action.
                if (actionKind == kKindAttack && pickKind == kPickTile && thing && !IsGround(*thing) && !IsDoor(*thing)) {
                    // A blow at a wall or water is refused as a blow, the choice kept.
                    RefusesOrder(*first, DRAV::CAttackOrder(thing->GetId()));
                    break;
                }
                if (pickKind != kPickActor || !thing) {
                    // Not a person: the choice of whom to attack or talk to ends, and the
                    // click does what it does without one, so that a click on the
                    // ground walks rather than waiting on a choice the player has left.
                    EndQuickActionChoice();
                    done = PerformDefaultAction(pickKind, thing, point, replace);
                    break;
                }
                std::shared_ptr<DRAV::COrder> order;
                if (actionKind == kKindAttack) order = std::make_shared<DRAV::CAttackOrder>(thing->GetId());
                else order = std::make_shared<DRAV::CMoveTalkOrder>(thing->GetId());
                // A refused attack or talk leaves the queued orders and the chosen slot as they
                // were.
                if (RefusesOrder(*first, *order)) break;
                if (replace) CancelSelectedOrders();
                first->PushOrder(std::move(order), false);
                EndQuickActionChoice();
                done = true;
                break;
            }
            case kKindUse: {
                if (!first) break;
                // With no current slot the name is empty, and the lookup below goes on with it.
                const std::string name = slot == CDRAVActorInfo::kNoSlot ? "" : GetQuickActionItem(*first, slot);
                // When this returns null, UsableQuickItem has already put a message in the log,
                // either "doesn't have" or the refusal from JudgeOrder.
                DRAV::CItem* item = UsableQuickItem(*first, name);
                if (!item) break;
                // Zero is the target id used when the item acts on its user.
                DRAV::ThingId target = 0;
                if (item->GetWandTargetType() == DRAV::SPELL_TARGET_TILE)
                    AimAtTheGround(m_engine->GetGame()->GetCurrentArea(), pickKind, thing);
                switch (item->GetWandTargetType()) {
                    case DRAV::SPELL_TARGET_SELF:
                        break;
                    case DRAV::SPELL_TARGET_TILE:
                    // Example: a tile wand clicked on an enemy standing on floor was turned into a
                    // tile pick by AimAtTheGround, so the floor tile's id becomes the target. The
                    // same wand clicked where nothing was picked drops the item, and nothing is
                    // queued.
                    case DRAV::SPELL_TARGET_ACTOR:
                        // A pick that does not fit leaves nothing to target.
                        if (pickKind == (item->GetWandTargetType() == DRAV::SPELL_TARGET_TILE ? kPickTile : kPickActor) &&
                            thing)
                            target = thing->GetId();
                        else
                            item = nullptr;
                        break;
                    default:
                        // Thrown as DRAV_ERR_UNEXPECTED, so the catch below clears the slot
                        // instead of passing the error on.
                        throw CDRAVException(DRAV_ERR_UNEXPECTED, "item target type");
                }
                if (!item) break;
                // Unlike attack and talk, a use keeps a running fight. QueueUseOrCast places the
                // use ahead of the attack order, so the attack goes on afterwards.
                if (replace) CancelSelectedOrdersButTheFight();
                QueueUseOrCast(*first, std::make_shared<DRAV::CUseOrder>(DRAV::USE_ITEM, item->GetId(), target));
                // Whichever slot was used, kLastUsedSlot is overwritten with this item as a use
                // action, so it can be repeated from there.
                SetQuickActionKind(*first, kKindUse, kLastUsedSlot);
                SetQuickActionItem(*first, item->GetTemplate().GetKey(), kLastUsedSlot);
                EndQuickActionChoice();
                done = true;
                break;
            }
            case kKindCast: {
                // Casting needs a current slot. Without one, nothing is done and done stays false.
                if (!first || slot == CDRAVActorInfo::kNoSlot) break;
                const std::string& name = GetQuickActionSpell(*first, slot);
                if (name.empty()) break;
                const DRAV::CSpell& spell = RequireModuleSpell(*m_engine->GetModule(), name);
                // A power is switched on or off as an instant order instead of being cast at a
                // target.
                if (spell.GetFlags() & DRAV::SPELL_POWER) {
                    done = TogglePower(*first, spell);
                    break;
                }
                done = CastSpell(*first, spell, pickKind, thing, replace);
                break;
            }
            default:
                throw CDRAVException(DRAV_ERR_UNEXPECTED, "action kind " + std::to_string(actionKind));
        }
    } catch (const CDRAVException& failure) {
        // Only DRAV_ERR_UNEXPECTED is handled here, and only with a selected member and a slot to
        // blame. Other codes, or no slot, go on to the caller. Example: slot 2 naming a spell the
        // module lacks logs "…'s action F3 cannot be done and is cleared." and empties slot 2.
        if (failure.GetCode() != DRAV_ERR_UNEXPECTED || !first || slot == CDRAVActorInfo::kNoSlot) throw;
        // A slot naming what the module cannot do is emptied and told, not fatal.
        AppendMessage(first->GetName() + "'s action F" + std::to_string(slot + 1) + " cannot be done and is cleared.");
        SetQuickActionKind(*first, kKindNone, slot);
        SetQuickActionItem(*first, "", slot);
        SetQuickActionSpell(*first, "", slot);
        SelectQuickAction(*first, CDRAVActorInfo::kNoSlot);
        // The slot is emptied and unchosen and nothing was queued, so the click reports false.
        return false;
    }
    if (!m_gameRunning || m_currentDialog || m_paused) InvalidateRect(m_window, nullptr, FALSE);
    return done;
}

// What a click does with no quick action chosen. Other actors are attacked or talked to, floor is
// walked to, other tiles and containers or talking objects are used, and an exit object is gone
// to. Returns whether any order was given.
bool CDRAVApp::PerformDefaultAction(int pickKind, DRAV::CThing* thing, POINT point, bool replace) {
    if (pickKind == kPickNothing) return false;
    // A value outside 0..3 is a caller's mistake. It throws out-of-range rather than the
    // unexpected code that PerformAction's catch handles.
    if (pickKind < kPickNothing || pickKind > kPickActor)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "pick kind " + std::to_string(pickKind));
    if (!thing) return false;
    const auto actors = SelectedActors();
    // Walks the selection to the world point under the screen point. If the screen point does not
    // reach the world, the lambda gives false and the queued orders stay, because cancelling comes
    // after the conversion.
    auto groundMove = [&] {
        float x = 0.0f, z = 0.0f;
        if (!m_graphicsManager.ScreenToWorld(m_deviceWrapper.get(), point.x, point.y, x, z)) return false;
        if (replace) CancelSelectedOrders();
        // A way out's marker is a small thing flat on the ground: a click beside it
        // means the way out, not the ground the party would stop on short of it.
        if (DRAV::CObject* wayOut = WayOutBeside(x, z)) return GoToWayOut(*wayOut);
        return MoveSelectedTo(x, z);
    };
    if (pickKind == kPickActor) {
        auto& actor = static_cast<DRAV::CActor&>(*thing);
        // A click on a party member does nothing here. OnViewClick selects party members before
        // this is reached when no quick action is chosen.
        if (actor.GetRelation() == DRAV::RELATION_PARTY) return false;
        const ActorClick click = ClickOnActor(actor);
        // The first selected member is judged for everyone. An empty selection is never refused,
        // but AttackTarget and TalkTo then order no one and still return true.
        const bool refused = !actors.empty() && (click == ActorClick::kAttack
                                                     ? RefusesOrder(*actors.front(), DRAV::CAttackOrder(actor.GetId()))
                                                     : RefusesOrder(*actors.front(), DRAV::CMoveTalkOrder(actor.GetId())));
        if (refused) return false;
        if (replace) CancelSelectedOrders();
        return click == ActorClick::kAttack ? AttackTarget(actor) : TalkTo(actor);
    }
    // Floor is walked to. Any other tile becomes a use order, with partyWalk true for every kind
    // but a door, so a refusal names the whole party when the whole party is selected.
    if (pickKind == kPickTile) {
        if (IsGround(*thing)) return groundMove();
        // Water, a wall, a fence refuse the walk of all it sent.
        return UseBesideTheFight(DRAV::CUseOrder(DRAV::USE_TILE, thing->GetId(), 0), !IsDoor(*thing), replace);
    }
    auto& object = static_cast<DRAV::CObject&>(*thing);
    // Containers and objects with talk states are used. A plain object that is not an exit is
    // treated like the ground around it and walked to.
    const bool used = object.GetTemplate().IsContainer() || !object.GetTalkStates().empty();
    if (used) return UseBesideTheFight(DRAV::CUseOrder(DRAV::USE_OBJECT, object.GetId(), 0), false, replace);
    if (!object.IsExit()) return groundMove();
    if (replace) CancelSelectedOrders();
    return GoToWayOut(object);
}

bool CDRAVApp::UseBesideTheFight(const DRAV::CUseOrder& use, bool partyWalk, bool replace) {
    // RefusesClick also returns true for an empty selection, so front() below always has a member.
    if (RefusesClick(use, partyWalk)) return false;
    DRAV::CActor& user = *SelectedActors().front();
    const DRAV::CArea* area = user.GetArea();
    const DRAV::CObject* object = use.kind == DRAV::USE_OBJECT && area ? area->FindObject(use.thing) : nullptr;
    // For an object, reach means standing next to it. For anything else, here a tile, the
    // door-reach test decides.
    const bool withinReach =
        object ? user.IsNextToObject(*object) : DRAV::IsWithinDoorReach(user, use.thing);
    // When out of reach, the member must also be fit to set out. A refusal there is reported with
    // the use order as the one dropped.
    if (!withinReach && Refuses(user, use, DRAV::JudgeSettingOut(user))) return false;
    if (replace) CancelSelectedOrdersButTheFight();
    // A fresh copy is queued. The order passed in only served for judging and may be a temporary.
    QueueUseOrCast(user, std::make_shared<DRAV::CUseOrder>(use.kind, use.thing, use.target));
    EndQuickActionChoice();
    if (!m_gameRunning || m_currentDialog || m_paused) InvalidateRect(m_window, nullptr, FALSE);
    return true;
}

// Only a verdict of OrderFit::Now lets an order through. Any other fit is told to the player by
// the engine, with who naming the subject, and the engine events are pumped at once so the message
// is out before true is returned.
bool CDRAVApp::Refuses(const DRAV::CActor& actor, const DRAV::COrder& order, const DRAV::OrderVerdict& verdict,
                       const std::string& who) {
    if (verdict.fit == DRAV::OrderFit::Now) return false;
    m_engine->TellDroppedOrder(actor, order, verdict, who);
    PumpEngineEvents();
    return true;
}

// instant asks for the judgement given to orders that run at once, as TogglePower uses for a power
// switch.
bool CDRAVApp::RefusesOrder(const DRAV::CActor& actor, const DRAV::COrder& order, bool instant) {
    return Refuses(actor, order, DRAV::JudgeOrder(order, actor, *m_engine->GetGame(), *m_engine->GetModule(), instant));
}

bool CDRAVApp::RefusesOverPage(const DRAV::CActor& actor, const DRAV::COrder& order, const DRAV::OrderVerdict& verdict,
                               const std::string& title) {
    if (!Refuses(actor, order, verdict)) return false;
    // The page shows the newest line of the message log once the refusal has been reported.
    SetDialog(true, std::make_shared<CTextDlg>(this, title, GetMessageLog().back(), nullptr, true));
    return true;
}

bool CDRAVApp::RefusesOrderOverPage(const DRAV::CActor& actor, const DRAV::COrder& order, const std::string& title,
                                    bool instant) {
    return RefusesOverPage(
        actor, order, DRAV::JudgeOrder(order, actor, *m_engine->GetGame(), *m_engine->GetModule(), instant), title);
}

void CDRAVApp::RefuseOverPage(const DRAV::CActor& actor, const std::string& what, const std::string& why,
                              const std::string& title) {
    // Example: what "open the chest" and why "it is locked" give "<name> can't open the chest: it
    // is locked."
    AppendMessage(actor.GetName() + " can't " + what + ": " + why + ".");
    SetDialog(true, std::make_shared<CTextDlg>(this, title, GetMessageLog().back(), nullptr, true));
}

// An empty selection counts as refused, with no message at all.
bool CDRAVApp::RefusesClick(const DRAV::COrder& order, bool partyWalk) {
    const auto actors = SelectedActors();
    if (actors.empty()) return true;
    const DRAV::CActor& first = *actors.front();
    const auto verdict = DRAV::JudgeOrder(order, first, *m_engine->GetGame(), *m_engine->GetModule(), false);
    // "The party" is the subject only for a party walk with the whole party selected. Otherwise
    // the empty who is passed.
    return Refuses(first, order, verdict, partyWalk && m_selectedParty == kWholeParty ? "The party" : "");
}

CDRAVApp::ActorClick CDRAVApp::ClickOnActor(const DRAV::CActor& actor) {
    // An enemy is attacked and a person talked to, as the help's default action
    // says: one turned on the party, and one ringed red as bound to turn with
    // nothing to say, is an enemy; one bound to turn with words for the party is
    // talked to first. A right click looks at anyone.
    return actor.IsHostile() || DRAV::IsSilentFoe(actor) ? ActorClick::kAttack : ActorClick::kTalk;
}

// Always returns true: either the exit is taken at once, when the shown exit button offers this
// same exit name, or the selection is sent to use the exit object.
bool CDRAVApp::GoToWayOut(DRAV::CObject& wayOut) {
    // The party already stands at this way out: leave at once rather than walk.
    if (m_exitButton && m_exitButton->HasFlag(DRAVUI::UIF_SHOWN) &&
        m_engine->GetGame()->GetAvailableExitName() == wayOut.GetExitName()) {
        UseAvailableExit();
        return true;
    }
    UseObject(wayOut);
    return true;
}

// Returns the first exit object within one cell of the world point, in the area's object order.
// Only exits the area marks as seen count.
DRAV::CObject* CDRAVApp::WayOutBeside(double x, double z) const {
    const DRAV::CArea* area = m_engine->GetGame()->GetCurrentArea();
    if (!area) return nullptr;
    for (const auto& object : area->GetObjects())
        if (object->IsExit() && area->IsObjectSeen(*object) && object->DistanceTo(x, z) <= DRAV::kCellSize)
            return object.get();
    return nullptr;
}

// Carries out the chosen slot at once when it needs no target: a self-use item, a power, or a
// self-target spell. A targeted item or spell stays chosen and waits for a click in the view,
// which PerformAction handles. Returns whether the choice is finished. Any DRAV_ERR_UNEXPECTED
// clears the slot.
bool CDRAVApp::PerformQuickAction(DRAV::CActor& actor, int slot) {
    const int kind = GetQuickActionKind(actor, slot);
    const int current = GetCurrentQuickAction(actor);
    // A slot its member was refused is not current: nothing of another is done.
    if (current != slot) return false;
    bool done = false;
    try {
        if (kind == kKindUse) {
            const std::string name = current == CDRAVActorInfo::kNoSlot ? "" : GetQuickActionItem(actor, current);
            DRAV::CItem* item = UsableQuickItem(actor, name);
            // An item that is not carried, or whose use is refused, ends the choice at once.
            // UsableQuickItem has already logged why.
            if (!item) {
                done = true;
            } else if (item->GetWandTargetType() == DRAV::SPELL_TARGET_SELF) {
                // While paused, the use is added to the queue instead of replacing the orders
                // already there.
                if (!m_paused) CancelSelectedOrdersButTheFight();
                QueueUseOrCast(actor, std::make_shared<DRAV::CUseOrder>(DRAV::USE_ITEM, item->GetId(), 0));
                SetQuickActionKind(actor, kKindUse, kLastUsedSlot);
                SetQuickActionItem(actor, item->GetTemplate().GetKey(), kLastUsedSlot);
                done = true;
            }
            // A targeted item leaves done false, so the slot stays chosen for the click that aims
            // it.
            if (done) EndQuickActionChoice();
        } else if (kind == kKindCast) {
            const std::string name = current == CDRAVActorInfo::kNoSlot ? "" : GetQuickActionSpell(actor, current);
            // An empty spell name ends the choice with nothing cast.
            if (name.empty()) {
                done = true;
            } else {
                const DRAV::CSpell& spell = RequireModuleSpell(*m_engine->GetModule(), name);
                if (spell.GetFlags() & DRAV::SPELL_POWER) {
                    done = TogglePower(actor, spell);
                } else if (spell.GetTargetType() == DRAV::SPELL_TARGET_SELF) {
                    // As with a self item, the cast replaces the queued orders, apart from the
                    // fight, unless play is paused.
                    done = CastSpell(actor, spell, kPickNothing, nullptr, !m_paused);
                }
            }
        }
    } catch (const CDRAVException& failure) {
        if (failure.GetCode() != DRAV_ERR_UNEXPECTED) throw;
        AppendMessage(actor.GetName() + "'s action F" + std::to_string(slot + 1) + " cannot be done and is cleared.");
        SetQuickActionKind(actor, kKindNone, slot);
        SetQuickActionItem(actor, "", slot);
        SetQuickActionSpell(actor, "", slot);
        SelectQuickAction(actor, CDRAVActorInfo::kNoSlot);
        done = false;
    }
    // Runs after every outcome, including a slot that was just cleared.
    DropMissingQuickItems(actor);
    return done;
}

// Looks for the named item among what the member carries. It returns null after logging a message
// when the item is missing or when JudgeOrder refuses using it.
DRAV::CItem* CDRAVApp::UsableQuickItem(DRAV::CActor& actor, const std::string& name) {
    DRAV::CItem* item = FindCarriedItem(actor, name);
    const auto& templates = m_engine->GetModule()->GetItemTemplates();
    const auto known = templates.find(name);
    if (!item) {
        // The item's own name appears when the module knows the key. Otherwise the message reads
        // "<name> doesn't have that item."
        AppendMessage(actor.GetName() + " doesn't have " +
                      (known != templates.end() && known->second ? known->second->GetName() + "."
                                                                 : std::string("that item.")));
        return nullptr;
    }
    if (RefusesOrder(actor, DRAV::CUseOrder(DRAV::USE_ITEM, item->GetId(), 0))) return nullptr;
    return item;
}

void CDRAVApp::QueueUseOrCast(DRAV::CActor& actor, std::shared_ptr<DRAV::COrder> order) {
    // An attack lasts until its foe falls: a potion or a spell given after it would
    // never come. It goes first, and the fight goes on after it.
    actor.PushOrderBefore(DRAV::ORDER_ATTACK, std::move(order));
}

// Lets a click on a party member aim the first selected member's current quick action at that
// member. Returns false, with nothing done, when the whole party is selected, no member has quick
// actions, or the chosen action cannot take an actor.
bool CDRAVApp::AimQuickActionAt(DRAV::CActor& member) {
    if (m_selectedParty == kWholeParty) return false;
    DRAV::CActor* first = GetSelectedActor();
    if (!first || !HasQuickActions(*first)) return false;
    const int slot = GetCurrentQuickAction(*first);
    const int kind = GetCurrentQuickActionKind(*first);
    bool takesAnActor = false;
    if (kind == kKindUse) {
        const DRAV::CItem* item = FindCarriedItem(*first, GetQuickActionItem(*first, slot));
        // Any item target type except tile counts, self included.
        takesAnActor = item && item->GetWandTargetType() != DRAV::SPELL_TARGET_TILE;
    } else if (kind == kKindCast) {
        const auto& spells = m_engine->GetModule()->GetSpells();
        const auto found = spells.find(GetQuickActionSpell(*first, slot));
        const DRAV::CSpell* spell = found == spells.end() ? nullptr : found->second.get();
        // A power never takes an actor. A multitarget spell always does, whatever its target type.
        takesAnActor = spell && !(spell->GetFlags() & DRAV::SPELL_POWER) &&
                       ((spell->GetFlags() & DRAV::SPELL_MULTITARGET) || spell->GetTargetType() != DRAV::SPELL_TARGET_TILE);
    }
    if (!takesAnActor) return false;
    // The action's own result is dropped. True here only means the click was taken as aiming.
    PerformAction(kind, kPickActor, &member, POINT{0, 0}, !m_paused);
    return true;
}

bool CDRAVApp::CastSpell(DRAV::CActor& actor, const DRAV::CSpell& spell, int pickKind, DRAV::CThing* target,
                         bool replace) {
    // A multitarget spell skips the pick check and takes whatever was picked, or target id 0 when
    // nothing was.
    if (!(spell.GetFlags() & DRAV::SPELL_MULTITARGET)) {
        if (spell.GetTargetType() == DRAV::SPELL_TARGET_TILE)
            AimAtTheGround(m_engine->GetGame()->GetCurrentArea(), pickKind, target);
        switch (spell.GetTargetType()) {
            case DRAV::SPELL_TARGET_SELF:
                break;
            case DRAV::SPELL_TARGET_ACTOR:
                // A pick that does not fit returns false, with nothing queued and no message.
                if (pickKind != kPickActor) return false;
                break;
            case DRAV::SPELL_TARGET_TILE:
                if (pickKind != kPickTile) return false;
                break;
            default:
                throw CDRAVException(DRAV_ERR_UNEXPECTED, "spell target type of " + spell.GetKey());
        }
    }
    // A self-target spell still carries the picked thing's id when one was passed. From
    // PerformQuickAction the target is null, which gives 0.
    auto cast = std::make_shared<DRAV::CCastOrder>(spell.GetKey(), target ? target->GetId() : 0);
    if (RefusesOrder(actor, *cast)) return false;
    if (replace) CancelSelectedOrdersButTheFight();
    QueueUseOrCast(actor, std::move(cast));
    SetQuickActionKind(actor, kKindCast, kLastUsedSlot);
    SetQuickActionSpell(actor, spell.GetKey(), kLastUsedSlot);
    EndQuickActionChoice();
    return true;
}

// Switches a power through an instant order, judged as instant. When accepted it runs at once,
// ends the quick-action choice and clears the action bar's filled state. Only an order that names
// a power is stored in kLastUsedSlot.
bool CDRAVApp::TogglePower(DRAV::CActor& actor, const DRAV::CSpell& power) {
    // Refused, nothing changes, and nothing is remembered as the last action.
    auto order = std::make_shared<DRAV::CPowerOrder>(PowerSwitchedTo(actor, power));
    if (RefusesOrder(actor, *order, true)) return false;
    actor.PushInstantOrder(order);
    if (!order->power.empty()) {
        SetQuickActionKind(actor, kKindCast, kLastUsedSlot);
        SetQuickActionSpell(actor, power.GetKey(), kLastUsedSlot);
    }
    EndQuickActionChoice();
    RunInstantOrders();
    if (m_actionBar) m_actionBar->ClearFilled();
    return true;
}

// A null actor is ignored.
void CDRAVApp::ReturnToEntrance(DRAV::CActor* actor) {
    if (!actor) return;
    // Refused here rather than by the order on the next tick: a refused return
    // keeps the fight, the queued orders and a paused clock as they were.
    if (m_engine->RefuseReturn()) {
        PumpEngineEvents();
        return;
    }
    // A confused or dominated member keeps its queue, and the return order is added after it.
    if (CanTakeOrders(*actor)) actor->CancelOrders();
    actor->PushOrder(std::make_shared<DRAV::COrder>(DRAV::ORDER_RETURN), false);
    // Sending someone back unpauses a running game, so the clock and the pause button are brought
    // back in step with m_paused.
    if (m_paused && m_gameRunning) {
        m_paused = false;
        ResumeClock();
        UpdatePauseButton();
    }
}

// Equal indices, indices outside the party, or no engine or game leave the order of the party
// unchanged. Otherwise the member at from gets an instant position order, which runs at once, and
// then quick actions are refreshed and the selection follows the moved member to index to.
void CDRAVApp::MovePartyMember(std::uint32_t from, std::uint32_t to) {
    if (from == to || !m_engine || !m_engine->GetGame()) return;
    const DRAV::ActorList party = m_engine->GetGame()->GetParty();
    if (from >= party.size() || to >= party.size()) return;
    party[from]->PushInstantOrder(std::make_shared<DRAV::CPositionOrder>(static_cast<std::int32_t>(to)));
    RunInstantOrders();
    UpdatePartyQuickActions(true);
    SelectPartyMember(to);
}

// Appends one (x, z) pair per actor to destinations, in two files abreast, heading from the
// actors' centre toward the clicked point. side and forward move the whole formation by
// half-spacing steps across and along that heading.
void CDRAVApp::PlanFormation(const std::vector<DRAV::CActor*>& actors, double x, double z,
                             std::vector<double>& destinations, int side, int forward) const {
    // Anchors are where each actor will be once its queued moves are done.
    double cx = 0.0, cz = 0.0;
    for (const DRAV::CActor* actor : actors) {
        double ax = actor->GetX(), az = actor->GetY();
        // The last move order in each queue wins, so the anchor is the end of that actor's queued
        // walk.
        for (const auto& order : actor->GetOrders())
            if (const auto* move = dynamic_cast<const DRAV::CMoveOrder*>(order.get())) {
                ax = move->x;
                az = move->y;
            }
        cx += ax;
        cz += az;
    }
    const std::size_t n = actors.size();
    // An empty selection returns here and leaves destinations untouched.
    if (n == 0) return;
    cx /= static_cast<double>(n);
    cz /= static_cast<double>(n);
    // a is the heading from the anchors' centre to the clicked point. b is that heading turned
    // back a quarter, across the line of march.
    const double a = std::atan2(z - cz, x - cx);
    const double b = a - kQuarterTurn;
    // The base point is the click moved forward half-spacings along a and side half-spacings along
    // b. Example: side 1, forward 0 moves it 2.5 units along b.
    const double bx = x + kHalfSpacing * forward * std::cos(a) + kHalfSpacing * side * std::cos(b);
    const double bz = z + kHalfSpacing * forward * std::sin(a) + kHalfSpacing * side * std::sin(b);
    for (std::size_t i = 0; i < n; ++i) {
        // Members pair off into rows 5 units apart that step back against the heading: i 0 and 1
        // form row 0, i 2 and 3 form row 1.
        const double row = static_cast<double>(i / 2) * kRowSpacing;
        double px = bx - row * std::cos(a);
        double pz = bz - row * std::sin(a);
        // Even i steps 2.5 toward b and odd i 2.5 the other way. With an odd count, the last
        // member stays on the centre line. Example: three members stand two abreast at the base
        // point and one 5 units behind it.
        if (!(n % 2 == 1 && i == n - 1)) {
            const double c = i % 2 == 1 ? a + kQuarterTurn : b;
            px += kHalfSpacing * std::cos(c);
            pz += kHalfSpacing * std::sin(c);
        }
        destinations.push_back(px);
        destinations.push_back(pz);
    }
}

// destinations must hold two values per actor, in the same order as actors, as PlanFormation
// gives.
bool CDRAVApp::IsFormationClear(const std::vector<DRAV::CActor*>& actors, const std::vector<double>& destinations) const {
    for (std::size_t i = 0; i < actors.size(); ++i)
        if (!MayStandAt(*actors[i], destinations[2 * i], destinations[2 * i + 1])) return false;
    return true;
}

void CDRAVApp::FindRoomNear(const DRAV::CActor& actor, double x, double z, double& outX, double& outZ) const {
    // Rings half a unit apart out to two cells, sixteen points a ring, the nearest
    // first; with no room in them the point itself, whose walk then says it can't
    // reach it.
    constexpr int kRings = 10;
    constexpr int kPoints = 16;
    constexpr double kRingStep = 0.5;
    outX = x;
    outZ = z;
    // Ring 0 is the point alone, tried once. Ring r lies r × 0.5 units out and is tested at 16
    // angles 22.5 degrees apart, starting along +x. The first standable point is taken.
    for (int ring = 0; ring <= kRings; ++ring)
        for (int point = 0; point < (ring == 0 ? 1 : kPoints); ++point) {
            const double angle = 2.0 * M_PI * point / kPoints;
            const double px = x + ring * kRingStep * std::cos(angle);
            const double pz = z + ring * kRingStep * std::sin(angle);
            if (!MayStandAt(actor, px, pz)) continue;
            outX = px;
            outZ = pz;
            return;
        }
}

bool CDRAVApp::MayStandAt(const DRAV::CActor& actor, double x, double z) const {
    const DRAV::CArea* area = m_engine && m_engine->GetGame() ? m_engine->GetGame()->GetCurrentArea() : nullptr;
    // With no current area, nowhere counts as standable.
    if (!area) return false;
    DRAV::CThing* blocker = nullptr;
    // CanMoveTo fills blocker with what stands in the way. A blocker that is not an actor, or no
    // blocker at all, means the spot is refused.
    if (area->CanMoveTo(actor, &blocker, x, z)) return true;
    // Another actor will have moved on by the time this one arrives.
    return blocker && ThingType(blocker->GetId()) == DRAV::THING_ACTOR;
}

bool CDRAVApp::MoveSelectedTo(float x, float z) {
    const auto actors = SelectedActors();
    // Tried in order: the formation as planned, then shifted a half-spacing to either side, then
    // forward and back. The first layout where every member may stand is used.
    static constexpr int kShifts[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    bool moved = false;
    for (const auto& [side, forward] : kShifts) {
        std::vector<double> destinations;
        PlanFormation(actors, x, z, destinations, side, forward);
        if (!IsFormationClear(actors, destinations)) continue;
        // Each move is appended to the member's queue rather than replacing it, and PlanFormation
        // anchors later plans on these queued moves.
        for (std::size_t i = 0; i < actors.size(); ++i)
            actors[i]->PushOrder(std::make_shared<DRAV::CMoveOrder>(destinations[2 * i], destinations[2 * i + 1]),
                                 false);
        moved = true;
        break;
    }
    if (!moved && !actors.empty()) {
        // A way too narrow for the formation, as a lane between reeds or a barge's
        // deck, is walked in file: whoever has no room at its place goes to the
        // nearest room about the point clicked, never a click that does nothing.
        std::vector<double> destinations;
        PlanFormation(actors, x, z, destinations, 0, 0);
        for (std::size_t i = 0; i < actors.size(); ++i) {
            double& px = destinations[2 * i];
            double& pz = destinations[2 * i + 1];
            // A member whose formation place is standable keeps it. Only the others search for
            // room around the clicked point itself.
            if (!MayStandAt(*actors[i], px, pz)) FindRoomNear(*actors[i], x, z, px, pz);
            actors[i]->PushOrder(std::make_shared<DRAV::CMoveOrder>(px, pz), false);
        }
        moved = true;
    }
    EndQuickActionChoice();
    if (!m_gameRunning || m_currentDialog || m_paused) InvalidateRect(m_window, nullptr, FALSE);
    return moved;
}

// Every selected member is sent to use the object. Nothing is judged or refused here.
void CDRAVApp::UseObject(DRAV::CThing& object) {
    for (DRAV::CActor* actor : SelectedActors())
        actor->PushOrder(std::make_shared<DRAV::CUseOrder>(DRAV::USE_OBJECT, object.GetId(), 0), false);
    EndQuickActionChoice();
    if (!m_gameRunning || m_currentDialog || m_paused) InvalidateRect(m_window, nullptr, FALSE);
}

bool CDRAVApp::TalkTo(DRAV::CActor& actor) {
    const auto actors = SelectedActors();
    // Only the first selected member goes to talk.
    if (!actors.empty()) actors.front()->PushOrder(std::make_shared<DRAV::CMoveTalkOrder>(actor.GetId()), false);
    EndQuickActionChoice();
    if (!m_gameRunning || m_currentDialog || m_paused) InvalidateRect(m_window, nullptr, FALSE);
    return true;
}

bool CDRAVApp::AttackTarget(DRAV::CActor& actor) {
    // Every selected member is ordered to attack the same target.
    for (DRAV::CActor* member : SelectedActors())
        member->PushOrder(std::make_shared<DRAV::CAttackOrder>(actor.GetId()), false);
    EndQuickActionChoice();
    if (!m_gameRunning || m_currentDialog || m_paused) InvalidateRect(m_window, nullptr, FALSE);
    return true;
}

void CDRAVApp::OpenActionDialog(int slot) {
    if (m_selectedParty == kWholeParty) return;
    DRAV::CActor* actor = GetSelectedActor();
    if (!actor || !HasQuickActions(*actor)) return;
    // The dialog is opened for the given slot of the selected member.
    SetDialog(false, std::make_shared<CActionDlg>(this, *actor, slot));
}

// Handles choosing a quick-action slot. A picker slot opens the action dialog, choosing the
// current slot again unchooses it, and any other slot becomes current, with a use or cast carried
// out at once by PerformQuickAction when it needs no target. A whole-party selection and slots
// outside 0..kSlots-1 are ignored.
void CDRAVApp::ChooseQuickAction(int slot) {
    if (m_selectedParty == kWholeParty) return;
    DRAV::CActor* actor = GetSelectedActor();
    if (!actor || !HasQuickActions(*actor) || slot < 0 || slot >= CDRAVActorInfo::kSlots) return;
    const int kind = GetQuickActionKind(*actor, slot);
    if (kind == kActionPicker) {
        OpenActionDialog(slot);
        return;
    }
    // The slot already chosen is chosen away, not carried out again.
    if (slot == GetCurrentQuickAction(*actor)) {
        SelectQuickAction(*actor, CDRAVActorInfo::kNoSlot);
    } else {
        SelectQuickAction(*actor, slot);
        // Targeted uses and casts stay chosen and wait for a click in the view.
        if (kind == kKindUse || kind == kKindCast) PerformQuickAction(*actor, slot);
    }
    if (m_audio) m_audio->PlaySound(0);
    RequestRepaint();
}

// Picks what lies under the point and hands it to PerformAction with the first member's current
// quick-action kind, or kKindNone for the whole party. Shift, or a paused game, adds the new
// orders after the existing ones instead of replacing them.
void CDRAVApp::OnViewClick(POINT point, bool shift) {
    if (!m_gameRunning || m_currentDialog || !m_gameViewReady || !m_deviceWrapper) return;
    DRAV::CArea* area = m_engine->GetGame()->GetCurrentArea();
    if (!area) return;
    DRAVGraph::PickKind kind = DRAVGraph::PICK_NOTHING;
    DRAV::CThing* thing = nullptr;
    bool nearExit = false;
    m_graphicsManager.PickAtScreen(m_deviceWrapper.get(), point.x, point.y, *area, kind, thing, nearExit, false);
    // The whole party takes the default action: quick actions belong to one member.
    DRAV::CActor* first = GetSelectedActor();
    const int action = m_selectedParty != kWholeParty && first && HasQuickActions(*first)
                           ? GetCurrentQuickActionKind(*first)
                           : kKindNone;
    // With a quick action chosen, a click on a party member goes on to PerformAction, where it can
    // be the action's target.
    if (action == kKindNone && kind == DRAVGraph::PICK_ACTOR && thing &&
        static_cast<DRAV::CActor*>(thing)->GetRelation() == DRAV::RELATION_PARTY) {
        // Aimed at a figure in the world, a click chooses; it never takes back what
        // the member was told, which the player may not see while paused.
        SelectMember(*static_cast<DRAV::CActor*>(thing));
        return;
    }
    PerformAction(action, kind, thing, point, !shift && !m_paused);
}

// A right click only looks. A party member opens its info, any other actor opens the monster
// sheet, and clicks on anything that is not an actor are ignored.
void CDRAVApp::OnViewAltClick(POINT point) {
    if (!m_gameRunning || m_currentDialog || !m_gameViewReady || !m_deviceWrapper) return;
    DRAV::CArea* area = m_engine->GetGame()->GetCurrentArea();
    if (!area) return;
    DRAVGraph::PickKind kind = DRAVGraph::PICK_NOTHING;
    DRAV::CThing* thing = nullptr;
    bool nearExit = false;
    m_graphicsManager.PickAtScreen(m_deviceWrapper.get(), point.x, point.y, *area, kind, thing, nearExit, false);
    if (kind != DRAVGraph::PICK_ACTOR || !thing) return;
    auto& actor = static_cast<DRAV::CActor&>(*thing);
    if (actor.GetRelation() == DRAV::RELATION_PARTY) {
        ShowActorInfo(actor);
    } else {
        SetDialog(false, std::make_shared<CMonsterDlg>(this, actor));
    }
}
