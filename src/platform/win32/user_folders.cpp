#include "platform/win32/user_folders.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace Win32 {
namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The value of one assignment as the shell makes it, from `at` in `line` up to the
// first blank outside quotes; none for what only a running shell could work out.
class ValueReader {
public:
    ValueReader(const std::string& line, std::size_t at, const std::string& home)
        : m_line(line), m_at(at), m_home(home) {}

    std::optional<std::string> Read() {
        std::string value;
        // "~/x" and "~" alone are the home in an assignment too.
        if (Peek() == '~' && (Next() == '/' || Next() == '\0' || IsBlank(Next()))) {
            if (m_home.empty()) return std::nullopt;
            value = m_home;
            ++m_at;
        }
        while (m_at < m_line.size() && !IsBlank(Peek())) {
            const char c = m_line[m_at++];
            bool good = true;
            if (c == '"') good = DoubleQuoted(value);
            else if (c == '\'') good = SingleQuoted(value);
            else if (c == '\\') good = Escaped(value, true);
            else if (c == '$') good = Home(value);
            else if (std::string("`;&|<>()").find(c) != std::string::npos) good = false;
            else value += c;
            if (!good) return std::nullopt;
        }
        // Whatever follows the word, but a comment, would make it a command's
        // environment instead of the shell's own variable.
        while (m_at < m_line.size() && IsBlank(Peek())) ++m_at;
        if (m_at < m_line.size() && Peek() != '#') return std::nullopt;
        return value;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    char Peek() const { return m_at < m_line.size() ? m_line[m_at] : '\0'; }
    char Next() const { return m_at + 1 < m_line.size() ? m_line[m_at + 1] : '\0'; }

    bool DoubleQuoted(std::string& value) {
        while (m_at < m_line.size()) {
            const char c = m_line[m_at++];
            if (c == '"') return true;
            if (c == '`') return false;
            if (c == '$') {
                if (!Home(value)) return false;
            } else if (c == '\\') {
                if (!Escaped(value, false)) return false;
            } else {
                value += c;
            }
        }
        return false;  // left open
    }

    bool SingleQuoted(std::string& value) {
        const std::size_t end = m_line.find('\'', m_at);
        if (end == std::string::npos) return false;
        value += m_line.substr(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }

    // Outside quotes a backslash keeps any character; inside double quotes only
    // those the shell gives a meaning there, and is kept itself before the rest.
    bool Escaped(std::string& value, bool unquoted) {
        if (m_at >= m_line.size()) return false;
        const char c = m_line[m_at++];
        if (!unquoted && std::string("$`\"\\").find(c) == std::string::npos) value += '\\';
        value += c;
        return true;
    }

    // "$HOME" or "${HOME}", the one variable the file is written with.
    bool Home(std::string& value) {
        for (const char* form : {"{HOME}", "HOME"}) {
            const std::string word = form;
            if (m_line.compare(m_at, word.size(), word) != 0) continue;
            if (word == "HOME" && IsNameChar(m_line[m_at + word.size()])) continue;
            if (m_home.empty()) return false;
            m_at += word.size();
            value += m_home;
            return true;
        }
        return false;
    }

    const std::string& m_line;
    std::size_t m_at;
    const std::string& m_home;
};

}  // namespace

std::optional<std::string> UserConfigFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return std::string(config);
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
    return std::nullopt;
}

std::optional<std::string> UserDirsFolder(const std::string& text, const std::string& name, const std::string& home) {
    std::optional<std::string> folder;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos) continue;
        if (line.compare(at, 7, "export ") == 0) at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || line.compare(at, name.size(), name) != 0 || line.size() <= at + name.size() ||
            line[at + name.size()] != '=')
            continue;
        // As the shell, a later line that cannot be read leaves the variable as it was.
        std::optional<std::string> value = ValueReader(line, at + name.size() + 1, home).Read();
        if (!value || value->empty() || value->front() != '/') continue;
        while (value->size() > 1 && value->back() == '/') value->pop_back();
        folder = std::move(value);
    }
    return folder;
}

}  // namespace Win32
