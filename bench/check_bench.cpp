// The module check of chapter 1 beside the game's own load of it (its definitions
// and every area built as a first visit builds it), on the sample and on copies
// whose monsters file holds its monsters N times over: the check should grow as
// the load does, and stay within twice its time and its memory.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench_quick.h"
#include "millis_report.h"
#include "common/data_file_path.h"
#include "engine/brain/brain_functions.h"
#include "engine/check/chapter_check.h"
#include "rules/module.h"
#include "support/temp_dir.h"
#include "world/area.h"
#include "world/game.h"

namespace {

// The heap's bytes in use, and the most since the last reset: what a load holds at
// its fullest, the file buffers and texts held whole included.
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void* Take(std::size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    const std::int64_t live = g_live += static_cast<std::int64_t>(malloc_usable_size(memory));
    std::int64_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return memory;
}

void Give(void* memory) noexcept {
    if (!memory) return;
    g_live -= static_cast<std::int64_t>(malloc_usable_size(memory));
    std::free(memory);
}

}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void operator delete(void* memory) noexcept { Give(memory); }
void operator delete[](void* memory) noexcept { Give(memory); }
void operator delete(void* memory, std::size_t) noexcept { Give(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Give(memory); }

namespace {

namespace fs = std::filesystem;

const DRAV::CModuleVersionRange kRecord("Orvex", 5, 0);

// A copy of the sample whose chapter 1 monsters file holds each definition `times`
// times, the copies under keys of their own.
std::unique_ptr<QuillmereTest::TempDir> ScaledSample(int times) {
    auto folder = std::make_unique<QuillmereTest::TempDir>();
    fs::copy(QUILLMERE_SAMPLE_DIR, folder->Path(), fs::copy_options::recursive);
    const fs::path file = folder->Path() / "1" / "monsters.drav";
    std::stringstream original;
    original << std::ifstream(file, std::ios::binary).rdbuf();
    const std::string text = original.str();
    const std::size_t open = text.find("<monsters>") + std::string("<monsters>").size();
    const std::size_t close = text.rfind("</monsters>");
    const std::string body = text.substr(open, close - open);
    std::string scaled = text.substr(0, close);
    for (int copy = 1; copy < times; ++copy)
        scaled += std::regex_replace(body, std::regex("(<monster2>\\s+)(\\S+)"), "$1$2_" + std::to_string(copy));
    std::ofstream(file, std::ios::binary) << scaled << text.substr(close);
    return folder;
}

std::vector<std::string> ChapterFiles(const fs::path& chapter) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(chapter))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// What play loads of the chapter: its definitions, and each area as a first visit
// builds it, every one kept as a game keeps the areas it has visited.
void LoadAsPlayed(const std::shared_ptr<DRAVCommon::CDataFileFactory>& source, const std::vector<std::string>& files) {
    DRAV::CModule module;
    module.SetBrainFunctions(DRAV::GetBrainFunctions());
    module.Load(1, &kRecord, source);
    DRAV::CGame game;
    std::vector<std::shared_ptr<DRAV::CArea>> areas;
    for (const std::string& file : files) {
        const std::string name = fs::path(file).stem().string();
        if (fs::path(file).extension() != ".drav" || DRAV::IsDefinitionFile(name) || module.IsTravelMap(name)) continue;
        auto area = std::make_shared<DRAV::CArea>(&game);
        area->LoadAreaFile("", name, module, DRAV::AREA_LOAD_FRESH, false);
        areas.push_back(std::move(area));
    }
    benchmark::DoNotOptimize(areas.size());
}

// Times `work` on the thread's processor clock, and measures the most heap it held.
template <typename Work>
void Measure(Work&& work, std::vector<double>& millis, std::int64_t& peak) {
    g_peak = g_live.load();
    const std::int64_t before = g_live;
    const double started = BenchSupport::ThreadMillis();
    work();
    millis.push_back(BenchSupport::ThreadMillis() - started);
    peak = std::max(peak, g_peak.load() - before);
}

void BM_CheckBesideLoad(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    const auto folder = ScaledSample(times);
    const std::string root = folder->Path().string();
    const auto source = std::make_shared<DRAVCommon::CDataFileFactoryPath>(root, 1);
    const std::vector<std::string> files = ChapterFiles(folder->Path() / "1");
    std::vector<double> loadMillis, checkMillis;
    std::int64_t loadPeak = 0, checkPeak = 0;
    std::size_t problems = 0;
    for (auto _ : state) {
        Measure([&] { LoadAsPlayed(source, files); }, loadMillis, loadPeak);
        Measure(
            [&] {
                DRAV::CheckChapter(1, kRecord, source, files, [&](const std::string&) { ++problems; });
            },
            checkMillis, checkPeak);
    }
    if (problems) state.SkipWithError("the scaled sample is not clean");
    BenchSupport::ReportMillis(state, "load_cpu_", loadMillis);
    BenchSupport::ReportMillis(state, "check_cpu_", checkMillis);
    std::sort(loadMillis.begin(), loadMillis.end());
    std::sort(checkMillis.begin(), checkMillis.end());
    const double timeRatio = checkMillis[checkMillis.size() / 2] / loadMillis[loadMillis.size() / 2];
    const double memoryRatio = static_cast<double>(checkPeak) / static_cast<double>(loadPeak);
    state.counters["load_peak_mb"] = static_cast<double>(loadPeak) / (1 << 20);
    state.counters["check_peak_mb"] = static_cast<double>(checkPeak) / (1 << 20);
    state.counters["check_over_load_time"] = timeRatio;
    state.counters["check_over_load_memory"] = memoryRatio;
    state.counters["monsters_kb"] = static_cast<double>(fs::file_size(folder->Path() / "1" / "monsters.drav")) / 1024;
    if (!BenchSupport::QuickMode() && (timeRatio > 2 || memoryRatio > 2))
        state.SkipWithError("the check takes more than twice the load's time or memory");
}

}  // namespace

BENCHMARK(BM_CheckBesideLoad)
    ->RangeMultiplier(2)
    ->Range(1, 32)
    ->Unit(benchmark::kMillisecond)
    ->Apply(BenchSupport::QuickIterations<2>);

BENCHMARK_MAIN();
