#pragma once
// The rules' random source in a saved game: its state's words as plain numbers,
// eight to a line.

#include <random>

namespace DRAVCommon {

class CDataFileReader;
class CDataFileWriter;

void WriteRandomBlock(CDataFileWriter& writer, const std::mt19937& engine);

// Code 1 for a state no game writes: a word signed or past 32 bits, too few or too
// many words, or one not of chance (IsStateOfChance). Saves from before the words were kept as numbers
// hold the standard library's text of the source instead, checked the same.
std::mt19937 ReadRandomBlock(CDataFileReader& reader);

}  // namespace DRAVCommon
