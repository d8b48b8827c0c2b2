/*
 * Finds each "<talk>" element outside comments as the span from its opening tag to the next
 * "</talk>", or to the text's end. It collects the first word after each "<state>" inside that
 * span. FindTalkBlockAt then picks the span holding a script's offset.
 */
#include "engine/check/talk_blocks.h"

#include <algorithm>

#include "common/data_file_word_place.h"

namespace DRAV {

std::vector<TalkBlock> FindTalkBlocks(const std::string& text) {
    std::vector<TalkBlock> blocks;
    for (std::size_t at = text.find("<talk>"); at != std::string::npos; at = text.find("<talk>", at + 1)) {
        if (DRAVCommon::InComment(text, at)) continue;
        TalkBlock block;
        block.begin = at;
        // An element that does not close has been refused by the loader already.
        block.end = std::min(text.find("</talk>", at), text.size());
        // Adding 7 skips the characters of "<state>"; a name that would start at or past the
        // span's end stops the scan.
        for (std::size_t state = text.find("<state>", at); state < block.end; state = text.find("<state>", state + 1)) {
            if (DRAVCommon::InComment(text, state)) continue;
            const std::size_t name = text.find_first_not_of(" \t\r\n", state + 7);
            if (name >= block.end) break;
            block.states.insert(text.substr(name, text.find_first_of(" \t\r\n<", name) - name));
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

const TalkBlock* FindTalkBlockAt(const std::vector<TalkBlock>& blocks, std::size_t offset) {
    for (const TalkBlock& block : blocks)
        if (block.begin <= offset && offset < block.end) return &block;
    return nullptr;
}

}  // namespace DRAV
