#include "engine/check/chapter_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "common/data_file_faults.h"
#include "common/data_file_path.h"
#include "common/data_file_reader.h"
#include "common/exception.h"
#include "engine/brain/brain_functions.h"
#include "engine/check/script_names.h"
#include "rules/definitions/object_template.h"
#include "rules/definitions/talk_state.h"
#include "rules/definitions/travel_map.h"
#include "rules/magic/spell_effects_conjure.h"
#include "rules/monsters/actor_template.h"
#include "rules/module.h"
#include "script/script_loader.h"
#include "world/area.h"
#include "world/area/area_records.h"
#include "world/game.h"

namespace DRAV {
namespace {

using DRAVCommon::DataFileKind;
using DRAVCommon::DFK_CHAPTER;
using DRAVCommon::DFK_GLOBAL;
using DRAVCommon::DFS_NONE;

// The chapter's files that define things; every other one is an area or a travel map.
const std::set<std::string> kDefinitionFiles = {"chapter", "items", "journal", "magic", "monsters",
                                               "quests",  "win",   "world"};

class CChapterCheck {
public:
    CChapterCheck(const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::function<void(const std::string&)>& report, CChapterSceneCheck* scene)
        : m_package(package),
          m_report(report),
          m_scene(scene),
          m_faults([this](const CDRAVException& failure) { Report(failure); }) {}

    void Run(std::int32_t chapter, const CModuleVersionRange& expected, const std::vector<std::string>& files) {
        m_files.insert(files.begin(), files.end());
        m_module.SetBrainFunctions(GetBrainFunctions());
        std::vector<std::shared_ptr<CLuaScript>> scripts;
        {
            const CScriptReadWatch watch([&](const std::shared_ptr<CLuaScript>& script) { scripts.push_back(script); });
            m_module.LoadEach(chapter, &expected, m_package, m_faults);
        }
        CheckScriptNames(scripts);
        if (m_scene) m_scene->CheckDefinitions(m_module);
        if (!m_module.GetStartArea().empty())
            CheckPlace(m_module.GetStartPlace().Where(), m_module.GetStartArea(), m_module.GetStartEntry(), "the start");
        for (const std::string& file : files) {
            const std::filesystem::path path(file);
            if (path.extension() != ".drav") continue;
            const std::string name = path.stem().string();
            if (!IsDefinitionFile(name)) {
                const CPlaceFile* place = PlaceFile(name);
                if (place && place->travelMap) CheckMap(name);
                else CheckArea(name);
            }
        }
        CheckSummons();
    }

private:
    void Report(const CDRAVException& failure) { m_report(failure.GetMessage()); }

    std::string Describe(DataFileKind kind, const std::string& file) const {
        return DRAVCommon::NameDataFile(*m_package, kind, DFS_NONE, file);
    }

    // The scripts read, each name they give told where it stands. The files every
    // chapter shares are read with each: their scripts run in each chapter, so each
    // chapter's definitions must hold the names they give.
    void CheckScriptNames(const std::vector<std::shared_ptr<CLuaScript>>& scripts) {
        // A talk state names a state of the partner's conversation: of the
        // definition whose states the script is one of, each state found by its
        // name as play finds it.
        std::vector<std::set<std::string>> stateNames;
        std::map<const CScript*, std::size_t> conversations;
        const auto addConversation = [&](const TalkStateList& states) {
            std::set<std::string>& names = stateNames.emplace_back();
            for (const std::shared_ptr<CTalkState>& state : states) {
                names.insert(state->GetName());
                conversations[state->GetScript().get()] = stateNames.size() - 1;
            }
        };
        for (const auto& [key, monster] : m_module.GetMonsterTemplates()) addConversation(monster->GetTalkStates());
        for (const auto& [key, object] : m_module.GetObjectTemplates()) addConversation(object->GetTalkStates());

        for (const std::shared_ptr<CLuaScript>& script : scripts) {
            for (const ScriptName& found : FindScriptNames(*script)) {
                if (found.kind == ScriptNameKind::Area) {
                    CheckPlace(found.where, found.name, found.entry, found.function);
                } else if (found.kind == ScriptNameKind::TalkState) {
                    // Outside a conversation the talker is known only in play.
                    const auto talk = conversations.find(script.get());
                    if (talk != conversations.end() && !stateNames[talk->second].count(found.name))
                        m_report(found.where + ": " + UnknownNameText(found.function, found.kind, found.name));
                } else if (!ModuleDefinesName(m_module, found.kind, found.name) && !Unread(found.kind)) {
                    m_report(found.where + ": " + UnknownNameText(found.function, found.kind, found.name));
                }
            }
        }
    }

    // Whether a file that would define names of `kind` told why it could not be
    // read: a name of that kind it lacks follows from that.
    bool Unread(ScriptNameKind kind) const {
        const auto failed = [&](DataFileKind fileKind, const char* file) {
            return m_faults.HasFailed(Describe(fileKind, file));
        };
        switch (kind) {
            case ScriptNameKind::Item: return failed(DFK_CHAPTER, "items.drav") || failed(DFK_GLOBAL, "global_items.drav");
            case ScriptNameKind::Quest:
            case ScriptNameKind::QuestOrNone: return failed(DFK_CHAPTER, "quests.drav");
            case ScriptNameKind::JournalEntry: return failed(DFK_CHAPTER, "journal.drav");
            case ScriptNameKind::Spell: return failed(DFK_CHAPTER, "magic.drav") || failed(DFK_GLOBAL, "global_magic.drav");
            case ScriptNameKind::Faction: return failed(DFK_GLOBAL, "global_factions.drav");
            default: return false;
        }
    }

