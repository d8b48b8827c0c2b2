/*
 * Drives the game's own graphics and sound loaders over a chapter's definitions and areas on a
 * recording device, reporting each load failure. CheckDefinitions runs per module and fans out to
 * monsters, heroes wearing items, objects and tiles; CheckArea runs per area. Try is the common
 * funnel: it runs a loader, reports its exception and caches the outcome by a look key, so
 * definitions sharing a graphic load and report once. CheckSound keeps a per-name fault cache but
 * reports at every place.
 */
#include "game/check/scene_check.h"

#include <map>
#include <set>

#include "common/exception.h"
#include "game/audio2.h"
#include "graphics/scene/icon_graphics_manager.h"
#include "rules/module.h"
#include "rules/monsters/actor_template.h"
#include "world/actor.h"
#include "world/area.h"
#include "world/game.h"
#include "world/item.h"
#include "world/object.h"

namespace DRAV {
namespace {

// A hero as the creation pages make one: a head, colours, and the skill that lets
// a weapon into the off hand, so that every place an item is worn is drawn.
std::shared_ptr<CActor> MakeHero(Gender gender, const std::string& head) {
    auto hero = std::make_shared<CActor>(ThingId{});
    hero->SetGender(gender);
    hero->SetGraphicName(head);
    hero->SetColor(std::make_shared<DRAVGraph::CGraphicColors>());
    hero->AddSkill(SKILL_DUAL_WIELD_STYLE);
    return hero;
}

}  // namespace

// m_wrapper is built from the raw device pointer, so m_device has to be declared, and therefore
// constructed, before it.
CSceneCheck::CSceneCheck(std::shared_ptr<DRAVCommon::CDataFileFactory> package, Audio::AudioDevicePtr sound,
                         std::function<void(const std::string&)> report)
    : m_device(D3D9Layer::CRecordingDevice::Create(640, 480)),
      m_wrapper(m_device.get()),
      m_package(std::move(package)),
      m_sound(std::move(sound)),
      m_report(std::move(report)) {
    m_scene.SetDataFileFactory(m_package);
}

void CSceneCheck::CheckDefinitions(const CModule& module) {
    // The title screen plays the first chapter's emblem before anything else.
    if (module.GetChapter() == 1)
        Try("", [&] {
            DRAVGraph::CIconGraphicsManager title;
            title.SetDataFileFactory(module.GetPackage());
            // The emblem's error is rethrown with its code kept and a note appended, so Try
            // reports one message naming both the file and its effect; the empty look means this
            // is never cached.
            try {
                title.Load(&m_wrapper);
            } catch (const CDRAVException& failure) {
                throw CDRAVException(failure.GetCode(), failure.GetMessage() +
                                                            " (the title screen, without which the game does not "
                                                            "start, shows it)");
            }
        });
    // The module is given to m_scene before any of the loads below go through it.
    m_scene.SetModule(&module);
    CheckMonsters(module);
    CheckHeroes(module);
    CheckObjects(module);
    CheckTiles(module);
}

void CSceneCheck::CheckArea(const CModule& module, CGame& game) {
    // Scene setup is passed an empty look, so it is never cached and every area is loaded in full.
    Try("", [&] { m_scene.Init(&m_wrapper, game, module); });
    for (const std::shared_ptr<CAreaSoundInfo>& sound : game.GetCurrentArea()->GetSounds())
        CheckSound(sound->place, sound->name, "the sound \"" + sound->name + "\", which the game plays in the area");
}

void CSceneCheck::CheckSound(const DRAVCommon::CDataFilePlace& place, const std::string& name,
                             const std::string& what) {
    // try_emplace adds an empty fault only the first time a name is seen; a sound named in three
    // places with a bad file is opened once and reported three times.
    auto [fault, first] = m_sounds.try_emplace(name);
    if (first) {
        try {
            OpenSoundFile(m_sound, *m_package, name);
        } catch (const CDRAVException& failure) {
            fault->second = failure.GetMessage();
        }
    }
    if (!fault->second.empty()) m_report(place.Where() + ": " + what + ": " + fault->second);
}

bool CSceneCheck::Try(const std::string& look, const std::function<void()>& load) {
    // An empty look skips both the lookup and the store, so that load always runs.
    if (!look.empty())
        if (const auto drawn = m_looks.find(look); drawn != m_looks.end()) return drawn->second;
    bool drawn = true;
    try {
        load();
    } catch (const CDRAVException& failure) {
        m_report(failure.GetMessage());
        drawn = false;
    }
    if (!look.empty()) m_looks.emplace(look, drawn);
    return drawn;
}

bool CSceneCheck::DrawActor(const std::string& look, CActor& actor) {
    // Each draw starts with no model, because the same wearer is drawn again for each item and
    // slot.
    actor.SetModel(nullptr);
    return Try(look, [&] { m_scene.LoadActorGraphics(&m_wrapper, actor); });
}

void CSceneCheck::CheckMonsters(const CModule& module) {
    // A definition others only build on is never made into an actor.
    std::set<std::string> bases;
    // First pass collects every name that any definition builds on; those names are skipped in the
    // second pass.
    for (const auto& [key, definition] : module.GetMonsterTemplates())
        bases.insert(definition->GetBases().begin(), definition->GetBases().end());
    for (const auto& [key, definition] : module.GetMonsterTemplates()) {
        // One the check could not read whole is told where it failed.
        if (bases.count(key) || definition->IsUnread()) continue;
        std::shared_ptr<CActor> actor;
        try {
            module.CreateActor(actor, nullptr, key, "", 0);
        } catch (const CDRAVException&) {
            continue;  // the definition's own fault, told as the module was read
        }
        const bool bare = (actor->GetMonsterFlags() & MONSTER_NOWANDPOTION) != 0;
        // The look adds " bare" for MONSTER_NOWANDPOTION, so two definitions with graphic "orc"
        // that differ in that flag give "actor orc" and "actor orc bare", and both are drawn.
        DrawActor("actor " + actor->GetGraphicName() + (bare ? " bare" : ""), *actor);
    }
}

void CSceneCheck::CheckHeroes(const CModule& module) {
    const std::pair<Gender, const HeadList*> genders[] = {{GENDER_MALE, &module.GetMaleHeads()},
                                                          {GENDER_FEMALE, &module.GetFemaleHeads()}};
    for (const auto& [gender, heads] : genders) {
        // Items fit a figure: one head of each figure wears them all.
        std::map<std::string, std::shared_ptr<CActor>> wearers;
        for (const std::shared_ptr<CHeadInfo>& head : *heads) {
            std::shared_ptr<CActor> hero = MakeHero(gender, head->word);
            // Only heads that drew join the wearers, and emplace keeps the first head of each
            // figure name. The look includes the gender number, so one head word is drawn once per
            // gender.
            if (DrawActor("head " + head->word + " " + std::to_string(gender), *hero))
                wearers.emplace(hero->GetModel()->GetFigureName(), hero);
        }
        for (const auto& [key, definition] : module.GetItemTemplates()) {
            const std::string& graphic = definition->GetGraphics()[static_cast<std::size_t>(gender)];
            // Items without a graphic for this gender, empty or "0", are not drawn.
            if (graphic.empty() || graphic == "0") continue;
            const std::shared_ptr<CItem> item = module.CreateItem(key, 1, ThingId{}, 0);
            for (const auto& [figure, wearer] : wearers) {
                // Every slot the item fits is tried in turn; the item is taken off after each
                // draw, so the next slot and item start from a bare wearer.
                for (std::int32_t slot = 0; slot < kEquipSlotCount; ++slot) {
                    if (!wearer->FitsSlot(slot, *item)) continue;
                    wearer->SetEquipment(static_cast<EquipSlot>(slot), item);
                    // Only the off hand gets its own look: graphic "sword" on figure "human" draws
                    // once as "item sword human" whatever other slots it fits, and once more with
                    // " offhand".
                    DrawActor("item " + graphic + " " + figure + (slot == SLOT_OFFHAND ? " offhand" : ""), *wearer);
                    wearer->SetEquipment(static_cast<EquipSlot>(slot), nullptr);
                }
            }
        }
    }
}

void CSceneCheck::CheckObjects(const CModule& module) {
    for (const auto& [key, definition] : module.GetObjectTemplates()) {
        if (definition->IsUnread()) continue;
        CObject object(ThingId{}, nullptr, key, *definition);
        // Objects sharing a graphic name load once, while the sound check below still runs for
        // each definition.
        Try("object " + definition->GetGraphicName(), [&] { m_scene.LoadObjectGraphic(&m_wrapper, object); });
        const std::string& sound = definition->GetSoundName();
        if (!sound.empty())
            CheckSound(definition->GetSoundPlace(), sound,
                       "the object \"" + key + "\" sounds \"" + sound + "\", which the game plays as the party comes near");
    }
}

void CSceneCheck::CheckTiles(const CModule& module) {
    for (const auto& [key, definition] : module.GetTileTemplates()) {
        if (definition->IsUnread()) continue;
        // The pieces of a multitile share the one file of cells.
        const std::string& graphic = definition->GetGraphicName();
        // The look is cut at the first '#': "wall#1" and "wall#2" both become "tile wall" and load
        // once, while a name with no '#' is kept whole, since find returns npos.
        Try("tile " + graphic.substr(0, graphic.find('#')), [&] { m_scene.LoadTileGraphic(&m_wrapper, *definition); });
    }
}

}  // namespace DRAV
