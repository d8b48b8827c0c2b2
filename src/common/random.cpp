#include "common/random.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <vector>

namespace DRAVCommon {
namespace {

using Engine = std::mt19937;
constexpr std::size_t kWords = Engine::state_size;
constexpr std::size_t kShift = Engine::shift_size;
constexpr std::uint32_t kTopBit = 0x80000000u;
constexpr std::uint32_t kLowBits = 0x7fffffffu;
constexpr auto kMatrix = static_cast<std::uint32_t>(Engine::xor_mask);
// The bits of a state that count: the top bit of the oldest word and all of the rest.
constexpr std::size_t kStateBits = 32 * (kWords - 1) + 1;
// A seeded source's state has about half of them set, give or take 71 (one
// standard deviation): 1,000 either way is past any state play reaches.
constexpr std::size_t kMostBitsFromHalf = 1000;

// The word the recurrence draws kWords after `oldest`, from it, the word after it
// and the word kShift after it.
std::uint32_t Twist(std::uint32_t oldest, std::uint32_t next, std::uint32_t shifted) {
    const std::uint32_t y = (oldest & kTopBit) | (next & kLowBits);
    return shifted ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

// Undo `value ^= (value >> shift) & mask` and `value ^= (value << shift) & mask`:
// each pass finds `shift` more bits.
std::uint32_t UndoRight(std::uint32_t value, std::size_t shift, std::uint32_t mask) {
    std::uint32_t found = value;
    for (std::size_t known = shift; known < 32; known += shift) found = value ^ ((found >> shift) & mask);
    return found;
}
std::uint32_t UndoLeft(std::uint32_t value, std::size_t shift, std::uint32_t mask) {
    std::uint32_t found = value;
    for (std::size_t known = shift; known < 32; known += shift) found = value ^ ((found << shift) & mask);
    return found;
}

// The word a draw returned, before the engine tempered it.
std::uint32_t Untemper(std::uint32_t drawn) {
    std::uint32_t word = UndoRight(drawn, Engine::tempering_l, ~0u);
    word = UndoLeft(word, Engine::tempering_t, static_cast<std::uint32_t>(Engine::tempering_c));
    word = UndoLeft(word, Engine::tempering_s, static_cast<std::uint32_t>(Engine::tempering_b));
    return UndoRight(word, Engine::tempering_u, static_cast<std::uint32_t>(Engine::tempering_d));
}

// The words drawn before `next`, the next kWords, found by running the recurrence
// back: each step gives the top bit of one word and the low bits of the one after.
// The oldest word's low bits are used by no draw and stay 0.
RandomState DrawnBefore(const RandomState& next) {
    std::array<std::uint32_t, 2 * kWords> words{};
    std::copy(next.begin(), next.end(), words.begin() + kWords);
    for (std::size_t k = kWords; k-- > 0;) {
        const std::uint32_t twisted = words[k + kWords] ^ words[k + kShift];
        const std::uint32_t y = (twisted & kTopBit) ? ((twisted ^ kMatrix) << 1) | 1u : twisted << 1;
        words[k] |= y & kTopBit;
        if (k + 1 < kWords) words[k + 1] |= y & kLowBits;
    }
    RandomState state;
    std::copy(words.begin(), words.begin() + kWords, state.begin());
    return state;
}

// Hands the engine's seeding the saved words as they are.
struct SavedWords {
    using result_type = std::uint32_t;
    const RandomState& words;
    template <typename Out>
    void generate(Out begin, Out end) const {
        std::copy(words.begin(), words.begin() + std::min<std::ptrdiff_t>(end - begin, kWords), begin);
    }
};

// The numbers of `text`, each of 32 bits, none signed; none when any is not.
std::optional<std::vector<std::uint32_t>> ReadWords(const std::string& text) {
    std::vector<std::uint32_t> numbers;
    const char* at = text.data();
    const char* end = at + text.size();
    while (true) {
        while (at != end && (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r')) ++at;
        if (at == end) return numbers;
        std::uint32_t value = 0;
        const auto [stop, error] = std::from_chars(at, end, value);
        if (error != std::errc() || (stop != end && *stop != ' ' && *stop != '\t' && *stop != '\n' && *stop != '\r'))
            return std::nullopt;
        numbers.push_back(value);
        at = stop;
    }
}

}  // namespace

std::mt19937& GetRandomEngine() {
    static std::mt19937 engine;  // default seed 5489
    return engine;
}

RandomState GetRandomState(const std::mt19937& engine) {
    std::mt19937 ahead = engine;
    RandomState next;
    for (std::uint32_t& word : next) word = Untemper(static_cast<std::uint32_t>(ahead()));
    return DrawnBefore(next);
}

bool IsStateOfChance(const RandomState& state) {
    std::size_t set = (state[0] & kTopBit) != 0;
    for (std::size_t i = 1; i < kWords; ++i) set += static_cast<std::size_t>(std::popcount(state[i]));
    const std::size_t half = kStateBits / 2;
    return set + kMostBitsFromHalf >= half && set <= half + kMostBitsFromHalf;
}

std::optional<std::mt19937> MakeRandomEngine(const RandomState& state) {
    if (!IsStateOfChance(state)) return std::nullopt;
    SavedWords words{state};
    std::mt19937 engine;
    engine.seed(words);
    return engine;
}

std::optional<std::mt19937> ReadRandomText(const std::string& text) {
    // The words as they stand, then where the next draw is taken from them.
    const std::optional<std::vector<std::uint32_t>> numbers = ReadWords(text);
    if (!numbers || numbers->size() != kWords + 1 || numbers->back() > kWords) return std::nullopt;
    const std::size_t place = numbers->back();
    RandomState words;
    std::copy(numbers->begin(), numbers->begin() + kWords, words.begin());
    // The words past the place are drawn next; then those the words twist into.
    RandomState twisted = words;
    for (std::size_t k = 0; k < kWords; ++k)
        twisted[k] = Twist(twisted[k], twisted[(k + 1) % kWords], twisted[(k + kShift) % kWords]);
    RandomState next;
    std::copy(words.begin() + place, words.end(), next.begin());
    std::copy(twisted.begin(), twisted.begin() + place, next.begin() + (kWords - place));
    return MakeRandomEngine(DrawnBefore(next));
}

double Random() { return std::generate_canonical<double, 53>(GetRandomEngine()); }

std::int32_t RollDie(std::int32_t n) {
    if (n == 0) return 0;
    double t = Random() * static_cast<double>(n);
    // The remainder maps the rare product that rounds up to exactly n back to 0.
    std::int32_t r = static_cast<std::int32_t>(std::trunc(t)) % n;
    return n > 0 ? r + 1 : r - 1;
}

std::mt19937& GetDisplayRandomEngine() {
    static std::mt19937 engine;
    return engine;
}

double DisplayRandom() { return std::generate_canonical<double, 53>(GetDisplayRandomEngine()); }

}  // namespace DRAVCommon
