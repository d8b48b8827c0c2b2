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
#include "engine/check/talk_blocks.h"
#include "rules/definitions/travel_map.h"
#include "rules/magic/spell_effects_conjure.h"
#include "rules/module.h"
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

// The files every chapter shares: their scripts run in each chapter, so each
// chapter's definitions must hold the names they give.
const std::vector<std::string> kGlobalFiles = {"global_world.drav", "global_factions.drav", "global_monsters.drav",
                                               "global_items.drav", "global_magic.drav"};

class CChapterCheck {
public:
    CChapterCheck(const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::function<void(const std::string&)>& report)
        : m_package(package), m_report(report), m_faults([this](const CDRAVException& failure) { Report(failure); }) {}

    void Run(std::int32_t chapter, const CModuleVersionRange& expected, const std::vector<std::string>& files) {
        m_files.insert(files.begin(), files.end());
        m_module.SetBrainFunctions(GetBrainFunctions());
        m_module.LoadEach(chapter, &expected, m_package, m_faults);
        if (!m_module.GetStartArea().empty())
            CheckPlace(m_module.GetStartPlace(), m_module.GetStartArea(), m_module.GetStartEntry(), "the start");
        for (const std::string& file : files) {
            const std::filesystem::path path(file);
            if (path.extension() != ".drav") continue;
            const std::string name = path.stem().string();
            if (!IsDefinitionFile(name)) {
                const CPlaceFile* place = PlaceFile(name);
                if (place && place->travelMap) CheckMap(name);
                else CheckArea(name);
            }
            CheckScriptNames(DFK_CHAPTER, file);
        }
        for (const std::string& file : kGlobalFiles) CheckScriptNames(DFK_GLOBAL, file);
        CheckSummons();
    }

private:
    void Report(const CDRAVException& failure) { m_report(failure.GetMessage()); }

    std::string Describe(DataFileKind kind, const std::string& file) const {
        return DRAVCommon::NameDataFile(*m_package, kind, DFS_NONE, file);
    }

