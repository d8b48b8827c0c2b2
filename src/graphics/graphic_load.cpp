// Reading graphic, multigraphic, figure and override files into a CGraphic.

#include <string>
#include <utility>

#include "common/data_file_path.h"
#include "common/data_file_reader.h"
#include "common/exception.h"
#include "common/graphic_colors.h"
#include "common/trace.h"
#include "graphics/graphic.h"
#include "graphics/model_node.h"
#include "graphics/particles/fixed_effect.h"
#include "rules/kinds/number_bounds.h"

namespace DRAVGraph {

using DRAVCommon::CDataFileReader;
using DRAVCommon::DataFileKind;

// The steps of one load, sharing the reader's place, the models map and the request.
class CGraphicLoader {
public:
    // Keeps references only, so the graphic, context and request must outlive the loader;
    // LoadHelper uses it within one call.
    CGraphicLoader(CGraphic& graphic, const GraphicLoadContext& context, const CGraphic::LoadRequest& request)
        : m_graphic(graphic), m_context(context), m_request(request) {}

    // Reads the graphic file, then its figure, then each override in order, and then builds the
    // models. The figure cache is filled only at the very end, so a load that throws caches
    // nothing.
    void Run();
    // How messages name the file being read, the one an error came from.
    const std::string& Reading() const { return m_reading; }

private:
    // Names the file about to be read as the one being read; returns the one before,
    // to be named again once it has been read. An error leaves the file at fault named.
    std::string BeginReading(DataFileKind kind, DRAVCommon::DataFileSubkind subkind, const std::string& name) {
        // std::exchange stores the new name in m_reading and hands back the previous one.
        return std::exchange(m_reading, DRAVCommon::NameDataFile(*m_context.source, kind, subkind, name));
    }

    void LoadFigure(const std::string& figure);
    void LoadAnimationLengths(CDataFileReader& reader);
    void LoadModelEntries(CDataFileReader& reader, bool offhand, std::uint32_t one, std::uint32_t two);
    void LoadModelEntry(CDataFileReader& reader, bool offhand, std::uint32_t one, std::uint32_t two);
    void LoadModelAnimation(CDataFileReader& reader, bool offhand, std::uint32_t one, std::uint32_t two);
    void LoadModelAnimColor(CDataFileReader& reader, bool offhand, std::uint32_t one, std::uint32_t two);
    CModelInfo& GetModelInfo(const std::string& piece, bool offhand);
    // Opens the entry's block and reads its piece, and its period when it has one.
    CModelInfo& BeginEntry(CDataFileReader& reader, const char* block, bool offhand, bool periodic);
    // False when the entry gives no scale.
    static bool ReadScale(CDataFileReader& reader, CModelInfo& info);
    std::shared_ptr<CSubModelInfo> LoadSubModel(CDataFileReader& reader, double frameTime, std::uint32_t one,
                                                std::uint32_t two);
    // False for an empty model-file reference.
    bool ReadModelSource(CDataFileReader& reader, CSubModelInfo& info, std::uint32_t one, std::uint32_t two) const;
    std::uint32_t ReadColourRef(CDataFileReader& reader) const;
    void LoadOverride(const GraphicOverride& override);

