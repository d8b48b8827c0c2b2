#include "engine/check/chapter_check.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "common/data_file_path.h"
#include "common/data_file_reader.h"
#include "common/data_file_word_place.h"
#include "common/exception.h"
#include "engine/brain/brain_functions.h"
#include "engine/check/element_words.h"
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
        : m_package(package), m_report(report), m_scene(scene) {}

    void Run(std::int32_t chapter, const CModuleVersionRange& expected, const std::vector<std::string>& files) {
        m_module.SetBrainFunctions(GetBrainFunctions());
        std::vector<std::shared_ptr<CLuaScript>> scripts;
        {
            const CScriptReadWatch watch([&](const std::shared_ptr<CLuaScript>& script) { scripts.push_back(script); });
            m_module.LoadEach(chapter, &expected, m_package, [&](const CDRAVException& failure) { Report(failure); });
        }
        CheckScriptNames(scripts);
        if (m_scene) m_scene->CheckDefinitions(m_module);
        if (!m_module.GetStartArea().empty())
            CheckPlace("world.drav", m_module.GetStartArea(), m_module.GetStartEntry(), "the start");
        for (const std::string& file : files) {
            const std::filesystem::path path(file);
            if (path.extension() != ".drav") continue;
            const std::string name = path.stem().string();
            if (!kDefinitionFiles.count(name)) {
                if (m_module.IsTravelMap(name)) CheckMap(name);
                else CheckArea(name);
            }
        }
        CheckFactions(DFK_GLOBAL, "global_monsters.drav");
        CheckFactions(DFK_CHAPTER, "monsters.drav");
        CheckSummons();
    }

private:
    void Report(const CDRAVException& failure) { m_report(failure.GetMessage()); }

    std::string Describe(DataFileKind kind, const std::string& file) const {
        return DRAVCommon::NameDataFile(*m_package, kind, DFS_NONE, file);
    }

    // The chapter file's text; "" when it cannot be read, as its load has told.
    std::string Text(DataFileKind kind, const std::string& file) const {
        try {
            const std::shared_ptr<DRAVCommon::ByteVector> bytes = m_package->ReadAll(kind, DFS_NONE, file);
            return std::string(bytes->begin(), bytes->end());
        } catch (const CDRAVException&) {
            return {};
        }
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
                    CheckPlace("", found.name, found.entry, found.function, found.where);
                } else if (found.kind == ScriptNameKind::TalkState) {
                    // Outside a conversation the talker is known only in play.
                    const auto talk = conversations.find(script.get());
                    if (talk != conversations.end() && !stateNames[talk->second].count(found.name))
                        m_report(found.where + ": " + UnknownNameText(found.function, found.kind, found.name));
                } else if (!ModuleDefinesName(m_module, found.kind, found.name)) {
                    m_report(found.where + ": " + UnknownNameText(found.function, found.kind, found.name));
                }
            }
        }
    }

    // A monster's faction the module lacks would leave it of none, unseen.
    void CheckFactions(DataFileKind kind, const std::string& file) {
        for (const ElementWord& faction : FindElementWords(Text(kind, file), "<faction>"))
            if (!FindFaction(m_module.GetFactions(), faction.word))
                m_report(Describe(kind, file) + ":" + std::to_string(faction.line) + ": the faction \"" +
                         faction.word + "\", which no file defines");
    }

    // A summoned creature the module lacks would fail only when the spell is cast.
    void CheckSummons() {
        for (const auto& [key, spell] : m_module.GetSpells()) {
            for (const std::shared_ptr<CSpellEffect>& effect : spell->GetEffects()) {
                if (effect->GetKind() != EFFECT_SUMMON) continue;
                const std::string& monster = static_cast<const CSpellEffectSummon&>(*effect).GetMonsterKey();
                if (monster.empty() || m_module.FindMonsterTemplate(monster)) continue;
                // The chapter's spell stands before the shared one of its key.
                std::string where = WhereWord("magic.drav", monster);
                if (where == Describe(DFK_CHAPTER, "magic.drav"))
                    where = DRAVCommon::WhereWord(*m_package, DFK_GLOBAL, DFS_NONE, "global_magic.drav", monster);
                m_report(where + ": the spell \"" + key + "\" summons the monster \"" + monster +
                         "\", which no file defines");
            }
        }
    }

    std::string WhereWord(const std::string& file, const std::string& word) const {
        return DRAVCommon::WhereWord(*m_package, DFK_CHAPTER, DFS_NONE, file, word);
    }

    // `at` names the place where known, else the name is found again in the file.
    void CheckPlace(const std::string& file, const std::string& area, const std::string& entry, const std::string& what,
                    const std::string& at = "") {
        try {
            if (m_module.IsTravelMap(area)) return;
            const std::vector<std::string>& entries = m_module.GetAreaEntryNames(area);
            if (!entry.empty() && std::find(entries.begin(), entries.end(), entry) == entries.end())
                m_report((at.empty() ? WhereWord(file, entry) : at) + ": " + what + " leads to the entry \"" + entry +
                         "\" of \"" + area + "\", which has none of that name");
        } catch (const CDRAVException& failure) {
            m_report((at.empty() ? WhereWord(file, area) : at) + ": " + what + " leads to \"" + area +
                     "\": " + failure.GetMessage());
        }
    }

    // A picture or a sound `file` names: one the module lacks would be missed only
    // when shown or played.
    void CheckAsset(const std::string& file, DRAVCommon::DataFileKind kind, const std::string& name,
                    const std::string& what) {
        try {
            m_package->Open(kind, DFS_NONE, name);
        } catch (const CDRAVException&) {
            m_report(WhereWord(file, "\"" + name + "\"") + ": " + what + " \"" + name + "\" is not in the module's " +
                     DRAVCommon::DataFileKindName(kind) + " files");
        }
    }

    void CheckMap(const std::string& name) {
        const std::string file = name + ".drav";
        try {
            DRAVCommon::CDataFileReader reader(*m_package, DFK_CHAPTER, DFS_NONE, file);
            const std::shared_ptr<CMap2> map = CMap2::Load(nullptr, reader);
            for (const std::shared_ptr<CMap2Area>& place : map->GetAreas())
                CheckPlace(file, place->GetEntryArea(), place->GetEntryName(), "the map's place \"" + place->GetName() + "\"");
            CheckAsset(file, DRAVCommon::DFK_MAP, map->GetPictureName(), "the map's picture");
            CheckAsset(file, DRAVCommon::DFK_MAP, map->GetAreaPictureName(), "the map's picture of its places");
        } catch (const CDRAVException& failure) {
            Report(failure);
        }
    }

    void CheckArea(const std::string& name) {
        const std::string file = name + ".drav";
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
                CheckPlace(file, exit->destinationArea, exit->destinationEntry, "the exit \"" + exit->name + "\"");
            for (const std::shared_ptr<CAreaSoundInfo>& sound : area->GetSounds())
                CheckAsset(file, DRAVCommon::DFK_AUDIO, sound->name, "the sound");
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
};

}  // namespace

void CheckChapter(std::int32_t chapter, const CModuleVersionRange& expected,
                  const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::vector<std::string>& files, const std::function<void(const std::string&)>& report,
                  CChapterSceneCheck* scene) {
    CChapterCheck(package, report, scene).Run(chapter, expected, files);
}

}  // namespace DRAV
