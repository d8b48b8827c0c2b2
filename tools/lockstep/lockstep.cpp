// The lockstep harness at length: from a new game of each sample chapter and from
// the story's stages, each carrying a purse, a random player gives orders and
// answers what waits for her slowly. Each run is played whole first, to see the
// state every tick leaves (a wind-up, something still flying, a way out reached or
// its question long unanswered, a talk or a page opening, a walk held up, waiting,
// searching or giving way, two walkers in each other's way); then, for every kind
// it met, at a tick of that kind drawn from the whole run, and every so many ticks
// besides, the run is played again to that tick, saved, loaded into a fresh engine
// and run beside the game for 600 ticks. The first difference of each is printed,
// a save or a load refused among them, and a start that will not load, and the
// runs go on.
//
//   lockstep [--chapter C] [--start S] [--first-seed F] [--seeds K] [--ticks T] [--play T]
// Each start is played under seeds F..K (1..4) for T ticks (--play, 3000), each save
// compared for --ticks (600). The summary names the kinds no run met. The exit
// status is 1 when a difference was found.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/exception.h"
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
constexpr std::int32_t kMostGold = 5000;

struct Tally {
    std::map<std::string, int> points;
    // The kinds of save point any run met.
    std::uint32_t met = 0;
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

// A run of the random player from a start under a seed, a tick at a time: the same
// run each time it is played, so that a tick met once can be reached again to
// save at, with the game as it stood then.
class PlayerRun {
public:
    // Code 1 when the start's save will not load.
    PlayerRun(const QuillmerePlaySweep::Stage& stage, unsigned seed) : m_chooser(seed) {
        DRAVCommon::GetRandomEngine().seed(seed);
        m_engine = stage.savePath.empty() ? QuillmereTest::NewChapterGame(stage.chapter)
                                          : QuillmereTest::LoadedChapterGame(stage.chapter, stage.savePath);
        DRAVCommon::GetRandomEngine().seed(seed);
        QuillmereTest::TakeEvents(*m_engine);
        // A purse, which every save holds and a load must keep: the story's starts carry none.
        m_engine->GetGame()->SetGold(std::uniform_int_distribution<std::int32_t>(1, kMostGold)(m_chooser));
    }

    // Plays the next tick; false, playing none, once the game no longer plays.
    bool Step() {
        const std::int32_t state = m_engine->GetGame()->GetStateCode();
        if (state != DRAV::GAME_PLAYING && state != DRAV::GAME_EXIT_AVAILABLE) return false;
        if (++m_tick % kOrderEvery == 0) QuillmereTest::GiveRandomOrder(m_chooser, {m_engine.get()});
        m_engine->RunTick();
        m_shell.Take(*m_engine);
        return true;
    }
    std::uint32_t Points() const { return QuillmereTest::SavePointsNow(*m_engine, m_shell); }
    DRAV::CEngine& Engine() { return *m_engine; }
    const QuillmereTest::LockstepShell& Shell() const { return m_shell; }

private:
    std::mt19937 m_chooser;
    std::shared_ptr<DRAV::CEngine> m_engine;
    QuillmereTest::LockstepShell m_shell;
    int m_tick = 0;
};

std::string FailureText(const std::exception& failure) {
    if (const auto* refused = dynamic_cast<const CDRAVException*>(&failure)) return refused->GetMessage();
    return failure.what();
}

// A run that met a fault not of the save: told as a difference, and the runs go on.
void Report(Tally& tally, const QuillmerePlaySweep::Stage& stage, unsigned seed, const std::string& what) {
    ++tally.differences;
    std::cout << "chapter " << stage.chapter << " " << stage.name << " seed " << seed << what << "\n";
}

void Play(const QuillmerePlaySweep::Stage& stage, unsigned seed, const Options& options, Tally& tally) {
    const auto report = [&](const std::string& what) { Report(tally, stage, seed, what); };
    // The whole run first, to see the points each of its ticks is at.
    std::optional<PlayerRun> scout;
    try {
        scout.emplace(stage, seed);
    } catch (const std::exception& refused) {
        report(": the start will not load: " + FailureText(refused));
        return;
    }
    std::vector<std::uint32_t> points;
    while (static_cast<int>(points.size()) < options.play && scout->Step()) points.push_back(scout->Points());
    scout.reset();
    tally.met |= std::accumulate(points.begin(), points.end(), 0u, std::bit_or<>());
    std::mt19937 chooser(seed);
    for (const QuillmereTest::ChosenSave& save : QuillmereTest::ChooseSavePoints(points, chooser, kPlainSaveEvery)) {
        // The run played again up to the tick, which must be at the points it was at.
        PlayerRun player(stage, seed);
        for (int tick = 0; tick < save.tick; ++tick) player.Step();
        const std::string saved = ", saved " + QuillmereTest::SavePointName(save.point) + " at tick " +
                                  std::to_string(player.Engine().GetGame()->GetTick());
        if (player.Points() != points[save.tick - 1]) {
            report(saved + ": played again, the run was at points " + std::to_string(player.Points()) + ", not " +
                   std::to_string(points[save.tick - 1]));
            continue;
        }
        int compared = 0;
        const LockstepRun lockstep{stage.chapter, options.ticks, kOrderEvery,
                                   seed * 7919u + static_cast<unsigned>(save.tick), {}};
        const auto difference = QuillmereTest::RunLockstep(player.Engine(), player.Shell().Held(), lockstep, &compared);
        ++tally.points[QuillmereTest::SavePointName(save.point)];
        tally.compared += compared;
        if (difference) report(saved + ": " + difference->Describe());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const ScratchFolder folder;
    const auto stages = QuillmerePlaySweep::MakeStages((folder.Path() / "stages").string(), options.chapter, options.start);
    Tally tally;
    for (const auto& stage : stages)
        for (unsigned seed = options.firstSeed; seed <= options.seeds; ++seed) {
            try {
                Play(stage, seed, options, tally);
            } catch (const std::exception& failure) {
                Report(tally, stage, seed, ": play ended in an error: " + FailureText(failure));
            }
        }
    std::cout << stages.size() << " starts, seeds " << options.firstSeed << ".." << options.seeds << ":";
    for (const auto& [point, count] : tally.points) std::cout << " " << count << " saved " << point << ";";
    for (std::uint32_t kind = 1; kind <= QuillmereTest::kLastSavePoint; kind <<= 1)
        if (!(tally.met & kind)) std::cout << " no run was ever " << QuillmereTest::SavePointName(kind) << ";";
    std::cout << " " << tally.compared << " ticks compared, " << tally.differences << " differences\n";
    return tally.differences ? 1 : 0;
}