    CGraphic& m_graphic;
    const GraphicLoadContext& m_context;
    const CGraphic::LoadRequest& m_request;
    // Model entries by piece name. The graphic fills them first, then its overrides; a later entry
    // for a piece replaces the submodels of the earlier one (see GetModelInfo).
    ModelInfoMap m_models;
    // Positions read from a figure file, for the cache once the whole load has succeeded.
    std::shared_ptr<CPositionMap> m_figurePositionsToCache;
    // Empty until Run names the graphic file.
    std::string m_reading;
};

namespace {

// A key becomes its data file name: "sword" is read from "sword.drav".
std::string FileName(const std::string& name) { return name + ".drav"; }

// A tile graphic of several cells: every cell is a whole load of the file, so a
// count past these would take minutes and the machine's memory.
constexpr std::uint32_t kMostCellsEachWay = 64;
// 64 by 64 would be 4096 cells, so the total has its own cap: 16 by 16 or 8 by 32 pass, 32 by 16
// does not.
constexpr std::uint32_t kMostCells = 256;
// A model's scale each way, and a number an automatic model is built from.
constexpr double kMostModelScale = 100.0;
constexpr std::int32_t kMostAutoParameter = 1000;

// Every error of a load names the file it came from: the graphic, its figure or an
// override, whichever was being read.
[[noreturn]] void RethrowNamingFile(const CDRAVException& error, const std::string& file) {
    // A message that already starts with the file's name is thrown unchanged, so the name is not
    // given twice.
    if (error.GetMessage().rfind(file, 0) == 0) throw error;
    throw CDRAVException(error.GetCode(), file + ": " + error.GetMessage());
}

}  // namespace

CGraphic::CGraphic(const GraphicLoadContext& context, DataFileKind kind, const std::string& name,
                   DataFileKind overrideKind, const GraphicOverrideList* overrides, CFigureCache* figureCache,
                   const CGraphicColors* colours) {
    // A graphic of a single cell: the tile flag is false and both cell numbers are 0.
    LoadHelper(context, {kind, name, overrideKind, overrides, figureCache, colours, false, false, 0, 0, nullptr});
}

CGraphic::CGraphic(const GraphicLoadContext& context, const std::string& fileName, bool multigraphic,
                   std::uint32_t cellOne, std::uint32_t cellTwo, CellTextureCache* cellTextures) {
    // One cell, (cellOne, cellTwo), of a tile graphic. The override kind is the tile kind too, but
    // there is no override list, figure cache or colour set.
    LoadHelper(context, {DRAVCommon::DFK_TILE, fileName, DRAVCommon::DFK_TILE, nullptr, nullptr, nullptr, multigraphic,
                         true, cellOne, cellTwo, cellTextures});
}

void CGraphic::LoadHelper(const GraphicLoadContext& context, const LoadRequest& request) {
    CGraphicLoader loader(*this, context, request);
    try {
        loader.Run();
    } catch (const CDRAVException& error) {
        // The error names whichever file the loader was reading when it was thrown: the graphic,
        // its figure or an override.
        RethrowNamingFile(error, loader.Reading());
    }
}

void CGraphicLoader::Run() {
    const CGraphic::LoadRequest& r = m_request;
    // Named before the reader opens the file, so a failure to open it is reported against this
    // file.
    BeginReading(r.kind, DRAVCommon::DFS_NONE, FileName(r.name));
    CDataFileReader reader(*m_context.source, r.kind, DRAVCommon::DFS_NONE, FileName(r.name));
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "szName = %s\n", r.name.c_str());
    const char* block = r.multigraphic ? "multigraphic" : "graphic";
    reader.BeginBlock(block);
    m_graphic.m_name = reader.ReadWord();
    if (r.multigraphic) {
        // Each cell gets its own name: a graphic named wall, loaded as cell one 2, two 0, becomes
        // "wall#2#0".
        m_graphic.m_name += "#" + std::to_string(r.cellOne) + "#" + std::to_string(r.cellTwo);
        if (!reader.BeginGroup(2, false)) reader.Fail(DRAV_ERR_BAD_DATA, "a multigraphic needs its two cell counts");
        // Read here only to step past them and check their range; LoadTileGraphics has already
        // read them and chosen the cells.
        reader.ReadUInt(1, kMostCellsEachWay, "a count of cells");
        reader.ReadUInt(1, kMostCellsEachWay, "a count of cells");
    }
    m_graphic.m_figureName = reader.ReadWord();
    // The figure must come before the model entries: BeginEntry checks each piece against its
    // tree, and LoadAnimationLengths looks names up among its animations.
    LoadFigure(m_graphic.m_figureName);
    if (reader.IsBlock("animationlengths")) LoadAnimationLengths(reader);

