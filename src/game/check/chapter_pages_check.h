#pragma once
// The module check's look at what a chapter shows besides its areas, read by the
// game's own code: its record ("chapter.drav") and the pictures of the pages that
// show it, the pages that end it ("win.drav") and their pictures, and the sounds
// the game plays in every chapter. Each problem goes to `report`.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "game/chapter_info.h"
#include "platform/audio/audio.h"

namespace DRAV {

// The chapter's record as the game reads it; null when it does not read (told).
// The sounds are decoded for `sound`, a device that plays nothing (null: only read).
std::shared_ptr<CDRAVChapterInfo> CheckChapterPages(const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                                                    const Audio::AudioDevicePtr& sound,
                                                    const std::function<void(const std::string&)>& report);

// The chapters the first chapter's count names against those the module holds:
// one it names that is not there is offered for sale in play, and one past it is
// never reached. `present` holds the numbers of the chapters found.
void CheckChapterCount(const CDRAVChapterInfo& first, const std::vector<std::int32_t>& present,
                       const std::function<void(const std::string&)>& report);

}  // namespace DRAV
