/*
 * Reads traps and triggers into a CTrap and copies them for placed objects. ReadTrap takes a
 * hidden flag, a difficulty, a caster level, then a lua script or a spell key, and a rearm delay.
 * ReadTrigger makes a hidden trap with difficulty 0, whose script is generated from a tag, an
 * optional check and a text, with a fixed rearm delay. Clone copies a trap with its ready tick
 * reset to 0.
 */
#include "rules/definitions/trap.h"

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "rules/kinds/number_bounds.h"
#include "rules/vocabulary/special_stat.h"
#include "script/script_loader.h"

namespace DRAV {

namespace {

// Triggers read no delay of their own and always take this many seconds.
constexpr double kTriggerRearmDelay = 60.0;

}  // namespace

std::shared_ptr<CTrap> CTrap::Clone() const {
    auto copy = std::make_shared<CTrap>(*this);
    copy->m_readyTick = 0;
    return copy;
}

void ReadTrap(DRAVCommon::CDataFileReader& reader, CTrap& trap) {
    reader.BeginBlock("trap");
    trap.m_hidden = reader.ReadBool();
    trap.m_difficulty = reader.ReadUInt(0, kMostDifficulty, "a difficulty");
    trap.m_spellLevel = reader.ReadInt(0, kMostLevel, "a caster level");
    // Both are cleared, so the trap holds at most one of a script or a spell key.
    trap.m_spellKey.clear();
    trap.m_script.reset();
    // Checked first: the loader would take a "0" spell key for an absent word pair.
    if (reader.IsBlock("lua")) trap.m_script = LoadScript(reader, "trap");
    else trap.m_spellKey = reader.ReadWordOrEmpty();
    trap.m_rearmDelay = reader.ReadDouble(0.0, kMostSeconds, "seconds to rearm");
    reader.EndBlock();
}

void ReadTrigger(DRAVCommon::CDataFileReader& reader, CTrap& trap, const std::string& objectName) {
    reader.BeginBlock("trigger");
    trap.m_hidden = true;
    trap.m_difficulty = 0;
    trap.m_spellLevel = 0;
    trap.m_spellKey.clear();
    // The tag may be empty.
    const std::string tag = reader.ReadWordOrEmpty();
    SpecialStat statistic = SPECIAL_NONE;
    std::int32_t checkValue = 0;
    // The check group is optional; without it the statistic stays SPECIAL_NONE and the value stays
    // 0.
    if (reader.BeginGroup(2, true)) {
        const std::string word = reader.ReadWordOrEmpty();
        try {
            statistic = ParseSpecialStat(word);
        } catch (const CDRAVException& error) {
            reader.Fail(error.GetCode(), error.GetMessage());  // naming the file that holds the word
        }
        // A check's value may be negative, within plus or minus kMostDifficulty.
        checkValue = reader.ReadInt(-kMostDifficulty, kMostDifficulty, "a check's value");
    }
    const std::string text = reader.ReadQuoted();
    trap.m_script = MakeTriggerScript(tag, statistic, checkValue, objectName, text,
                                      reader.GetSourceName() + " (trigger of " + objectName + ")");
    trap.m_rearmDelay = kTriggerRearmDelay;
    reader.EndBlock();
}

}  // namespace DRAV
