/*
 * Sorts how one isolated run of an edited module copy ended into a single Outcome with a one-line
 * detail, and keeps counts and times over many such copies. Judge reads how the run ended first:
 * the time and memory limits map directly, an answered run is read from the first line of the
 * child's answer, and a signalled or exited run is read from sanitizer lines in its captured
 * output before falling back to Crash. NamesFileLine decides whether a refusal is one the module
 * author can act on. SweepTally gathers each copy through Add, and Summary prints the counts in
 * the order of kOutcomeNames.
 */
#include "sweep/sweep_outcome.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace QuillmereSweep {
namespace {

// Indexed by an Outcome's value, by both OutcomeName and Summary, so the entries must stay in the
// enum's order; the static_assert below checks only their count, not their order.
constexpr const char* kOutcomeNames[] = {
    "loaded and played", "refused naming the edited file's line", "refused naming no line of it",
    "save that will not load", "game error in play", "events flooding a step", "party left empty", "journey dropped", "crash", "sanitizer report", "hang", "memory past the limit",
    "hostile script never ran",
};
static_assert(std::size(kOutcomeNames) == static_cast<std::size_t>(Outcome::Count));

// Only ASCII letters, digits and underscore continue a name, so in "global_monsters.drav:3" the
// '_' before "monsters.drav" rejects that match, while a '.', '/' or space before it does not.
bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// With no newline, find returns npos, and substr then takes the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The line of `output` holding `marker`, or "".
std::string LineWith(const std::string& output, const char* marker) {
    const std::size_t at = output.find(marker);
    if (at == std::string::npos) return {};
    // A marker on the output's first line has no newline before it; rfind gives npos and the line
    // starts at 0.
    const std::size_t begin = output.rfind('\n', at);
    return FirstLine(output.substr(begin == std::string::npos ? 0 : begin + 1));
}

}  // namespace

const char* OutcomeName(Outcome outcome) { return kOutcomeNames[static_cast<std::size_t>(outcome)]; }

bool NamesFileLine(const std::string& message, const std::string& fileName) {
    // An empty name would be found at every position, so it never counts as named.
    if (fileName.empty()) return false;
    // Each later mention is tried in turn: in "see monsters.drav, at monsters.drav:12", the first
    // mention has no ':' and digit after it, and the second one returns true.
    for (std::size_t at = message.find(fileName); at != std::string::npos; at = message.find(fileName, at + 1)) {
        const bool startsName = at == 0 || !IsNameCharacter(message[at - 1]);
        const std::size_t end = at + fileName.size();
        // The bound makes sure a character follows the colon, so a message ending in
        // "monsters.drav:" is rejected; a single digit after the colon is enough.
        if (startsName && end + 1 < message.size() && message[end] == ':' && std::isdigit(static_cast<unsigned char>(message[end + 1])))
            return true;
    }
    return false;
}

