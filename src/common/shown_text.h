#pragma once
// What a text the game shows may hold: UTF-8 and no NUL byte, which would cut it
// short on the page. A saved game holds no other text, so that what it shows
// after a load is what play could have shown.

#include <cstddef>
#include <string>
#include <string_view>

namespace DRAVCommon {

// The most bytes of one word of a message, a run without blanks such as a name,
// and of a whole message: a name of 64 KB would fill the message and its box.
constexpr std::size_t kMessageWordLimit = 300;
constexpr std::size_t kMessageLimit = 4096;

// Why `text` is no text the game shows, said of it ("holds a NUL byte", "is not
// UTF-8"), or "" for one that is.
std::string ShownTextFault(const std::string& text);
// `text` with each NUL byte and each byte that starts no UTF-8 letter made a "?",
// for a text a script hands the game, which may hold any bytes.
std::string ShownText(std::string text);
// `text` as a message may repeat it, where a terminal or a box shows it as it is:
// each control byte but a line feed or a tab, each byte that starts no UTF-8
// letter, and each control letter U+0080 to U+009F written "\xNN"; a word longer
// than kMessageWordLimit bytes as its first and last whole letters around "...";
// the whole cut to kMessageLimit bytes. A message made of it again is the same.
std::string MessageText(std::string_view text);

}  // namespace DRAVCommon
