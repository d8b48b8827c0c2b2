// A game saved and loaded at any tick goes on exactly as the game that was not
// saved: a short share of the lockstep harness, whose run at length is the
// lockstep tool's.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "common/random.h"
#include "lockstep/lockstep_run.h"
#include "lockstep/random_orders.h"
#include "lockstep/save_points.h"
#include "rules/kinds/attack_info.h"
#include "rules/kinds/save_outcome.h"
#include "support/message_texts.h"
#include "support/sample_game.h"
#include "support/tick_scenarios.h"
#include "world/object.h"

using namespace DRAV;
using QuillmereTest::SampleGame;

namespace {

constexpr int kSearchTicks = 1500;

// On the dock's side of the lane, away from the reeds the lane's goblins spring from.
std::shared_ptr<CActor> HostileGoblin(const SampleGame& game) {
    const auto goblin = game.Spawn("reed_goblin", 9, 3);
    if (!goblin) return nullptr;
    goblin->SetMaxHitPoints(500);
    goblin->SetRelation(RELATION_HOSTILE);
    return goblin;
}

// The party with a purse, which the load must keep as well.
SampleGame Landing() {
    DRAVCommon::GetRandomEngine().seed(3);
    SampleGame game;
    game.Game().SetGold(37);
    game.DrainEvents();
    return game;
}

SampleGame Marsh() {
    DRAVCommon::GetRandomEngine().seed(1);
    SampleGame game;
    game.Arrive("reed_marsh", "landing");
    game.DrainEvents();
    return game;
}

const CObject* WestWayOut(const SampleGame& game) {
    for (const auto& object : game.Area().GetObjects())
        if (object->IsExit() && object->GetX() < 5.0) return object.get();
    return nullptr;
}

// Wren beside the marsh's west way out, sent through it.
void GoToWestWayOut(const SampleGame& game) {
    ASSERT_TRUE(QuillmereTest::PutNear(game.Area(), *game.Main(), 23.75, 11.25));
    const CObject* way = WestWayOut(game);
    ASSERT_TRUE(way);
    game.Main()->PushOrder(std::make_shared<CUseOrder>(USE_OBJECT, way->GetId(), 0), false);
}

struct SavePointCase {
    const char* what;
    std::function<SampleGame()> make;
    std::function<void(const SampleGame&)> order;
    QuillmereTest::SavePoint point;
    int ticks = 600;
    // A crowd's orders to whoever has none, before each tick until the save.
    std::function<void()> step = [] {};
    // The engine the save loads into; the chapter's when none.
    std::function<std::shared_ptr<CEngine>()> fresh = nullptr;
    // What the difference says; none is expected when empty.
    const char* refused = "";
};

// A crowd walking until the state `point` is reached, saved then, and compared for `ticks`.
template <typename Crowd, typename... Args>
SavePointCase CrowdCase(const char* what, QuillmereTest::SavePoint point, int ticks, Args... args) {
    const auto crowd = std::make_shared<std::unique_ptr<Crowd>>();
    return {what,
            [=] {
                *crowd = std::make_unique<Crowd>(args...);
                return (*crowd)->Game();
            },
            [](const SampleGame&) {},
            point,
            ticks,
            [=] { (*crowd)->GiveOrders(); },
            [=] { return (*crowd)->LoadEngine(); }};
}

// The lane's goblin, with a sturdy hero put a step from him; null when either is missing.
std::shared_ptr<CActor> HeroBesideTheGoblin(const SampleGame& game) {
    auto goblin = HostileGoblin(game);
    if (!goblin) return nullptr;
    game.Main()->SetMaxHitPoints(500);
    if (!QuillmereTest::PutNear(game.Area(), *game.Main(), goblin->GetX() - 1.5, goblin->GetY())) return nullptr;
    return goblin;
}

}  // namespace

