#pragma once
// The user's own folders as a Linux desktop names them: the configuration folder
// (XDG_CONFIG_HOME, else ~/.config) and the folders its user-dirs.dirs file sets,
// such as a German desktop's XDG_DOCUMENTS_DIR="$HOME/Dokumente".

#include <optional>
#include <string>

namespace Win32 {

// XDG_CONFIG_HOME when it is set and not empty, else $HOME/.config; none
// without either.
std::optional<std::string> UserConfigFolder();

// The folder the user-dirs.dirs text `text` gives the variable `name` (such as
// "XDG_DOCUMENTS_DIR"), read as the shell reads the file when xdg-user-dir sources
// it: the last assignment of the name wins; its value may be quoted with "" or '',
// and "$HOME" or "${HOME}" stands for `home`. None when no line sets the name to
// an absolute path without other expansions ($VAR, `command`), or when the value
// needs a home and `home` is empty. The trailing slashes are left off.
std::optional<std::string> UserDirsFolder(const std::string& text, const std::string& name, const std::string& home);

}  // namespace Win32
