/*
 * Loads a brain's relation, triggers and two AI prototypes, clones it for an actor, saves and
 * restores its running state, and decides when the actor turns hostile. The peaceful and combat
 * AIs each live either inside the brain's own room, found by an offset, or behind a shared
 * pointer, with kHeldApart as the offset meaning the latter; Load holds them in pointers, while
 * Clone places copies into the new brain's room. Proximity tests go through CProximityWatchers,
 * which gathers the area's watching actors once and then checks each asker against the actor grid.
 */
#include "engine/brain/brain.h"

#include <algorithm>

#include "common/exception.h"
#include "common/trace.h"
#include "rules/kinds/number_bounds.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/game.h"
#include "rules/vocabulary/read_word.h"

namespace DRAV {
namespace {

std::vector<std::string> ReadTags(DRAVCommon::CDataFileReader& reader) {
    std::vector<std::string> tags;
    reader.BeginBlock("tags");
    while (!reader.AtBlockEnd()) {
        if (reader.IsAnyBlockStart()) reader.Fail(DRAV_ERR_BAD_DATA, "expected a tag name");
        tags.push_back(reader.ReadWord());
    }
    reader.EndBlock();
    return tags;
}

}  // namespace

// AIs in the room were made by placement new, so only an explicit destructor call ends them.
CBrain::~CBrain() { DropAIs(); }

void CBrain::DropAIs() {
    for (std::uint8_t* at : {&m_peacefulAt, &m_combatAt}) {
        // The slot is reset after the destructor so a later DropAIs, as Load makes, does not end
        // the same AI twice.
        if (*at != kHeldApart) InRoom(*at)->~CAI();
        *at = kHeldApart;
    }
    m_peacefulHeld.reset();
    m_combatHeld.reset();
}

void CBrain::Load(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("brain");
    m_relation = ReadParsedWord(reader, "the brain's relation", ParseRelation);
    m_hostileWhenAttacked = reader.ReadBool();
    // The proximity element is either a block with a reach and an optional tag, or a bare reach
    // with no tag.
    if (reader.IsBlock("proximity")) {
        reader.BeginBlock("proximity");
        m_proximityRange = reader.ReadDouble(0.0, kMostReach, "a watch's reach");
        m_proximityTag = reader.ReadWordOrEmpty();
        reader.EndBlock();
    } else {
        m_proximityRange = reader.ReadDouble(0.0, kMostReach, "a watch's reach");
        m_proximityTag.clear();
    }
    // With a tag the watch works only once that quest tag is set.
    m_watchesForTag = !m_proximityTag.empty();
    m_triggerTags = ReadTags(reader);
    m_fireTags = ReadTags(reader);
    // Old AIs are dropped before the new prototypes are held, so none stays in the room.
    DropAIs();
    m_peacefulHeld = CAI::ReadElement(reader);
    m_combatHeld = CAI::ReadElement(reader);
    reader.EndBlock();
    m_equipped = false;
}

void CBrain::CloneAI(const CAI* prototype, CAIRoom& room, std::uint8_t& at, std::shared_ptr<CAI>& held) {
    if (!prototype) return;
    CAI* made = prototype->CloneInto(room);
    std::size_t offset = 0;
    // PlacedAt is asked straight after the CloneInto that may have placed it; an AI that went on
    // the heap is owned by `held` instead.
    if (room.PlacedAt(made, offset)) at = static_cast<std::uint8_t>(offset);
    else held.reset(made);
}

std::shared_ptr<CBrain> CBrain::Clone() const {
    auto copy = std::make_shared<CBrain>();
    // The copy takes the settings but not m_equipped or the pending tags.
    copy->m_relation = m_relation;
    copy->m_hostileWhenAttacked = m_hostileWhenAttacked;
    copy->m_proximityRange = m_proximityRange;
    copy->m_proximityTag = m_proximityTag;
    copy->m_watchesForTag = m_watchesForTag;
    copy->m_triggerTags = m_triggerTags;
    copy->m_fireTags = m_fireTags;
    // The peaceful AI goes first, so the combat AI follows it in the room and goes on the heap if
    // the rest no longer fits.
    CAIRoom room(copy->m_room, kRoomBytes);
    CloneAI(GetPeacefulAI(), room, copy->m_peacefulAt, copy->m_peacefulHeld);
    CloneAI(GetCombatAI(), room, copy->m_combatAt, copy->m_combatHeld);
    return copy;
}

void CBrain::LoadState(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("brain");
    m_equipped = reader.ReadBool();
    // The peaceful AI's state comes before the combat AI's, the order SaveState writes them; an
    // absent AI writes and reads nothing.
    if (CAI* ai = GetPeacefulAI()) ai->LoadState(reader);
    if (CAI* ai = GetCombatAI()) ai->LoadState(reader);
    reader.EndBlock();
}

void CBrain::SaveState(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("brain");
    writer.WriteBool(m_equipped);
    if (const CAI* ai = GetPeacefulAI()) ai->SaveState(writer);
    if (const CAI* ai = GetCombatAI()) ai->SaveState(writer);
    writer.EndBlock();
}

}  // namespace DRAV

