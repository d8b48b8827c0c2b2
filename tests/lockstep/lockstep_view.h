#pragma once
// What the lockstep harness compares of a game at a tick: all a save holds and a
// player could tell apart, each thing named by what it is, since a load numbers
// every thing anew.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace QuillmereTest {

// One compared field of a game at a tick: "actor 2 Marra the Reed Witch" and
// "orders", or "log" and "", with its value as text.
struct LockstepField {
    std::string thing;
    std::string field;
    std::string value;
};
using LockstepView = std::vector<LockstepField>;

// What the shell keeps beside the game in a save and hands back at the load.
struct ShellKept {
    std::string quickActions;
    std::optional<std::uint32_t> chosen;
};

// `engine`'s game now: its clock, state, gold, journal, quests, tags and the way
// out it offers; every actor of every area kept and of none (place, hit points,
// energy, relation, orders, walk, action state, target, items), numbered as the game
// numbers them; every area's objects and what they hold, and the effects in flight;
// `events` as the player meets them (log lines and what waits for her: a question,
// a talk, a page, a container opened); and what the shell kept.
LockstepView ViewGame(const DRAV::CEngine& engine, const std::vector<std::shared_ptr<DRAV::CEvent>>& events,
                      const ShellKept& kept);

// An event as the player meets it; empty for one that tells the interface only of
// a change the state compared already shows.
std::string EventText(const DRAV::CGame& game, const DRAV::CEvent& event);

}  // namespace QuillmereTest