    // The chapter file's text; "" when it cannot be read, as its load has told.
    std::string Text(DataFileKind kind, const std::string& file) const {
        // Read straight into the text: a copy of the bytes beside it would double
        // what the check holds of its largest file.
        try {
            const std::shared_ptr<std::istream> stream = m_package->Open(kind, DFS_NONE, file);
            stream->seekg(0, std::ios::end);
            const std::streamoff size = stream->tellg();
            stream->seekg(0, std::ios::beg);
            std::string text(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
            if (!stream->read(text.data(), static_cast<std::streamsize>(text.size()))) return {};
            return text;
        } catch (const CDRAVException&) {
            return {};
        }
    }

    void CheckScriptNames(DataFileKind kind, const std::string& file) {
        const std::string text = Text(kind, file);
        const std::vector<TalkBlock> talks = FindTalkBlocks(text);
        for (const ScriptName& found : FindScriptNames(text)) {
            const std::string where = Describe(kind, file) + ":" + std::to_string(found.line);
            if (found.kind == ScriptNameKind::Area) {
                CheckPlace({Describe(kind, file), found.line}, found.name, found.entry, found.function);
                continue;
            }
            if (found.kind == ScriptNameKind::TalkState) {
                // Outside a conversation the talker is known only in play.
                const TalkBlock* talk = FindTalkBlockAt(talks, found.offset);
                if (talk && !talk->states.count(found.name))
                    m_report(where + ": " + found.function + " names the talk state \"" + found.name +
                             "\", which its conversation lacks");
                continue;
            }
            const auto [defined, noun] = Defines(found);
            if (!defined)
                m_report(where + ": " + found.function + " names the " + noun + " \"" + found.name +
                         "\", which no file defines");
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

    // Whether the module defines what `found` names, or a file that would has
    // told why it could not be read: nothing more follows from that.
    std::pair<bool, const char*> Defines(const ScriptName& found) const {
        switch (found.kind) {
            case ScriptNameKind::Item:
                return {m_module.GetItemTemplates().count(found.name) != 0 || Failed("items.drav", "global_items.drav"),
                        "item"};
            case ScriptNameKind::Quest:
                return {m_module.GetQuests().count(found.name) != 0 || Failed("quests.drav"), "quest"};
            case ScriptNameKind::Spell:
                return {FindSpell(m_module.GetSpells(), found.name) != nullptr || Failed("magic.drav", "global_magic.drav"),
                        "spell"};
            case ScriptNameKind::Faction:
                return {FindFaction(m_module.GetFactions(), found.name) != nullptr || Failed("", "global_factions.drav"),
                        "faction"};
            default: return {true, ""};
        }
    }

    // Whether the chapter's file `own` or the shared `shared` failed to read.
    bool Failed(const std::string& own, const std::string& shared = "") const {
        return (!own.empty() && m_faults.HasFailed(Describe(DFK_CHAPTER, own))) ||
               (!shared.empty() && m_faults.HasFailed(Describe(DFK_GLOBAL, shared)));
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
    // `place`. A file of the chapter that cannot be read is told by its own check,
    // once: not again for each way that leads there.
    void CheckPlace(const DRAVCommon::CDataFilePlace& place, const std::string& area, const std::string& entry,
                    const std::string& what) {
        const CPlaceFile* file = PlaceFile(area);
        if (!file) {
            if (!m_files.count(area + ".drav"))
                m_report(place.Where() + ": " + what + " leads to \"" + area + "\": " + m_unreadPlaces[area]);
            return;
        }
        if (file->travelMap) return;
        const std::vector<std::string>& entries = file->entryNames;
        if (!entry.empty() && std::find(entries.begin(), entries.end(), entry) == entries.end())
            m_report(place.Where() + ": " + what + " leads to the entry \"" + entry + "\" of \"" + area +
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
                CheckPlace(place->GetEntryPlace(), place->GetEntryArea(), place->GetEntryName(),
                           "the map's place \"" + place->GetName() + "\"");
            CheckAsset(map->GetPicturePlace(), DRAVCommon::DFK_MAP, map->GetPictureName(), "the map's picture");
            CheckAsset(map->GetAreaPicturePlace(), DRAVCommon::DFK_MAP, map->GetAreaPictureName(),
                       "the map's picture of its places");
        } catch (const CDRAVException& failure) {
            Report(failure);
        }
    }

    void CheckArea(const std::string& name) {
        const std::string file = name + ".drav";
        try {
            CGame game;
            CArea area(&game);
            area.LoadAreaFile("", name, m_module, AREA_LOAD_FRESH, false);
            for (const std::shared_ptr<CAreaExit>& exit : area.GetExits())
                CheckPlace(exit->destinationPlace, exit->destinationArea, exit->destinationEntry,
                           "the exit \"" + exit->name + "\"");
            for (const std::shared_ptr<CAreaSoundInfo>& sound : area.GetSounds())
                CheckAsset(sound->place, DRAVCommon::DFK_AUDIO, sound->name, "the sound");
        } catch (const CDRAVException& failure) {
            Report(failure);
        }
    }

    std::shared_ptr<DRAVCommon::CDataFileFactory> m_package;
    const std::function<void(const std::string&)>& m_report;
    CModule m_module;
    DRAVCommon::CDataFileFaults m_faults;
    std::set<std::string> m_files;         // the chapter's own, by name
    std::map<std::string, std::string> m_unreadPlaces;  // files that fail to read, and why
};

}  // namespace

bool IsDefinitionFile(const std::string& name) { return kDefinitionFiles.count(name) != 0; }

void CheckChapter(std::int32_t chapter, const CModuleVersionRange& expected,
                  const std::shared_ptr<DRAVCommon::CDataFileFactory>& package,
                  const std::vector<std::string>& files, const std::function<void(const std::string&)>& report) {
    CChapterCheck(package, report).Run(chapter, expected, files);
}

}  // namespace DRAV
