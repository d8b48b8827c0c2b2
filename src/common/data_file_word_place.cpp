#include "common/data_file_word_place.h"

#include <algorithm>

#include "common/data_file_path.h"
#include "common/exception.h"

namespace DRAVCommon {
namespace {

bool IsBlank(const std::string& text, std::size_t at) {
    return at >= text.size() || text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r');
}

}  // namespace

bool InComment(const std::string& text, std::size_t at) {
    const std::size_t lineStart = text.rfind('\n', at);
    bool quoted = false;
    for (std::size_t i = lineStart == std::string::npos ? 0 : lineStart + 1; i < at; ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == '#' && !quoted) return true;
    }
    return false;
}

std::string WhereWord(CDataFileFactory& source, DataFileKind kind, DataFileSubkind subkind, const std::string& name,
                      const std::string& word) {
    const std::string file = NameDataFile(source, kind, subkind, name);
    if (word.empty()) return file;
    std::string text;
    try {
        const std::shared_ptr<ByteVector> bytes = source.ReadAll(kind, subkind, name);
        text.assign(bytes->begin(), bytes->end());
    } catch (const CDRAVException&) {
        return file;
    }
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || IsBlank(text, at - 1)) && IsBlank(text, at + word.size()) && !InComment(text, at))
            return file + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    return file;
}

}  // namespace DRAVCommon
