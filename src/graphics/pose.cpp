/*
 * Places the named pieces of a model. A CPositionNode holds an optional offset and an optional
 * rotation for one piece. It applies them to the top of a matrix stack, rotation first, then the
 * offset, which may be scaled. A CPosition maps piece names to nodes. A CAnimation holds key times
 * from 0 to 1, each tied to a CPosition. It samples the cycle at a time: before the first key or
 * between keys it blends the two neighbouring positions, slerping rotations and blending offsets
 * in a straight line. SetLength must give the cycle a positive length before any sampling.
 */
#include "graphics/pose.h"

#include <cmath>

#include "common/exception.h"
#include "common/trace.h"
#include "graphics/matrix.h"
#include "rules/kinds/number_bounds.h"

namespace DRAVGraph {

namespace {

// An axis or a rotation is taken as a direction, whatever its length; each part is
// bounded so that squared and summed it stays a number.
constexpr double kMostDirection = 1000.0;

constexpr float kDegreesToRadians = 0.017453292f;

// Direct3D keeps the translation in the fourth row.
D3DMATRIX Translation(const Vector3& offset) {
    D3DMATRIX m = Mat4Identity();
    m._41 = offset[0];
    m._42 = offset[1];
    m._43 = offset[2];
    return m;
}

}  // namespace

// The offset is scaled part by part before it is applied, so a model's scale stretches how far
// pieces sit apart.
void ApplyOffset(MatrixStack& stack, const Vector3& offset, const Vector3* scale) {
    Vector3 o = offset;
    if (scale)
        for (int i = 0; i < 3; ++i) o[i] *= (*scale)[i];
    MatrixMultiplyInPlace(stack.back(), Translation(o));
}

CPositionNode::CPositionNode(DRAVCommon::CDataFileReader& reader) {
    m_name = reader.ReadWord();
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "id = %s\n", m_name.c_str());
    // An offset is an optional group of exactly three numbers.
    if (reader.BeginGroup(3, true)) {
        m_hasOffset = true;
        for (float& value : m_offset)
            value = static_cast<float>(reader.ReadDouble(-DRAV::kMostReach, DRAV::kMostReach, "an offset"));
    }
    if (reader.IsBlock("rot")) {
        m_hasRotation = true;
        reader.BeginBlock("rot");
        Quaternion q;
        while (reader.BeginGroup(4, true)) {
            const float ax = static_cast<float>(reader.ReadDouble(-kMostDirection, kMostDirection, "an axis"));
            const float ay = static_cast<float>(reader.ReadDouble(-kMostDirection, kMostDirection, "an axis"));
            const float az = static_cast<float>(reader.ReadDouble(-kMostDirection, kMostDirection, "an axis"));
            const float degrees = static_cast<float>(reader.ReadDouble(-360.0, 360.0, "a turn in degrees"));
            // Each axis-and-angle turn is multiplied onto the left of the turns read before it, in
            // the order the file lists them.
            q = QuaternionMultiply(QuaternionFromAxisAngle(ax, ay, az, degrees * kDegreesToRadians), q);
        }
        reader.EndBlock();
        m_rotation = q;
    } else if (reader.BeginGroup(4, true)) {
        double v[4];
        for (double& value : v) value = reader.ReadDouble(-kMostDirection, kMostDirection, "a rotation");
        const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        // A zero quaternion turns nothing into a matrix of NaNs; it is no rotation at all.
        if (!(length > 0.0)) reader.Fail(DRAV_ERR_BAD_DATA, "piece \"" + m_name + "\" has a zero rotation");
        m_hasRotation = true;
        // A raw quaternion is normalised, so (0, 0, 0, 2) becomes (0, 0, 0, 1).
        m_rotation = {static_cast<float>(v[0] / length), static_cast<float>(v[1] / length),
                      static_cast<float>(v[2] / length), static_cast<float>(v[3] / length)};
    }
}

// Rotation goes onto the stack before the offset; swapping them would move the offset as well as
// turn the piece.
void CPositionNode::Apply(MatrixStack& stack, const Vector3* scale) const {
    if (m_hasRotation) MatrixMultiplyInPlace(stack.back(), QuaternionToMatrix(m_rotation));
    if (m_hasOffset) ApplyOffset(stack, m_offset, scale);
}

CPosition::CPosition(DRAVCommon::CDataFileReader& reader) {
    reader.BeginBlock("position");
    m_id = reader.ReadWord();
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "id=%s\n", m_id.c_str());
    while (!reader.AtBlockEnd()) {
        auto node = std::make_shared<CPositionNode>(reader);
        // A later node with the same name replaces an earlier one.
        m_nodes[node->GetName()] = node;
    }
    reader.EndBlock();
}

CPosition::CPosition(std::string id) : m_id(std::move(id)) {
    m_nodes["anchor"] = std::make_shared<CPositionNode>("anchor");
}

