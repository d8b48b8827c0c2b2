#pragma once
// Whether a place in a data file's text stands in a comment, for a scan of the
// text that is not the element reader's.

#include <cstddef>
#include <string>

namespace DRAVCommon {

// Whether `at` in a data file's `text` stands in a comment: a "#" before it on its
// line, outside a quoted text, makes the rest of the line one.
bool InComment(const std::string& text, std::size_t at);

}  // namespace DRAVCommon