    // Flag words run up to the first block or the end of the graphic.
    while (!reader.AtBlockEnd() && !reader.IsAnyBlockStart()) {
        const std::string word = reader.ReadWord();
        if (word == "transparent") m_graphic.m_flags |= GRAPHIC_TRANSPARENT;
        else if (word == "movevaried") m_graphic.m_flags |= GRAPHIC_MOVEVARIED;
        else reader.Fail(DRAV_ERR_BAD_DATA, "\"" + word + "\" is not a graphic flag");
    }
    LoadModelEntries(reader, false, r.cellOne, r.cellTwo);
    // LoadModelEntries stops at an effect or light block, so these follow the entries, effect
    // before light.
    if (reader.IsBlock("effect")) m_graphic.m_fixedEffect = std::make_shared<CFixedEffect>(m_context, reader);
    if (reader.IsBlock("light")) m_graphic.m_light = std::make_shared<CLight>(reader);
    reader.EndBlock();

    // Overrides come after the graphic's own entries, so an override's entry for a piece replaces
    // the graphic's.
    if (r.overrides)
        for (const GraphicOverride& override : *r.overrides) LoadOverride(override);

    m_graphic.LoadModels(m_context, m_models, r.cellTextures, r.tile);
    std::shared_ptr<CGraphicTree>& tree = m_graphic.m_tree;
    if (tree) {
        // Taken from the tree as loaded, before Prune. A tree left with no children and no models
        // is dropped, leaving m_tree null.
        m_graphic.m_anyTransparent = tree->HasTransparentModel();
        tree->Prune();
        if (tree->GetChildren().empty() && tree->GetModels().empty()) tree.reset();
    }
    // A fixed effect makes the whole graphic count as transparent.
    if (m_graphic.m_fixedEffect) m_graphic.m_flags |= GRAPHIC_TRANSPARENT;
    // m_figurePositionsToCache is set only when a cache was given, so r.figureCache is not null
    // here.
    if (m_figurePositionsToCache) (*r.figureCache)[m_graphic.m_figureName] = m_figurePositionsToCache;
}

void CGraphicLoader::LoadFigure(const std::string& figure) {
    std::shared_ptr<CAnimationFinder>& poses = m_graphic.m_poses;
    // The figure "0" means no figure: the tree is a bare anchor, and the poses hold one "default"
    // position and no animations.
    if (figure == "0") {
        m_graphic.m_tree = std::make_shared<CGraphicTree>("anchor", "");
        poses = std::make_shared<CAnimationFinder>();
        (*poses->GetPositions())["default"] = std::make_shared<CPosition>("default");
        poses->GroupAnimations();
        return;
    }
    // A figure that will not open is the fault of the graphic that names it.
    CDataFileReader reader(*m_context.source, m_request.kind, DRAVCommon::DFS_FIG, FileName(figure));
    // From here on, errors name the figure file; the graphic's name is put back at the end.
    std::string graphicFile = BeginReading(m_request.kind, DRAVCommon::DFS_FIG, FileName(figure));
    reader.BeginBlock("figure");
    // A figure file must name the figure it was opened for.
    if (reader.ReadWord() != figure) reader.Fail(DRAV_ERR_BAD_DATA, "the figure's name is not \"" + figure + "\"");

    std::shared_ptr<CGraphicTree>& root = m_graphic.m_tree;
    // Pieces must come parent first; the anchor piece makes the root.
    while (reader.IsBlock("piece")) {
        reader.BeginBlock("piece");
        const std::string piece = reader.ReadWord();
        if (piece == "anchor") {
            root = std::make_shared<CGraphicTree>(piece, "");
        } else {
            const std::string parent = reader.ReadWord();
            // Until an anchor has been read, root is null, so any other piece fails here.
            CGraphicTree* node = root ? root->FindNode(parent) : nullptr;
            if (!node)
                reader.Fail(DRAV_ERR_BAD_DATA, "piece \"" + piece + "\" names the parent \"" + parent +
                                                   "\", which is not a piece before it");
            node->AddChild(std::make_shared<CGraphicTree>(piece, parent));
        }
        reader.EndBlock();
    }

    CFigureCache* cache = m_request.figureCache;
    // When the figure's positions are already cached, the poses are built from them and the file's
    // position blocks are skipped. Otherwise the positions are read and, if there is a cache, kept
    // for it until the load succeeds.
    auto cached = cache ? cache->find(figure) : CFigureCache::iterator{};
    if (cache && cached != cache->end()) {
        poses = std::make_shared<CAnimationFinder>(cached->second);
        while (reader.IsBlock("position")) reader.SkipBlock("position");
    } else {
        poses = std::make_shared<CAnimationFinder>();
        while (reader.IsBlock("position")) {
            auto position = std::make_shared<CPosition>(reader);
            (*poses->GetPositions())[position->GetId()] = position;
        }
        if (cache) m_figurePositionsToCache = poses->GetPositions();
    }
    // Animations are read after the positions because each one resolves against the positions map.
    while (reader.IsBlock("animation")) {
        reader.BeginBlock("animation");
        auto animation = std::make_shared<CAnimation>(reader, *poses->GetPositions());
        (*poses->GetAnimations())[animation->GetName()] = animation;
        reader.EndBlock();
    }
    reader.EndBlock();
    // Run once, after every animation has been added.
    poses->GroupAnimations();
    // Errors name the graphic file again.
    m_reading = std::move(graphicFile);
}

