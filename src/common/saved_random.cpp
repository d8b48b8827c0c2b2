/*
 * Saves the rules' random source as its 624 state words, eight numbers per value line inside a
 * "random" block, and reads it back. Reading accepts either that form or an older single quoted
 * text of the standard library's engine output. Both paths reject states that fail IsStateOfChance
 * before an engine is built.
 */
#include "common/saved_random.h"

#include <charconv>
#include <string>

#include "common/data_file_reader.h"
#include "common/data_file_writer.h"
#include "common/exception.h"
#include "common/random.h"

namespace DRAVCommon {
namespace {

constexpr const char* kBlock = "random";
constexpr std::size_t kWordsPerLine = 8;
// The text of the 624 words and the place, as saves kept it before.
constexpr std::size_t kRandomTextLimit = 16 * 1024;
const std::string kWordCount = std::to_string(RandomState().size());

}  // namespace

void WriteRandomBlock(CDataFileWriter& writer, const std::mt19937& engine) {
    const RandomState state = GetRandomState(engine);
    writer.BeginBlock(kBlock);
    // Eight words of at most ten digits plus seven blanks take 87 bytes, so to_chars never runs
    // out of room.
    char line[kWordsPerLine * 11];
    for (std::size_t first = 0; first < state.size(); first += kWordsPerLine) {
        char* at = line;
        for (std::size_t i = first; i < state.size() && i < first + kWordsPerLine; ++i) {
            if (at != line) *at++ = ' ';
            at = std::to_chars(at, line + sizeof line, state[i]).ptr;
        }
        writer.BeginValue();
        writer.write(line, at - line);
        writer.EndValue();
    }
    writer.EndBlock();
}

std::mt19937 ReadRandomBlock(CDataFileReader& reader) {
    reader.BeginBlock(kBlock);
    std::optional<std::mt19937> engine;
    // A leading quote marks the older text form; the newer form starts with a bare number.
    if (reader.GetToken().starts_with('"')) {
        engine = ReadRandomText(reader.ReadQuoted(kRandomTextLimit, "the random source"));
        if (!engine) reader.Fail(DRAV_ERR_BAD_DATA, "a random source no game wrote");
    } else {
        RandomState state;
        // Words are checked one at a time so a short block reports its count, e.g. "a random
        // source of 600 words, not 624".
        for (std::size_t i = 0; i < state.size(); ++i) {
            if (reader.AtBlockEnd())
                reader.Fail(DRAV_ERR_BAD_DATA, "a random source of " + std::to_string(i) + " words, not " + kWordCount);
            state[i] = reader.ReadUInt();
        }
        if (!reader.AtBlockEnd())
            reader.Fail(DRAV_ERR_BAD_DATA, "a random source of more than " + kWordCount + " words");
        engine = MakeRandomEngine(state);
        if (!engine) reader.Fail(DRAV_ERR_BAD_DATA, "a random source no game wrote: its bits are far from half set");
    }
    reader.EndBlock();
    return *engine;
}

}  // namespace DRAVCommon
