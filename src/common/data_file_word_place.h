#pragma once
// Where a name stands in a data file, found again from the file's text only when
// the name has turned out wrong, after the file has been read and its places let go.

#include <string>

#include "common/data_file.h"

namespace DRAVCommon {

// Whether `at` in a data file's `text` stands in a comment: a "#" before it on its
// line, outside a quoted text, makes the rest of the line one.
bool InComment(const std::string& text, std::size_t at);

// "FILE:LINE" of the first `word` standing as a word of its own outside a comment
// in the file `name` of `source`; "FILE" alone when it is not there or the file
// cannot be read again.
std::string WhereWord(CDataFileFactory& source, DataFileKind kind, DataFileSubkind subkind, const std::string& name,
                      const std::string& word);

}  // namespace DRAVCommon