void CGraphicLoader::LoadAnimationLengths(CDataFileReader& reader) {
    reader.BeginBlock("animationlengths");
    while (!reader.AtBlockEnd()) {
        reader.BeginGroup(2, false);
        const std::string name = reader.ReadWord();
        double length = 0.0;
        try {
            length = DRAV::ReadPositive(reader, DRAV::kMostSeconds, "a length in seconds");
        } catch (const CDRAVException& error) {
            // So that the error says which animation's length was bad.
            reader.FailWithin(error, "animation \"" + name + "\"");
        }
        const CAnimationMap& animations = *m_graphic.m_poses->GetAnimations();
        auto found = animations.find(name);
        // Lengths may be set only for animations the figure has; with the figure "0" there are
        // none, so any length fails.
        if (found == animations.end())
            reader.Fail(DRAV_ERR_BAD_DATA, "a length for the animation \"" + name + "\", which figure \"" +
                                               m_graphic.m_figureName + "\" lacks");
        found->second->SetLength(length);
    }
    reader.EndBlock();
}

// Stops at the end of the block or at a light or effect block, which the caller reads; anything
// else is an error.
void CGraphicLoader::LoadModelEntries(CDataFileReader& reader, bool offhand, std::uint32_t one, std::uint32_t two) {
    while (!reader.AtBlockEnd()) {
        if (reader.IsBlock("model")) LoadModelEntry(reader, offhand, one, two);
        else if (reader.IsBlock("modelanimation")) LoadModelAnimation(reader, offhand, one, two);
        else if (reader.IsBlock("modelanimcolor")) LoadModelAnimColor(reader, offhand, one, two);
        else if (reader.IsBlock("light") || reader.IsBlock("effect")) return;
        else reader.Fail(DRAV_ERR_BAD_DATA, "expected a model entry");
    }
}

CModelInfo& CGraphicLoader::GetModelInfo(const std::string& piece, bool offhand) {
    std::string name = piece;
    // In an offhand override the weapon pieces are renamed, so an offhand item fills the offhand
    // pieces and not the main hand's.
    if (offhand && name == "weapon") name = "offhand";
    else if (offhand && name == "weaponaegis") name = "offhandaegis";
    std::shared_ptr<CModelInfo>& info = m_models[name];
    // A second entry for the same piece drops the submodels read before it. Its scale and period
    // stay unless the new entry sets them again.
    if (info) {
        info->subModels.clear();
    } else {
        info = std::make_shared<CModelInfo>();
        info->name = name;
    }
    return *info;
}