// Saved in a blow's wind-up, with a spell in flight, as the party comes to the
// marsh's west way out (a close of the window saves then), with a talk about to
// open and as a page opens, the loaded game goes on as the game did: every actor,
// everything in flight, every line, question, talk and page, for 600 ticks.
TEST(Lockstep, AGameSavedAtAnyMomentGoesOnAsTheGameThatWasNotSaved) {
    const SavePointCase cases[] = {
        {"a blow wound up on the lane", Landing,
         [](const SampleGame& game) {
             const auto goblin = HeroBesideTheGoblin(game);
             ASSERT_TRUE(goblin);
             game.Main()->PushOrder(std::make_shared<CAttackOrder>(goblin->GetId()), false);
         },
         QuillmereTest::SAVE_WIND_UP},
        {"Marra's Marsh Fever in flight", Landing,
         [](const SampleGame& game) {
             const auto goblin = HostileGoblin(game);
             // Beside the goblin, so that he swings at her where he stands.
             const auto marra = game.Spawn("reed_witch", 8, 3);
             ASSERT_TRUE(goblin && marra);
             game.Game().AddPartyMember(marra);
             marra->PushOrder(std::make_shared<CCastOrder>("marsh_fever", goblin->GetId()), false);
         },
         QuillmereTest::SAVE_IN_FLIGHT},
        {"a walk held by a goblin's blows, its hold told", Landing,
         [](const SampleGame& game) {
             const auto goblin = HeroBesideTheGoblin(game);
             ASSERT_TRUE(goblin);
             goblin->PushOrder(std::make_shared<CAttackOrder>(game.Main()->GetId()), false);
             game.Main()->PushOrder(std::make_shared<CMoveOrder>(3.75, 3.75), false);
             // Saved at a later swing, once she was told.
             game.Tick(90);
             const auto told = QuillmereTest::MessageTexts(game.DrainEvents());
             ASSERT_NE(std::find(told.begin(), told.end(), "Wren is under attack and can't move."), told.end());
         },
         QuillmereTest::SAVE_WIND_UP},
        {"a walk on its way round the drying racks", Landing,
         [](const SampleGame& game) {
             game.Main()->PushOrder(std::make_shared<CMoveOrder>(3.75, 16.25), false);
             game.Tick(40);
             ASSERT_TRUE(game.Main()->GetCurrentOrder());
         },
         QuillmereTest::SAVE_ANY_TICK},
        {"Marra's wisp in a battle no blow has begun", Landing,
         [](const SampleGame& game) {
             // The goblin far off: a battle, and nobody striking yet.
             const auto goblin = HostileGoblin(game);
             const auto marra = game.Spawn("reed_witch", 12, 4);
             const auto wisp = game.Spawn("marsh_wisp", 13, 4);
             ASSERT_TRUE(goblin && marra && wisp);
             game.Game().AddPartyMember(marra);
             wisp->SetRelation(RELATION_FRIENDLY);
             wisp->SetSummonEndTick(game.Game().GetTick() + 3000);
             game.Tick();
             ASSERT_TRUE(game.Game().IsInBattle());
         },
         QuillmereTest::SAVE_ANY_TICK},
        {"the landing after the Wardens took the crate", Landing,
         [](const SampleGame& game) {
             game.Engine().SetTag("smugglers_reported", true);
             game.Tick();
         },
         QuillmereTest::SAVE_ANY_TICK},
        {"the party coming to the marsh's west way out", Marsh,
         GoToWestWayOut,
         QuillmereTest::SAVE_ARRIVING},
        {"a talk with Tobin about to open", Landing,
         [](const SampleGame& game) {
             const CActor* tobin = game.Person("ferryman");
             ASSERT_TRUE(tobin);
             game.Main()->PushOrder(std::make_shared<CMoveTalkOrder>(tobin->GetId()), false);
         },
         QuillmereTest::SAVE_TALK},
        {"a talk with Tobin left waiting as he leaves the landing", Landing,
         [](const SampleGame& game) {
             CActor* tobin = game.Person("ferryman");
             ASSERT_TRUE(tobin);
             game.Main()->PushOrder(std::make_shared<CMoveTalkOrder>(tobin->GetId()), false);
             // Ticked past the shell: the talk stays queued for its first take.
             for (int tick = 0; tick < kSearchTicks && game.Main()->GetCurrentOrder(); ++tick) game.Tick();
             ASSERT_FALSE(game.Main()->GetCurrentOrder());
             game.Area().RemoveActor(*tobin);
         },
         QuillmereTest::SAVE_ANY_TICK},
        {"a pile Wren dropped where she stands, off the middle of her cell", Landing,
         [](const SampleGame& game) {
             CActor& wren = *game.Main();
             ASSERT_TRUE(QuillmereTest::PutNear(game.Area(), wren, wren.GetX() + 0.8, wren.GetY() + 0.6));
             const auto pies = game.Module().CreateItem("eel_pie", 2, game.Game().NewThingId(THING_ITEM), 0);
             wren.AddToBackpack(pies, false);
             game.Engine().RunInstantOrder(wren, CDropOrder(0, pies->GetId()));
         },
         QuillmereTest::SAVE_ANY_TICK},
        {"the lane's goblin held back as a page opens", Landing,
         [](const SampleGame& game) {
             ASSERT_TRUE(HostileGoblin(game));
             game.Engine().HoldFoesBackForPage();
             ASSERT_FALSE(game.Game().GetHeldFoes().empty());
         },
         QuillmereTest::SAVE_ANY_TICK},
        {"a lookout whose surrender was told", Landing,
         [](const SampleGame& game) {
             const auto lookout = game.Spawn("smuggler_lookout", 12, 4);
             ASSERT_TRUE(lookout);
             lookout->SetDamageTaken(lookout->GetMaxHitPoints());
             game.Engine().ResolveActorDied("Wren", *lookout);
             const CAttackInfo knife("Wren", 0, 4, 0, 0, 0, CDamageType(), 0, 0);
             game.Engine().ResolveDamage(nullptr, nullptr, *lookout, knife, CSaveOutcome(), MESSAGE_MELEE_HIT);
         },
         QuillmereTest::SAVE_ANY_TICK},
        {"the Edge of the Shallows opening", Marsh,
         [](const SampleGame& game) { game.Main()->PushOrder(std::make_shared<CMoveOrder>(23.75, 18.75), false); },
         QuillmereTest::SAVE_PAGE},
        {"the question of the marsh's west way out left unanswered", Marsh,
         GoToWestWayOut,
         QuillmereTest::SAVE_QUESTION_WAITING},
        CrowdCase<QuillmereTest::GapCrowd>("a crosser waiting in the gap", QuillmereTest::SAVE_WALK_WAITING, 300, 25,
                                           true),
        CrowdCase<QuillmereTest::GapCrowd>("two crossers in each other's way in the gap",
                                           QuillmereTest::SAVE_IN_EACH_OTHERS_WAY, 300, 25, true),
        CrowdCase<QuillmereTest::GapCrowd>("a crosser giving way in the gap", QuillmereTest::SAVE_GIVING_WAY, 300, 25,
                                           true),
        CrowdCase<QuillmereTest::GapCrowd>("a walker searching its own way round the crowd",
                                           QuillmereTest::SAVE_WALK_SEARCHING, 300, 25, true),
        CrowdCase<QuillmereTest::MixedCrowd>("a walk held up among the fights", QuillmereTest::SAVE_WALK_HELD, 300,
                                             100),
        {"a save the load refuses, told as a difference", Landing, [](const SampleGame&) {},
         QuillmereTest::SAVE_ANY_TICK, 600, [] {}, [] { return QuillmereTest::FreshChapterEngine(2); },
         "refused: "},
    };
    for (const SavePointCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SampleGame game = c.make();
        c.order(game);
        QuillmereTest::LockstepShell shell;
        bool saved = false;
        for (int tick = 0; tick < kSearchTicks && !saved; ++tick) {
            c.step();
            game.Tick();
            shell.Take(game.Engine());
            const std::uint32_t points = QuillmereTest::SavePointsNow(game.Engine(), shell);
            if (c.point != QuillmereTest::SAVE_ANY_TICK && !(points & c.point)) continue;
            saved = true;
            int compared = 0;
            const auto difference =
                QuillmereTest::RunLockstep(game.Engine(), shell.Held(), {1, c.ticks, 0, 1, c.fresh}, &compared);
            if (*c.refused) {
                ASSERT_TRUE(difference);
                EXPECT_NE(difference->loaded.find(c.refused), std::string::npos) << difference->Describe();
                continue;
            }
            EXPECT_FALSE(difference) << difference->Describe();
            EXPECT_GT(compared, 0);
        }
        EXPECT_TRUE(saved) << "never " << QuillmereTest::SavePointName(c.point);
    }
}

// Random orders, given alike to the game and its loaded copy every second, change
// nothing of it: the copy goes on as the game would have.
TEST(Lockstep, RandomOrdersAfterTheLoadPlayAsInTheGameThatWasNotSaved) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const SampleGame game = Landing();
        std::mt19937 chooser(seed);
        QuillmereTest::LockstepShell shell;
        for (int tick = 1; tick <= 240; ++tick) {
            if (tick % 30 == 0) QuillmereTest::GiveRandomOrder(chooser, {&game.Engine()});
            game.Tick();
            shell.Take(game.Engine());
        }
        const auto difference = QuillmereTest::RunLockstep(game.Engine(), shell.Held(), {1, 600, 30, seed, {}});
        EXPECT_FALSE(difference) << difference->Describe();
    }
}
