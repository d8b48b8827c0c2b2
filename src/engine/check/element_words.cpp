/*
 * Finds each occurrence of the tag outside comments and takes the non-blank run after it, up to a
 * blank or "<", as that element's word.
 */
#include "engine/check/element_words.h"

#include <algorithm>

#include "common/data_file_word_place.h"

namespace DRAV {

std::vector<ElementWord> FindElementWords(const std::string& text, const std::string& tag) {
    std::vector<ElementWord> words;
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        if (DRAVCommon::InComment(text, at)) continue;
        const std::size_t start = text.find_first_not_of(" \t\r\n", at + tag.size());
        if (start == std::string::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t\r\n<", start), text.size());
        const auto line = static_cast<std::uint32_t>(
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
        words.push_back({text.substr(start, end - start), line});
    }
    return words;
}

}  // namespace DRAV