Judgement Judge(const RunResult& result, const std::string& fileName) {
    switch (result.end) {
    case RunEnd::TimeLimit:
        // The cast truncates the seconds, so 12.9 s of processor time reads as "12 s".
        return {Outcome::Hang, "still working after " + std::to_string(static_cast<int>(result.processorSeconds)) +
                                   " s of processor time"};
    case RunEnd::Stuck:
        return {Outcome::Hang, "still running after " + std::to_string(static_cast<int>(result.seconds)) +
                                   " s of the clock, having worked " +
                                   std::to_string(static_cast<int>(result.processorSeconds)) + " s"};
    case RunEnd::MemoryLimit:
        return {Outcome::MemoryLimit, "killed past the resident memory limit"};
    case RunEnd::Answered: {
        const std::string head = FirstLine(result.answer);
        // A played copy's second line says what the play measured of its steps.
        if (head == kAnswerPlayed) return {Outcome::Played, FirstLine(result.answer.substr(head.size() + (head.size() < result.answer.size())))};
        if (head == kAnswerScriptNotRun) return {Outcome::ScriptNotRun, "the play never reached the edited script"};
        if (head == kAnswerOutOfMemory) return {Outcome::MemoryLimit, "std::bad_alloc"};
        // The message is everything after the head, with its newlines turned into spaces so the
        // detail stays on one line.
        const std::size_t newline = result.answer.find('\n');
        std::string message = newline == std::string::npos ? "" : result.answer.substr(newline + 1);
        std::replace(message.begin(), message.end(), '\n', ' ');
        if (head == kAnswerRefused)
            return {NamesFileLine(message, fileName) ? Outcome::RefusedNamingFile : Outcome::RefusedOtherwise, message};
        // Once the module is taken, whatever file a failure names, the fault is the game's.
        if (head == kAnswerSaveNotLoaded) return {Outcome::SaveNotLoaded, message};
        if (head == kAnswerGameError) return {Outcome::GameErrorInPlay, message};
        if (head == kAnswerSlowStep) return {Outcome::Hang, message};
        if (head == kAnswerEventFlood) return {Outcome::EventFlood, message};
        if (head == kAnswerEmptyParty) return {Outcome::EmptyParty, message};
        if (head == kAnswerJourneyDropped) return {Outcome::JourneyDropped, message};
        // A head that matches none of the known answers is counted as a Crash, with that head
        // quoted in the detail.
        return {Outcome::Crash, "an answer the sweep does not know: " + head};
    }
    case RunEnd::Signalled:
    case RunEnd::Exited:
        break;
    }
    // The sanitizers print their report and end the process.
    if (std::string line = LineWith(result.output, "runtime error:"); !line.empty())
        return {Outcome::SanitizerReport, line};
    // ASan reports that come from allocation sizes are counted against the memory limit and not as
    // sanitizer findings.
    if (std::string line = LineWith(result.output, "ERROR: AddressSanitizer"); !line.empty()) {
        auto has = [&](const char* words) { return line.find(words) != std::string::npos; };
        if (has("out of memory") || has("allocation-size-too-big") || has("requested allocation size"))
            return {Outcome::MemoryLimit, line};
        // The sanitizer's own handler reports a fault the plain build dies of.
        if (has(": SEGV") || has(": stack-overflow") || has(": FPE") || has(": BUS") || has(": ILL"))
            return {Outcome::Crash, line};
        return {Outcome::SanitizerReport, line};
    }
    // With no sanitizer line found, the detail names the signal with its system description, or
    // else the exit status.
    std::string detail = result.end == RunEnd::Signalled
                             ? std::string("signal ") + std::to_string(result.signal) + " (" + strsignal(result.signal) + ")"
                             : "exit status " + std::to_string(result.exitStatus);
    // The line of output holding "terminate called" is appended after the signal or status.
    if (std::string line = LineWith(result.output, "terminate called"); !line.empty()) detail += ": " + line;
    return {Outcome::Crash, detail};
}

// Only a strictly greater time replaces the slowest, so on a tie the first copy is kept; the start
// value of -1 lets the first copy with a time of zero or more become the slowest.
void SweepTally::Add(Outcome outcome, double seconds, const std::string& copy) {
    ++m_counts[static_cast<std::size_t>(outcome)];
    m_seconds.push_back(seconds);
    if (seconds > m_slowestSeconds) {
        m_slowestSeconds = seconds;
        m_slowest = copy;
    }
}

std::string SweepTally::Summary(double seconds) const {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1);
    // Prints one row per outcome, the name left-aligned in 38 columns and the count right-aligned
    // in 7, in enum order.
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        text << "  " << std::left << std::setw(38) << kOutcomeNames[i] << std::right << std::setw(7) << m_counts[i]
             << "\n";
    // The median is the upper middle value: for times {1, 2, 3, 4}, sorted.size() / 2 is 2, so it
    // prints 3.
    std::vector<double> sorted = m_seconds;
    std::sort(sorted.begin(), sorted.end());
    // With no copies added, the median and slowest line is left out.
    if (!sorted.empty())
        text << "  a copy worked " << std::setprecision(3) << sorted[sorted.size() / 2] << " s at the median, "
             << m_slowestSeconds << " s at the slowest (" << m_slowest << ")\n";
    // Precision returns to one decimal for the total, after the three used for the copy times.
    text << std::setprecision(1) << "  " << seconds << " s in all\n";
    return text.str();
}

}  // namespace QuillmereSweep
