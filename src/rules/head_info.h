#pragma once
// A head offered at character creation: its description and its graphic word.

#include <string>

#include "common/data_file_reader.h"

namespace DRAV {

struct CHeadInfo {
    std::string text;
    std::string word;
    // Where the word was read.
    DRAVCommon::CDataFilePlace place;
};

}  // namespace DRAV
