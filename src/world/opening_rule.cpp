#include "world/opening_rule.h"

#include "world/actor.h"
#include "world/object.h"

namespace DRAV {
namespace {

OrderVerdict Never(std::string why) { return {OrderFit::Never, std::move(why), {}}; }

// The player speaks and takes for the party alone: a page opened for another
// would have him answer, or empty a pack, as someone he does not command.
OrderVerdict OfTheParty(const CActor& actor, const std::string& what) {
    if (!actor.IsPartyMember()) return Never(what + " for " + actor.GetName() + ", who is not of the party");
    return {};
}

}  // namespace

bool IsSilentFoe(const CActor& actor) { return actor.GetStartStateName().empty() && actor.IsFoe(); }

OrderVerdict JudgeTalkPartner(const CActor& talker, const CActor& partner) {
    if (&talker == &partner) return {OrderFit::Never, "a talk of " + talker.GetName() + " with itself", "a talk takes two"};
    if (partner.IsHostile() || (talker.IsPartyMember() && IsSilentFoe(partner)))
        return {OrderFit::NotNow, partner.GetName() + " is hostile", {}};
    return {};
}

OrderVerdict JudgeTalkOpening(const CActor& talker, const CActor& partner) {
    // What no play opens refuses a load before what only stands in the way now.
    const OrderVerdict verdict = JudgeTalkPartner(talker, partner);
    if (verdict.fit == OrderFit::Never) return verdict;
    if (OrderVerdict party = OfTheParty(talker, "a talk with " + partner.GetName()); party.fit != OrderFit::Now)
        return party;
    return verdict;
}

OrderVerdict JudgeTalkOpening(const CActor& talker, const CObject& partner) {
    // A thing with nothing to say is opened instead, and a way out is left by.
    if (partner.GetTalkStates().empty() || partner.IsExit())
        return Never("a talk with " + partner.GetName() + ", which has nothing to say");
    return OfTheParty(talker, "a talk with " + partner.GetName());
}

OrderVerdict JudgeContainerOpening(const CActor& opener, const CObject& container) {
    if (container.IsExit()) return Never("the way out " + container.GetName() + " opened as a container");
    if (!container.GetTalkStates().empty()) return Never(container.GetName() + " opened, which is talked to");
    return OfTheParty(opener, "the page of " + container.GetName());
}

}  // namespace DRAV
