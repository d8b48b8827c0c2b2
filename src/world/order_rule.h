#pragma once
// What an order needs before the engine carries it out: the queue it runs from,
// and for an instant order, the state of the game where its actor stands. The
// engine asks before it runs any order, dropping with a word what it turns down;
// the save asks before it writes one and the load before it takes one back. An
// instant order's runner is reached only after the rule said Now, and works on
// the things the rule found for it (OrderThings): none of them keeps a list of
// its own.

#include <cstdint>
#include <memory>
#include <string>

#include "world/order.h"

namespace DRAV {

class CActor;
class CGame;
class CItem;
class CModule;
class CObject;
class CSpell;
class CTalkState;

// How near the other one must be: a keeper to trade, a member to hand an item
// to, a partner to talk (beyond the two circles, and in reach past walls).
inline constexpr double kStoreReach = 25.0;
inline constexpr double kGiveReach = 25.0;
inline constexpr double kTalkOrderReach = 10.0;
// How near a foe of a fight keeps a door open.
inline constexpr double kDoorGuardReach = 25.0;
// How far past her own circle and the door's cell a member reaches to open or close it.
inline constexpr double kDoorReach = 5.0;
// What a lock is picked against: this and the picker's Locks.
inline constexpr std::int32_t kLockRoll = 50;

enum class OrderFit {
    Now,     // the engine can carry it out
    NotNow,  // it could have been given, but what it needs is gone, away or used up
    Never,   // no play gives it: a save holding it was edited
};

struct OrderVerdict {
    OrderFit fit = OrderFit::Now;
    std::string why;   // what stands in the way, in the words of the load's refusal
    std::string told;  // the same for the player, where `why` does not read so; else empty
    bool locked = false;  // a lock past the actor's Locks: told as a lock not picked is

    // The reason the player reads for the order that went.
    const std::string& Told() const { return told.empty() ? why : told; }
};

// What an instant order names, as the rule found it where its actor stands.
struct OrderThings {
    CActor* other = nullptr;            // the receiver, the keeper, the partner
    CObject* object = nullptr;          // the container (none for the ground), the partner
    std::shared_ptr<CItem> item;        // the item the order moves, the first stack
    std::shared_ptr<CItem> second;      // the second stack
    std::int32_t position = 0;          // where a sold item is carried (kBackpackPosition or a slot)
    const CTalkState* state = nullptr;  // the state a talk opens with; none for a last reply
};

// Whether the queue of instant orders (`instant`) or of continuing ones runs
// `order`: each kind runs from one of them, a use of an item from either, a use of
// a tile or an object only from the continuing one.
bool RunsFrom(const COrder& order, bool instant);

// Whether the engine can carry out `order`, of `actor`'s queue of instant orders
// (`instant`) or of continuing ones, in `game` as things stand in the current
// area, `module` holding the spells it may name. A continuing order is judged only
// on what its runner cannot walk to or wait for: its queue, a walk off the map of
// its actor's area, a wand's tile spell aimed at anything but a tile, a friend's
// blow or spell at a foe that holds back, a blow at no one, a spell its caster
// cannot cast (JudgeCaster), a door that will not open or close (JudgeTileUse), a
// container whose lock stays shut (JudgeLock), and a walk to talk to one who
// will not (JudgeTalkPartner). An instant order of a dead actor that moves an
// item, hands one over, trades or talks is NotNow; so is a power its actor cannot
// switch, and a story item given or dropped (JudgeParting). An instant order
// judged Now leaves in `found`, when given, what it names, for its runner.
OrderVerdict JudgeOrder(const COrder& order, const CActor& actor, const CGame& game, const CModule& module,
                        bool instant, OrderThings* found = nullptr);

// Whether `actor` can cast `spell` at all: it knows the spell's school and reaches
// its tier or its level.
OrderVerdict JudgeCaster(const CActor& actor, const CSpell& spell);

// Whether `giver` can hand an item to `receiver`: both of the party, alive, and
// within kGiveReach. The give order asks, and so does a page an item is dragged
// on before it takes the item out of a slot or a pile to hand it over.
OrderVerdict JudgeReceiver(const CActor& giver, const CActor& receiver);

// Whether `other` is within `reach` of `actor`'s circle, both alive: a keeper for
// kStoreReach, a member for kGiveReach.
OrderVerdict JudgeReach(const CActor& actor, const CActor& other, double reach);

// Whether `actor` can use the tile `use` names in `game`, walking to it: a door
// that opens, or closes, as things stand. A wall or water is no place to walk; a
// lock past the actor's Locks, a door that stays open or has someone in its
// doorway, and in a fight a foe within kDoorGuardReach of the actor, keep it as
// it is. A door's script is the runner's to ask, at the door.
OrderVerdict JudgeTileUse(const CUseOrder& use, const CActor& actor, const CGame& game);

// Whether `actor` picks a lock of value `lock` (0: none) against Locks plus
// kLockRoll: the one roll of doors and containers, and its words.
OrderVerdict JudgeLock(const CActor& actor, std::uint32_t lock);
// The roll of `actor` against a lock of value `lock`, as told: "[Locks 50 + 3 vs 60]".
std::string LockRollText(const CActor& actor, std::uint32_t lock);

// Whether `item` may leave its carrier, given or dropped: what the story needs
// (nogive) stays with the party.
OrderVerdict JudgeParting(const CItem& item);

// Whether `actor` stands near enough to the door on the tile `tile` to open or close it.
bool IsWithinDoorReach(const CActor& actor, ThingId tile);

// Whether `actor` can set out on a walk now: a foe attacking her holds her where she
// stands. A walk under way waits there until she is free; one a click would start
// would only stand her there struck, her fight given up, so the click is refused.
OrderVerdict JudgeSettingOut(const CActor& actor);

// Whether `actor` can wield `item` in the slot `slot` as it is: a slot the kind
// fits, nothing held there or in the hand a two-handed weapon needs, and each
// attribute the item wants. Names the want: "Reed Bow needs Strength 12, and Sable
// has 10".
OrderVerdict JudgeWield(const CActor& actor, const CItem& item, std::int32_t slot);

// Whether `actor` can use `item` at all (CActor::CanUseItem), worn in the slot its
// kind takes or used in its turn, with the want named as above.
OrderVerdict JudgeItemFit(const CActor& actor, const CItem& item);

// Whether `actor` can use `item`, a potion, a scroll or a wand, now (`instant`: at
// once, beside what it is doing) or in its turn. The actor's own test decides
// (CActor::CanUseMagicItem); this finds the words, so that a use refused by the
// engine, an F-key or a drop says why in the same words.
OrderVerdict JudgeItemUse(const CActor& actor, const CItem& item, bool instant);


}  // namespace DRAV
