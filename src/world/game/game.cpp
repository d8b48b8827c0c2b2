/*
 * Holds the running state of one game: entry point, tick, gold, quest tags, revealed map
 * locations, journals and a queue of events for the front end. While a save loads, each saved
 * actor serial gets a fresh ThingId, and KeepSavedActorOrder then renumbers the loaded actors so
 * their ids follow serial order. Most calls that add state go through CountMadeThing, and keys are
 * checked by RequireSavableWord before they are stored. Events leave the queue in the order
 * PushEvent added them, through PopEvent. Talk state set by BeginTalk stays held until
 * NotePartyOrders sees a party member with a new order.
 */
#include "world/game.h"

#include <algorithm>

#include "common/trace.h"
#include "rules/module.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/events/event.h"
#include "script/script_limits.h"
#include "script/script_run.h"
#include "world/saved_word.h"

namespace DRAV {

CGame::CGame() = default;
CGame::~CGame() = default;

void CGame::InitNewGame(const CModule& module) {
    m_stateCode = GAME_ENTERING;
    m_entry = {module.GetStartArea(), module.GetStartEntry()};
    // A new game revives at the module's start entry until something moves the resurrection point.
    m_resurrectionPoint = m_entry;
    m_tick = 0;
    m_gold = 0;
    m_nextHeartbeatTick = 0;
    m_difficulty = DIFFICULTY_CORE;
    m_inBattle = 0;
}

void CGame::SetEntry(const AreaEntryPoint& entry, std::int32_t loadType, const std::string& exitText) {
    m_entry = entry;
    m_entryLoadType = loadType;
    m_entryExitText = exitText;
    // The place name is cleared so a name from an earlier entry does not carry over to this one.
    m_entryPlaceName.clear();
}

ThingId CGame::NewThingId(int type) {
    CountMadeThing();
    return m_thingSerialCounter.NewThingId(type);
}

ThingId CGame::NumberSavedActor(std::uint32_t serial) {
    // A repeated serial is bad save data, so each serial maps to exactly one new actor id.
    if (m_savedActorSerials.count(serial) != 0)
        throw CDRAVException(DRAV_ERR_BAD_DATA, "two saved actors have the serial " + std::to_string(serial));
    const ThingId id = NewThingId(THING_ACTOR);
    m_savedActorSerials.emplace(serial, id);
    return id;
}

ThingId CGame::FindLoadedActor(ThingId savedId) const {
    // The bits above 24 hold the thing type, and the low bits masked by kMaxThingSerial hold the
    // saved serial; ids of any other type give 0.
    if ((savedId >> 24) != THING_ACTOR) return 0;
    const auto found = m_savedActorSerials.find(savedId & kMaxThingSerial);
    return found == m_savedActorSerials.end() ? 0 : found->second;
}

// Ids were handed out in load order, so this reassigns them: the lowest serial takes the lowest
// id. For example, serials 7 and 3 loaded as ids 10 and 11 end with serial 3 at id 10 and serial 7
// at id 11. Actors that were not numbered from the save are skipped.
void CGame::KeepSavedActorOrder(const std::vector<CActor*>& actors) {
    std::map<ThingId, std::uint32_t> serialOf;
    for (const auto& [serial, id] : m_savedActorSerials) serialOf.emplace(id, serial);
    std::vector<std::pair<std::uint32_t, CActor*>> bySerial;
    std::vector<ThingId> ids;
    for (CActor* actor : actors) {
        const auto found = serialOf.find(actor->GetId());
        if (found == serialOf.end()) continue;
        bySerial.emplace_back(found->second, actor);
        ids.push_back(actor->GetId());
    }
    // Pairs sort by serial first, and NumberSavedActor keeps serials unique.
    std::sort(bySerial.begin(), bySerial.end());
    std::sort(ids.begin(), ids.end());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        bySerial[i].second->Renumber(ids[i]);
        m_savedActorSerials[bySerial[i].first] = ids[i];
    }
    // Every area rebuilds its actor index because actor ids have changed.
    for (const auto& [name, area] : m_areas)
        if (area) area->ReindexActors();
}

std::uint32_t CGame::GetHighestSavedSerial() const {
    // The map is ordered by serial, so its last key is the highest, and an empty map gives 0.
    return m_savedActorSerials.empty() ? 0u : m_savedActorSerials.rbegin()->first;
}

ThingId CGame::NewEffectId() {
    CountMadeThing();
    // Effects draw from their own counter, separate from other things.
    return m_effectSerialCounter.NewRecurringThingId(THING_EFFECT);
}

bool CGame::IsQuestTagSet(const std::string& tag) const {
    const auto found = m_questTags.find(tag);
    // A tag stored as 0 reads the same as a tag that was never set.
    return found != m_questTags.end() && found->second != 0;
}

void CGame::SetQuestTag(const std::string& tag, std::int32_t value) {
    RequireSavableWord(tag, "quest tag");
    CountMadeThing();
    m_questTags[tag] = value;
}

void CGame::SetClosingText(std::string text) {
    m_closingText = SavableLine(std::move(text));
    m_ending = m_closingText;
}

