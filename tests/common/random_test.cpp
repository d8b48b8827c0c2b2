/*
 * Checks the shared random source behind Random and RollDie. Random turns exactly two 32-bit draws
 * of GetRandomEngine() into a double in [0, 1). RollDie(n) gives 1 to n for positive n, n to -1
 * for negative n, and 0 for 0. Each test reseeds the shared engine first, so results do not depend
 * on test order. The last two tests keep a source in two ways: as its state, through
 * GetRandomState and MakeRandomEngine, and as its standard text, through ReadRandomText. They also
 * check which states and texts are refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

#include "common/random.h"

using namespace DRAVCommon;

TEST(Random, StaysInTheUnitIntervalAndTakesTwoDraws) {
    GetRandomEngine().seed(1234);
    for (int i = 0; i < 1000; ++i) {
        // A copy of the engine drawn twice predicts Random(); the equality at the end proves
        // Random() took exactly those two draws and no more.
        std::mt19937 copy = GetRandomEngine();
        std::uint64_t low = copy();
        std::uint64_t high = copy();
        double value = Random();
        // The first draw is the low word of the 64 bits.
        EXPECT_DOUBLE_EQ(value, static_cast<double>(low + (high << 32)) / 18446744073709551616.0);
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
        EXPECT_EQ(copy, GetRandomEngine());
    }
}

TEST(Random, RollDieZeroDrawsNothing) {
    GetRandomEngine().seed(99);
    std::mt19937 before = GetRandomEngine();
    EXPECT_EQ(RollDie(0), 0);
    // The state is unchanged, so a zero-sided die consumes no draw; the later inequality shows
    // that at least one of the ±1 dice does draw.
    EXPECT_EQ(before, GetRandomEngine());
    EXPECT_EQ(RollDie(1), 1);
    EXPECT_EQ(RollDie(-1), -1);
    EXPECT_NE(before, GetRandomEngine());
}

TEST(Random, RollDieIsUniformOverItsRange) {
    GetRandomEngine().seed(42);
    constexpr int kRolls = 60000;
    std::array<int, 6> positive{}, negative{};
    for (int i = 0; i < kRolls; ++i) {
        int up = RollDie(6);
        ASSERT_GE(up, 1);
        ASSERT_LE(up, 6);
        ++positive[up - 1];
        int down = RollDie(-6);
        ASSERT_GE(down, -6);
        ASSERT_LE(down, -1);
        ++negative[-down - 1];
    }
    // Chi-square with 5 degrees of freedom; 20.5 is the 0.1% critical value.
    auto chiSquare = [](const std::array<int, 6>& counts) {
        // With 60000 rolls, each face expects 10000.
        double expected = kRolls / 6.0, sum = 0;
        for (int c : counts) sum += (c - expected) * (c - expected) / expected;
        return sum;
    };
    EXPECT_LT(chiSquare(positive), 20.5);
    EXPECT_LT(chiSquare(negative), 20.5);
}

TEST(Random, ExtremeDiceStayInRange) {
    GetRandomEngine().seed(7);
    for (int i = 0; i < 1000; ++i) {
        // INT32_MIN has no positive counterpart in int32_t, so the negative die is bounded from
        // both sides.
        std::int32_t big = RollDie(INT32_MAX);
        EXPECT_GE(big, 1);
        std::int32_t small = RollDie(INT32_MIN);
        EXPECT_LE(small, -1);
        EXPECT_GE(small, INT32_MIN);
    }
}

TEST(Random, MeanOfManyDrawsIsNearOneHalf) {
    // 5489 is mt19937's default seed. The standard error of the mean of 100000 uniform draws is
    // about 0.2887 / 316 ≈ 0.00091, so the 0.005 tolerance is roughly five and a half of them.
    GetRandomEngine().seed(5489);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) sum += Random();
    EXPECT_NEAR(sum / 100000, 0.5, 0.005);
}

// A source kept as its state, or as the text saves held before, draws on as the
// source it was taken from, wherever that stood in its words.
TEST(Random, AKeptSourceDrawsOnAsTheOneItWasTakenFrom) {
    // mt19937's state holds 624 words, so these counts keep the source just before, at and after
    // one or two regenerations of that state; the 1500 further draws cross at least two more.
    for (const int drawn : {0, 1, 396, 623, 624, 625, 1247, 5000}) {
        SCOPED_TRACE(drawn);
        std::mt19937 source(2026);
        source.discard(drawn);
        std::ostringstream text;
        text << source;
        // Both routes must rebuild the exact position as well as the words, since every one of the
        // 1500 draws has to match.
        std::optional<std::mt19937> kept = MakeRandomEngine(GetRandomState(source));
        std::optional<std::mt19937> fromText = ReadRandomText(text.str());
        ASSERT_TRUE(kept && fromText);
        for (int i = 0; i < 1500; ++i) {
            const auto next = source();
            ASSERT_EQ((*kept)(), next);
            ASSERT_EQ((*fromText)(), next);
        }
    }
}

// A state that would draw 0 for ever, or text no source wrote, makes no source.
TEST(Random, NoSourceFromAStateNoGameWrites) {
    // An all-zero state is refused.
    EXPECT_FALSE(MakeRandomEngine(RandomState{}));
    RandomState lowBitsOnly{};
    // Only the top bit of mt19937's first word enters its recurrence, so a state whose only set
    // bits are that word's low 31 is as barren as all zeros.
    lowBitsOnly[0] = 0x7fffffffu;
    EXPECT_FALSE(MakeRandomEngine(lowBitsOnly));
    // Whatever a seeded source has drawn, its state is of chance.
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        // Seeds are spread over the 32-bit range and discards run from 0 to 699, so states at many
        // positions are checked.
        std::mt19937 source(seed * 2654435761u);
        source.discard(seed % 700);
        EXPECT_TRUE(IsStateOfChance(GetRandomState(source))) << seed;
    }
    std::ostringstream text;
    text << std::mt19937(9);
    const std::string good = text.str();
    const std::string place = good.substr(good.rfind(' '));
    const std::string words = good.substr(0, good.rfind(' '));
    std::string zeros;
    for (int i = 0; i < 624; ++i) zeros += "0 ";
    // The refused texts are: a first word that is negative, past 32 bits or signed; the last
    // number replaced by 625, or dropped; an extra trailing number; 625 zeros; and far too few
    // numbers. The good text with a trailing newline is accepted.
    for (const std::string& bad : {"-1" + good.substr(good.find(' ')), "4294967296" + good.substr(good.find(' ')),
                                   "+1" + good.substr(good.find(' ')), words + " 625", words, good + " 7",
                                   zeros + "0", std::string("1 2 3")})
        EXPECT_FALSE(ReadRandomText(bad)) << bad.substr(0, 40) << " ... " << bad.substr(bad.size() - 20);
    EXPECT_TRUE(ReadRandomText(good + "\n"));
}