bool CPosition::GetNodeTransform(const std::string& piece, MatrixStack& stack, const Vector3* scale,
                                 double /*time*/) const {
    auto found = m_nodes.find(piece);
    // An unplaced piece leaves the stack untouched and reports false.
    if (found == m_nodes.end()) return false;
    found->second->Apply(stack, scale);
    return true;
}

// Unlike GetNodeTransform, asking for a piece this position does not place throws.
const CPositionNode& CPosition::Node(const std::string& piece) const {
    auto found = m_nodes.find(piece);
    if (found == m_nodes.end())
        throw CDRAVException(DRAV_ERR_DEVICE, "position \"" + m_id + "\" does not place \"" + piece + "\"");
    return *found->second;
}

const Vector3* CPosition::GetNodeOffset(const std::string& piece) const { return Node(piece).GetOffset(); }

const Quaternion* CPosition::GetNodeRotation(const std::string& piece) const { return Node(piece).GetRotation(); }

CAnimation::CAnimation(DRAVCommon::CDataFileReader& reader, const CPositionMap& positions) {
    m_name = reader.ReadWord();
    while (!reader.AtBlockEnd()) {
        const double time = reader.ReadDouble(0.0, 1.0, "a key time");
        const std::string id = reader.ReadWord();
        auto found = positions.find(id);
        if (found == positions.end())
            reader.Fail(DRAV_ERR_BAD_DATA, "animation \"" + m_name + "\" names the unknown position \"" + id + "\"");
        // Sampling divides by the gap between neighbouring keys and looks for the key
        // after the phase: key times must climb.
        if (!m_times.empty() && time < m_times.back())
            reader.Fail(DRAV_ERR_BAD_DATA, "animation \"" + m_name + "\" has a key time out of order");
        m_times.push_back(time);
        m_positions.push_back(found->second);
    }
    // Equal key times pass the order check; only a time that falls back is refused.
    if (m_times.empty() || m_times.front() != 0.0 || m_times.back() != 1.0)
        reader.Fail(DRAV_ERR_BAD_DATA, "animation \"" + m_name + "\" must have keys from 0 to 1");
}

void CAnimation::SetLength(double length) {
    if (!(length > 0.0) || !std::isfinite(length))
        throw CDRAVException(DRAV_ERR_BAD_DATA, "animation \"" + m_name + "\" needs a length above zero");
    m_length = length;
}

bool CAnimation::GetNodeTransform(const std::string& piece, MatrixStack& stack, const Vector3* scale,
                                  double time) const {
    // Example with a length of 1: time 2.25 gives 0.25, and time -0.25 gives -0.25, which becomes
    // 0.75.
    double t = std::fmod(time / m_length, 1.0);
    // Times before zero run the cycle backwards rather than off its first key.
    if (t < 0.0) t += 1.0;
    // Finds the first key after the phase. Example with keys 0, 0.5 and 1: a phase of 0.75 stops
    // at key 2, which blends keys 1 and 2.
    std::size_t i = 1;
    while (i < m_times.size() && !(m_times[i] > t)) ++i;
    // Only a phase that is not a number gets past the last key: show the last.
    if (i == m_times.size()) return m_positions.back()->GetNodeTransform(piece, stack, scale, time);
    const double t0 = m_times[i - 1], t1 = m_times[i];
    const CPosition& a = *m_positions[i - 1];
    const CPosition& b = *m_positions[i];
    // A phase exactly on a key shows that key's position without blending.
    if (t0 == t) return a.GetNodeTransform(piece, stack, scale, time);
    if (!a.HasNode(piece) || !b.HasNode(piece)) return false;
    // Key i is the first above t and key i - 1 is at or below it, so t1 > t0 and the division is
    // defined even with repeated key times.
    const float f = static_cast<float>((t - t0) / (t1 - t0));

    const Quaternion* qa = a.GetNodeRotation(piece);
    const Quaternion* qb = b.GetNodeRotation(piece);
    if (qa || qb) {
        // A side with no rotation slerps from or to a default Quaternion.
        const Quaternion q = QuaternionSlerp(qa ? *qa : Quaternion{}, qb ? *qb : Quaternion{}, f, 0.0001f);
        MatrixMultiplyInPlace(stack.back(), QuaternionToMatrix(q));
    }
    const Vector3* oa = a.GetNodeOffset(piece);
    const Vector3* ob = b.GetNodeOffset(piece);
    if (oa || ob) {
        const Vector3 zero{};
        const Vector3& va = oa ? *oa : zero;
        const Vector3& vb = ob ? *ob : zero;
        // A missing offset counts as zero. For example, f = 0.25 between x 4 and x 8 gives 5.
        ApplyOffset(stack, {va[0] * (1 - f) + vb[0] * f, va[1] * (1 - f) + vb[1] * f, va[2] * (1 - f) + vb[2] * f},
                    scale);
    }
    return true;
}

}  // namespace DRAVGraph
