/*
 * Loads the chapter's item definitions and the global ones into one template map, then adds the
 * potions, scrolls and wands derived from the spells. ParseItems walks the "item" blocks, building
 * a template from each. It rejects a key seen before and records where each key stood, so a second
 * definition can name the first. LoadItems shares one place map across both files, so a duplicate
 * between files is caught too. The spell items come last and replace any same-keyed template.
 */
#include "rules/items/item_file.h"

#include <memory>
#include <utility>

#include "common/data_file_path.h"
#include "common/exception.h"
#include "rules/vocabulary/actor_class.h"
#include "rules/vocabulary/skills.h"

namespace DRAV {

void ParseItems(ItemTemplateMap& items, DRAVCommon::CDataFileReader& reader, const SpellMap& spells,
                ItemPlaces* places, DRAVCommon::CDataFileFaults* faults) {
    reader.BeginBlock("items");
    DRAVCommon::ReadEachElement(
        reader, faults,
        [&] {
            if (!reader.IsBlock("item")) reader.Fail(DRAV_ERR_BAD_DATA, "expected <item> or </items>");
            reader.BeginBlock("item");
            // The place is taken just inside the block, where the key stands, so a duplicate is
            // reported at its key.
            DRAVCommon::CDataFilePlace place = reader.Place();
            auto itemTemplate = std::make_shared<CItemTemplate>(reader, spells);
            const std::string key = itemTemplate->GetKey();
            // On a duplicate the first template stays in the map and the new one is dropped.
            if (!items.emplace(key, std::move(itemTemplate)).second) {
                // Without a place map, a default iterator stands in and is never compared or
                // dereferenced, because of the check on `places` below.
                const auto first = places ? places->find(key) : ItemPlaces::iterator();
                reader.FailAt(place, DRAV_ERR_BAD_DATA,
                              "item \"" + key + "\" is defined twice" +
                                  (places && first != places->end() ? ", first at " + first->second.Where() : ""));
            }
            // emplace never overwrites, so the place kept is always the first definition's.
            if (places) places->emplace(key, std::move(place));
            reader.EndBlock();
        },
        [&](const std::string& key) {
            // A definition that failed still leaves its key, so references to it resolve to an
            // empty template. The call does not displace a template already under that key.
            if (!key.empty()) items.emplace(key, std::make_shared<CItemTemplate>(key));
        });
    reader.EndBlock();
}

void MakeSpellItem(ItemTemplateMap& items, ItemKind kind, const CSpell& spell) {
    auto itemTemplate = std::make_shared<CItemTemplate>(kind, spell);
    const std::string key = itemTemplate->GetKey();
    // Unlike file definitions, a spell item silently replaces an existing template.
    items.insert_or_assign(key, std::move(itemTemplate));
}

void MakeSpellItems(ItemTemplateMap& items, const SpellMap& spells) {
    for (const auto& [key, spell] : spells) {
        if (!spell) continue;
        if (spell->HasFlag(SPELL_POTION)) MakeSpellItem(items, ITEM_POTION, *spell);
        if (spell->HasFlag(SPELL_WAND)) MakeSpellItem(items, ITEM_WAND, *spell);
        const SkillId school = spell->GetSchool();
        // The range check stands before GetSkillInfo, and && stops at the first false test, so no
        // school outside the skill table is ever looked up.
        if (school != SKILL_NONE && school != spell->GetSecondSkill() && school >= 0 && school < kSkillCount &&
            GetSkillInfo(school).skillClass == CLASS_SPELLCASTER && !spell->HasFlag(SPELL_NOMANUAL))
            MakeSpellItem(items, ITEM_SCROLL, *spell);
    }
}

void LoadItems(ItemTemplateMap& items, DRAVCommon::CDataFileFactory& source, const SpellMap& spells,
               DRAVCommon::CDataFileFaults* faults) {
    // Local to one load, so the duplicate check spans both files but not separate loads.
    ItemPlaces places;
    for (auto [kind, name] : {std::pair{DRAVCommon::DFK_CHAPTER, "items.drav"},
                              std::pair{DRAVCommon::DFK_GLOBAL, "global_items.drav"}}) {
        DRAVCommon::ReadFile(faults, DRAVCommon::NameDataFile(source, kind, DRAVCommon::DFS_NONE, name), [&] {
            DRAVCommon::CDataFileReader reader(source, kind, DRAVCommon::DFS_NONE, name);
            ParseItems(items, reader, spells, &places, faults);
            reader.RequireEnd();
        });
    }
    // Run after both files, so a spell item overrides a file item of the same generated key.
    MakeSpellItems(items, spells);
}

}  // namespace DRAV
