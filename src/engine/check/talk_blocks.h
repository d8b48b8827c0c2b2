#pragma once
// The conversations of a definition file, found in its text: a script's talk
// state names a state of the conversation whose element holds the script.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace DRAV {

struct TalkBlock {
    std::size_t begin = 0, end = 0;  // the "talk" element's span in the text
    std::set<std::string> states;
};

std::vector<TalkBlock> FindTalkBlocks(const std::string& text);

// The block whose span holds `offset`, or null for a script outside any talk.
const TalkBlock* FindTalkBlockAt(const std::vector<TalkBlock>& blocks, std::size_t offset);

}  // namespace DRAV
