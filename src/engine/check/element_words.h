#pragma once
// The first word of each element of one tag in a data file's text, with its line:
// for a name the loader keeps only as what it found, so that one it did not find
// is told where it stands.

#include <cstdint>
#include <string>
#include <vector>

namespace DRAV {

struct ElementWord {
    std::string word;
    std::uint32_t line = 0;
};

// `tag` as written, "<faction>"; elements inside comments are not counted.
std::vector<ElementWord> FindElementWords(const std::string& text, const std::string& tag);

}  // namespace DRAV
