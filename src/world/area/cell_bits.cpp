/*
 * Sizes, clears and fills the cell bit grid. SetRun cuts a cell range into pieces that each lie in
 * one word and ORs each piece's mask into that word.
 */
#include "world/area/cell_bits.h"

#include <algorithm>

namespace DRAV {

void CCellBits::Resize(std::uint32_t newColumns, std::uint32_t newRows) {
    // An unchanged size leaves every word untouched.
    if (newColumns == columns && newRows == rows) return;
    columns = newColumns;
    rows = newRows;
    // Words added by growing start at zero, and shrinking drops words from the tail.
    words.resize(WordsFor(columns, rows), 0u);
}

void CCellBits::Clear() { std::fill(words.begin(), words.end(), 0u); }

void CCellBits::SetRun(std::size_t first, std::size_t last) {
    for (std::size_t cell = first; cell <= last;) {
        const std::size_t end = WordRunEnd(cell, last);
        words[WordOf(cell)] |= RunBits(cell, end);
        cell = end + 1;
    }
}

}  // namespace DRAV