void CGame::RevealArea(const std::string& location) {
    RequireSavableWord(location, "map location");
    // A location already revealed returns without counting or a notice; a stored 0 falls through
    // and is set to 1.
    if (const auto found = m_revealed.find(location); found != m_revealed.end() && found->second != 0) return;
    // Every save carries them from then on, as it does the tags.
    RequireRoomFor(m_revealed, location, kScriptLocationLimit, "map location");
    CountMadeThing();
    m_revealed[location] = 1;
    PushNoticeOnce("A new location has been added to your map.");
}

void CGame::AddJournalEntry(const std::string& journalKey, const std::string& questKey) {
    RequireSavableWord(journalKey, "journal key");
    RequireSavableWord(questKey, "quest key");
    // An entry is a duplicate only when both keys match.
    const bool present = std::any_of(m_journal.begin(), m_journal.end(), [&](const auto& entry) {
        return entry->GetJournalKey() == journalKey && entry->GetQuestKey() == questKey;
    });
    if (present) {
        DRAV_TRACE(DRAVCommon::TRACE_LOW, "Already added Journal (%s %s)\n", journalKey.c_str(), questKey.c_str());
        return;
    }
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "Add to Journal (%s %s)\n", journalKey.c_str(), questKey.c_str());
    CountMadeThing();
    // When full, the oldest entries go until one slot is free, so after the push the size equals
    // kJournalEntryLimit.
    if (m_journal.size() >= kJournalEntryLimit)
        m_journal.erase(m_journal.begin(), m_journal.end() - (kJournalEntryLimit - 1));
    m_journal.push_back(std::make_shared<CJournalEntry>(journalKey, questKey, m_tick));
    PushNoticeOnce("Your Journal has been updated.");
}

void CGame::UpdatePeopleJournal(const CArea& area, const CActor& partner, const std::string& text) {
    // Partners with no name word are left out of the people journal.
    if (partner.GetNameWord().empty()) return;
    AddPeopleJournalEntry(m_peopleJournal, partner.GetNameWord(), partner.GetName(), area.GetDisplayName(), text);
}

void CGame::PushEvent(std::shared_ptr<CEvent> event) {
    CountMadeThing();
    // Dialog box events also count as a page.
    if (dynamic_cast<const CDialogBoxEvent*>(event.get())) CountPage();
    m_events.push_back(std::move(event));
}

void CGame::BeginTalk(ThingId talker, ThingId partner) {
    PushEvent(std::make_shared<CTalkEvent>(talker, partner));
    m_talkHeld = true;
    ++m_talksBegun;
    // The party's current orders are recorded so HasPartyActedSinceTalk can tell new orders from
    // old ones.
    NoteOrdersAtTalk();
}

bool CGame::HasPartyActedSinceTalk() const {
    // With no talk held, the party is treated as having acted.
    if (!m_talkHeld) return true;
    return std::any_of(m_party.begin(), m_party.end(), [&](const auto& member) {
        const std::shared_ptr<COrder> order = member->GetCurrentOrder();
        // Orders are compared by pointer, so a member has acted only if its current order is not
        // one recorded when the talk began.
        return order && std::find(m_ordersAtTalk.begin(), m_ordersAtTalk.end(), order) == m_ordersAtTalk.end();
    });
}

void CGame::NotePartyOrders() {
    if (!m_talkHeld || !HasPartyActedSinceTalk()) return;
    m_talkHeld = false;
    m_ordersAtTalk.clear();
}

void CGame::HoldFoeBack(CActor& foe) {
    // The foe's orders, target and attackers are all dropped before it is held back.
    foe.ClearOrders();
    foe.SetAttackTarget(0, nullptr);
    foe.ReleaseAttackers(false, m_tick);
    HoldBack(foe.GetId());
}

void CGame::PushMessage(std::int32_t kind, const std::string& text) {
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "Push message: %s\n", text.c_str());
    PushEvent(std::make_shared<CMessageEvent>(kind, text));
}

void CGame::PushNoticeOnce(const std::string& text) {
    // A notice whose text is still waiting in the queue is not queued twice.
    for (const auto& queued : m_onceNotices)
        if (queued->GetText() == text) return;
    auto notice = std::make_shared<CMessageEvent>(MESSAGE_NOTICE, text);
    m_onceNotices.push_back(notice);
    PushEvent(std::move(notice));
}

void CGame::PushActorInfoEvent(std::int32_t code, ThingId actor) {
    PushEvent(std::make_shared<CActorInfoEvent>(code, actor));
}

bool CGame::PopEvent(std::shared_ptr<CEvent>& event) {
    if (m_events.empty()) return false;
    event = std::move(m_events.front());
    m_events.pop_front();
    // Dropping the popped notice lets the same text be queued again later.
    m_onceNotices.erase(std::remove_if(m_onceNotices.begin(), m_onceNotices.end(),
                                       [&](const auto& notice) { return notice.get() == event.get(); }),
                        m_onceNotices.end());
    return true;
}

}  // namespace DRAV
