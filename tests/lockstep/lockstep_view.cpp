/*
 * Flattens a game into rows of thing, field and value so that a game and its loaded copy can be
 * compared row by row. ViewGame sets the row order: state, tick, area, the events given, the
 * shell's kept values, game-wide story (ViewStory), the order of actor numbers, each area with its
 * actors (ViewArea, ViewActor), and last the actors in no area. Things are named by what they are
 * through ThingName, never by raw id, since a load numbers them anew. Objects and piles are sorted
 * into one text so their listing order does not count, and doubles print with 17 digits so a
 * difference in the last bit still shows.
 */
#include "lockstep/lockstep_view.h"

#include <algorithm>
#include <sstream>

#include "rules/magic/spell.h"
#include "world/area.h"
#include "world/area/object_records.h"
#include "world/effect.h"
#include "world/events/event.h"
#include "world/game.h"
#include "world/item.h"
#include "world/movement/pathfind_standard.h"
#include "world/object.h"
#include "world/order.h"
#include "world/store.h"

namespace QuillmereTest {

using namespace DRAV;

namespace {

// Seventeen significant digits are enough to tell any two doubles apart, so positions that default
// precision 6 would both print as "1" (1.0000001 and 1.0000002) read differently here.
std::string Number(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

// Key, count and expiry tick, so a stack that splits, shrinks or gets a new expiry differs even
// when its key does not.
std::string ItemText(const CItem& item) {
    return item.GetTemplate().GetKey() + " x" + std::to_string(item.GetCount()) + " until " +
           std::to_string(item.GetExpiryTick());
}

// Null entries are skipped and every item ends in "; ", so an empty or all-null list gives an
// empty string.
std::string ItemsText(const ItemPtrList& items) {
    std::string text;
    for (const auto& item : items)
        if (item) text += ItemText(*item) + "; ";
    return text;
}

// The areas of the game, the current one first: a load keeps them in an order of its own.
std::vector<const CArea*> AreasInOrder(const CGame& game) {
    std::vector<const CArea*> areas;
    if (game.GetCurrentArea()) areas.push_back(game.GetCurrentArea());
    // The current area is skipped here so it is not listed twice; the rest follow the order the
    // game's area container yields.
    for (const auto& [name, area] : game.GetAreas())
        if (area && area.get() != game.GetCurrentArea()) areas.push_back(area.get());
    return areas;
}

// Looks through every area, the current one first, then the actors in no area; the first actor
// with the id wins, and nullptr when none has it.
const CActor* FindAnyActor(const CGame& game, ThingId id) {
    for (const CArea* area : AreasInOrder(game))
        if (const CActor* actor = area->FindActor(id)) return actor;
    for (const auto& actor : game.GetNonLocatedActors())
        if (actor->GetId() == id) return actor.get();
    return nullptr;
}

// A thing by what it is, so that the same thing reads alike in a game and in its
// loaded copy, which numbered every thing anew.
std::string ThingName(const CGame& game, const CActor* actor, ThingId id) {
    // The top byte of an id holds its kind (compared with THING_TILE below); an id with no kind, 0
    // included, is shown as its number. After that, lookups run in order: any actor by name, an
    // object of the current area by key and place, a tile by serial, an item inside an object of
    // the current area, an item `actor` carries with its position, else "gone".
    if ((id >> 24) == 0) return std::to_string(id);
    if (const CActor* other = FindAnyActor(game, id)) return other->GetName();
    if (const CArea* area = game.GetCurrentArea()) {
        if (const CObject* object = area->FindObject(id))
            return object->GetTemplate().GetKey() + " at " + Number(object->GetX()) + " " + Number(object->GetY());
        if ((id >> 24) == THING_TILE) return "tile " + std::to_string(id & kMaxThingSerial);
        for (const auto& object : area->GetObjects())
            for (const auto& item : object->GetItems())
                if (item->GetId() == id) return item->GetTemplate().GetKey() + " in " + object->GetTemplate().GetKey();
    }
    std::int32_t position = 0;
    if (actor)
        if (const CItem* item = actor->FindItem(id, &position))
            return item->GetTemplate().GetKey() + " carried at " + std::to_string(position);
    return "gone";
}

// Type number and three thing names first, then what each order kind adds; every cast is tried, so
// an order matching more than one kind appends each part.
std::string OrderText(const CGame& game, const CActor& actor, const COrder& order) {
    const auto thing = [&](ThingId id) { return ThingName(game, &actor, id); };
    std::string text = std::to_string(order.GetType()) + ": " + thing(order.GetThingId()) + ", " +
                       thing(order.GetSecondThingId()) + ", " + thing(order.GetThirdThingId());
    if (const auto* move = dynamic_cast<const CMoveOrder*>(&order)) text += " to " + Number(move->x) + " " + Number(move->y);
    if (const auto* cast = dynamic_cast<const CCastOrder*>(&order)) text += " " + cast->spell + " at " + thing(cast->target);
    if (const auto* talk = dynamic_cast<const CTalkOrder*>(&order)) text += " " + talk->state + " \"" + talk->line + "\"";
    if (const auto* power = dynamic_cast<const CPowerOrder*>(&order)) text += " " + power->power;
    return text;
}

std::string OrdersText(const CGame& game, const CActor& actor) {
    std::string text;
    // Instant orders carry "now" so an order sitting in the other list of the copy reads as a
    // difference.
    for (const auto& order : actor.GetInstantOrders()) text += "now " + OrderText(game, actor, *order) + "; ";
    for (const auto& order : actor.GetContinuingOrders()) text += OrderText(game, actor, *order) + "; ";
    return text;
}

// What the next steps of a walk read: who holds it up, its waits and searches,
// those it waits for and the one it gives way to.
std::string WalkText(const CGame& game, const CActor& actor) {
    // Only a standard pathfinder that has walked shows its inner state; any other pathfinder, or
    // none, reads "none" alike in both games.
    const auto* walk = dynamic_cast<const CPathfindStandard*>(actor.GetPathfinder().get());
    if (!walk || !walk->HasWalked()) return "none";
    const auto name = [&](ThingId id) { return ThingName(game, &actor, id); };
    std::string text = "mode " + std::to_string(walk->GetMode()) + ", blocker " + name(walk->GetBlockerId()) +
                       ", held by " + name(walk->GetHeldBy()) + ", steps " + std::to_string(walk->GetStepTick()) +
                       "/" + std::to_string(walk->GetProgressTick()) + ", stalled " +
                       std::to_string(walk->GetStalled()) + ", waits " + std::to_string(walk->GetWaits()) +
                       ", searches " + std::to_string(walk->GetSearches()) + "/" +
                       std::to_string(walk->GetSearchCount()) + (walk->WasHeldByWalkers() ? ", held by walkers" : "") +
                       ", own path " + std::to_string(walk->HasOwnPath()) + " round " +
                       std::to_string(walk->GetClosedCount()) + ", holders";
    for (const ThingId holder : walk->GetHolders()) text += " " + name(holder);
    text += ", giving way to " + name(walk->GetGivingWayTo()) + " until " + std::to_string(walk->GetGivingWayUntil()) +
            ", in the way";
    for (const ThingId other : walk->GetInTheWay()) text += " " + name(other);
    return text + (walk->HasNoWay() ? ", no way" : "");
}

// The fields come in one fixed order for every actor, since Compare pairs rows by position and a
// missing or moved row reads as a difference of "who" rather than of value.
void ViewActor(LockstepView& view, const CGame& game, const std::string& thing, const CActor& actor) {
    view.push_back({thing, "place", Number(actor.GetX()) + " " + Number(actor.GetY())});
    view.push_back({thing, "hit points",
                    std::to_string(actor.GetHitPoints()) + "/" + std::to_string(actor.GetMaxHitPoints())});
    view.push_back({thing, "energy", std::to_string(actor.GetEnergy())});
    view.push_back({thing, "relation", std::to_string(actor.GetRelation())});
    view.push_back({thing, "orders", OrdersText(game, actor)});
    view.push_back({thing, "walk", WalkText(game, actor)});
    view.push_back({thing, "action state", std::to_string(actor.GetActionState())});
    // The target is named by its actor's name directly, and "none" when there is no target.
    const CActor* target = actor.GetAttackTarget();
    view.push_back({thing, "target", target ? target->GetName() : "none"});
    // Equipment is copied into an ItemPtrList only so ItemsText can print it; empty slots are null
    // and skipped there.
    ItemPtrList equipped(actor.GetEquipment().begin(), actor.GetEquipment().end());
    view.push_back({thing, "equipment", ItemsText(equipped)});
    view.push_back({thing, "backpack", ItemsText(actor.GetBackpackItems())});
}

// An area's actors in its order, its objects and piles kept as sets (a load lists
// them in an order of its own) and, for the current one, its effects in flight.
void ViewArea(LockstepView& view, const CGame& game, const CArea& area, const std::string& prefix) {
    // Actors keep the area's order and carry their index in the thing name, so two actors swapped
    // between game and copy show as a difference of "who".
    std::size_t index = 0;
    for (const auto& actor : area.GetActors())
        ViewActor(view, game, prefix + "actor " + std::to_string(index++) + " " + actor->GetName(), *actor);
    std::vector<std::string> objects;
    for (const auto& object : area.GetObjects())
        objects.push_back(object->GetTemplate().GetKey() + " at " + Number(object->GetX()) + " " +
                          Number(object->GetY()) + " holding " + ItemsText(object->GetItems()));
    // Those the area keeps while the party is away; a save of the current area takes
    // them afresh from its objects, and its load lays them out again.
    if (&area != game.GetCurrentArea())
        for (const auto& stack : area.GetItemStacks())
            objects.push_back(stack->definitionKey + " kept at " + std::to_string(stack->column) + " " +
                              std::to_string(stack->row) + " holding " + ItemsText(stack->items));
    // Sorting turns the objects and kept piles into a set: two areas with the same contents in
    // another order give the same text.
    std::sort(objects.begin(), objects.end());
    std::string standing;
    for (const std::string& object : objects) standing += object + "; ";
    view.push_back({prefix + "area " + area.GetName(), "objects", standing});
    index = 0;
    // The index counts only effects still in flight, so an effect that landed in one game does not
    // shift the numbers of the rest.
    for (const auto& effect : area.GetEffects()) {
        // One that has landed goes at the next tick, whatever it was aimed at.
        if (effect->IsDone()) continue;
        const std::string thing = prefix + "effect " + std::to_string(index++) + " " + effect->GetSourceName();
        view.push_back({thing, "flight", std::to_string(effect->GetKind()) + " at " + Number(effect->GetX()) + " " +
                                             Number(effect->GetY()) + " to " +
                                             ThingName(game, nullptr, effect->GetTarget())});
    }
}

// Tags print in the order the map yields them, each as "tag=value ".
std::string TagsText(const TagMap& tags) {
    std::string text;
    for (const auto& [tag, value] : tags) text += tag + "=" + std::to_string(value) + " ";
    return text;
}

// Game-wide rows go under "game", and each store's stock under "store " and its owner; a null
// store gives no row.
void ViewStory(LockstepView& view, const CGame& game) {
    view.push_back({"game", "gold", std::to_string(game.GetGold())});
    view.push_back({"game", "difficulty", std::to_string(static_cast<int>(game.GetDifficulty()))});
    view.push_back({"game", "heartbeat", std::to_string(game.GetNextHeartbeatTick())});
    view.push_back({"game", "places", game.GetResurrectionPoint().first + " " + game.GetResurrectionPoint().second +
                                          ", " + game.GetReturnPoint().first + " " + game.GetReturnPoint().second +
                                          ", " + game.GetCurrentEntry().first + " " + game.GetCurrentEntry().second +
                                          ", last " + game.GetLastArea()});
    // The calm end is printed only while calm and 0 otherwise, so a stale end left over from an
    // earlier calm is not compared.
    view.push_back({"game", "battle", std::to_string(game.IsInBattle()) + " " + std::to_string(game.IsFightUnderWay()) +
                                          ", calm " + std::to_string(game.IsCalm() ? game.GetCalmEnd() : 0)});
    std::string held;
    for (const ThingId foe : game.GetHeldFoes()) held += ThingName(game, nullptr, foe) + "; ";
    view.push_back({"game", "held foes", held});
    view.push_back({"game", "tutorials", std::to_string(game.GetTutorialsShown())});
    view.push_back({"game", "quest tags", TagsText(game.GetQuestTags())});
    view.push_back({"game", "revealed", TagsText(game.GetRevealedLocations())});
    std::string journal;
    for (const auto& entry : game.GetJournal())
        journal += entry->GetJournalKey() + " of " + entry->GetQuestKey() + " at " + std::to_string(entry->GetTick()) + "; ";
    view.push_back({"game", "journal", journal});
    std::string people;
    for (const auto& [key, entry] : game.GetPeopleJournal()) {
        people += key + ": " + entry->GetName() + " at " + entry->GetLocation();
        for (const std::string& note : entry->GetNotes()) people += " | " + note;
        people += "; ";
    }
    view.push_back({"game", "people", people});
    for (const auto& [owner, store] : game.GetStores())
        if (store) view.push_back({"store " + owner, "stock", ItemsText(store->GetStock())});
    std::string party;
    for (const auto& member : game.GetParty()) party += member->GetName() + "; ";
    view.push_back({"game", "party", party});
}

// Everyone in the order of their numbers, which decides who of two goes first
// wherever the game sorts by it.
std::string ActorOrder(const CGame& game) {
    // Pairs sort by id, then name; only the names are printed, so the text compares the relative
    // order of numbers even though a load gives everyone different numbers.
    std::vector<std::pair<ThingId, std::string>> numbered;
    for (const CArea* area : AreasInOrder(game))
        for (const auto& actor : area->GetActors()) numbered.emplace_back(actor->GetId(), actor->GetName());
    for (const auto& actor : game.GetNonLocatedActors()) numbered.emplace_back(actor->GetId(), actor->GetName());
    std::sort(numbered.begin(), numbered.end());
    std::string text;
    for (const auto& [id, name] : numbered) text += name + "; ";
    return text;
}

// Events EventText gives no words for are left out, so kinds it does not know can never make a
// difference.
std::string EventsText(const CGame& game, const std::vector<std::shared_ptr<CEvent>>& events) {
    std::string text;
    for (const auto& event : events)
        if (const std::string told = EventText(game, *event); !told.empty()) text += told + "\n";
    return text;
}

}  // namespace

// Casts are tried in order and the first match gives the text; after them only the two codes below
// have words, and every other event reads as empty.
std::string EventText(const CGame& game, const CEvent& event) {
    const auto name = [&](ThingId id) { return ThingName(game, nullptr, id); };
    if (const auto* message = dynamic_cast<const CMessageEvent*>(&event)) return "line: " + message->GetText();
    if (const auto* talk = dynamic_cast<const CTalkEvent*>(&event))
        return "talk: " + name(talk->GetTalker()) + " with " + name(talk->GetPartner());
    if (const auto* opened = dynamic_cast<const CInvEvent*>(&event))
        return "open: " + name(opened->GetActor()) + " opens " + name(opened->GetContainer());
    // The page's code goes with its title and text, so two kinds of page with the same words still
    // differ.
    if (const auto* page = dynamic_cast<const CDialogBoxEvent*>(&event))
        return "page " + std::to_string(page->GetCode()) + ": " + page->GetTitle() + " | " + page->GetText();
    if (const auto* effect = dynamic_cast<const CEffectEvent*>(&event))
        return "effect: " + effect->GetEffectName() + " at " + Number(effect->GetX()) + " " + Number(effect->GetY());
    if (event.GetCode() == EVENT_WAY_OUT_REACHED) return "question of leaving";
    if (event.GetCode() == EVENT_RETURNED_TO_ENTRANCE) return "returned to the entrance";
    return {};
}

// Reads the game through `engine`; the events are those the caller took from it, and `kept` is the
// shell's part the save was given.
LockstepView ViewGame(const CEngine& engine, const std::vector<std::shared_ptr<CEvent>>& events,
                      const ShellKept& kept) {
    const CGame& game = *engine.GetGame();
    LockstepView view;
    view.push_back({"game", "state", std::to_string(game.GetStateCode())});
    view.push_back({"game", "tick", std::to_string(game.GetTick())});
    const CArea* area = game.GetCurrentArea();
    view.push_back({"game", "area", area ? area->GetName() : "none"});
    // What a way out offered says; what the last one said lingers unseen once none is.
    if (game.GetStateCode() == GAME_EXIT_AVAILABLE)
        view.push_back({"game", "way out offered", game.GetAvailableExitName() + " to " + game.GetEntry().first + " " +
                                                       game.GetEntry().second + ": " + game.GetEntryExitText()});
    view.push_back({"game", "events", EventsText(game, events)});
    view.push_back({"shell", "quick actions", kept.quickActions});
    view.push_back({"shell", "chosen", kept.chosen ? std::to_string(*kept.chosen) : "whole party"});
    ViewStory(view, game);
    view.push_back({"game", "actor order", ActorOrder(game)});
    // The current area's rows carry no prefix while every other area's carry its name, so an area
    // that becomes current in only one game shows up in its rows' names.
    for (const CArea* each : AreasInOrder(game))
        ViewArea(view, game, *each, each == area ? "" : each->GetName() + " ");
    // Actors in no area get their own index, separate from the area actors' indices.
    std::size_t index = 0;
    for (const auto& actor : game.GetNonLocatedActors())
        ViewActor(view, game, "away actor " + std::to_string(index++) + " " + actor->GetName(), *actor);
    return view;
}

}  // namespace QuillmereTest
