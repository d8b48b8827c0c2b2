/*
 * Loads one chapter's module: the world files, then magic, items, factions, monsters, quests and
 * the journal, in that order because later files refer to earlier ones. Load stops at the first
 * fault. LoadEach points m_faults at a collector for one load, so each reader reports a fault and
 * goes on. Every file goes through ReadFile, which names it for reports and requires the parse to
 * consume it. Tiles, objects and monsters whose reads failed are still entered, marked unread, so
 * their keys keep resolving.
 */
#include "rules/module.h"

#include <map>
#include <set>
#include <utility>

#include "common/data_file_faults.h"
#include "common/data_file_path.h"
#include "common/data_file_reader.h"
#include "common/exception.h"
#include "rules/definitions/tile_template.h"
#include "rules/vocabulary/read_word.h"
#include "rules/items/item_file.h"
#include "rules/magic/magic_file.h"
#include "rules/monsters/actor_template.h"

namespace DRAV {

namespace {

using DRAVCommon::CDataFileReader;

// Marked noreturn because FailAt is expected not to return, so callers need no code after it.
[[noreturn]] void FailDuplicate(const CDataFileReader& reader, const DRAVCommon::CDataFilePlace& place, const std::string& what,
                                const std::string& key) {
    reader.FailAt(place, DRAV_ERR_BAD_DATA, what + " \"" + key + "\" is defined twice");
}

// Returns the map's raw pointer type, or nullptr when the key is absent.
template <typename Map>
auto FindDefinition(const Map& definitions, const std::string& key) -> decltype(definitions.begin()->second.get()) {
    auto found = definitions.find(key);
    return found == definitions.end() ? nullptr : found->second.get();
}

// A pair of unsigned numbers that must be written as a group.
std::pair<std::uint32_t, std::uint32_t> ReadRequiredPair(CDataFileReader& reader, const std::string& what) {
    // The pair must be written as a group; bare numbers fail here.
    if (!reader.BeginGroup(2, false)) reader.Fail(DRAV_ERR_BAD_DATA, "expected a group ( " + what + " )");
    const std::uint32_t first = reader.ReadUInt();
    const std::uint32_t second = reader.ReadUInt();
    return {first, second};
}

}  // namespace

void CModule::Load(std::int32_t chapter, const CModuleVersionRange* expected,
                   std::shared_ptr<DRAVCommon::CDataFileFactory> package) {
    LoadAll(chapter, expected, std::move(package));
}

void CModule::LoadEach(std::int32_t chapter, const CModuleVersionRange* expected,
                       std::shared_ptr<DRAVCommon::CDataFileFactory> package, DRAVCommon::CDataFileFaults& faults) {
    // m_faults is set only for this load and cleared on both the normal and the throwing path, so
    // a later Load does not report into a collector that may be gone.
    m_faults = &faults;
    try {
        LoadAll(chapter, expected, std::move(package));
    } catch (...) {
        m_faults = nullptr;
        throw;
    }
    m_faults = nullptr;
}

void CModule::LoadAll(std::int32_t chapter, const CModuleVersionRange* expected,
                      std::shared_ptr<DRAVCommon::CDataFileFactory> package) {
    // A missing source fails before any member changes.
    if (!package) throw CDRAVException(DRAV_ERR_BAD_DATA, "no data-file source for chapter " + std::to_string(chapter));
    m_chapter = chapter;
    // The versions are cleared because ReadVersion sets them only when a version element is
    // present.
    m_version = 0;
    m_secondVersion = 0;
    m_package = std::move(package);
    // Items refer to spells, factions and monsters to both, monsters to factions.
    LoadWorld(expected);
    DRAV::LoadMagic(m_spells, *m_package, m_faults);
    DRAV::LoadItems(m_itemTemplates, *m_package, m_spells, m_faults);
    ReadFile(DRAVCommon::DFK_GLOBAL, "global_factions.drav", [&](CDataFileReader& reader) {
        ParseFactions(m_factions, reader);
    });
    LoadMonsters();
    ReadFile(DRAVCommon::DFK_CHAPTER, "quests.drav", [&](CDataFileReader& reader) { ParseQuests(m_quests, reader); });
    ReadFile(DRAVCommon::DFK_CHAPTER, "journal.drav", [&](CDataFileReader& reader) {
        ParseJournal(m_journalTexts, reader);
    });
}

void CModule::ReadFile(DRAVCommon::DataFileKind kind, const std::string& name,
                       const std::function<void(CDataFileReader&)>& parse) {
    // The file's name is built for fault reports; RequireEnd after the parse makes any leftover
    // content a fault.
    DRAVCommon::ReadFile(m_faults, DRAVCommon::NameDataFile(*m_package, kind, DRAVCommon::DFS_NONE, name), [&] {
        CDataFileReader reader(*m_package, kind, DRAVCommon::DFS_NONE, name);
        parse(reader);
        reader.RequireEnd();
    });
}

void CModule::LoadWorld(const CModuleVersionRange* expected) {
    ReadFile(DRAVCommon::DFK_CHAPTER, "world.drav", [&](CDataFileReader& reader) { ParseWorld(reader, expected); });
    ReadFile(DRAVCommon::DFK_GLOBAL, "global_world.drav", [&](CDataFileReader& reader) { ParseWorld(reader, expected); });
    // Every item dropped in play lands in a "pile": missing, it would be found only
    // at the first drop.
    if (!m_objectTemplates.count("pile")) {
        // The fault names the global world file and points at the chapter's file as the other
        // place a pile may stand.
        const std::string file =
            DRAVCommon::NameDataFile(*m_package, DRAVCommon::DFK_GLOBAL, DRAVCommon::DFS_NONE, "global_world.drav");
        DRAVCommon::TellFault(m_faults, CDRAVException(DRAV_ERR_BAD_DATA,
                                             file + ": no object \"pile\" is defined for dropped items, here or in " +
                                                 DRAVCommon::NameDataFile(*m_package, DRAVCommon::DFK_CHAPTER,
                                                                          DRAVCommon::DFS_NONE, "world.drav")));
    }
}

void CModule::LoadMonsters() {
    // Where each definition was last read, and the keys others build on.
    std::map<std::string, DRAVCommon::CDataFilePlace> places;
    std::set<std::string> bases;
    // The chapter's definitions come second, so they override the global ones.
    for (const auto& [kind, name] : {std::pair{DRAVCommon::DFK_GLOBAL, "global_monsters.drav"},
                                     std::pair{DRAVCommon::DFK_CHAPTER, "monsters.drav"}}) {
        ReadFile(kind, name, [&](CDataFileReader& reader) {
            for (const auto& [definition, place] : ParseMonsters(reader)) {
                // The chapter file is read second, so its place for a key overwrites the global
                // one.
                places[definition->GetKey()] = place;
                bases.insert(definition->GetBases().begin(), definition->GetBases().end());
            }
        });
    }
    // A definition that is not only a base for others is made into actors: one that
    // cannot be fails here, naming its file, rather than at some later spawn.
    for (const auto& [key, definition] : m_monsterTemplates) {
        if (bases.count(key)) continue;
        try {
            definition->Validate();
        } catch (const CDRAVException& error) {
            // The fault is reported at the place where the definition was last read.
            const DRAVCommon::CDataFilePlace& place = places[key];
            DRAVCommon::TellFault(m_faults, CDRAVException(error.GetCode(), place.Where() + ": " + error.GetMessage()));
        }
    }
}

std::vector<std::pair<std::shared_ptr<const CActorTemplate>, DRAVCommon::CDataFilePlace>> CModule::ParseMonsters(
    CDataFileReader& reader) {
    std::vector<std::pair<std::shared_ptr<const CActorTemplate>, DRAVCommon::CDataFilePlace>> read;
    reader.BeginBlock("monsters");
    DRAVCommon::CDataFilePlace place;
    const auto enter = [&](std::shared_ptr<CActorTemplate> definition) {
        read.emplace_back(definition, place);
        const std::string key = definition->GetKey();
        // insert_or_assign lets a later definition replace an earlier one with the same key:
        // chapter monsters override global ones, with no duplicate fault as for tiles.
        m_monsterTemplates.insert_or_assign(key, std::move(definition));
    };
    DRAVCommon::ReadEachElement(
        reader, m_faults,
        [&] {
            place = reader.Place();
            if (!reader.IsBlock("monster2")) reader.Fail(DRAV_ERR_BAD_DATA, "expected <monster2>");
            enter(std::make_shared<CActorTemplate>(reader, *this));
        },
        [&](const std::string& key) {
            // A definition that failed but whose key is known is entered as an unread placeholder;
            // with no key nothing is entered.
            if (!key.empty()) enter(CActorTemplate::MakeUnread(key));
        });
    reader.EndBlock();
    return read;
}

void CModule::ParseWorld(CDataFileReader& reader, const CModuleVersionRange* expected) {
    reader.BeginBlock("world");
    // In a check a fault in one part leaves the others read.
    const auto part = [&](const std::function<void()>& read) {
        DRAVCommon::ReadElement(reader, m_faults, read, [](const std::string&) {});
    };
    // Version and start-up are optional; tiles and then objects must follow in that order.
    if (reader.IsBlock("version")) part([&] { ReadVersion(reader, expected); });
    if (reader.IsBlock("startup")) part([&] { ReadStartup(reader); });
    part([&] { ReadTiles(reader); });
    part([&] { ReadObjectDefinitions(reader); });
    reader.EndBlock();
}

void CModule::ReadVersion(CDataFileReader& reader, const CModuleVersionRange* expected) {
    const CModuleVersion read = ReadModuleVersion(reader);
    const std::string& identifier = read.identifier;
    const std::string file = read.identifierPlace.Where();
    const std::string number = read.versionPlace.Where();
    m_version = read.version;
    m_secondVersion = read.second;
    // With no expected range the version is stored but not checked. Only the first mismatch is
    // reported: identifier, then too new, then too old.
    if (!expected) return;
    if (identifier != expected->identifier)
        DRAVCommon::TellFault(m_faults, CDRAVException(DRAV_ERR_BAD_DATA, file + ": module \"" + identifier + "\" is not \"" +
                                                                    expected->identifier + "\""));
    else if (m_version > expected->maxVersion)
        DRAVCommon::TellFault(m_faults, CDRAVException(DRAV_ERR_MODULE_TOO_NEW, number + ": module version " +
                                                                          std::to_string(m_version) + " is above " +
                                                                          std::to_string(expected->maxVersion)));
    else if (m_version < expected->minVersion)
        DRAVCommon::TellFault(m_faults, CDRAVException(DRAV_ERR_MODULE_TOO_OLD, number + ": module version " +
                                                                          std::to_string(m_version) + " is below " +
                                                                          std::to_string(expected->minVersion)));
}

void CModule::ReadStartup(CDataFileReader& reader) {
    // Both world files are read, so a second start-up, or heads already present, is refused.
    if (m_startupRead || !m_maleHeads.empty())
        reader.Fail(DRAV_ERR_BAD_DATA, "the start-up is already given by another world file");
    m_startupRead = true;
    reader.BeginBlock("startup");
    m_startPlace = reader.Place();
    m_startArea = reader.ReadWord();
    m_startEntry = reader.ReadWord();
    // The date may stand bare or in a group.
    reader.BeginGroup(3, false);
    // A day of the calendar's 360, an hour of 24.
    m_startYear = reader.ReadUInt(0, kMostStartYear, "a year");
    m_startDay = reader.ReadUInt(0, 359, "a day of the year");
    m_startHour = reader.ReadUInt(0, 23, "an hour");
    ReadHeads(reader, "male", m_maleHeads);
    ReadHeads(reader, "female", m_femaleHeads);
    if (reader.IsBlock("import")) ReadImports(reader);
    reader.EndBlock();
}

void CModule::ReadHeads(CDataFileReader& reader, const std::string& element, HeadList& heads) {
    reader.BeginBlock(element);
    while (!reader.AtBlockEnd()) {
        reader.BeginBlock("head");
        auto head = std::make_shared<CHeadInfo>();
        head->text = reader.ReadQuoted();
        // The place of the word is taken from its token start before the word is consumed.
        head->place = reader.Place(reader.GetTokenStart());
        head->word = reader.ReadWord();
        reader.EndBlock();
        heads.push_back(std::move(head));
    }
    reader.EndBlock();
}

void CModule::ReadImports(CDataFileReader& reader) {
    reader.BeginBlock("import");
    while (!reader.AtBlockEnd()) m_imports.insert_or_assign(KeptWord(reader, reader.ReadWordOrEmpty(), "an imported tag"), 1);
    reader.EndBlock();
}

void CModule::ReadTiles(CDataFileReader& reader) {
    reader.BeginBlock("tiles");
    // What a tile that failed read of itself stands in for it.
    std::shared_ptr<CTileTemplate> tile;
    DRAVCommon::ReadEachElement(
        reader, m_faults,
        [&] {
            // Cleared for each element, so a failed multitile, or one that is not a tile, does not
            // bring back the previous tile.
            tile.reset();
            if (reader.IsBlock("tile")) {
                const DRAVCommon::CDataFilePlace place = reader.Place();
                tile = std::make_shared<CTileTemplate>();
                tile->Load(reader);
                // Passing tile by value moves it out, leaving tile null, so a duplicate-key
                // failure enters nothing extra in the fallback.
                AddTile(reader, place, std::move(tile));
            } else if (reader.IsBlock("multitile")) {
                ReadMultitile(reader);
            } else {
                reader.Fail(DRAV_ERR_BAD_DATA, "expected <tile> or <multitile>");
            }
        },
        [&](const std::string&) {
            // Only a tile whose read began and got a key is entered; emplace keeps any tile
            // already under that key.
            if (!tile || tile->GetKey().empty()) return;
            tile->MarkUnread();
            m_tileTemplates.emplace(tile->GetKey(), std::move(tile));
        });
    reader.EndBlock();
}

void CModule::ReadMultitile(CDataFileReader& reader) {
    const DRAVCommon::CDataFilePlace place = reader.Place();
    reader.BeginBlock("multitile");
    const std::string baseKey = reader.ReadWordOrEmpty();
    const auto [across, down] = ReadRequiredPair(reader, "pieces across and down");
    // Each count must lie from 1 to kMostTileCells.
    if (across < 1 || down < 1 || across > kMostTileCells || down > kMostTileCells)
        reader.FailAt(place, DRAV_ERR_BAD_DATA,
                      "multitile \"" + baseKey + "\" has " + std::to_string(across) + " x " + std::to_string(down) +
                          " pieces; a multitile has 1 to " + std::to_string(kMostTileCells) + " each way");
    const std::string name = reader.ReadQuoted();
    const DRAVCommon::CDataFilePlace graphicPlace = reader.Place(reader.GetTokenStart());
    const std::string graphicBase = reader.ReadWordOrEmpty();
    const auto [width, depth] = ReadRequiredPair(reader, "piece width and depth");
    // Neither many pieces nor large ones: each piece is a tile of its own.
    if (width < 1 || depth < 1 || width > kMostTileCells || depth > kMostTileCells)
        reader.FailAt(place, DRAV_ERR_BAD_DATA,
                      "multitile \"" + baseKey + "\" has pieces of " + std::to_string(width) + " x " +
                          std::to_string(depth) + " cells; a piece covers 1 to " + std::to_string(kMostTileCells) +
                          " each way");
    // An empty file end gets the same message as a bad word, rather than failing inside GetToken.
    if (reader.AtEnd()) reader.Fail(DRAV_ERR_BAD_DATA, "expected floor, empty, solid, door or block");
    const TileKind kind = ParseTileKind(reader.GetToken());
    if (kind == TILE_INVALID) reader.Fail(DRAV_ERR_BAD_DATA, "expected floor, empty, solid, door or block");
    reader.Advance();
    reader.EndBlock();

    // Each piece becomes a tile keyed base#x#y: base "wall" with 2 across and 1 down gives
    // "wall#0#0" and "wall#1#0", with graphics named the same way.
    for (std::uint32_t x = 0; x < across; ++x) {
        for (std::uint32_t y = 0; y < down; ++y) {
            const std::string suffix = "#" + std::to_string(x) + "#" + std::to_string(y);
            AddTile(reader, place, std::make_shared<CTileTemplate>(baseKey + suffix, name, kind, graphicBase + suffix,
                                                                   width, depth, graphicPlace));
        }
    }
}

void CModule::AddTile(const CDataFileReader& reader, const DRAVCommon::CDataFilePlace& place,
                      std::shared_ptr<CTileTemplate> tile) {
    const std::string key = tile->GetKey();
    // emplace refuses a key already present, so a second tile of the same key fails at the place
    // of its element.
    if (!m_tileTemplates.emplace(key, std::move(tile)).second) FailDuplicate(reader, place, "tile", key);
}

void CModule::ReadObjectDefinitions(CDataFileReader& reader) {
    reader.BeginBlock("objectdefs");
    // What an object that failed read of itself stands in for it.
    std::shared_ptr<CObjectTemplate> definition;
    DRAVCommon::ReadEachElement(
        reader, m_faults,
        [&] {
            if (!reader.IsBlock("object")) reader.Fail(DRAV_ERR_BAD_DATA, "expected <object>");
            const DRAVCommon::CDataFilePlace place = reader.Place();
            definition = std::make_shared<CObjectTemplate>();
            definition->Load(reader);
            const std::string key = definition->GetKey();
            if (!m_objectTemplates.emplace(key, std::move(definition)).second)
                FailDuplicate(reader, place, "object", key);
        },
        [&](const std::string&) {
            // As with tiles, only a definition that got a key is entered, marked unread.
            if (!definition || definition->GetKey().empty()) return;
            definition->MarkUnread();
            m_objectTemplates.emplace(definition->GetKey(), std::move(definition));
        });
    reader.EndBlock();
}

// Returns nullptr for an unknown key; the module keeps ownership of the template.
const CTileTemplate* CModule::FindTileTemplate(const std::string& key) const {
    return FindDefinition(m_tileTemplates, key);
}

const CObjectTemplate* CModule::FindObjectTemplate(const std::string& key) const {
    return FindDefinition(m_objectTemplates, key);
}

const CActorTemplate* CModule::FindMonsterTemplate(const std::string& key) const {
    return FindDefinition(m_monsterTemplates, key);
}

}  // namespace DRAV