CModelInfo& CGraphicLoader::BeginEntry(CDataFileReader& reader, const char* block, bool offhand, bool periodic) {
    reader.BeginBlock(block);
    CModelInfo& info = GetModelInfo(reader.ReadWord(), offhand);
    // Checked as the entry is read, so that the error names the file that holds it:
    // an item's override file rather than the wearer's graphic.
    if (!m_graphic.m_tree || !m_graphic.m_tree->FindNode(info.name))
        reader.Fail(DRAV_ERR_BAD_DATA, "models for the piece \"" + info.name + "\", which figure \"" +
                                           m_graphic.m_figureName + "\" lacks,");
    // A period in seconds, positive and at most kMostSeconds.
    if (periodic) info.period = DRAV::ReadPositive(reader, DRAV::kMostSeconds, "a period");
    return info;
}

bool CGraphicLoader::ReadScale(CDataFileReader& reader, CModelInfo& info) {
    // When no group of three starts here, nothing is read and the entry keeps any scale it had
    // before; each value lies between 0 and 100.
    if (!reader.BeginGroup(3, true)) return false;
    info.hasScale = true;
    for (float& value : info.scale) value = static_cast<float>(reader.ReadDouble(0.0, kMostModelScale, "a scale"));
    return true;
}

void CGraphicLoader::LoadModelEntry(CDataFileReader& reader, bool offhand, std::uint32_t one, std::uint32_t two) {
    CModelInfo& info = BeginEntry(reader, "model", offhand, false);
    ReadScale(reader, info);
    // An empty model-file reference gives no submodel; the entry stays, holding none.
    if (auto sub = LoadSubModel(reader, 0.0, one, two)) info.subModels.push_back(sub);
    reader.EndBlock();
}

void CGraphicLoader::LoadModelAnimation(CDataFileReader& reader, bool offhand, std::uint32_t one,
                                        std::uint32_t two) {
    CModelInfo& info = BeginEntry(reader, "modelanimation", offhand, true);
    // Without a scale, a first frame time written "0" reads like the "0" of no scale.
    const bool zeroWord = reader.IsWord("0");
    // When a "0" was taken as "no scale" and a model block follows at once, that 0 was really the
    // first frame's start. It is used as 0.0 and not read again.
    bool firstTimeTaken = !ReadScale(reader, info) && zeroWord && reader.IsBlock("model");
    do {
        // Where the frame starts within the period, as a share of it.
        const double time = firstTimeTaken ? 0.0 : reader.ReadDouble(0.0, 1.0, "a frame's start");
        firstTimeTaken = false;
        reader.BeginBlock("model");
        if (auto sub = LoadSubModel(reader, time, one, two)) info.subModels.push_back(sub);
        reader.EndBlock();
    } while (!reader.AtBlockEnd());
    reader.EndBlock();
}

void CGraphicLoader::LoadModelAnimColor(CDataFileReader& reader, bool offhand, std::uint32_t one,
                                        std::uint32_t two) {
    CModelInfo& info = BeginEntry(reader, "modelanimcolor", offhand, true);
    ReadScale(reader, info);
    reader.BeginBlock("model");
    CSubModelInfo source;
    // One model source serves every frame; only the texture colour and the start time differ
    // between frames.
    const bool hasModel = ReadModelSource(reader, source, one, two);
    source.flags = ReadSubModelFlags(reader, source.moveTexturePeriod);
    reader.EndBlock();
    do {
        const double time = reader.ReadDouble(0.0, 1.0, "a frame's start");
        reader.BeginBlock("texcolor");
        TextureEntry entry;
        reader.ReadColour(entry.colour);
        entry.alpha = reader.ReadDouble(0.0, 1.0, "an opacity");
        reader.EndBlock();
        // With an empty model reference the frames are still read, to step past them, but they add
        // nothing.
        if (!hasModel) continue;
        // Each frame is a copy of the source with its own start time and a single colour texture.
        auto sub = std::make_shared<CSubModelInfo>(source);
        sub->frameTime = time;
        sub->textures = {entry};
        info.subModels.push_back(sub);
    } while (!reader.AtBlockEnd());
    reader.EndBlock();
}

