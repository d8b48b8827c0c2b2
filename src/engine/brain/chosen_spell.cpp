/*
 * Keeps an AI's spell choice across a save by the spell's key; Load only holds the key, and
 * TakeUpSaved later matches it against the actor's own spells.
 */
#include "engine/brain/chosen_spell.h"

#include <utility>

#include "common/data_file_reader.h"
#include "common/data_file_writer.h"
#include "rules/magic/spell.h"
#include "world/actor.h"

namespace DRAV {

void CChosenSpell::TakeUpSaved(const CActor& actor) {
    if (!m_hasSaved) return;
    m_hasSaved = false;
    const std::string key = std::exchange(m_saved, std::string());
    // An empty key was saved as none, and is taken up as a choice of none.
    if (key.empty()) {
        Choose(nullptr);
        return;
    }
    // With no match the choice stays unmade, so the AI chooses anew.
    for (const CSpell* spell : actor.GetSpells())
        if (spell && spell->GetKey() == key) {
            Choose(spell);
            return;
        }
}

void CChosenSpell::Save(DRAVCommon::CDataFileWriter& writer) const {
    if (m_hasSaved) writer.WriteWordOrZero(m_saved);
    else writer.WriteWordOrZero(m_spell ? m_spell->GetKey() : std::string());
}

void CChosenSpell::Load(DRAVCommon::CDataFileReader& reader) {
    m_chosen = false;
    m_spell = nullptr;
    m_saved = reader.ReadWordOrEmpty();
    m_hasSaved = true;
}

}  // namespace DRAV
