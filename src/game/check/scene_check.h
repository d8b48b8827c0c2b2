#pragma once
// The module check's look at how a chapter's things are drawn and heard, made by the
// game's own loaders on a device that draws nothing: every monster, every head a
// hero may take, every item as a hero wears it, every object with its sound, every
// tile, each area as the party enters it (its skies, the shadow, the particles),
// and the title screen the first chapter gives. A graphic or sound the game would fail on in play is told at the line
// that names it.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/data_file.h"
#include "engine/check/chapter_check.h"
#include "graphics/scene/graphics_manager.h"
#include "graphics/xp_device.h"
#include "platform/audio/audio.h"
#include "platform/d3d9/recording_device.h"

namespace DRAV {

class CActor;

class CSceneCheck : public CChapterSceneCheck {
public:
    // Sounds are decoded for `sound`, a device that plays nothing (null: only read).
    CSceneCheck(std::shared_ptr<DRAVCommon::CDataFileFactory> package, Audio::AudioDevicePtr sound,
                std::function<void(const std::string&)> report);

    void CheckDefinitions(const CModule& module) override;
    void CheckArea(const CModule& module, CGame& game) override;

private:
    void CheckMonsters(const CModule& module);
    // Each head bare, then each item a hero can wear on the first head of each figure.
    void CheckHeroes(const CModule& module);
    void CheckObjects(const CModule& module);
    void CheckTiles(const CModule& module);
    // Runs `load`, telling its error; false when it failed. Things drawn alike are
    // drawn alike: only the first of each `look` ("" for none) is drawn, and told.
    bool Try(const std::string& look, const std::function<void()>& load);
    bool DrawActor(const std::string& look, CActor& actor);
    // The sound `name`, named at `place` as `what`, opened as play opens it; each
    // sound is opened once, and its fault told at every place that names it.
    void CheckSound(const DRAVCommon::CDataFilePlace& place, const std::string& name, const std::string& what);

    D3DPtr<D3D9Layer::CRecordingDevice> m_device;
    DRAVCommon::CXPDevice m_wrapper;
    DRAVGraph::CGraphicsManager m_scene;
    std::shared_ptr<DRAVCommon::CDataFileFactory> m_package;
    Audio::AudioDevicePtr m_sound;
    std::function<void(const std::string&)> m_report;
    std::map<std::string, bool> m_looks;          // whether each was drawn
    std::map<std::string, std::string> m_sounds;  // each sound's fault, "" for none
};

}  // namespace DRAV
