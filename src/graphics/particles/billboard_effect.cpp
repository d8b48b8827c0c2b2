/*
 * Loads a billboard effect from "<name>.drav". The file gives a label, an optional core particle
 * name, a height, size and opacity, a trail spacing, an optional trail emitter, and any number of
 * end emitters. Many CBillboardEffect instances can share one template. Each Update adds a
 * one-render core billboard at the current spot and fires the trail emitter once per spacing
 * travelled since the last emission. Finish fires the end emitters once, on its first call. It
 * then reports true once every end emitter's particle lifetime has passed since then. The caller
 * keeps calling it until it does.
 */
#include "graphics/particles/billboard_effect.h"

#include <cmath>

#include "common/data_file_reader.h"
#include "common/exception.h"
#include "graphics/particles/billboard_renderer.h"
#include "rules/kinds/number_bounds.h"

namespace DRAVGraph {
namespace {

// A core billboard shows the effect where the latest update put it, for the one
// render at that game time.
constexpr double kCoreLifetime = 0.001;

}  // namespace

CBillboardEffectTemplate::CBillboardEffectTemplate(const GraphicLoadContext& context, DRAVCommon::DataFileKind kind,
                                                   const std::string& effectName, const CEffectParams* effectParams) {
    DRAVCommon::CDataFileReader reader(*context.source, kind, DRAVCommon::DFS_NONE, effectName + ".drav");
    reader.BeginBlock("effect");
    reader.ReadWordOrEmpty();  // a label, for the reader of the file only
    const std::string core = reader.ReadWordOrEmpty();
    m_height = reader.ReadDouble(-DRAV::kMostReach, DRAV::kMostReach, "a height");
    const double size = reader.ReadDouble(0.0, DRAV::kMostReach, "a size");
    const double alpha = reader.ReadDouble(0.0, 1.0, "an opacity");
    if (!core.empty()) {
        auto params = std::make_shared<CParticleParams>();
        // With no billboard renderer in the load context, the core uses cell 0.
        params->cell = context.billboards ? context.billboards->GetParticleCell(core) : 0;
        params->lifetime = kCoreLifetime;
        params->startSize = params->endSize = size;
        // The opacity goes into the top byte over plain white. For example, an opacity of 1 gives
        // 0xFFFFFFFF and an opacity of 0.5 gives 0x7FFFFFFF.
        params->startColour = params->endColour = AlphaByte(alpha) << 24 | 0xFFFFFFu;
        m_coreParams = std::move(params);
    }
    m_trailSpacing = reader.ReadDouble(0.0, DRAV::kMostReach, "a trail's spacing");
    if (reader.IsBlock("emitter")) {
        // The trail fires once per spacing travelled: a spacing that is not positive
        // would fire without end.
        if (!(m_trailSpacing > 0)) reader.Fail(DRAV_ERR_BAD_DATA, "a trail emitter needs a spacing above 0");
        m_trailEmitter = std::make_shared<CParticleEmitter>(context, reader, effectParams);
    } else {
        // Without an emitter block, the trail's place holds one word (or nothing), which is read
        // and dropped.
        reader.ReadWordOrEmpty();
    }
    // Each remaining block is one end emitter, fired together when the effect finishes.
    while (!reader.AtBlockEnd())
        m_endEmitters.push_back(std::make_shared<CParticleEmitter>(context, reader, effectParams));
    reader.EndBlock();
}

// A template without a core particle name adds nothing here.
void CBillboardEffectTemplate::AddCoreBillboard(CBillboardRenderer& renderer, double now, double x, double z) const {
    if (!m_coreParams) return;
    auto particle = std::make_shared<CParticle>();
    particle->params = m_coreParams;
    particle->x = static_cast<float>(x);
    particle->y = static_cast<float>(m_height);
    particle->z = static_cast<float>(z);
    particle->birthTime = particle->lastUpdateTime = now;
    renderer.AddParticle(std::move(particle));
}

// A template passed in is shared as it is; only when none is given is the file read.
CBillboardEffect::CBillboardEffect(const GraphicLoadContext& context, DRAVCommon::DataFileKind kind,
                                   const std::string& effectName, const CEffectParams* effectParams,
                                   std::shared_ptr<CBillboardEffectTemplate> effectTemplate)
    : m_template(effectTemplate ? std::move(effectTemplate)
                                : std::make_shared<CBillboardEffectTemplate>(context, kind, effectName, effectParams)) {}

void CBillboardEffect::Update(CBillboardRenderer& renderer, double now, double x, double z) {
    m_template->AddCoreBillboard(renderer, now, x, z);
    const auto& trail = m_template->GetTrailEmitter();
    const double spacing = m_template->GetTrailSpacing();
    if (trail && spacing > 0) {
        // The position from the previous update is the start of this move.
        const double dx = x - m_lastX, dz = z - m_lastZ;
        const double distance = std::sqrt(dx * dx + dz * dz);
        // "along" is how far into this move the next emission falls. Example: spacing 2, leftover
        // 0.5 and a move of 5 along x from 0. Emissions land at x 1.5 and 3.5, and 1.5 is carried
        // forward. The loop leaves the leftover at or below the spacing, so a later update with no
        // movement emits nothing.
        double along = spacing - m_trailDistance;
        m_trailDistance += distance;
        while (m_trailDistance > spacing) {
            trail->Emit(renderer, now, m_lastX + dx * along / distance, m_lastZ + dz * along / distance);
            m_trailDistance -= spacing;
            along += spacing;
        }
    }
    m_lastX = x;
    m_lastZ = z;
}

bool CBillboardEffect::Finish(CBillboardRenderer& renderer, double now) {
    const auto& ends = m_template->GetEndEmitters();
    // The end emitters fire only on the first call; later calls only check whether their particles
    // have expired.
    if (!m_finished) {
        m_finished = true;
        m_finishTime = now;
        for (const auto& emitter : ends) emitter->Emit(renderer, now, m_lastX, m_lastZ);
    }
    // With no end emitters, the effect is finished at once.
    for (const auto& emitter : ends)
        if (m_finishTime + emitter->GetParams()->lifetime > now) return false;
    return true;
}

}  // namespace DRAVGraph
