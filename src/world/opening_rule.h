#pragma once
// What play opens for the player when one of the party reaches a person or a
// thing: a talk, or the page of a thing that does not talk, to take from it. The
// engine asks before it opens either, and the load before it takes back one that
// was waiting: one no play opens refuses the load, as an order no play gives does.

#include "world/order_rule.h"

namespace DRAV {

class CActor;
class CObject;

// Whether `talker` and the person `partner` can talk at all: never one with
// itself, and not with one hostile, nor, for one of the party, with a foe who has
// nothing to say (IsSilentFoe). The talk's opening, a reply, the walk to a talk
// and the load all read this one verdict.
OrderVerdict JudgeTalkPartner(const CActor& talker, const CActor& partner);

// A foe, turned or waiting to turn, with no talk to begin: one to fight, not to talk to.
bool IsSilentFoe(const CActor& actor);

// A talk of `talker` with the person, or the thing, `partner`.
OrderVerdict JudgeTalkOpening(const CActor& talker, const CActor& partner);
OrderVerdict JudgeTalkOpening(const CActor& talker, const CObject& partner);

// The page of `container` opened for `opener`.
OrderVerdict JudgeContainerOpening(const CActor& opener, const CObject& container);

}  // namespace DRAV
