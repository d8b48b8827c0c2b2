// What waits for the player in a saved game: the question of leaving, a
// conversation about to open, a container opened, a page to read. Each came
// once, on the tick that raised it; a game saved before the interface handled it
// would go on without it, the party standing at a way out with no question.

#include <string>
#include <utility>
#include <vector>

#include "common/data_file_reader.h"
#include "common/data_file_writer.h"
#include "script/script_limits.h"
#include "world/area.h"
#include "world/events/event.h"
#include "world/game.h"
#include "world/object.h"
#include "world/opening_rule.h"
#include "world/saved_thing.h"

namespace DRAV {
namespace {

// As many pages as scripts may raise at once, and as many again of the rest.
constexpr std::size_t kWaitingLimit = 2 * kScriptPageLimit;
// Pages waiting at once: those of one tick's scripts, the interface logging any more.
constexpr std::size_t kWaitingPageLimit = kScriptPageLimit;

// The words that start each entry of the "waiting" block; ReadWaitingEvents tells entries apart by
// these alone.
constexpr const char* kLeave = "leave";
constexpr const char* kReturned = "returned";
constexpr const char* kTalk = "talk";
constexpr const char* kOpen = "open";
constexpr const char* kPage = "page";

// A talk, or a container's page, waiting as saved, judged as play judges it when
// it opens one; NotNow when either is gone from the party's area.
OrderVerdict JudgeWaitingOpening(const CArea* area, ThingId who, ThingId what, bool talk) {
    // `what` is looked up only once the acting actor is found, first as an actor and then as an
    // object; a null area counts as everyone gone.
    const CActor* actor = area ? area->FindActor(who) : nullptr;
    const CActor* partner = actor ? area->FindActor(what) : nullptr;
    const CObject* object = actor ? area->FindObject(what) : nullptr;
    if (!actor || (!partner && !object)) return {OrderFit::NotNow, "gone", {}};
    // With `what` an actor, it is judged as a talk whatever `talk` says.
    if (partner) return JudgeTalkOpening(*actor, *partner);
    return talk ? JudgeTalkOpening(*actor, *object) : JudgeContainerOpening(*actor, *object);
}

// The question of leaving and the return to the entrance are recognised by code; a page is
// recognised by its type.
bool IsQuestion(const CEvent& event) { return event.GetCode() == EVENT_WAY_OUT_REACHED; }
bool IsReturnPage(const CEvent& event) { return event.GetCode() == EVENT_RETURNED_TO_ENTRANCE; }
bool IsPage(const CEvent& event) { return dynamic_cast<const CDialogBoxEvent*>(&event) != nullptr; }

}  // namespace

// The leave and return codes count only when carried by a CInfoEvent; talks, containers, dialog
// boxes and tutorials count by code alone.
bool CGame::IsWaitingEvent(const CEvent& event) {
    switch (event.GetCode()) {
        case EVENT_WAY_OUT_REACHED:
        case EVENT_RETURNED_TO_ENTRANCE: return dynamic_cast<const CInfoEvent*>(&event) != nullptr;
        case EVENT_TALK:
        case EVENT_INVENTORY:
        case EVENT_DIALOG_BOX:
        case EVENT_TUTORIAL: return true;
        default: return false;
    }
}

// A talk or an opened container still waits only while play would open it now in the current area;
// every other kind always waits.
bool CGame::WaitsStill(const CEvent& event) const {
    if (const auto* talk = dynamic_cast<const CTalkEvent*>(&event))
        return JudgeWaitingOpening(m_currentArea, talk->GetTalker(), talk->GetPartner(), true).fit == OrderFit::Now;
    if (const auto* opened = dynamic_cast<const CInvEvent*>(&event))
        return JudgeWaitingOpening(m_currentArea, opened->GetActor(), opened->GetContainer(), false).fit == OrderFit::Now;
    return true;
}

// Pages are counted first so that, over the limit, the earliest ones are dropped and the last
// kWaitingPageLimit kept: with two more pages than the limit, the first two are skipped.
CGame::EventList CGame::KeptWaiting(const EventList& events) const {
    std::size_t pages = 0;
    for (const auto& event : events)
        if (event && IsPage(*event)) ++pages;
    std::size_t pagesLeftOut = pages > kWaitingPageLimit ? pages - kWaitingPageLimit : 0;
    bool question = false;
    bool returnPage = false;
    EventList kept;
    for (const auto& event : events) {
        if (!event || !IsWaitingEvent(*event) || !WaitsStill(*event)) continue;
        // std::exchange returns the old flag, so only the first question of leaving is kept and
        // any later one is dropped; the return page below works the same way.
        if (IsQuestion(*event) && std::exchange(question, true)) continue;
        if (IsReturnPage(*event) && std::exchange(returnPage, true)) continue;
        if (IsPage(*event) && pagesLeftOut > 0) {
            --pagesLeftOut;
            continue;
        }
        kept.push_back(event);
    }
    return kept;
}

// Held events go ahead of the queued ones, and reading pushes them back in this order, so a load
// replays them as the saved game would have.
void CGame::WriteWaitingEvents(DRAVCommon::CDataFileWriter& writer, const EventList& held) const {
    // Talkers, partners and containers are described relative to the current area, the same place
    // ReadWaitingEvents finds them from.
    const SavedThingPlace place{m_currentArea};
    EventList all(held);
    all.insert(all.end(), m_events.begin(), m_events.end());
    const EventList waiting = KeptWaiting(all);
    if (waiting.empty()) return;
    writer.BeginBlock("waiting");
    std::size_t written = 0;
    for (const auto& event : waiting) {
        // Only written entries count toward the limit; entries skipped below because they cannot
        // be described do not use up a place.
        if (written == kWaitingLimit) break;
        CSavedThing first;
        CSavedThing second;
        if (const auto* talk = dynamic_cast<const CTalkEvent*>(event.get())) {
            // One whose people a save cannot name is left out.
            if (!CSavedThing::Describe(talk->GetTalker(), place, SAVED_ACTOR, first) ||
                !CSavedThing::Describe(talk->GetPartner(), place, SAVED_ACTOR | SAVED_OBJECT, second))
                continue;
            writer.WriteWord(kTalk);
            first.Write(writer);
            second.Write(writer);
        } else if (const auto* opened = dynamic_cast<const CInvEvent*>(event.get())) {
            if (!CSavedThing::Describe(opened->GetActor(), place, SAVED_ACTOR, first) ||
                !CSavedThing::Describe(opened->GetContainer(), place, SAVED_OBJECT, second))
                continue;
            writer.WriteWord(kOpen);
            first.Write(writer);
            second.Write(writer);
        } else if (const auto* page = dynamic_cast<const CDialogBoxEvent*>(event.get())) {
            // A page keeps its code, which the reader requires to lie between EVENT_DIALOG_BOX and
            // EVENT_TUTORIAL.
            writer.WriteWord(kPage);
            writer.WriteValue(page->GetCode());
            writer.WriteQuoted(page->GetTitle());
            writer.WriteQuoted(page->GetText());
        } else {
            // Any other kept event is written by its code: the way-out question as leave,
            // everything else as returned.
            writer.WriteWord(event->GetCode() == EVENT_WAY_OUT_REACHED ? kLeave : kReturned);
        }
        ++written;
    }
    writer.EndBlock();
}

void CGame::ReadWaitingEvents(DRAVCommon::CDataFileReader& reader) {
    const SavedThingPlace place{m_currentArea};
    bool question = false;
    bool returnPage = false;
    std::size_t pages = 0;
    reader.BeginBlock("waiting");
    // The read fails only on an entry past kWaitingLimit; the writer never writes more than that
    // many.
    for (std::size_t read = 0; !reader.AtBlockEnd(); ++read) {
        if (read == kWaitingLimit) reader.Fail(DRAV_ERR_BAD_DATA, "more events waiting for the player than play raises");
        const std::string kind = reader.ReadWord();
        if (kind == kLeave) {
            // A second leave or return fails the load rather than being dropped, since a save
            // written by WriteWaitingEvents holds at most one of each.
            if (std::exchange(question, true))
                reader.Fail(DRAV_ERR_BAD_DATA, "a second question of leaving waiting: play asks one at a time");
            PushEvent(std::make_shared<CInfoEvent>(EVENT_WAY_OUT_REACHED));
        } else if (kind == kReturned) {
            if (std::exchange(returnPage, true))
                reader.Fail(DRAV_ERR_BAD_DATA, "a second return to the area entrance waiting: play tells one at a time");
            // The party returns only to the entry it came in by, in the area it stands in.
            const bool arrivedBy = m_currentArea && m_currentEntry.first == m_currentArea->GetName() &&
                                   FindAreaEntry(m_currentArea->GetEntries(), m_currentEntry.second);
            if (!arrivedBy)
                reader.Fail(DRAV_ERR_BAD_DATA,
                            "a return to the area entrance waiting where the party came in by no entry of its area");
            PushEvent(std::make_shared<CInfoEvent>(EVENT_RETURNED_TO_ENTRANCE));
        } else if (kind == kTalk || kind == kOpen) {
            const bool talk = kind == kTalk;
            // Both things are read before either is looked up, so a skipped entry still leaves the
            // reader at the next word.
            const CSavedThing who = CSavedThing::Read(reader, SAVED_ACTOR, talk ? "a talker" : "an opener");
            const CSavedThing what = CSavedThing::Read(reader, talk ? SAVED_ACTOR | SAVED_OBJECT : SAVED_OBJECT,
                                                       talk ? "a talk's partner" : "an opened container");
            ThingId actor = 0;
            ThingId thing = 0;
            // Whoever is gone from the saved game opens nothing in it.
            if (!who.Find(*this, place, actor) || !what.Find(*this, place, thing)) continue;
            // Judged as WaitsStill judges at save: Never fails the load, while NotNow drops the
            // entry without a fault.
            const OrderVerdict verdict = JudgeWaitingOpening(m_currentArea, actor, thing, talk);
            if (verdict.fit == OrderFit::Never)
                reader.Fail(DRAV_ERR_BAD_DATA, "a page waiting for the player that no play opens: " + verdict.why);
            if (verdict.fit == OrderFit::NotNow) continue;
            if (talk) PushEvent(std::make_shared<CTalkEvent>(actor, thing));
            else PushEvent(std::make_shared<CInvEvent>(actor, thing));
        } else if (kind == kPage) {
            // Pages are counted before reading, so the load fails on the first page past
            // kWaitingPageLimit.
            if (++pages > kWaitingPageLimit)
                reader.Fail(DRAV_ERR_BAD_DATA, "more than the " + std::to_string(kWaitingPageLimit) +
                                                   " pages a tick's scripts put before the player waiting");
            const std::int32_t code = reader.ReadInt(EVENT_DIALOG_BOX, EVENT_TUTORIAL, "a page's kind");
            // The title is bounded by the script text limit, and the text by the larger limit for
            // expanded text.
            std::string title = reader.ReadQuoted(kScriptTextLimit, "a page's title");
            std::string text = reader.ReadQuoted(kExpandedTextLimit, "a page's text");
            PushEvent(std::make_shared<CDialogBoxEvent>(code, std::move(title), std::move(text)));
        } else {
            // A word that matches no kind fails the load instead of being skipped, since its
            // length in the stream is unknown.
            reader.Fail(DRAV_ERR_BAD_DATA, "an event waiting for the player of no known kind");
        }
    }
    reader.EndBlock();
}

}  // namespace DRAV
