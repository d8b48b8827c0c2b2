/*
 * Reads and writes a monster's "attack" element in two forms. The definition form is read word by
 * word into a new attack info, with its damage type, enhancement and flags. The saved form is
 * loaded by the attack info itself. In both forms an optional word may follow, and it is kept
 * beside the attack. WriteAttack writes only the saved form, so what it writes is read back with
 * savedForm true.
 */
#include "rules/monsters/monster_attack.h"

#include "common/exception.h"
#include "rules/kinds/number_bounds.h"
#include "rules/vocabulary/read_word.h"

namespace DRAV {
namespace {

// An attack is sharp unless a bare "blunt" word or a group names blunt.
const CDamageType kSharp{DAMAGE_PHYSICAL, ELEMENT_SHARP};
const CDamageType kBlunt{DAMAGE_PHYSICAL, ELEMENT_BLUNT};

std::shared_ptr<CActorMonsterAttack> ReadDefinitionAttack(DRAVCommon::CDataFileReader& reader) {
    std::string name = reader.ReadQuoted();
    const std::int32_t attackBonus = ReadBonus(reader, "an attack bonus");
    // Parentheses around the die and its bonus are optional.
    reader.BeginGroup(2, true);
    const std::int32_t dieA = reader.ReadInt(0, kMostDie, "a damage die");
    const std::int32_t bonusA = ReadBonus(reader, "a damage bonus");
    CDamageType damageType = kSharp;
    std::int32_t enhancement = 0;
    std::uint32_t flags = 0;
    std::string word;
    // Each remaining token is either a group of damage type and enhancement, or a word. A later
    // choice of damage type overrides an earlier one, and each unknown word replaces the last. For
    // example, "touch blunt bite" gives ATTACK_TOUCH, blunt damage and the word "bite".
    while (!reader.AtBlockEnd()) {
        if (reader.BeginGroup(2, false)) {
            if (reader.IsWord("blunt"))
                damageType = kBlunt;
            else if (reader.IsWord("sharp"))
                damageType = kSharp;
            else
                reader.Fail(DRAV_ERR_BAD_DATA, "expected blunt or sharp in the attack's group");
            reader.Advance();
            enhancement = ReadBonus(reader, "an enhancement");
            // The group's bonus has been read, so the loop goes on without the Advance that the
            // plain words need.
            continue;
        }
        if (!AtWord(reader)) reader.Fail(DRAV_ERR_BAD_DATA, "expected a word of the attack");
        if (reader.IsWord("touch"))
            flags |= ATTACK_TOUCH;
        else if (reader.IsWord("critical"))
            flags |= ATTACK_CRITICAL;
        else if (reader.IsWord("blunt"))
            damageType = kBlunt;
        else
            word = reader.GetToken();
        reader.Advance();
    }
    // The attack info is built only once every word is read, so the last damage type, enhancement
    // and word named are the ones kept.
    auto attack = std::make_shared<CAttackInfo>(std::move(name), attackBonus, dieA, bonusA, 0, 0, damageType,
                                                enhancement, flags);
    return std::make_shared<CActorMonsterAttack>(std::move(attack), std::move(word));
}

std::shared_ptr<CActorMonsterAttack> ReadSavedAttack(DRAVCommon::CDataFileReader& reader) {
    auto attack = std::make_shared<CAttackInfo>();
    attack->Load(reader);
    std::string word;
    // With no word before the block end, the word stays empty, matching WriteAttack, which leaves
    // an empty word out.
    if (!reader.AtBlockEnd()) word = reader.ReadWordOrEmpty();
    return std::make_shared<CActorMonsterAttack>(std::move(attack), std::move(word));
}

}  // namespace

std::shared_ptr<CActorMonsterAttack> ReadAttack(DRAVCommon::CDataFileReader& reader, bool savedForm) {
    reader.BeginBlock("attack");
    auto attack = savedForm ? ReadSavedAttack(reader) : ReadDefinitionAttack(reader);
    reader.EndBlock();
    return attack;
}

void WriteAttack(DRAVCommon::CDataFileWriter& writer, const CActorMonsterAttack& attack) {
    writer.BeginBlock("attack");
    attack.GetAttack()->Save(writer);
    // An empty word is not written, so ReadSavedAttack finds the block end and keeps it empty.
    if (!attack.GetWord().empty()) writer.WriteWordOrZero(attack.GetWord());
    writer.EndBlock();
}

}  // namespace DRAV