bool CGraphicLoader::ReadModelSource(CDataFileReader& reader, CSubModelInfo& info, std::uint32_t one,
                                     std::uint32_t two) const {
    // The request's kind by default; SplitDataFileReference may take another kind from the
    // reference itself.
    info.kind = m_request.kind;
    // Records the file the entry came from, which is the graphic or an override.
    info.definedIn = reader.GetSourceName();
    if (!reader.IsBlock("auto")) {
        info.isAuto = false;
        info.name = reader.ReadQuoted();
        if (info.name.empty()) return false;
        info.kind = DRAVCommon::SplitDataFileReference(info.name, info.kind);
        return true;
    }
    reader.BeginBlock("auto");
    info.isAuto = true;
    info.name = reader.ReadWordOrEmpty();
    while (!reader.AtBlockEnd()) {
        // ONE and TWO stand for this cell's numbers, so each cell of a multigraphic can build a
        // different automatic model. Overrides pass 0 for both.
        if (reader.IsWord("ONE")) {
            info.autoParams.push_back(static_cast<std::int32_t>(one));
            reader.Advance();
        } else if (reader.IsWord("TWO")) {
            info.autoParams.push_back(static_cast<std::int32_t>(two));
            reader.Advance();
        } else {
            // Any other parameter is a literal between -1000 and 1000.
            info.autoParams.push_back(reader.ReadInt(-kMostAutoParameter, kMostAutoParameter, "a number of the model"));
        }
    }
    reader.EndBlock();
    return true;
}

std::shared_ptr<CSubModelInfo> CGraphicLoader::LoadSubModel(CDataFileReader& reader, double frameTime,
                                                            std::uint32_t one, std::uint32_t two) {
    auto sub = std::make_shared<CSubModelInfo>();
    if (!ReadModelSource(reader, *sub, one, two)) return nullptr;
    sub->frameTime = frameTime;
    while (reader.IsBlock("tex")) {
        reader.BeginBlock("tex");
        while (!reader.AtBlockEnd()) sub->textures.push_back({reader.ReadQuoted(), 0, 1.0});
        reader.EndBlock();
    }
    while (reader.IsBlock("texcolor")) {
        reader.BeginBlock("texcolor");
        while (!reader.AtBlockEnd()) {
            TextureEntry entry;
            reader.ReadColour(entry.colour);
            entry.alpha = reader.ReadDouble(0.0, 1.0, "an opacity");
            sub->textures.push_back(entry);
        }
        reader.EndBlock();
    }
    if (reader.IsBlock("color")) {
        reader.BeginBlock("color");
        // Each colour slot of the submodel is filled in order, from a literal colour or a named
        // one.
        for (std::uint32_t& colour : sub->colours) colour = ReadColourRef(reader);
        reader.EndBlock();
        sub->hasColours = true;
    }
    sub->flags = ReadSubModelFlags(reader, sub->moveTexturePeriod);
    return sub;
}

std::uint32_t CGraphicLoader::ReadColourRef(CDataFileReader& reader) const {
    // A token starting with '(' is a literal colour. A word is a colour name, and "0" means no
    // colour.
    if (!reader.AtEnd() && reader.GetToken().front() == '(') {
        std::uint32_t colour = 0;
        reader.ReadColour(colour);
        return colour;
    }
    const std::string word = reader.ReadWord();
    if (word == "0") return 0;
    // Named colours need the graphic's colour set; the tile constructor never gives one.
    if (!m_request.colours)
        reader.Fail(DRAV_ERR_BAD_DATA, "the colour \"" + word + "\" needs a colour set, and this graphic has none");
    CGraphicColors::Index index{};
    try {
        index = CGraphicColors::IndexFromName(word);
    } catch (const CDRAVException& error) {
        reader.Fail(error.GetCode(), error.GetMessage());  // naming the file that holds the word
    }
    return m_request.colours->GetColor(index);
}