    // A summoned creature the module lacks would fail only when the spell is cast.
    void CheckSummons() {
        for (const auto& [key, spell] : m_module.GetSpells()) {
            for (const std::shared_ptr<CSpellEffect>& effect : spell->GetEffects()) {
                if (effect->GetKind() != EFFECT_SUMMON) continue;
                const auto& summon = static_cast<const CSpellEffectSummon&>(*effect);
                const std::string& monster = summon.GetMonsterKey();
                if (monster.empty() || m_module.FindMonsterTemplate(monster)) continue;
                m_report(summon.GetMonsterPlace().Where() + ": the spell \"" + key + "\" summons the monster \"" +
                         monster + "\", which no file defines");
            }
        }
    }

    // What a journey needs of the chapter's file `name`.drav, read once; null when
    // it cannot be read, which the file's own check tells.
    const CPlaceFile* PlaceFile(const std::string& name) {
        if (m_unreadPlaces.count(name)) return nullptr;
        try {
            return &m_module.GetPlaceFile(name);
        } catch (const CDRAVException& failure) {
            m_unreadPlaces.emplace(name, failure.GetMessage());
            return nullptr;
        }
    }

    // A journey to `area` and its `entry` ("" for the first) that `what` gives at
    // `where`. A file of the chapter that cannot be read is told by its own check,
    // once: not again for each way that leads there.
    void CheckPlace(const std::string& where, const std::string& area, const std::string& entry,
                    const std::string& what) {
        const CPlaceFile* file = PlaceFile(area);
        if (!file) {
            if (!m_files.count(area + ".drav"))
                m_report(where + ": " + what + " leads to \"" + area + "\": " + m_unreadPlaces[area]);
            return;
        }
        if (file->travelMap) return;
        const std::vector<std::string>& entries = file->entryNames;
        if (!entry.empty() && std::find(entries.begin(), entries.end(), entry) == entries.end())
            m_report(where + ": " + what + " leads to the entry \"" + entry + "\" of \"" + area +
                     "\", which has none of that name");
    }

    // A picture or a sound `file` names: one the module lacks would be missed only
    // when shown or played.
    void CheckAsset(const DRAVCommon::CDataFilePlace& place, DRAVCommon::DataFileKind kind, const std::string& name,
                    const std::string& what) {
        try {
            m_package->Open(kind, DFS_NONE, name);
        } catch (const CDRAVException&) {
            m_report(place.Where() + ": " + what + " \"" + name + "\" is not in the module's " +
                     DRAVCommon::DataFileKindName(kind) + " files");
        }
    }

    void CheckMap(const std::string& name) {
        const std::string file = name + ".drav";
        try {
            DRAVCommon::CDataFileReader reader(*m_package, DFK_CHAPTER, DFS_NONE, file);
            const std::shared_ptr<CMap2> map = CMap2::Load(nullptr, reader);
            for (const std::shared_ptr<CMap2Area>& place : map->GetAreas())
                CheckPlace(place->GetEntryPlace().Where(), place->GetEntryArea(), place->GetEntryName(),
                           "the map's place \"" + place->GetName() + "\"");
            CheckAsset(map->GetPicturePlace(), DRAVCommon::DFK_MAP, map->GetPictureName(), "the map's picture");
            CheckAsset(map->GetAreaPicturePlace(), DRAVCommon::DFK_MAP, map->GetAreaPictureName(),
                       "the map's picture of its places");
        } catch (const CDRAVException& failure) {
            Report(failure);
        }
    }

    void CheckArea(const std::string& name) {
        std::vector<std::shared_ptr<CLuaScript>> scripts;
        try {
            CGame game;
            auto area = std::make_shared<CArea>(&game);
            {
                const CScriptReadWatch watch(
                    [&](const std::shared_ptr<CLuaScript>& script) { scripts.push_back(script); });
                area->LoadAreaFile("", name, m_module, AREA_LOAD_FRESH, false);
            }
            for (const std::shared_ptr<CAreaExit>& exit : area->GetExits())
                CheckPlace(exit->destinationPlace.Where(), exit->destinationArea, exit->destinationEntry,
                           "the exit \"" + exit->name + "\"");
            game.AddArea(area);
            game.SetCurrentArea(name);
            if (m_scene) m_scene->CheckArea(m_module, game);
        } catch (const CDRAVException& failure) {
            Report(failure);
        }
        CheckScriptNames(scripts);
    }

    std::shared_ptr<DRAVCommon::CDataFileFactory> m_package;
    const std::function<void(const std::string&)>& m_report;
    CChapterSceneCheck* m_scene;
    CModule m_module;
    DRAVCommon::CDataFileFaults m_faults;
    std::set<std::string> m_files;                      // the chapter's own, by name
    std::map<std::string, std::string> m_unreadPlaces;  // files that fail to read, and why
};

}  // namespace

bool IsDefinitionFile(const std::string& name) { return kDefinitionFiles.count(name) != 0; }

void CheckChapter(std::int32_t chapter, const CModuleVersionRange& expected,
                  const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::vector<std::string>& files, const std::function<void(const std::string&)>& report,
                  CChapterSceneCheck* scene) {
    CChapterCheck(package, report, scene).Run(chapter, expected, files);
}

}  // namespace DRAV
