// What the game remembers for a while, in a saved game: the conversations begun
// and whether the party has acted since the last, a page's moment with the held
// foes reached in it, and those whose surrender was told. A load goes on with
// them as the game it was saved from would have: a hail comes when it would have
// come, a foe held through a page stays held, and nobody's surrender is told twice.
//
//   <talks> begun held </talks>
//   [<moment> end foe-serial... </moment>]
//   [<surrendered> serial... </surrendered>]

#include <algorithm>
#include <vector>

#include "common/data_file_reader.h"
#include "common/data_file_writer.h"
#include "world/actor.h"
#include "world/game.h"
#include "world/saved_serials.h"

namespace DRAV {
namespace {

// The serials of those still in the game, which a load finds again.
std::vector<std::uint32_t> SerialsOf(const CGame& game, const std::set<ThingId>& ids) {
    std::vector<std::uint32_t> serials;
    for (const ThingId id : ids)
        if (const std::uint32_t serial = SavedSerial(&game, id)) serials.push_back(serial);
    return serials;
}

void WriteSerials(DRAVCommon::CDataFileWriter& writer, const std::vector<std::uint32_t>& serials) {
    for (const std::uint32_t serial : serials) writer.WriteValue(serial);
}

// The actors of the serials up to the element's end, as the load numbered them;
// those gone from the game are no one.
std::set<ThingId> ReadSerials(DRAVCommon::CDataFileReader& reader, const CGame& game, const char* what) {
    std::set<ThingId> ids;
    while (!reader.AtBlockEnd()) {
        ThingId saved = 0;
        MakeThingId(saved, THING_ACTOR, reader.ReadUInt(0, kMaxThingSerial, what));
        if (const ThingId id = game.FindLoadedActor(saved)) ids.insert(id);
    }
    return ids;
}

}  // namespace

void CGame::WriteMoments(DRAVCommon::CDataFileWriter& writer) const {
    writer.BeginBlock("talks");
    writer.WriteValue(m_talksBegun);
    // A party that has acted since is free of the talk from the next tick on.
    writer.WriteBool(m_talkHeld && !HasPartyActedSinceTalk());
    writer.EndBlock();
    if (IsPageMoment()) {
        writer.BeginBlock("moment");
        writer.WriteValue(m_pageMomentEnd);
        WriteSerials(writer, SerialsOf(*this, m_reachedInMoment));
        writer.EndBlock();
    }
    if (const std::vector<std::uint32_t> surrendered = SerialsOf(*this, m_surrendersTold); !surrendered.empty()) {
        writer.BeginBlock("surrendered");
        WriteSerials(writer, surrendered);
        writer.EndBlock();
    }
}

void CGame::ReadMoments(DRAVCommon::CDataFileReader& reader, std::uint32_t longestPageMoment) {
    // Saves from before these were kept have begun no conversation, are past any
    // page's moment and tell a surrender once more.
    if (reader.IsBlock("talks")) {
        reader.BeginBlock("talks");
        m_talksBegun = reader.ReadUInt();
        m_talkHeld = reader.ReadBool();
        reader.EndBlock();
    }
    if (reader.IsBlock("moment")) {
        reader.BeginBlock("moment");
        const std::uint32_t end = reader.ReadUInt();
        if (end <= m_tick || end - m_tick > longestPageMoment)
            reader.Fail(DRAV_ERR_BAD_DATA, "a page's moment ending at tick " + std::to_string(end) +
                                               ", not within a page's moment of the saved tick");
        m_pageMomentEnd = end;
        m_reachedInMoment = ReadSerials(reader, *this, "a foe's serial");
        reader.EndBlock();
    }
    if (reader.IsBlock("surrendered")) {
        reader.BeginBlock("surrendered");
        m_surrendersTold = ReadSerials(reader, *this, "a serial of one who surrendered");
        reader.EndBlock();
    }
}

void CGame::NoteOrdersAtTalk() {
    m_ordersAtTalk.clear();
    if (!m_talkHeld) return;
    for (const auto& member : m_party)
        if (member->GetCurrentOrder()) m_ordersAtTalk.push_back(member->GetCurrentOrder());
}

}  // namespace DRAV
