#pragma once
// The pages of a chapter's "win.drav": each a picture of the chapter's "ui" files
// and the text shown below it, read for the pages that end the chapter and for the
// module check, which looks for each picture.

#include <functional>
#include <string>

#include "common/data_file.h"
#include "common/data_file_reader.h"

struct WinPage {
    int kind;
    std::string picture;
    std::string text;
};

// Hands each page of the chapter's "win.drav" to `read`, in order, with the place
// its picture is named at. The reader's errors pass to the caller once the pages
// before the fault have been handed on.
void ReadWinPages(DRAVCommon::CDataFileFactory& source,
                  const std::function<void(WinPage page, const DRAVCommon::CDataFilePlace& picture)>& read);
