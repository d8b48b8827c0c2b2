// The lockstep harness at length: from a new game of each sample chapter and from
// the story's stages, a random player gives orders and answers what waits for her
// slowly, and at every state worth saving in (a wind-up, something still flying, a
// way out reached or its question long unanswered, a talk or a page opening, a walk
// held up, waiting, searching or giving way, two walkers in each other's way, and
// every so many ticks besides) the game is saved, loaded into a fresh engine and run
// beside the game for 600 ticks; the first difference of each is printed, a save
// or a load refused among them, and the run goes on.
//
//   lockstep [--chapter C] [--start S] [--first-seed F] [--seeds K] [--ticks T] [--play T]
// Each start is played under seeds F..K (1..4) for T ticks (--play, 3000), each save
// compared for --ticks (600). The exit status is 1 when a difference was found.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "common/random.h"
#include "lockstep/lockstep_run.h"
#include "lockstep/random_orders.h"
#include "lockstep/save_points.h"
#include "play_sweep/stage_saves.h"
#include "world/game.h"

namespace {

using QuillmereTest::LockstepRun;

struct Options {
    int chapter = 0;
    std::string start;
    unsigned firstSeed = 1;
    unsigned seeds = 4;
    int ticks = 600;
    int play = 3000;
};

[[noreturn]] void Usage() {
    std::cerr << "usage: lockstep [--chapter C] [--start S] [--first-seed F] [--seeds K] [--ticks T] [--play T]\n";
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) Usage();
        const std::string value = argv[++i];
        try {
            if (arg == "--chapter") options.chapter = std::stoi(value);
            else if (arg == "--start") options.start = value;
            else if (arg == "--first-seed") options.firstSeed = static_cast<unsigned>(std::stoul(value));
            else if (arg == "--seeds") options.seeds = static_cast<unsigned>(std::stoul(value));
            else if (arg == "--ticks") options.ticks = std::stoi(value);
            else if (arg == "--play") options.play = std::stoi(value);
            else Usage();
        } catch (const std::exception&) {
            Usage();
        }
    }
    if (options.firstSeed == 0 || options.firstSeed > options.seeds || options.ticks <= 0 || options.play <= 0) Usage();
    return options;
}

// Ticks between two orders of the random player, and between two saves at a plain tick.
constexpr int kOrderEvery = 45;
constexpr int kPlainSaveEvery = 700;

struct Tally {
    std::map<std::string, int> points;
    long long compared = 0;
    int differences = 0;
};

// The stages' saves, in a folder of the run's own that goes with it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "lockstep-XXXXXX").string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a folder in " + name);
        m_path = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The point to save at among `now`: one this run has not saved at yet, the rarest
// kind first; once the run has gone long without a save, any, or a plain tick.
std::optional<std::uint32_t> ChoosePoint(std::uint32_t now, const std::map<std::uint32_t, int>& taken,
                                         int sinceSave) {
    std::optional<std::uint32_t> chosen;
    for (std::uint32_t bit = QuillmereTest::kLastSavePoint; bit != 0; bit >>= 1) {
        if (!(now & bit)) continue;
        if (!taken.count(bit)) return bit;
        if (!chosen) chosen = bit;
    }
    if (sinceSave < kPlainSaveEvery) return std::nullopt;
    return chosen.value_or(QuillmereTest::SAVE_ANY_TICK);
}

void Play(const QuillmerePlaySweep::Stage& stage, unsigned seed, const Options& options, Tally& tally) {
    DRAVCommon::GetRandomEngine().seed(seed);
    const std::shared_ptr<DRAV::CEngine> engine = stage.savePath.empty()
                                                      ? QuillmereTest::NewChapterGame(stage.chapter)
                                                      : QuillmereTest::LoadedChapterGame(stage.chapter, stage.savePath);
    DRAVCommon::GetRandomEngine().seed(seed);
    QuillmereTest::TakeEvents(*engine);
    QuillmereTest::LockstepShell shell;
    std::mt19937 chooser(seed);
    std::map<std::uint32_t, int> taken;
    int sinceSave = 0;
    for (int tick = 1; tick <= options.play; ++tick, ++sinceSave) {
        const std::int32_t state = engine->GetGame()->GetStateCode();
        if (state != DRAV::GAME_PLAYING && state != DRAV::GAME_EXIT_AVAILABLE) break;
        if (tick % kOrderEvery == 0) QuillmereTest::GiveRandomOrder(chooser, {engine.get()});
        engine->RunTick();
        shell.Take(*engine);
        const auto point = ChoosePoint(QuillmereTest::SavePointsNow(*engine, shell), taken, sinceSave);
        if (!point) continue;
        ++taken[*point];
        sinceSave = 0;
        int compared = 0;
        const LockstepRun run{stage.chapter, options.ticks, kOrderEvery, seed * 7919u + static_cast<unsigned>(tick), {}};
        const auto difference = QuillmereTest::RunLockstep(*engine, shell.Held(), run, &compared);
        ++tally.points[QuillmereTest::SavePointName(*point)];
        tally.compared += compared;
        tick += compared;
        // What the player left waiting was answered while the copy ran.
        shell = QuillmereTest::LockstepShell();
        if (!difference) continue;
        ++tally.differences;
        std::cout << "chapter " << stage.chapter << " " << stage.name << " seed " << seed << ", saved "
                  << QuillmereTest::SavePointName(*point) << " at tick " << engine->GetGame()->GetTick() - compared
                  << ": " << difference->Describe() << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const ScratchFolder folder;
    const auto stages = QuillmerePlaySweep::MakeStages((folder.Path() / "stages").string(), options.chapter, options.start);
    Tally tally;
    for (const auto& stage : stages)
        for (unsigned seed = options.firstSeed; seed <= options.seeds; ++seed) Play(stage, seed, options, tally);
    std::cout << stages.size() << " starts, seeds " << options.firstSeed << ".." << options.seeds << ":";
    for (const auto& [point, count] : tally.points) std::cout << " " << count << " saved " << point << ";";
    std::cout << " " << tally.compared << " ticks compared, " << tally.differences << " differences\n";
    return tally.differences ? 1 : 0;
}
