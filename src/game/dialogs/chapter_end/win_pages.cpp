/*
 * Walks "win.drav": one outer "win" block holding any number of "page" blocks, each with two
 * quoted strings, picture then text.
 */
#include "game/dialogs/chapter_end/win_pages.h"

#include <utility>

void ReadWinPages(DRAVCommon::CDataFileFactory& source,
                  const std::function<void(WinPage page, const DRAVCommon::CDataFilePlace& picture)>& read) {
    DRAVCommon::CDataFileReader reader(source, DRAVCommon::DFK_CHAPTER, DRAVCommon::DFS_NONE, "win.drav");
    reader.BeginBlock("win");
    while (reader.IsBlock("page")) {
        reader.BeginBlock("page");
        // The place is taken before the picture is read, so reports point at the picture's token.
        const DRAVCommon::CDataFilePlace place = reader.Place(reader.GetTokenStart());
        std::string picture = reader.ReadQuoted();
        std::string text = reader.ReadQuoted();
        read(WinPage{DRAVCommon::DFK_UI, std::move(picture), std::move(text)}, place);
        reader.EndBlock();
    }
    reader.EndBlock();
}
