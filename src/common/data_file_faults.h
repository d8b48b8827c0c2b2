#pragma once
// Reading a module's data files past their faults, as the module check does: each
// file's first fault is told, once, and the rest of the file is still read, so
// that the files that name what it defines are not told of it again. The game
// reads without a record of faults: its first fault ends the load.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "common/data_file_reader.h"
#include "common/exception.h"

namespace DRAVCommon {

class CDataFileFaults {
public:
    explicit CDataFileFaults(std::function<void(const CDRAVException&)> tell) : m_tell(std::move(tell)) {}

    // Tells `fault`, which ended the reading of what stood where it was found in
    // the file `file` (as a reader names it), unless that file has told one
    // already: what a check reads past it may fail only for it.
    void Tell(const std::string& file, const CDRAVException& fault) {
        if (m_failed.insert(file).second) m_tell(fault);
    }
    // Tells `fault`, a mistake in what was read whole: every one is the author's.
    void Note(const CDRAVException& fault) { m_tell(fault); }
    bool HasFailed(const std::string& file) const { return m_failed.count(file) != 0; }

private:
    std::function<void(const CDRAVException&)> m_tell;
    std::set<std::string> m_failed;
};

// A mistake found in what was read whole: thrown, or with `faults` told.
inline void TellFault(CDataFileFaults* faults, const CDRAVException& fault) {
    if (!faults) throw fault;
    faults->Note(fault);
}

// Runs `read`, the reading of the file `file`; a fault ends it and is thrown on,
// or with `faults` told.
template <typename Read>
void ReadFile(CDataFileFaults* faults, const std::string& file, Read&& read) {
    if (!faults) return read();
    try {
        read();
    } catch (const CDRAVException& fault) {
        faults->Tell(file, fault);
    }
}

// Reads one element with `read`. A fault is thrown on; with `faults` it is told,
// the element passed over, and `passed` handed the first word read in it (the
// key of a definition; "" when it was not reached).
template <typename Read, typename Passed>
void ReadElement(CDataFileReader& reader, CDataFileFaults* faults, Read&& read, Passed&& passed) {
    if (!faults) return read();
    const std::size_t depth = reader.GetDepth();
    const std::uint64_t start = reader.GetPlace();
    reader.NoteNextWord();
    try {
        read();
    } catch (const CDRAVException& fault) {
        faults->Tell(reader.GetSourceName(), fault);
        reader.PassElement(depth, start);
        passed(reader.GetNotedWord());
    }
}

// The same for each element up to the closing tag of the one open.
template <typename Read, typename Passed>
void ReadEachElement(CDataFileReader& reader, CDataFileFaults* faults, Read&& read, Passed&& passed) {
    while (!reader.AtBlockEnd()) ReadElement(reader, faults, read, passed);
}

}  // namespace DRAVCommon
