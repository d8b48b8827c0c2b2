#pragma once
// A spell an AI chooses once for its life among its actor's own: a charge's combat
// power, a singer's song. None is a choice too. A save keeps the choice by the
// spell's key ("0" for none); a load holds the key until the AI next decides, when
// it becomes the actor's spell of that key, or is chosen anew if the actor has none.

#include <string>

namespace DRAVCommon {
class CDataFileReader;
class CDataFileWriter;
}  // namespace DRAVCommon

namespace DRAV {

class CActor;
class CSpell;

class CChosenSpell {
public:
    bool IsChosen() const { return m_chosen; }
    const CSpell* Get() const { return m_spell; }
    void Choose(const CSpell* spell) {
        m_chosen = true;
        m_spell = spell;
        m_hasSaved = false;
        m_saved.clear();
    }
    // Before the AI decides: a choice a load read becomes `actor`'s spell.
    void TakeUpSaved(const CActor& actor);
    // Whether there is a choice to save, made or read and not yet taken up.
    bool IsKept() const { return m_chosen || m_hasSaved; }
    void Save(DRAVCommon::CDataFileWriter& writer) const;
    void Load(DRAVCommon::CDataFileReader& reader);

private:
    // The flags side by side and first: an AI asks them every tick, and the key
    // of a loaded choice seldom.
    bool m_chosen = false;
    bool m_hasSaved = false;
    const CSpell* m_spell = nullptr;
    std::string m_saved;
};

}  // namespace DRAV
