#include "lockstep/lockstep_run.h"

#include <algorithm>
#include <exception>

#include "common/exception.h"
#include "common/random.h"
#include "lockstep/random_orders.h"
#include "lockstep/saved_bytes.h"
#include "support/sample_game.h"
#include "support/sample_module.h"
#include "support/temp_dir.h"
#include "world/events/event.h"
#include "world/game.h"

namespace QuillmereTest {

using namespace DRAV;

namespace {

const CModuleVersionRange kLockstepVersion("Orvex", 5, 0);

// Ticks between two saves the game and its copy write to be compared; each
// compared run writes them at its start and at its end as well.
constexpr int kSavesEvery = 100;

// What the shell hands a save beside the game: a bar of quick actions as its text,
// and the member the player chose.
const ShellKept kShellKept{"0 1 0 10 1 11", 0};

bool IsLoadLine(const CEvent& event) {
    const auto* message = dynamic_cast<const CMessageEvent*>(&event);
    return message && message->GetText().rfind("Loaded game: ", 0) == 0;
}

// `random` as the rules' source while it lives, and where the source was left after.
class OwnRandom {
public:
    explicit OwnRandom(std::mt19937& random) : m_random(random), m_outside(DRAVCommon::GetRandomEngine()) {
        DRAVCommon::GetRandomEngine() = random;
    }
    ~OwnRandom() {
        m_random = DRAVCommon::GetRandomEngine();
        DRAVCommon::GetRandomEngine() = m_outside;
    }
    OwnRandom(const OwnRandom&) = delete;
    OwnRandom& operator=(const OwnRandom&) = delete;

private:
    std::mt19937& m_random;
    const std::mt19937 m_outside;
};

// Runs a tick of `engine` on its own draw of the random source.
void TickWith(CEngine& engine, std::mt19937& random) {
    const OwnRandom own(random);
    engine.RunTick();
}

// The bytes of a save of `engine` written to `path` now, on its own draw of the
// random source; a refusal as its words.
std::string WrittenSave(CEngine& engine, const std::string& path, std::mt19937& random, const EventList& held,
                        const ShellKept& kept) {
    const OwnRandom own(random);
    try {
        engine.WriteSavedGame(path, kLockstepVersion, &kept.quickActions, kept.chosen, held);
    } catch (const CDRAVException& refused) {
        return "refused: " + refused.GetMessage();
    }
    return ReadTextFile(path);
}

bool IsKept(const LockstepField& field) {
    const auto& kept = KeptDifferences();
    return std::any_of(kept.begin(), kept.end(), [&](const KeptDifference& k) { return field.field == k.field; });
}

std::optional<LockstepDifference> Compare(std::uint32_t tick, const LockstepView& unsaved, const LockstepView& loaded) {
    const std::size_t both = std::min(unsaved.size(), loaded.size());
    for (std::size_t i = 0; i < both; ++i) {
        const LockstepField& a = unsaved[i];
        const LockstepField& b = loaded[i];
        if (a.thing != b.thing || a.field != b.field)
            return LockstepDifference{tick, a.thing + " / " + b.thing, "who", a.thing, b.thing};
        if (a.value != b.value && !IsKept(a)) return LockstepDifference{tick, a.thing, a.field, a.value, b.value};
    }
    if (unsaved.size() != loaded.size()) {
        const LockstepField& extra = unsaved.size() > both ? unsaved[both] : loaded[both];
        return LockstepDifference{tick, extra.thing, "present", unsaved.size() > both ? "yes" : "no",
                                  unsaved.size() > both ? "no" : "yes"};
    }
    return std::nullopt;
}

bool IsPlaying(const CEngine& engine) {
    const std::int32_t state = engine.GetGame()->GetStateCode();
    return state == GAME_PLAYING || state == GAME_EXIT_AVAILABLE;
}

std::string FailureText(const std::exception& failure) {
    if (const auto* refused = dynamic_cast<const CDRAVException*>(&failure)) return refused->GetMessage();
    return failure.what();
}

}  // namespace

std::string LockstepDifference::Describe() const {
    return "tick " + std::to_string(tick) + " after the load, " + thing + ", " + field + ": the game that went on had \"" +
           unsaved + "\", its loaded copy \"" + loaded + "\"";
}

const std::vector<KeptDifference>& KeptDifferences() {
    // None: every difference the harness found was mended where it arose.
    static const std::vector<KeptDifference> kept = {};
    return kept;
}

std::shared_ptr<CEngine> FreshChapterEngine(int chapter) {
    auto engine = std::make_shared<CEngine>();
    engine->LoadModule(chapter, kLockstepVersion, SampleFolderSource(chapter));
    return engine;
}

std::shared_ptr<CEngine> NewChapterGame(int chapter) {
    return SampleGame(chapter, [](CActor& main) { main.SetName("Wren"); }).EnginePtr();
}

std::shared_ptr<CEngine> LoadedChapterGame(int chapter, const std::string& path) {
    auto engine = FreshChapterEngine(chapter);
    std::string quickActions;
    engine->LoadGame(path, kLockstepVersion, quickActions);
    return engine;
}

std::optional<LockstepDifference> RunLockstep(CEngine& game, const EventList& held, const LockstepRun& run,
                                              int* compared) {
    if (compared) *compared = 0;
    const TempDir folder;
    const std::string path = folder / "lockstep.drav";
    std::mt19937 unsavedRandom = DRAVCommon::GetRandomEngine();
    std::shared_ptr<CEngine> copy;
    ShellKept loadedKept{kShellKept.quickActions, std::nullopt};
    const char* step = "save";
    try {
        game.WriteSavedGame(path, kLockstepVersion, &kShellKept.quickActions, kShellKept.chosen, held);
        step = "load";
        copy = run.fresh ? run.fresh() : FreshChapterEngine(run.chapter);
        copy->LoadGame(path, kLockstepVersion, loadedKept.quickActions, &loadedKept.chosen);
    } catch (const std::exception& failure) {
        // Told as what it is, and the run that asked goes on to its next save.
        DRAVCommon::GetRandomEngine() = unsavedRandom;
        return LockstepDifference{0, "the save", step, "taken", "refused: " + FailureText(failure)};
    }
    EventList waiting;
    for (const auto& event : held)
        if (CGame::IsWaitingEvent(*event)) waiting.push_back(event);
    std::mt19937 loadedRandom = DRAVCommon::GetRandomEngine();
    DRAVCommon::GetRandomEngine() = unsavedRandom;
    EventList loadedEvents = TakeEvents(*copy);
    std::erase_if(loadedEvents, [](const auto& event) { return IsLoadLine(*event); });
    if (auto difference = Compare(0, ViewGame(game, waiting, kShellKept), ViewGame(*copy, loadedEvents, loadedKept)))
        return difference;
    // The save the game wrote, and the one its copy writes at once in its place.
    const std::string written = ReadTextFile(path);
    if (auto difference = CompareSaves(0, written, WrittenSave(*copy, path, loadedRandom, loadedEvents, loadedKept)))
        return difference;

    // The game that went on rolls on from where its last tick left the source,
    // whether or not its copy kept up.
    std::mt19937 chooser(run.orderSeed);
    std::optional<LockstepDifference> difference;
    for (int tick = 1; tick <= run.ticks && !difference && IsPlaying(game); ++tick) {
        if (run.orderEvery > 0 && tick % run.orderEvery == 0) GiveRandomOrder(chooser, {&game, copy.get()});
        TickWith(game, unsavedRandom);
        TickWith(*copy, loadedRandom);
        const auto unsavedEvents = TakeEvents(game);
        const auto copyEvents = TakeEvents(*copy);
        OpenPages(game, unsavedEvents);
        OpenPages(*copy, copyEvents);
        if (compared) ++*compared;
        difference = Compare(static_cast<std::uint32_t>(tick), ViewGame(game, unsavedEvents, kShellKept),
                             ViewGame(*copy, copyEvents, kShellKept));
        if (!difference && (tick % kSavesEvery == 0 || tick == run.ticks || !IsPlaying(game)))
            difference = CompareSaves(static_cast<std::uint32_t>(tick),
                                      WrittenSave(game, path, unsavedRandom, unsavedEvents, kShellKept),
                                      WrittenSave(*copy, path, loadedRandom, copyEvents, kShellKept));
    }
    DRAVCommon::GetRandomEngine() = unsavedRandom;
    return difference;
}

}  // namespace QuillmereTest
