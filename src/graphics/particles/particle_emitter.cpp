/*
 * Builds particle emitters, either from an "emitter" block or from given values, and spawns
 * particles into a CBillboardRenderer. The block is read in a fixed order: particle name, spread
 * and height, lifetime, count, rise and speed, rise acceleration, start and end size, start and
 * end alpha, shape, and optionally two colours. Speeds, rise acceleration and sizes are multiplied
 * by the effect parameters' scale. Spread and height are not. All particles from one emitter share
 * one CParticleParams for lifetime, sizes, colours and cell. Each particle holds only its own
 * position, velocity and birth time.
 */
#include "graphics/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "common/exception.h"
#include "common/random.h"
#include "graphics/particles/billboard_renderer.h"
#include "rules/kinds/number_bounds.h"

namespace DRAVGraph {
namespace {

constexpr D3DCOLOR kWhite = 0x00FFFFFFu;

// The most particles one emission makes: each is drawn every frame it lives.
constexpr std::uint32_t kMostParticles = 1000;
// The last word of an effect's parameters a particle may name.
constexpr std::int32_t kMostParamIndex = 255;

// "(" A B ")": the emitter needs every one of its groups, each value within [least, most].
void ReadPair(DRAVCommon::CDataFileReader& reader, const char* what, double& first, double& second, double least,
              double most) {
    // The group is optional to BeginGroup, but here its absence is an error naming the pair.
    if (!reader.BeginGroup(2, true)) reader.Fail(DRAV_ERR_BAD_DATA, std::string("emitter needs ") + what);
    first = reader.ReadDouble(least, most, what);
    second = reader.ReadDouble(least, most, what);
}

// The particle's name: a word, or "<param> i", word i of the effect parameters.
// An index the parameters do not hold names nothing, and so cell 0.
std::string ReadParticleName(DRAVCommon::CDataFileReader& reader, const CEffectParams* effectParams) {
    if (!reader.IsBlock("param")) return reader.ReadWordOrEmpty();
    reader.BeginBlock("param");
    const std::int32_t index = reader.ReadInt(0, kMostParamIndex, "a parameter's place");
    reader.EndBlock();
    // An effect without parameters, or an index past its words, gives the empty name.
    if (!effectParams || index < 0 || static_cast<std::size_t>(index) >= effectParams->GetWords().size()) return {};
    return effectParams->GetWords()[static_cast<std::size_t>(index)];
}

// The token is checked before the reader moves on, so an unknown word is reported while the reader
// is still at that word.
CParticleEmitter::Shape ReadShape(DRAVCommon::CDataFileReader& reader) {
    const std::string word = reader.GetToken();
    CParticleEmitter::Shape shape;
    if (word == "point") shape = CParticleEmitter::SHAPE_POINT;
    else if (word == "ring") shape = CParticleEmitter::SHAPE_RING;
    else if (word == "burst") shape = CParticleEmitter::SHAPE_BURST;
    else reader.Fail(DRAV_ERR_BAD_DATA, "emitter shape must be point, ring or burst");
    reader.Advance();
    return shape;
}

// Maps DisplayRandom's value v to 2v - 1, for an offset on either side of the centre.
double SignedDraw() { return 2.0 * DRAVCommon::DisplayRandom() - 1.0; }

}  // namespace

// Clamps to [0, 1] and truncates to a byte. For example, 1 gives 255 and 0.5 gives 127.
std::uint32_t AlphaByte(double alpha) {
    return static_cast<std::uint32_t>(std::clamp(alpha, 0.0, 1.0) * 255.0);
}

CParticleEmitter::CParticleEmitter(const GraphicLoadContext& context, DRAVCommon::CDataFileReader& reader,
                                   const CEffectParams* effectParams) {
    // Without effect parameters, the scale is 1.
    const double scale = effectParams ? effectParams->GetScale() : 1.0;
    auto params = std::make_shared<CParticleParams>();
    reader.BeginBlock("emitter");
    const std::string particle = ReadParticleName(reader, effectParams);
    params->cell = context.billboards ? context.billboards->GetParticleCell(particle) : 0;
    using DRAV::kMostReach;
    ReadPair(reader, "( spread height )", m_spread, m_height, -kMostReach, kMostReach);
    params->lifetime = reader.ReadDouble(0.0, DRAV::kMostSeconds, "a lifetime");
    m_count = reader.ReadUInt(0, kMostParticles, "a count of particles");
    double rise = 0, speed = 0;
    ReadPair(reader, "( rise speed )", rise, speed, -kMostReach, kMostReach);
    m_riseSpeed = rise * scale;
    m_speed = speed * scale;
    params->riseAcceleration = reader.ReadDouble(-kMostReach, kMostReach, "a rise's acceleration") * scale;
    double startSize = 0, endSize = 0;
    ReadPair(reader, "( start-size end-size )", startSize, endSize, 0.0, kMostReach);
    params->startSize = startSize * scale;
    params->endSize = endSize * scale;
    double startAlpha = 0, endAlpha = 0;
    ReadPair(reader, "( start-alpha end-alpha )", startAlpha, endAlpha, 0.0, 1.0);
    m_shape = ReadShape(reader);
    // Both colours default to white when the block ends after the shape.
    std::uint32_t start = kWhite, end = kWhite;
    if (!reader.AtBlockEnd()) {
        reader.ReadColour(start);
        reader.ReadColour(end);
    }
    // Alpha fills the top byte and the colour's low 24 bits fill the rest; any alpha in the colour
    // is dropped. For example, start alpha 1 with 0x00FF0000 gives 0xFFFF0000.
    params->startColour = AlphaByte(startAlpha) << 24 | (start & 0xFFFFFFu);
    params->endColour = AlphaByte(endAlpha) << 24 | (end & 0xFFFFFFu);
    reader.EndBlock();
    m_params = std::move(params);
}

CParticleEmitter::CParticleEmitter(double spread, double height, std::uint32_t count, double riseSpeed, double speed,
                                   Shape shape, std::shared_ptr<const CParticleParams> params)
    : m_spread(spread), m_height(height), m_count(count), m_riseSpeed(riseSpeed), m_speed(speed), m_shape(shape),
      m_params(std::move(params)) {}

// Five separate draws: x and z land within the spread of the centre, and each velocity axis gets
// up to the speed either way. The vertical velocity adds that random part to the steady rise
// speed.
void CParticleEmitter::AddScattered(CBillboardRenderer& renderer, double now, float cx, float cz) const {
    const double s1 = SignedDraw(), s2 = SignedDraw(), s3 = SignedDraw(), s4 = SignedDraw(), s5 = SignedDraw();
    auto particle = std::make_shared<CParticle>();
    particle->params = m_params;
    particle->x = cx + static_cast<float>(s1 * m_spread);
    particle->y = static_cast<float>(m_height);
    particle->z = cz + static_cast<float>(s2 * m_spread);
    particle->vx = static_cast<float>(s3 * m_speed);
    particle->vy = static_cast<float>(m_riseSpeed) + static_cast<float>(s4 * m_speed);
    particle->vz = static_cast<float>(s5 * m_speed);
    particle->birthTime = particle->lastUpdateTime = now;
    renderer.AddParticle(std::move(particle));
}

void CParticleEmitter::Emit(CBillboardRenderer& renderer, double now, double x, double z) const {
    const float cx = static_cast<float>(x), cz = static_cast<float>(z);
    switch (m_shape) {
    case SHAPE_POINT:
        // A point emits a single particle whatever the count.
        AddScattered(renderer, now, cx, cz);
        return;
    case SHAPE_BURST:
        for (std::uint32_t i = 0; i < m_count; ++i) AddScattered(renderer, now, cx, cz);
        return;
    case SHAPE_RING:
        for (std::uint32_t i = 0; i < m_count; ++i) {
            // Particles are spaced evenly around a full turn and all start at the centre. With a
            // count of 4, the angles are 0, a quarter, a half and three quarters of a turn.
            // Particle 0 moves along +z. A count of 0 skips the loop, so there is no division.
            const double angle = static_cast<double>(i) / m_count * static_cast<double>(6.2831854820251465f);
            auto particle = std::make_shared<CParticle>();
            particle->params = m_params;
            particle->x = cx;
            particle->y = static_cast<float>(m_height);
            particle->z = cz;
            particle->vx = static_cast<float>(std::sin(angle) * m_speed);
            particle->vy = static_cast<float>(m_riseSpeed);
            particle->vz = static_cast<float>(std::cos(angle) * m_speed);
            particle->birthTime = particle->lastUpdateTime = now;
            renderer.AddParticle(std::move(particle));
        }
        return;
    }
    // Reached only by a shape value outside the three cases.
    throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "emitter shape " + std::to_string(m_shape) + " is not a shape");
}

}  // namespace DRAVGraph