namespace DRAV {

bool CBrain::PopPendingTag(std::string& tag) {
    if (m_pendingTags.empty()) return false;
    // Tags come out in the order they were queued, first in first out.
    tag = std::move(m_pendingTags.front());
    m_pendingTags.erase(m_pendingTags.begin());
    return true;
}

void CBrain::TurnHostile(CActor& actor) {
    actor.SetRelation(RELATION_HOSTILE);
    actor.CancelOrders();
    QueueFireTags();
}

bool CBrain::TriggerTestCombat(CActor& actor, const CActor* attacker) {
    // Party and friendly actors never turn on being hit, nor does one whose brain is not set to
    // turn when attacked.
    if (actor.GetRelation() == RELATION_PARTY || actor.GetRelation() == RELATION_FRIENDLY || !m_hostileWhenAttacked)
        return false;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s is attacked by %s, goes hostile\n", actor.GetName().c_str(),
               attacker ? attacker->GetName().c_str() : "");
    TurnHostile(actor);
    return true;
}

bool CBrain::TriggerTestTag(CActor& actor, const std::string& tag) {
    if (actor.GetRelation() == RELATION_PARTY || actor.GetRelation() == RELATION_FRIENDLY) return false;
    if (std::find(m_triggerTags.begin(), m_triggerTags.end(), tag) == m_triggerTags.end()) {
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s gets tag %s, ignores\n", actor.GetName().c_str(), tag.c_str());
        return false;
    }
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s gets tag %s, goes hostile\n", actor.GetName().c_str(), tag.c_str());
    TurnHostile(actor);
    return true;
}

bool CBrain::TriggerTestAttacksParty(CActor& actor) {
    // Only a neutral actor turns here, and unlike TurnHostile its orders are kept.
    if (actor.GetRelation() != RELATION_NEUTRAL) return false;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s attacks the party, goes hostile\n", actor.GetName().c_str());
    actor.SetRelation(RELATION_HOSTILE);
    QueueFireTags();
    return true;
}

double CBrain::WatchReach(const CGame* game) const {
    if (m_proximityRange <= 0.0) return 0.0;
    // A tag watch gives 0 until its tag is set, and also when there is no game.
    if (m_watchesForTag && (!game || !game->IsQuestTagSet(m_proximityTag))) return 0.0;
    return m_proximityRange;
}

bool CBrain::TriggerTestProximity(CProximityWatchers& watchers, CActor& actor) {
    const double reach = WatchReach(actor.GetGame());
    if (reach <= 0.0 || !PartyProximityTest(watchers, actor, reach)) return false;
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s (%g %g) hits proximity test, goes hostile\n", actor.GetName().c_str(),
               actor.GetX(), actor.GetY());
    TurnHostile(actor);
    return true;
}

void CBrain::TriggerAmbush(CActor& actor) {
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "%s is sprung on the party, goes hostile\n", actor.GetName().c_str());
    TurnHostile(actor);
}

bool CProximityWatchers::AnyWithin(const CActor& actor, double range) {
    // The watchers are gathered on the first call only, so one CProximityWatchers sees the area as
    // it stood then; sorting by address allows the binary_search below.
    if (!m_gathered) {
        m_watchers.clear();
        for (const auto& other : m_area.GetActors())
            if (other->IsPartyOrFriendly() && !other->IsSneaking() && other->GetActionState() != ACTION_DEAD)
                m_watchers.push_back(other.get());
        std::sort(m_watchers.begin(), m_watchers.end());
        m_gathered = true;
    }
    // With no watchers the grid is not walked.
    if (m_watchers.empty()) return false;
    // The grid names those standing near; the watchers as gathered say which of them watch.
    bool within = false;
    // The actor itself is skipped, and IsWithin confirms the range for each one the grid names.
    m_area.GetActorGrid().ForEachNear(actor.GetX(), actor.GetY(), range, [&](const CActor& other) {
        within = within || (&other != &actor && std::binary_search(m_watchers.begin(), m_watchers.end(), &other) &&
                            actor.IsWithin(other, range));
    });
    return within;
}

bool PartyProximityTest(CProximityWatchers& watchers, const CActor& actor, double range) {
    // An actor on an unseen cell fails without gathering any watchers.
    return IsOnSeenCell(watchers.Area(), actor) && watchers.AnyWithin(actor, range);
}

bool IsOnSeenCell(const CArea& area, const CActor& actor) {
    // Negative coordinates and cells outside the grid count as unseen; the column and row are the
    // truncated quotients of the position over kCellSize.
    if (actor.GetX() < 0.0 || actor.GetY() < 0.0) return false;
    const auto column = static_cast<std::uint32_t>(actor.GetX() / kCellSize);
    const auto row = static_cast<std::uint32_t>(actor.GetY() / kCellSize);
    if (column >= area.GetColumns() || row >= area.GetRows()) return false;
    return area.GetSeenCells().Get(column, row);
}

}  // namespace DRAV
