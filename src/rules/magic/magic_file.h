#pragma once
// The magic files of a chapter: its own and the global one, each a "magic" element
// holding a "spells" element of single spells and multispells.

#include <map>
#include <memory>
#include <string>

#include "common/data_file.h"
#include "common/data_file_faults.h"
#include "common/data_file_reader.h"
#include "rules/magic/spell.h"

namespace DRAV {

// Reads one magic file into `spells`. A single spell whose key is already there is
// code 1; multispell instances replace what their keys held. With `faults` a
// definition that fails is told and passed over, and its key kept with no more to it.
void ParseMagic(SpellMap& spells, DRAVCommon::CDataFileReader& reader, DRAVCommon::CDataFileFaults* faults = nullptr);
// One "multispell" element: its instances, then the template spell, which must be a
// power and is not entered itself.
void ParseMultiSpell(SpellMap& spells, DRAVCommon::CDataFileReader& reader);
// Enters the sneak power, replacing any spell of its key.
void AddBuiltinPowers(SpellMap& spells);
// Code 1 naming the key where it stands, for an ongoing effect whose carried spell
// is not in `spells`; with `faults`, each is told.
void CheckSpellReferences(const SpellMap& spells, DRAVCommon::CDataFileFaults* faults = nullptr);

// The whole load: "magic.drav" of the chapter, "global_magic.drav", the built-in
// powers, then the references between spells. With `faults`, each file is read
// whatever the other did.
void LoadMagic(SpellMap& spells, DRAVCommon::CDataFileFactory& source, DRAVCommon::CDataFileFaults* faults = nullptr);

}  // namespace DRAV
