#pragma once
// The lockstep harness: a game saved at some tick and loaded into a fresh engine
// must go on exactly as the game that was not saved. Both run side by side, each
// with its own draw of the rules' random source, given the same orders; after
// every tick the whole game a save holds is compared (lockstep_view.h), and the
// first difference is named by its tick, its thing, its field and both values.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "lockstep/lockstep_shell.h"
#include "lockstep/lockstep_view.h"

namespace QuillmereTest {

struct LockstepDifference {
    std::uint32_t tick = 0;  // ticks after the save; 0 at the load
    std::string thing;
    std::string field;
    std::string unsaved;  // the game that went on
    std::string loaded;   // its copy, saved and loaded
    std::string Describe() const;
};

// A difference the harness knows of and cannot mend, with the reason: none of
// them is one a player sees (a spell, an arrow, an order, a question, a hold, a page).
struct KeptDifference {
    const char* field;
    const char* reason;
};
const std::vector<KeptDifference>& KeptDifferences();

struct LockstepRun {
    int chapter = 1;
    int ticks = 600;
    // Ticks between two random orders after the save; 0 for none.
    int orderEvery = 0;
    std::uint32_t orderSeed = 1;
    // The engine the save loads into; a fresh one of `chapter` when none.
    std::function<std::shared_ptr<DRAV::CEngine>()> fresh;
};

// Saves `game` as its last tick has left it, with `held`, what waits for the
// player as the shell holds it, and the shell's own quick actions and chosen
// member; loads the save into a fresh engine, and runs both for `run.ticks`. The
// first difference not kept, none when there was none; a save or a load refused is
// a difference at tick 0. `compared` counts the ticks compared.
std::optional<LockstepDifference> RunLockstep(DRAV::CEngine& game, const EventList& held, const LockstepRun& run,
                                              int* compared = nullptr);

// An engine holding the sample's `chapter` and no game, to load a save into.
std::shared_ptr<DRAV::CEngine> FreshChapterEngine(int chapter);
// A new game of the sample's `chapter`, its hero Wren.
std::shared_ptr<DRAV::CEngine> NewChapterGame(int chapter);
// The same engine with a save of the sample loaded.
std::shared_ptr<DRAV::CEngine> LoadedChapterGame(int chapter, const std::string& path);

}  // namespace QuillmereTest
