/*
 * Reads a sub-model's flag words, wraps a mesh in a node that draws itself in either the opaque or
 * the transparent pass, and loads such nodes from auto-tile entries or DirectX model files.
 * LoadModel builds the mesh first, then loads its textures, then wraps it in a CModelNode. Any
 * CDRAVException along the way is rethrown with "Model <name>: " in front, keeping its code. While
 * a node draws, it may switch lighting off and set a scrolling texture matrix on stage 0. It
 * always restores both after the mesh has drawn.
 */
#include "graphics/model_node.h"

#include <cmath>
#include <sstream>
#include <string>

#include "common/exception.h"
#include "graphics/autotile/auto_tile_mesh.h"
#include "graphics/matrix.h"
#include "graphics/model_import.h"
#include "rules/kinds/number_bounds.h"

namespace DRAVGraph {

namespace {

// "auto-floor 1 4 2 4 3", naming an auto entry in errors.
std::string DescribeAutoEntry(const CSubModelInfo& info) {
    std::ostringstream text;
    text << '"' << info.name;
    for (std::int32_t number : info.autoParams) text << ' ' << number;
    text << '"';
    return text.str();
}

}  // namespace

// Reads words until the block ends and ORs in a flag for each one it knows. Any other word leaves
// the flags unchanged, and repeating a word has no extra effect.
std::uint32_t ReadSubModelFlags(DRAVCommon::CDataFileReader& reader, double& moveTexturePeriod) {
    std::uint32_t flags = 0;
    while (!reader.AtBlockEnd()) {
        const std::string word = reader.ReadWord();
        if (word == "flat") flags |= SUBMODEL_FLAT;
        else if (word == "transparent") flags |= SUBMODEL_TRANSPARENT;
        else if (word == "nomultitexture") flags |= SUBMODEL_NOMULTITEXTURE;
        else if (word == "movetexture") {
            flags |= SUBMODEL_MOVETEXTURE;
            // The period comes straight after the keyword. A later "movetexture" overwrites an
            // earlier period.
            moveTexturePeriod = reader.ReadDouble(0.0, DRAV::kMostSeconds, "a period");
        }
    }
    return flags;
}

CModelNode::CModelNode(std::uint32_t flags, std::shared_ptr<CMesh> mesh, double startTime, double moveTexturePeriod)
    : m_startTime(startTime), m_moveTexturePeriod(moveTexturePeriod), m_flags(flags), m_mesh(std::move(mesh)) {}

// A node draws only in the pass that matches its transparent flag, so each frame must call this
// once with false and once with true.
void CModelNode::Draw(DRAVCommon::CXPDevice* device, bool transparentPass, double time) const {
    if (((m_flags & SUBMODEL_TRANSPARENT) != 0) != transparentPass) return;
    IDirect3DDevice9* d3d = device->GetDevice();
    const bool flat = (m_flags & SUBMODEL_FLAT) != 0;
    // A period of zero or below (or a time that is not a number) has no scroll to give;
    // the texture then stands still rather than taking a NaN matrix.
    bool scroll = false;
    float shift = 0.0f;
    if ((m_flags & SUBMODEL_MOVETEXTURE) && m_moveTexturePeriod > 0.0) {
        // The texture moves through one whole repeat per period. For example, a period of 4 at
        // time 10 gives 10 / 4 = 2.5, so the shift is 0.5.
        shift = static_cast<float>(std::fmod(time / m_moveTexturePeriod, 1.0));
        scroll = std::isfinite(shift);
    }

    if (flat) d3d->SetRenderState(D3DRS_LIGHTING, 0);
    if (scroll) {
        DRAVCommon::CheckDeviceCall(d3d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2));
        // With two texture coordinates the third row carries the translation.
        D3DMATRIX matrix = Mat4Identity();
        matrix(2, 1) = shift;
        DRAVCommon::CheckDeviceCall(d3d->SetTransform(D3DTS_TEXTURE0, &matrix));
    }
    m_mesh->Draw(device);
    // Stage 0's texture transform and the lighting are put back only after the mesh draws, so
    // other nodes draw unaffected. Lighting is restored as on.
    if (scroll)
        DRAVCommon::CheckDeviceCall(d3d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE));
    if (flat) d3d->SetRenderState(D3DRS_LIGHTING, 1);
}

// Keeps this node's flags, start time and scroll period, and swaps in a mesh that the mesh's own
// Replicate builds from the model matrix and the list of placements.
std::shared_ptr<CModelNode> CModelNode::MakeMerged(DRAVCommon::CXPDevice* device, const D3DMATRIX& model,
                                                   const std::vector<D3DMATRIX>& placements) const {
    return std::make_shared<CModelNode>(m_flags, m_mesh->Replicate(device, model, placements), m_startTime,
                                        m_moveTexturePeriod);
}

std::shared_ptr<CModelNode> LoadModel(DRAVCommon::CXPDevice* device, DRAVCommon::CDataFileFactory& source,
                                      const CSubModelInfo& info, const std::vector<TextureEntry>& textures,
                                      const CGraphicColors* colours, std::uint32_t flags, SharedTextureList* shared,
                                      bool keepCopy, double startTime, double moveTexturePeriod) {
    std::shared_ptr<CMesh> mesh;
    std::string modelName;
    // Auto entries have no file: their geometry comes from the entry's keyword and numbers, and
    // errors name the entry by those words.
    if (info.isAuto) {
        modelName = "auto entry " + DescribeAutoEntry(info);
        try {
            mesh = BuildAutoTile(info, device, keepCopy);
        } catch (const CDRAVException& error) {
            // The geometry's own refusals carry no text: a keyword or count it does not take.
            const std::string why = error.GetMessage().empty()
                                        ? "its keyword or count of numbers is not one a tile takes"
                                        : error.GetMessage();
            throw CDRAVException(error.GetCode(), "Model " + modelName + ": " + why);
        }
    } else {
        modelName = DRAVCommon::DescribeDataFile(info.kind, DRAVCommon::DFS_MOD, info.name);
        // The whole file is read into memory and then imported; the name is passed along for the
        // importer's own messages.
        const auto bytes = source.ReadAll(info.kind, DRAVCommon::DFS_MOD, info.name);
        const SceneGeometry geometry = ImportDirectXModel(*bytes, modelName);
        try {
            mesh = std::make_shared<CMesh>(device, geometry.vertices, geometry.indices, geometry.parts, keepCopy);
        } catch (const CDRAVException& error) {
            throw CDRAVException(error.GetCode(), "Model " + modelName + ": " + error.GetMessage());
        }
    }
    try {
        // Texture loading runs for both kinds of mesh, so its errors also carry the model's name.
        mesh->LoadTextures(device, source, info.kind, textures, colours, flags, shared);
    } catch (const CDRAVException& error) {
        throw CDRAVException(error.GetCode(), "Model " + modelName + ": " + error.GetMessage());
    }
    // The node takes the flags argument, not info.flags, so the caller decides which flags apply.
    return std::make_shared<CModelNode>(flags, std::move(mesh), startTime, moveTexturePeriod);
}

}  // namespace DRAVGraph
