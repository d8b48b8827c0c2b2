/*
 * Reads a visual's "params" block: a scale bounded by kMostScale, then every remaining word until
 * the block ends.
 */
#include "common/effect_params.h"

namespace DRAVGraph {

CEffectParams::CEffectParams(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("params");
    m_scale = reader.ReadDouble(0.0, kMostScale, "a visual's scale");
    while (!reader.AtBlockEnd()) m_words.push_back(reader.ReadWordOrEmpty());
    reader.EndBlock();
}

}  // namespace DRAVGraph
