/*
 * Reads an object definition from a module's data. Load takes the key, the name (bare, or a name
 * block that adds signpost text), the graphic, the kind and three sizes in that order. It then
 * hands each remaining element to ReadOptionalPart until the block ends. ReadOptionalPart fills
 * the talk states, a trap or trigger, an ambient sound, or one of three flags.
 */
#include "rules/definitions/object_template.h"

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "rules/kinds/number_bounds.h"
#include "rules/monsters/actor_names.h"

namespace DRAV {

void CObjectTemplate::Load(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("object");
    m_key = reader.ReadWord();
    ReadName(reader);
    // The place is taken before the word is read, so it points at where the graphic's name starts.
    m_graphicPlace = reader.Place(reader.GetTokenStart());
    m_graphicName = reader.ReadWordOrEmpty();
    // Data that ends here is code 1, checked before a token is taken as the kind.
    if (reader.AtEnd()) reader.Fail(DRAV_ERR_BAD_DATA, "expected floor, empty or solid");
    // Doors and blocks are tiles only; the object's own kinds end at solid.
    const TileKind kind = ParseTileKind(reader.GetToken());
    // Any kind outside 0 to kObjectTileKindCount - 1 is code 2, such as door or block.
    if (kind < 0 || kind >= kObjectTileKindCount)
        reader.Fail(DRAV_ERR_OUT_OF_RANGE, "expected floor, empty or solid");
    m_kind = kind;
    reader.Advance();
    m_width = reader.ReadDouble(0.0, kMostReach, "a width");
    m_depth = reader.ReadDouble(0.0, kMostReach, "a depth");
    m_height = reader.ReadDouble(0.0, kMostReach, "a height");
    while (!reader.AtBlockEnd()) ReadOptionalPart(reader);
    reader.EndBlock();
}

void CObjectTemplate::ReadName(DRAVCommon::CDataFileReader& reader) {
    if (!reader.IsBlock("name")) {
        // A bare quoted name leaves m_signText empty.
        m_name = KeptName(reader, reader.ReadQuoted(), "a name");
        return;
    }
    reader.BeginBlock("name");
    m_name = KeptName(reader, reader.ReadQuoted(), "a name");
    m_signText = reader.ReadQuoted();
    reader.EndBlock();
}

void CObjectTemplate::ReadOptionalPart(DRAVCommon::CDataFileReader& reader) {
    if (reader.IsBlock("talk")) {
        ReadTalkStates(m_talkStates, reader, "object " + m_key);
    } else if (reader.IsBlock("trap")) {
        auto trap = std::make_shared<CTrap>();
        ReadTrap(reader, *trap);
        // Only one trap is kept, so a later trap or trigger element replaces this one.
        m_trap = trap;
    } else if (reader.IsBlock("trigger")) {
        auto trap = std::make_shared<CTrap>();
        // A trigger is stored as a trap whose script is generated, and that script carries the
        // object's name.
        ReadTrigger(reader, *trap, m_name);
        m_trap = trap;
    } else if (reader.IsBlock("sound")) {
        reader.BeginBlock("sound");
        m_soundPlace = reader.Place(reader.GetTokenStart());
        m_soundName = reader.ReadQuoted();
        m_soundRadius = reader.ReadDouble(0.0, kMostReach, "a sound's reach");
        reader.EndBlock();
    } else if (reader.IsWord("container")) {
        m_container = true;
        reader.Advance();
    } else if (reader.IsWord("signpost")) {
        m_signpost = true;
        reader.Advance();
    } else if (reader.IsWord("safe")) {
        m_safe = true;
        reader.Advance();
    } else {
        // Any other word or block is code 1.
        reader.Fail(DRAV_ERR_BAD_DATA, "expected <talk>, <trap>, <trigger>, <sound>, container, signpost or safe");
    }
}

}  // namespace DRAV