void CGraphicLoader::LoadOverride(const GraphicOverride& override) {
    // The wearer names an override, not the graphic: one that will not open is its own fault.
    std::string graphicFile = BeginReading(m_request.overrideKind, DRAVCommon::DFS_NONE, FileName(override.name));
    CDataFileReader reader(*m_context.source, m_request.overrideKind, DRAVCommon::DFS_NONE, FileName(override.name));
    reader.BeginBlock("override");
    // The override's own name is read to step past it and is not checked.
    reader.ReadWord();
    // Both cell numbers are 0, so ONE and TWO in an override's automatic model read as 0.
    LoadModelEntries(reader, override.offHand, 0, 0);
    reader.EndBlock();
    // Errors name the graphic file again.
    m_reading = std::move(graphicFile);
}

void LoadTileGraphics(const GraphicLoadContext& context, const std::string& reference,
                      std::vector<std::shared_ptr<CGraphic>>& graphics) {
    // Only the part before the first '#' names the file; a cell's name such as "wall#2#0" maps to
    // "wall".
    const std::string file = reference.substr(0, reference.find('#'));
    bool multigraphic = false;
    std::uint32_t countOne = 1, countTwo = 1;
    {
        // This reader exists only inside the block, before each cell opens the file again for its
        // full load.
        CDataFileReader reader(*context.source, DRAVCommon::DFK_TILE, DRAVCommon::DFS_NONE, FileName(file));
        if (reader.IsBlock("multigraphic")) {
            multigraphic = true;
            reader.BeginBlock("multigraphic");
            if (reader.ReadWord() != file)
                reader.Fail(DRAV_ERR_BAD_DATA, "the multigraphic is not named \"" + file + "\" like its file");
            if (!reader.BeginGroup(2, false)) reader.Fail(DRAV_ERR_BAD_DATA, "a multigraphic needs its two cell counts");
            countOne = reader.ReadUInt(1, kMostCellsEachWay, "a count of cells");
            countTwo = reader.ReadUInt(1, kMostCellsEachWay, "a count of cells");
            // Each count is at most 64, so the product is at most 4096 and cannot overflow.
            if (countOne * countTwo > kMostCells)
                reader.Fail(DRAV_ERR_BAD_DATA, "a multigraphic holds 1 to " + std::to_string(kMostCellsEachWay) +
                                                   " cells each way and at most " + std::to_string(kMostCells) +
                                                   " in all, not " + std::to_string(countOne) + " by " +
                                                   std::to_string(countTwo));
        } else if (!reader.IsBlock("graphic")) {
            reader.Fail(DRAV_ERR_BAD_DATA, "expected <graphic> or <multigraphic>");
        }
    }
    // Only the cells of a multigraphic share a texture cache; a single graphic gets none.
    CellTextureCache cellTextures;
    std::vector<std::shared_ptr<CGraphic>> cells;
    // Two is the outer loop and one the inner: 3 by 2 gives (0,0), (1,0), (2,0), (0,1), (1,1),
    // (2,1).
    for (std::uint32_t two = 0; two < countTwo; ++two)
        for (std::uint32_t one = 0; one < countOne; ++one)
            cells.push_back(std::make_shared<CGraphic>(context, file, multigraphic, one, two,
                                                       multigraphic ? &cellTextures : nullptr));
    // The cells are all built before any is appended, so a cell that throws leaves graphics
    // unchanged.
    graphics.insert(graphics.end(), cells.begin(), cells.end());
}

}  // namespace DRAVGraph
