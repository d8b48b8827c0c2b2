#include "graphics/light.h"

#include <cmath>
#include <string>

#include "common/exception.h"
#include "rules/kinds/number_bounds.h"

namespace DRAVGraph {

CLight::CLight(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("light");
    // The light falls off by 1 / height: it must stand above the ground.
    m_height = DRAV::ReadPositive(reader, DRAV::kMostReach, "a light's height");
    reader.BeginGroup(3, false);
    m_red = static_cast<float>(reader.ReadUInt(0, 255, "a light's red")) / 256.0f;
    m_green = static_cast<float>(reader.ReadUInt(0, 255, "a light's green")) / 256.0f;
    m_blue = static_cast<float>(reader.ReadUInt(0, 255, "a light's blue")) / 256.0f;
    // A flicker takes up to that percentage off the light; past 100 it would be negative.
    if (!reader.AtBlockEnd()) m_flicker = reader.ReadUInt(0, 100, "a light's flicker");
    reader.EndBlock();
}

}  // namespace DRAVGraph
