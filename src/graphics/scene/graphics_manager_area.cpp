// The graphics of the shown area's things, the merging of its static scenery, and the
// billboard effects of arriving spells and engine events.

#include <cmath>

#include "common/exception.h"
#include "graphics/particles/billboard_effect.h"
#include "graphics/particles/billboard_renderer.h"
#include "graphics/scene/graphic_concat.h"
#include "graphics/scene/graphics_manager.h"
#include "rules/definitions/tile_template.h"
#include "rules/magic/spell.h"
#include "rules/module.h"
#include "world/area.h"
#include "world/effect.h"
#include "world/game.h"

namespace DRAVGraph {

namespace {

// Turns a game tick into seconds for the billboard updates; for example, tick 90 is 3.0 s.
constexpr double kTicksPerSecond = 30.0;

// True at the first seen cell in the master's rectangle of width by depth cells; a master with no
// width or no depth has no cells, so it gives false.
bool AnyCellSeen(const DRAV::CArea& area, const DRAV::CMasterTile& master) {
    for (std::uint32_t column = master.GetColumn(); column < master.GetColumn() + master.GetWidth(); ++column)
        for (std::uint32_t row = master.GetRow(); row < master.GetRow() + master.GetDepth(); ++row)
            if (area.GetSeenCells().Get(column, row)) return true;
    return false;
}

// An empty name and "0" both mean that no graphic is named.
bool HasName(const std::string& name) { return !name.empty() && name != "0"; }

}  // namespace

// Only masters with at least one seen cell get a graphic in slot 0. Those whose graphic can be
// merged also join a group, one per distinct graphic, and that group becomes their second graphic.
void CGraphicsManager::BuildAreaGraphics(DRAVCommon::CXPDevice* device, DRAV::CArea& area) {
    // The frame counter and every master's frame stamp start again at 0 together.
    m_frameCounter = 0;
    ConcatMap groups;
    for (const std::shared_ptr<DRAV::CMasterTile>& master : area.GetMasterTiles()) {
        master->SetFrameStamp(0);
        if (!AnyCellSeen(area, *master)) continue;
        std::shared_ptr<CGraphic> graphic = LoadTileGraphic(device, master->GetDefinition());
        master->SetGraphic(0, graphic);
        // A rebuild must not leave a tile in a group of the last build.
        master->SetSecondGraphic(nullptr);
        // Doors, masters without a graphic and graphics that IsStaticGraphic rejects keep drawing
        // alone and get no second graphic.
        if (master->GetDefinition().GetKind() == DRAV::TILE_DOOR || !graphic || !IsStaticGraphic(*graphic)) continue;
        D3DMATRIX world;
        GetMasterTileTransform(world, *master);
        std::shared_ptr<CGraphicConcat> group = GetOrCreateConcat(groups, graphic);
        // A placement is the master's facing turn and cell centre, so one merged group draws every
        // copy in place.
        group->AddPlacement(world);
        master->SetSecondGraphic(group);
    }
    // A group builds its device geometry only after all its placements are known.
    for (auto& [graphic, group] : groups) group->Build(device);
}

void CGraphicsManager::LoadTileGraphic(std::shared_ptr<CGraphic>& graphic, DRAVCommon::CXPDevice* device,
                                       const std::string& name) {
    // Reset first, so that "0" leaves the caller's pointer null.
    graphic.reset();
    if (name == "0") return;
    // Tile graphics are cached by name alone, with no colours or overrides in the key.
    if (FindCachedGraphic(DRAVCommon::DFK_TILE, name, nullptr, nullptr, graphic)) return;
    std::vector<std::shared_ptr<CGraphic>> cells;
    // One tile file yields every cell it holds, so a miss caches all of them at once.
    LoadTileGraphics(LoadContext(device), name, cells);
    for (const std::shared_ptr<CGraphic>& cell : cells) {
        std::shared_ptr<CGraphic> cached;
        // A cell that is already cached keeps its earlier object, so the tiles that share it keep
        // sharing it.
        if (!FindCachedGraphic(DRAVCommon::DFK_TILE, cell->GetName(), nullptr, nullptr, cached))
            AddCachedGraphic(DRAVCommon::DFK_TILE, cell->GetName(), nullptr, nullptr, cell);
    }
    // A name that is not among the file's cells is a data error, thrown after its neighbours are
    // cached.
    if (!FindCachedGraphic(DRAVCommon::DFK_TILE, name, nullptr, nullptr, graphic))
        throw CDRAVException(DRAV_ERR_BAD_DATA, "tile graphic \"" + name + "\" is not in its tile file");
}

std::shared_ptr<CGraphic> CGraphicsManager::LoadTileGraphic(DRAVCommon::CXPDevice* device,
                                                            const DRAV::CTileTemplate& tile) {
    std::shared_ptr<CGraphic> graphic;
    try {
        LoadTileGraphic(graphic, device, tile.GetGraphicName());
    } catch (const CDRAVException& error) {
        // FailNamedAt never returns, so the return below is reached only on success.
        FailNamedAt(error, tile.GetGraphicPlace(),
                    "the tile \"" + tile.GetKey() + "\" is drawn with \"" + tile.GetGraphicName() + "\"");
    }
    return graphic;
}

void CGraphicsManager::LoadAreaActorGraphics(DRAVCommon::CXPDevice* device, DRAV::CArea& area) {
    for (const std::shared_ptr<DRAV::CActor>& actor : area.GetActors()) LoadActorGraphics(device, *actor);
}

void CGraphicsManager::LoadAreaObjectGraphics(DRAVCommon::CXPDevice* device, DRAV::CArea& area,
                                              const DRAV::CModule& module) {
    // Objects with an empty graphic name are skipped here, and LoadObjectGraphic skips "0" too.
    for (const std::shared_ptr<DRAV::CObject>& object : area.GetObjects())
        if (!object->GetTemplate().GetGraphicName().empty()) LoadObjectGraphic(device, *object);
    // The pile graphic is cached even when no pile lies in the area.
    const DRAV::CObjectTemplate* pile = module.FindObjectTemplate(DRAV::kPileTemplate);
    if (!pile) throw CDRAVException(DRAV_ERR_BAD_DATA, "the module has no \"pile\" object");
    const std::string& name = pile->GetGraphicName();
    std::shared_ptr<CGraphic> graphic;
    // A pile named "0" caches nothing.
    if (name != "0" && !FindCachedGraphic(DRAVCommon::DFK_OBJECT, name, nullptr, nullptr, graphic))
        AddCachedGraphic(DRAVCommon::DFK_OBJECT, name, nullptr, nullptr, LoadObjectTemplateGraphic(device, *pile));
}

std::shared_ptr<CGraphic> CGraphicsManager::LoadObjectTemplateGraphic(DRAVCommon::CXPDevice* device,
                                                                      const DRAV::CObjectTemplate& definition) {
    const std::string& name = definition.GetGraphicName();
    try {
        // Not cached here: each caller decides whether the new graphic may be shared.
        return std::make_shared<CGraphic>(LoadContext(device), DRAVCommon::DFK_OBJECT, name, DRAVCommon::DFK_OBJECT,
                                          nullptr, nullptr, nullptr);
    } catch (const CDRAVException& error) {
        FailNamedAt(error, definition.GetGraphicPlace(),
                    "the object \"" + definition.GetKey() + "\" is drawn with \"" + name + "\"");
    }
}

void CGraphicsManager::LoadObjectGraphic(DRAVCommon::CXPDevice* device, DRAV::CObject& object) {
    const std::string& name = object.GetTemplate().GetGraphicName();
    // "0" names no graphic: such objects (trip wires, triggers) are never drawn.
    if (!HasName(name)) return;
    std::shared_ptr<CGraphic> graphic;
    if (!FindCachedGraphic(DRAVCommon::DFK_OBJECT, name, nullptr, nullptr, graphic)) {
        graphic = LoadObjectTemplateGraphic(device, object.GetTemplate());
        // A fixed effect keeps its own emission state, so each such object has its own.
        if (!graphic->GetFixedEffect()) AddCachedGraphic(DRAVCommon::DFK_OBJECT, name, nullptr, nullptr, graphic);
    }
    // A cached graphic is shared by every object of that name; a fixed-effect graphic is held by
    // this object alone.
    object.SetGraphic(0, graphic);
}

// True only when a graphic was set on the effect. After a data error a null is cached, so later
// calls find it and return false at once; any other error is thrown and nothing is cached.
bool CGraphicsManager::LoadEffectGraphic(DRAVCommon::CXPDevice* device, DRAV::CEffect& effect) {
    const std::string& name = effect.GetVisualName();
    if (!HasName(name)) return false;
    std::shared_ptr<CGraphic> graphic;
    if (!FindCachedGraphic(DRAVCommon::DFK_EFFECT, name, nullptr, nullptr, graphic)) {
        try {
            graphic = std::make_shared<CGraphic>(LoadContext(device), DRAVCommon::DFK_EFFECT, name,
                                                 DRAVCommon::DFK_EFFECT, nullptr, nullptr, nullptr);
        } catch (const CDRAVException& error) {
            // An effect whose file describes only its billboards (no graphic) flies
            // unseen; remembered as such, so the file is not read again every frame.
            if (error.GetCode() != DRAV_ERR_BAD_DATA) throw;
        }
        AddCachedGraphic(DRAVCommon::DFK_EFFECT, name, nullptr, nullptr, graphic);
    }
    if (!graphic) return false;
    effect.SetGraphics(graphic);
    return true;
}

void CGraphicsManager::AddEffect(DRAVCommon::CXPDevice* device, DRAV::CGame& game, const std::string& name,
                                 const CEffectParams* params, double x, double z) {
    // Nothing runs before Init has made the billboard renderer, or for an empty or "0" name.
    if (!m_billboards || !HasName(name)) return;
    auto effect = std::make_shared<CBillboardEffect>(LoadContext(device), DRAVCommon::DFK_EFFECT, name, params, nullptr);
    // Stamped with this tick, so the sweep in AdvanceEffects leaves it alone this tick and starts
    // finishing it from the next.
    effect->SetTickStamp(game.GetTick());
    effect->SetLastPosition(x, z);
    effect->SetTrailDistance(0.0);
    effect->SetFinished(false);
    // Keys cycle from 1 to 0xFFFFFF: after 0xFFFFFF, 0xFFFFFF % 0xFFFFFF + 1 gives 1, and a key
    // reached again replaces whatever still runs at it.
    m_nextEngineEffect = m_nextEngineEffect % 0xFFFFFFu + 1;
    m_effects[m_nextEngineEffect] = std::move(effect);
}

// Flying effects are matched to billboards by their id. A known one is stamped and moved to where
// its effect is now; a new one gets a billboard effect. The sweep at the end finishes every
// billboard that was not stamped this tick.
void CGraphicsManager::AdvanceEffects(DRAVCommon::CXPDevice* device, DRAV::CGame& game) {
    DRAV::CArea* area = game.GetCurrentArea();
    if (!area || !m_billboards) return;
    const std::uint32_t tick = game.GetTick();
    const double now = tick / kTicksPerSecond;
    for (const std::shared_ptr<DRAV::CEffect>& flying : area->GetEffects()) {
        // Only effects whose IsDone holds get billboards here.
        if (!flying->IsDone()) continue;
        const std::uint32_t id = flying->GetId();
        auto running = m_effects.find(id);
        if (running != m_effects.end()) {
            running->second->SetTickStamp(tick);
            // The effect's Y is passed as the ground z, in the same order as SetLastPosition.
            running->second->Update(*m_billboards, now, flying->GetX(), flying->GetY());
            continue;
        }
        if (!HasName(flying->GetVisualName())) continue;
        // Templates are shared per spell; an effect without a spell reads its own.
        const auto* spell = dynamic_cast<const DRAV::CEffectSpell*>(flying.get());
        // Only an effect that carries a spell has a key; any other effect builds its template from
        // its own file every time.
        const std::string* key = spell && spell->GetSpell() ? &spell->GetSpell()->GetKey() : nullptr;
        std::shared_ptr<CBillboardEffectTemplate> shared;
        if (key) {
            auto cached = m_effectTemplates.find(*key);
            if (cached != m_effectTemplates.end()) shared = cached->second;
        }
        auto effect = std::make_shared<CBillboardEffect>(LoadContext(device), DRAVCommon::DFK_EFFECT,
                                                         flying->GetVisualName(), flying->GetVisualParams(), shared);
        effect->SetTickStamp(tick);
        effect->SetLastPosition(flying->GetX(), flying->GetY());
        effect->SetTrailDistance(0.0);
        effect->SetFinished(false);
        // The first billboard of a spell stores its template, and later ones of the same spell
        // reuse it.
        if (key && !shared) m_effectTemplates[*key] = effect->GetTemplate();
        m_effects[id] = std::move(effect);
    }
    for (auto it = m_effects.begin(); it != m_effects.end();) {
        // Finish is called again on each later tick until it reports the effect done, and only
        // then is the billboard dropped.
        if (it->second->GetTickStamp() != tick && it->second->Finish(*m_billboards, now)) it = m_effects.erase(it);
        else ++it;
    }
}

}  // namespace DRAVGraph
