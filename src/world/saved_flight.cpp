/*
 * Writes and reads the block of effects still flying in the party's area: missiles carrying an
 * attack, and launched spells. Each is saved as a shared head followed by its own fields. Writing
 * describes each effect's target against the area and leaves out effects whose target or kind
 * cannot be saved. Reading checks every field against what play can produce and refuses the load
 * through reader.Fail. A loaded effect is built only after its whole block is read, so one dropped
 * for a lost target leaves the reader at the next block.
 */
#include "world/saved_flight.h"

#include <limits>
#include <memory>
#include <set>
#include <string>

#include "common/data_file_reader.h"
#include "common/data_file_writer.h"
#include "common/exception.h"
#include "rules/magic/spell.h"
#include "rules/module.h"
#include "rules/monsters/actor_names.h"
#include "rules/vocabulary/skills.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/effect.h"
#include "world/game.h"
#include "world/saved_thing.h"
#include "world/saved_word.h"

namespace DRAV {
namespace {

// A heading is a turn from north, by at most a full turn either way.
constexpr double kFullTurn = 6.283185307179587;
// An attack's name is its bearer's, with the attack's own in brackets after it.
constexpr std::size_t kAttackNameLimit = 2 * kActorNameLimit + 3;


// A spell or "0" for none.
void WriteSpellKey(DRAVCommon::CDataFileWriter& writer, const CSpell* spell) {
    // An absent spell goes out as an empty word, which ReadSpellKey turns back into nullptr where
    // none is allowed.
    writer.WriteWordOrZero(spell ? spell->GetKey() : std::string());
}

// `none` says whether the field may be empty: a missile's on-hit spell may be, a launched spell's
// spell may not, so there an empty key is looked up in the module instead of being let through as
// nullptr.
const CSpell* ReadSpellKey(DRAVCommon::CDataFileReader& reader, const CModule& module, bool none) {
    const std::string key = reader.ReadWordOrEmpty();
    if (key.empty() && none) return nullptr;
    const CSpell* spell = FindSpell(module.GetSpells(), key);
    if (!spell) reader.Fail(DRAV_ERR_BAD_DATA, "an effect in flight of no spell the module has: " + NamedWord(key));
    return spell;
}

// The skill a launched spell pierces resistance with: none or one of the two that do.
SkillId ReadPenetration(DRAVCommon::CDataFileReader& reader) {
    // Only the two piercing skills' keys match; any other skill's key fails, even one the module
    // knows.
    const std::string key = reader.ReadWordOrEmpty();
    if (key.empty()) return SKILL_NONE;
    for (const SkillId skill : {SKILL_SPELL_PENETRATION, SKILL_GREATER_SPELL_PENETRATION})
        if (key == GetSkillKey(skill)) return skill;
    reader.Fail(DRAV_ERR_BAD_DATA, "a spell in flight pierces with " + NamedWord(key) + ", no skill that pierces");
}

// What every effect holds, in the order written: its serial, its target, where it
// is, how fast it flies, which way it faces, whether it has landed, who sent it and
// for whom.
struct CFlightHead {
    // The serial part of the effect's id, as WriteHead masks it; EffectId joins it with
    // THING_EFFECT again.
    std::uint32_t serial = 0;
    // Kept as a description until Place finds it in the loaded area.
    CSavedThing target;
    double x = 0.0, y = 0.0, z = 0.0, speed = 0.0, heading = 0.0;
    bool done = false;
    std::string source;
    bool fromParty = false;
};

// Writes the fields in the order ReadHead reads them; the caller has already described the target
// and skipped effects it could not describe.
void WriteHead(DRAVCommon::CDataFileWriter& writer, const CEffect& effect, const CSavedThing& target) {
    // The mask keeps only the serial, which ReadHead bounds to 1 through kMaxThingSerial.
    writer.WriteValue(effect.GetId() & kMaxThingSerial);
    target.Write(writer);
    for (const double value : {effect.GetX(), effect.GetY(), effect.GetZ(), effect.GetSpeed(), effect.GetHeading()})
        writer.WriteValue(value);
    writer.WriteBool(effect.IsDone());
    writer.WriteQuoted(effect.GetSourceName());
    writer.WriteBool(effect.IsFromParty());
}

// `serials` holds those read before: play never has two effects of one id in
// flight, as their serials come round only after sixteen million launches.
CFlightHead ReadHead(DRAVCommon::CDataFileReader& reader, const CArea& area, std::uint32_t targets,
                     std::set<std::uint32_t>& serials) {
    CFlightHead head;
    head.serial = reader.ReadUInt(1, kMaxThingSerial, "an effect's serial");
    if (!serials.insert(head.serial).second)
        reader.Fail(DRAV_ERR_BAD_DATA, "a second effect in flight of serial " + std::to_string(head.serial));
    // `targets` is SAVED_ACTOR for a missile and SAVED_ACTOR | SAVED_TILE for a spell, so a
    // missile saved aiming at a tile is refused here.
    head.target = CSavedThing::Read(reader, targets, "an effect's target");
    // It flies on a straight line between points of the grid.
    head.x = reader.ReadDouble(0.0, area.GetColumns() * kCellSize, "an effect's place east");
    // Both bounds are the area's size in cells times kCellSize, and a place exactly on the far
    // edge is taken.
    head.y = reader.ReadDouble(0.0, area.GetRows() * kCellSize, "an effect's place south");
    head.z = reader.ReadDouble(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(),
                               "an effect's height");
    // numeric_limits<double>::min() is the smallest positive normal value, so a speed of zero or
    // below is refused.
    head.speed = reader.ReadDouble(std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                   "an effect's speed");
    // The heading is kept as written, not folded into a single turn.
    head.heading = reader.ReadDouble(-kFullTurn, kFullTurn, "an effect's heading");
    head.done = reader.ReadBool();
    head.source = reader.ReadQuoted(kActorNameLimit, "an effect's sender");
    head.fromParty = reader.ReadBool();
    return head;
}

// The effect placed as saved; false when its target actor is gone.
bool Place(const DRAVCommon::CDataFileReader& reader, const CFlightHead& head, const CGame& game, CArea& area,
           ThingId& target) {
    // A target the load cannot find is dropped only when it was an actor; a tile that cannot be
    // found lies off this area's grid, which play cannot write.
    if (!head.target.Find(game, {&area}, target)) {
        if (head.target.GetForm() == SAVED_ACTOR) return false;
        reader.Fail(DRAV_ERR_BAD_DATA, "an effect in flight aims at a cell off the grid of area \"" +
                                           area.GetName() + "\"");
    }
    // A found id of any kind but THING_ACTOR places at once; an actor id must also be one
    // FindActor finds in the area, or the effect is dropped.
    return (target >> 24) != THING_ACTOR || area.FindActor(target);
}

// Applied after the effect is built, so the saved place, speed and heading are the last ones set;
// SetDone is called only for a landed effect.
void Finish(const CFlightHead& head, CEffect& effect, CArea& area) {
    effect.SetPosition(area, head.x, head.y, head.z);
    effect.SetSpeed(head.speed);
    effect.SetHeading(head.heading);
    if (head.done) effect.SetDone();
}

// The inverse of WriteHead's mask: the saved serial with the THING_EFFECT kind.
ThingId EffectId(std::uint32_t serial) {
    ThingId id = 0;
    MakeThingId(id, THING_EFFECT, serial);
    return id;
}

void ReadMissile(DRAVCommon::CDataFileReader& reader, CGame& game, CArea& area, const CModule& module,
                 std::set<std::uint32_t>& serials) {
    reader.BeginBlock("missile");
    const CFlightHead head = ReadHead(reader, area, SAVED_ACTOR, serials);
    std::string visual = reader.ReadWordOrEmpty();
    RequireSavedWord(reader, visual, "a missile's look");
    CAttackInfo attack;
    attack.Load(reader);
    if (attack.name.size() > kAttackNameLimit)
        reader.Fail(DRAV_ERR_BAD_DATA, "an attack's name of " + std::to_string(attack.name.size()) +
                                           " bytes is longer than the " + std::to_string(kAttackNameLimit) +
                                           " an attack's name holds");
    // A missile may carry no on-hit spell, so an empty key reads as nullptr.
    const CSpell* onHit = ReadSpellKey(reader, module, true);
    // The block is closed before Place decides, so a missile dropped for a lost target leaves the
    // reader in step at the next block.
    reader.EndBlock();
    ThingId target = 0;
    if (!Place(reader, head, game, area, target)) return;
    auto missile = std::make_shared<CEffectAttack>(EffectId(head.serial), &area, head.source, std::move(visual),
                                                   target, head.fromParty, std::move(attack), onHit);
    Finish(head, *missile, area);
    area.AddEffect(std::move(missile));
}

void ReadSpell(DRAVCommon::CDataFileReader& reader, CGame& game, CArea& area, const CModule& module,
               std::set<std::uint32_t>& serials) {
    reader.BeginBlock("spell");
    const CFlightHead head = ReadHead(reader, area, SAVED_ACTOR | SAVED_TILE, serials);
    const CSpell& spell = *ReadSpellKey(reader, module, false);
    // The caster may have gone since: the words then name nobody as herself.
    ThingId caster = 0;
    // Find's result is not checked, so caster keeps 0 unless Find sets it.
    CSavedThing::Read(reader, SAVED_NOTHING | SAVED_ACTOR, "a spell's caster").Find(game, {&area}, caster);
    const bool announced = reader.ReadBool();
    std::string whose = reader.ReadQuoted(kActorNameLimit, "whose spell it is");
    // Pulses run from 1 to kMostPulsesTogether; the next three ints take any value.
    const std::int32_t pulses = reader.ReadInt(1, kMostPulsesTogether, "the pulses a spell stands for");
    const std::int32_t difficulty = reader.ReadInt();
    const std::int32_t hitBonus = reader.ReadInt();
    const std::int32_t casterLevel = reader.ReadInt();
    const SkillId penetration = ReadPenetration(reader);
    reader.EndBlock();
    ThingId target = 0;
    // As for missiles, every field is read and the block closed before dropping, so reading goes
    // on at the next block.
    if (!Place(reader, head, game, area, target)) return;
    auto launched = std::make_shared<CEffectSpell>(EffectId(head.serial), &area, head.source, spell.GetVisualName(),
                                                   spell.GetVisualParams().get(), target, head.fromParty, &spell);
    // The remaining fields are public members, set after construction from the saved values one to
    // one.
    launched->caster = caster;
    launched->announced = announced;
    launched->whose = std::move(whose);
    launched->pulses = pulses;
    launched->difficulty = difficulty;
    launched->hitBonus = hitBonus;
    launched->casterLevel = casterLevel;
    launched->penetrationSkill = penetration;
    Finish(head, *launched, area);
    area.AddEffect(std::move(launched));
}

}  // namespace

// The counter is written even with no current area, against an empty list, so the block is always
// there for ReadEffectsInFlight to skip or read.
void WriteEffectsInFlight(DRAVCommon::CDataFileWriter& writer, const CGame& game) {
    const CArea* area = game.GetCurrentArea();
    writer.BeginBlock("flight");
    // Saving the next serial lets the load go on numbering after the serials it restores.
    writer.WriteValue(game.GetEffectSerialCounter());
    for (const auto& effect : area ? area->GetEffects() : EffectList()) {
        CSavedThing target;
        // An effect whose target no save can name has nothing left to land on.
        if (!CSavedThing::Describe(effect->GetTarget(), {area}, SAVED_ACTOR | SAVED_TILE, target)) continue;
        // The dynamic_cast picks which block and which fields apply.
        if (const auto* missile = dynamic_cast<const CEffectAttack*>(effect.get())) {
            writer.BeginBlock("missile");
            WriteHead(writer, *missile, target);
            // A look no save can hold flies unseen after the load, and lands all the same.
            writer.WriteWordOrZero(IsSavableWord(missile->GetVisualName()) ? missile->GetVisualName() : std::string());
            missile->GetAttack().Save(writer);
            WriteSpellKey(writer, missile->GetOnHitSpell());
        } else if (const auto* launched = dynamic_cast<const CEffectSpell*>(effect.get())) {
            writer.BeginBlock("spell");
            WriteHead(writer, *launched, target);
            WriteSpellKey(writer, launched->GetSpell());
            CSavedThing caster;
            // A caster no save can describe is written as a default description, read back under
            // SAVED_NOTHING | SAVED_ACTOR.
            if (!CSavedThing::Describe(launched->caster, {area}, SAVED_NOTHING | SAVED_ACTOR, caster)) caster = {};
            caster.Write(writer);
            writer.WriteBool(launched->announced);
            writer.WriteQuoted(launched->whose);
            writer.WriteValue(launched->pulses);
            writer.WriteValue(launched->difficulty);
            writer.WriteValue(launched->hitBonus);
            writer.WriteValue(launched->casterLevel);
            // SKILL_NONE goes out as the empty word that ReadPenetration reads back as SKILL_NONE.
            writer.WriteWordOrZero(launched->penetrationSkill == SKILL_NONE ? std::string()
                                                                           : GetSkillKey(launched->penetrationSkill));
        } else {
            // Skipped before any block is begun, so the EndBlock below only closes a block one of
            // the branches opened.
            continue;
        }
        writer.EndBlock();
    }
    writer.EndBlock();
}

void ReadEffectsInFlight(DRAVCommon::CDataFileReader& reader, CGame& game, const CModule& module) {
    CArea* area = game.GetCurrentArea();
    // A save with the party in no area is refused for that, whatever flies.
    if (!area) {
        reader.SkipBlock("flight");
        return;
    }
    reader.BeginBlock("flight");
    // The counter may be one past kMaxThingSerial, which a game reaches once it has used the last
    // serial; 0 is refused.
    game.SetEffectSerialCounter(reader.ReadUInt(1, kMaxThingSerial + 1, "the next effect's serial"));
    // Shared by missiles and spells, so a missile and a spell cannot share a serial either.
    std::set<std::uint32_t> serials;
    for (std::size_t read = 0; !reader.AtBlockEnd(); ++read) {
        // `read` counts the blocks before the current one, so with the limit at 16384 that many
        // blocks load and the 16385th is refused.
        if (read == kSavedFlightLimit)
            reader.Fail(DRAV_ERR_BAD_DATA,
                        "more than the " + std::to_string(kSavedFlightLimit) + " effects in flight a save keeps");
        if (reader.IsBlock("missile")) ReadMissile(reader, game, *area, module, serials);
        else if (reader.IsBlock("spell")) ReadSpell(reader, game, *area, module, serials);
        else reader.Fail(DRAV_ERR_BAD_DATA, "expected <missile> or <spell>");
    }
    reader.EndBlock();
}

}  // namespace DRAV
