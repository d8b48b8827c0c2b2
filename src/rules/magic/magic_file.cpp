/*
 * Loads spells from the chapter's magic file and the global one into a spell map. Plain spells are
 * rejected on duplicate keys, while multispells expand into one spell per instance. The expanded
 * spells replace anything already under their keys. After both files, the built-in powers are
 * added. Every ongoing effect is then checked for a reference to a spell the map lacks.
 */
#include "rules/magic/magic_file.h"

#include <memory>
#include <vector>

#include "common/data_file_path.h"
#include "common/exception.h"
#include "rules/magic/spell_effects_conjure.h"

namespace DRAV {

void ParseMagic(SpellMap& spells, DRAVCommon::CDataFileReader& reader, DRAVCommon::CDataFileFaults* faults) {
    reader.BeginBlock("magic");
    // Spells sit inside a "spells" block within "magic", so both blocks are closed at the end.
    reader.BeginBlock("spells");
    DRAVCommon::ReadEachElement(
        reader, faults,
        [&] {
            if (reader.IsBlock("spell")) {
                const DRAVCommon::CDataFilePlace place = reader.Place();
                auto spell = std::make_shared<CSpell>(reader);
                // A duplicate plain spell keeps the first one and is reported at the second's
                // opening tag.
                if (!spells.emplace(spell->GetKey(), spell).second)
                    reader.FailAt(place, DRAV_ERR_BAD_DATA, "spell \"" + spell->GetKey() + "\" is defined twice");
            } else if (reader.IsBlock("multispell")) {
                ParseMultiSpell(spells, reader);
            } else {
                reader.Fail(DRAV_ERR_BAD_DATA, "expected <spell> or <multispell>");
            }
        },
        [&](const std::string& key) {
            // A spell that failed to read leaves an empty spell under its key, so later references
            // still find something.
            if (!key.empty()) spells.emplace(key, std::make_shared<CSpell>(key));
        });
    reader.EndBlock();
    reader.EndBlock();
}

void ParseMultiSpell(SpellMap& spells, DRAVCommon::CDataFileReader& reader) {
    const DRAVCommon::CDataFilePlace place = reader.Place();
    reader.BeginBlock("multispell");
    std::vector<CSpellInstance> instances;
    while (reader.IsBlock("instance")) instances.emplace_back().Read(reader);
    CSpell body(reader);
    // Only powers may be multispells; the failure points at the multispell's opening tag.
    if (!body.HasFlag(SPELL_POWER)) reader.FailAt(place, DRAV_ERR_BAD_DATA, "multispell \"" + body.GetKey() + "\" is not a power");
    for (std::size_t i = 0; i < instances.size(); ++i) {
        std::shared_ptr<CSpell> spell;
        try {
            spell = CSpell::MakeInstance(static_cast<std::int32_t>(i), instances[i], body);
        } catch (const CDRAVException& error) {
            // Errors from building an instance are reported at the multispell's place under the
            // original code and message.
            reader.FailAt(place, error.GetCode(), error.GetMessage());
        }
        // Instances replace existing spells silently, unlike plain spells.
        spells.insert_or_assign(spell->GetKey(), spell);
    }
    reader.EndBlock();
}

void AddBuiltinPowers(SpellMap& spells) {
    std::shared_ptr<CSpell> sneak = MakeSneakPower();
    spells.insert_or_assign(sneak->GetKey(), sneak);
}

void CheckSpellReferences(const SpellMap& spells, DRAVCommon::CDataFileFaults* faults) {
    for (const auto& [key, spell] : spells) {
        for (const std::shared_ptr<CSpellEffect>& effect : spell->GetEffects()) {
            if (effect->GetKind() != EFFECT_ONGOING) continue;
            // The kind tag is trusted to mean the effect is the ongoing subclass.
            const auto& ongoing = static_cast<const CSpellEffectOngoing&>(*effect);
            if (FindSpell(spells, ongoing.GetSpellKey())) continue;
            const DRAVCommon::CDataFilePlace& place = ongoing.GetSpellPlace();
            // Each unresolved reference is reported separately; the location prefix is left off
            // when the reference has no file.
            DRAVCommon::TellFault(faults, CDRAVException(DRAV_ERR_BAD_DATA, (place.file.empty() ? "" : place.Where() + ": ") +
                                                                        "spell \"" + key + "\" carries the unknown spell \"" +
                                                                        ongoing.GetSpellKey() + "\""));
        }
    }
}

void LoadMagic(SpellMap& spells, DRAVCommon::CDataFileFactory& source, DRAVCommon::CDataFileFaults* faults) {
    for (auto [kind, name] : {std::pair{DRAVCommon::DFK_CHAPTER, "magic.drav"},
                              std::pair{DRAVCommon::DFK_GLOBAL, "global_magic.drav"}}) {
        DRAVCommon::ReadFile(faults, DRAVCommon::NameDataFile(source, kind, DRAVCommon::DFS_NONE, name), [&] {
            DRAVCommon::CDataFileReader reader(source, kind, DRAVCommon::DFS_NONE, name);
            ParseMagic(spells, reader, faults);
            reader.RequireEnd();
        });
    }
    // Added after both files, so a file spell with the built-in key is replaced.
    AddBuiltinPowers(spells);
    // Run last, so references to built-in powers and to spells from either file all resolve.
    CheckSpellReferences(spells, faults);
}

}  // namespace DRAV
