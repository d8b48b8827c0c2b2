#pragma once
// An actor's standing toward the party.

#include <cstdint>
#include <string>

#include "common/data_file_reader.h"

namespace DRAV {

enum Relation : std::int32_t {
    RELATION_PARTY = 0,
    RELATION_FRIENDLY = 1,
    RELATION_NEUTRAL = 2,
    RELATION_HOSTILE = 3,
    RELATION_BERSERK = 4,
    RELATION_SURRENDER = 5,
};
constexpr int kRelationCount = 6;

// Code 2 outside 0-5.
std::string GetRelationKey(Relation relation);
std::string GetRelationName(Relation relation);
// Code 2 for a word that is not a relation key.
Relation ParseRelation(const std::string& key);
Relation ReadRelation(DRAVCommon::CDataFileReader& reader);

// Whether a hostile act by an actor of relation `actor` goes for one of `other`:
// berserkers fight everyone, the party's side fights the hostile and back.
inline bool IsOpposed(Relation actor, Relation other) {
    if (actor == RELATION_BERSERK || other == RELATION_BERSERK) return true;
    const bool actorSide = actor == RELATION_PARTY || actor == RELATION_FRIENDLY;
    const bool otherSide = other == RELATION_PARTY || other == RELATION_FRIENDLY;
    if (actorSide) return other == RELATION_HOSTILE;
    if (actor == RELATION_HOSTILE) return otherSide;
    return false;
}

}  // namespace DRAV
