/*
 * Answers questions about one look and keeps ids and log lines in step from look to look. Figure,
 * Thing and NameOf search a look's figures and things by id. RenumberAll and ThroughTheSave carry
 * ids from the game saved into the game loaded, once AnotherGame tells that the game changed.
 * LinesAfter picks out the log lines that arrived since the last look. The Tells functions judge a
 * log line by the earliest fight word in it.
 */
#include "play_sweep/sight.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace QuillmerePlaySweep {

const FigureSight* Sight::Figure(DRAV::ThingId id) const {
    // An id of 0 finds nothing, even a figure whose id is 0.
    for (const FigureSight& figure : figures)
        if (id && figure.id == id) return &figure;
    return nullptr;
}

const ThingSight* Sight::Thing(DRAV::ThingId id) const {
    for (const ThingSight& thing : things)
        if (id && thing.id == id) return &thing;
    return nullptr;
}

std::string Sight::NameOf(DRAV::ThingId id) const {
    if (const FigureSight* figure = Figure(id)) return figure->name;
    if (const ThingSight* thing = Thing(id)) return thing->name;
    return "";
}

void RenumberAll(std::set<DRAV::ThingId>& kept, const std::map<DRAV::ThingId, DRAV::ThingId>& renumbered) {
    std::set<DRAV::ThingId> now;
    // An id with no entry in `renumbered` is dropped, so an empty map empties `kept`.
    for (const DRAV::ThingId id : kept)
        if (const auto found = renumbered.find(id); found != renumbered.end()) now.insert(found->second);
    kept = std::move(now);
}

std::map<DRAV::ThingId, DRAV::ThingId> ThroughTheSave(const std::map<DRAV::ThingId, DRAV::ThingId>& savedAs,
                                                      const std::map<DRAV::ThingId, DRAV::ThingId>& loaded) {
    if (savedAs.empty()) return loaded;
    std::map<DRAV::ThingId, DRAV::ThingId> now;
    // Chains the two maps: savedAs {5→1} with loaded {1→9} gives {5→9}, and a saved id the load
    // lacks is dropped.
    for (const auto& [was, saved] : savedAs)
        if (const auto found = loaded.find(saved); found != loaded.end()) now.emplace(was, found->second);
    return now;
}

bool AnotherGame(const std::weak_ptr<const void>& last, const Sight& now) {
    // Compares owners, not pointers, so a game whose pointer has expired still counts as the same
    // game.
    return last.owner_before(now.game) || now.game.owner_before(last);
}

std::deque<std::string> LinesAfter(const std::deque<std::string>& before, const std::deque<std::string>& now) {
    std::size_t dropped = 0;
    // Drops lines from the front of `before` until the rest starts `now`: before {a,b,c} and now
    // {b,c,d} drop one line, keep two, and return {d}. With no match at all, every line of `now`
    // is new.
    while (dropped < before.size() && !(before.size() - dropped <= now.size() &&
                                         std::equal(before.begin() + static_cast<std::ptrdiff_t>(dropped), before.end(),
                                                    now.begin())))
        ++dropped;
    const std::size_t kept = before.size() - dropped;
    return {now.begin() + static_cast<std::ptrdiff_t>(std::min(kept, now.size())), now.end()};
}

namespace {

// Where the first word of a swing, a shot or a spell stands in a line; npos in a
// line of none.
std::size_t FightWordAt(const std::string& line) {
    static constexpr std::array<std::string_view, 15> kFightWords = {
        " hits ",   " misses ",       " casts ",     " damage",          " heals ",
        " restores ", " has killed ", " saved ",     " failed save ",    " resists ",
        " is vulnerable to ", " has no effect on ", " is immune to ", " nullifies ", " dispel"};
    std::size_t first = std::string::npos;
    // npos is the largest size_t, so any word found beats it.
    for (const std::string_view word : kFightWords) first = std::min(first, line.find(word));
    return first;
}

}  // namespace

bool TellsOfTheFight(const std::string& line) { return FightWordAt(line) != std::string::npos; }

bool TellsOfDeedBy(const std::string& line, const std::string& who) {
    const std::size_t deed = FightWordAt(line);
    if (who.empty() || deed == std::string::npos) return false;
    // The owner of a lasting spell is named with it, before what it did.
    return line.rfind(who, 0) == 0 || line.substr(0, deed).find(" (" + who + "'s)") != std::string::npos;
}

bool TellsOfAHeal(const std::string& line) {
    const std::size_t deed = FightWordAt(line);
    // Only the earliest fight word counts, so a line where " casts " comes before " heals " is no
    // heal.
    return deed != std::string::npos && (line.compare(deed, 7, " heals ") == 0 || line.compare(deed, 10, " restores ") == 0);
}

}  // namespace QuillmerePlaySweep
