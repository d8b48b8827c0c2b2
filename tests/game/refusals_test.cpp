// Every way the player is refused, as the shell meets it: a click, a quick action,
// an F-key, a drop on a store or on a member from the pack, a press on the stock. A refusal changes nothing
// the party holds and says in one line who was refused, what and why; a talk ends
// the party's walks, told, and nothing else.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/sheet/inv_drop_table.h"
#include "game/dialogs/talk/store_dlg.h"
#include "game/dialogs/text_dlg.h"
#include "world/master_tile.h"
#include "rules/definitions/object_template.h"
#include "rules/definitions/tile_template.h"
#include "rules/kinds/number_texts.h"
#include "rules/vocabulary/skill_id.h"
#include "rules/vocabulary/special_stat.h"
#include "trade_test_support.h"
#include "world/area.h"
#include "world/cell.h"
#include "world/object.h"
#include "world/order.h"
#include "world/order_rule.h"
#include "world/tile.h"

namespace {

using namespace DRAV;
using QuillmereTest::ShellWithGame;

constexpr int kPickTile = 1;
constexpr int kPickObject = 2;
constexpr int kPickActor = 3;
constexpr int kAttackKind = CDRAVActorInfo::kKindAttack;
constexpr int kTalkKind = CDRAVActorInfo::kKindTalk;
constexpr int kCastKind = CDRAVActorInfo::kKindCast;
constexpr int kUseKind = CDRAVActorInfo::kKindUse;

// What a refusal must leave as it was: each member's orders (the very ones),
// energy, hurt, items and quick actions, and the party's gold.
struct PartyState {
    struct Member {
        std::vector<std::shared_ptr<COrder>> continuing, instant;
        std::int32_t energyUsed = 0, damageTaken = 0;
        std::vector<std::pair<const CItem*, std::int32_t>> items;
        int currentAction = 0;
        std::vector<std::string> actions;
        bool operator==(const Member&) const = default;
    };
    std::vector<Member> members;
    std::int32_t gold = 0;
    bool operator==(const PartyState&) const = default;

    static PartyState Of(CDRAVApp& app, const CGame& game) {
        PartyState state;
        state.gold = game.GetGold();
        for (const auto& actor : game.GetParty()) {
            Member member;
            member.continuing.assign(actor->GetContinuingOrders().begin(), actor->GetContinuingOrders().end());
            member.instant.assign(actor->GetInstantOrders().begin(), actor->GetInstantOrders().end());
            member.energyUsed = actor->GetEnergyUsed();
            member.damageTaken = actor->GetDamageTaken();
            for (const auto& item : actor->GetBackpack()) member.items.emplace_back(item.get(), item->GetCount());
            for (const auto& item : actor->GetEquipment())
                if (item) member.items.emplace_back(item.get(), item->GetCount());
            member.currentAction = app.GetCurrentQuickAction(*actor);
            for (int slot = 0; slot < CDRAVActorInfo::kSlots; ++slot)
                member.actions.push_back(std::to_string(app.GetQuickActionKind(*actor, slot)) + " " +
                                         app.GetQuickActionSpell(*actor, slot) + " " +
                                         app.GetQuickActionItem(*actor, slot));
            state.members.push_back(std::move(member));
        }
        return state;
    }
};

class Refusals : public ::testing::Test, public ShellWithGame {
protected:
    // SetUp makes Marra, adds her to the party and places her, then spawns the goblin, the
    // smuggler Wick and the trader Tansy. It starts play, builds the quick actions and drains the
    // events that setup raised, so each row starts from a quiet log.
    void SetUp() override {
        // ASSERT in SetUp ends the test at once when the shell has no loaded game, before any
        // actor is created against it.
        ASSERT_TRUE(loaded);
        game.Module().CreateActor(marra, &game.Game(), "reed_witch", "", 0);
        game.Game().AddPartyMember(marra);
        ASSERT_TRUE(game.Area().PlaceActor(8, 6, false, marra));
        goblin = game.Spawn("reed_goblin", 10, 8);
        wick = game.Spawn("reed_smuggler", 6, 10);
        tansy = Beside("landing_trader");
        ASSERT_TRUE(goblin && wick && tansy);
        // Wick has surrendered, which is the reason the F1 attack row is refused; twoFights makes
        // him hostile for its row and sets him back to surrendered afterwards.
        wick->SetRelation(RELATION_SURRENDER);
        CDRAVAppTestAccess::StartPlaying(app);
        app.UpdatePartyQuickActions(false);
        game.DrainEvents();
    }
    // The shell selects by party index, so Select turns an actor into its index in the party.
    void Select(const CActor& member) {
        CDRAVAppTestAccess::SetSelectedMember(app, member.GetPartyIndex());
    }
    // TileNamed scans every cell in row-major order and returns the first tile whose master
    // definition has the given name, or null. The cell number splits into column = cell % columns
    // and row = cell / columns; with 20 columns, cell 47 is column 7, row 2.
    CTile* TileNamed(const std::string& name) {
        CArea& area = game.Area();
        for (std::uint32_t cell = 0; cell < area.GetRows() * area.GetColumns(); ++cell)
            if (CTile* at = area.GetTile(cell % area.GetColumns(), cell / area.GetColumns());
                at && at->GetMaster() && at->GetMaster()->GetDefinition().GetName() == name)
                return at;
        return nullptr;
    }

    // Wren comes from the shell; these four are the other actors the rows refer to.
    std::shared_ptr<CActor> marra, goblin, wick, tansy;
};

// Each row sets up a state, snapshots the party, does one act, then checks that the party is
// unchanged and that the log grew by exactly the expected line.
TEST_F(Refusals, ARefusalChangesNothingAndSaysWhoWhatAndWhy) {
    // what names the row in failure traces; said is the exact line that must become the log's last
    // entry.
    struct Row {
        const char* what;
        std::function<void()> before;  // orders and choices the party has when refused
        std::function<void()> act;
        std::string said;
        // ends is applied to the snapshot taken before the act, so a row can state the one thing
        // its act is meant to end and still compare everything else.
        std::function<void(PartyState&)> ends = nullptr;  // what the act ends of the state, told
    };
    CActor& wren = Wren();
    const auto ferryWand = MakeItem("ferry_wand", 1);
    const auto lantern = MakeItem("hollis_lantern", 1);
    wren.AddToBackpack(ferryWand, false);
    wren.AddToBackpack(lantern, false);
    // Existing orders on both members let each row show that a refusal leaves orders it did not
    // own alone, pointer for pointer.
    const auto fightAndWalk = [&] {
        wren.PushOrder(std::make_shared<CAttackOrder>(goblin->GetId()), false);
        marra->PushOrder(std::make_shared<CMoveOrder>(20.0, 20.0), false);
    };
    // The store dialog is set as the app's current dialog, with Wren as the customer and Tansy as
    // the seller.
    const auto openStore = [&] {
        fightAndWalk();
        app.SetDialog(true, std::make_shared<CStoreDlg>(&app, &wren, tansy.get()));
    };
    // A drag from the backpack (`item`) or the stock (else `stocked`), dropped.
    const auto dropOnStore = [&](const std::shared_ptr<CItem>& item, int target, const std::string& stocked = "") {
        const auto& from = item ? wren.GetBackpack() : tansy->GetStoreItems();
        const auto at = std::find_if(from.begin(), from.end(), [&](const auto& one) {
                            return item ? one == item : one->GetTemplate().GetKey() == stocked;
                        }) - from.begin();
        Current<CStoreDlg>()->OnDrop((item ? CStoreDlg::kBackpackBase : CStoreDlg::kStoreBase) + static_cast<int>(at),
                                     target);
        // The store hides the message log, so the refusal must also show up as a text dialog over
        // it.
        EXPECT_NE(Current<CTextDlg>(), nullptr) << "said over the store, which hides the log";
    };
    // A press on a stock item that does not drag, as the store sends it.
    const auto clickStock = [&](const std::string& key) {
        const auto& stock = tansy->GetStoreItems();
        const auto at = std::find_if(stock.begin(), stock.end(),
                                     [&](const auto& one) { return one->GetTemplate().GetKey() == key; }) -
                        stock.begin();
        Current<CStoreDlg>()->OnButton(CStoreDlg::kStoreBase + static_cast<int>(at));
        EXPECT_NE(Current<CTextDlg>(), nullptr) << "said over the store, which hides the log";
    };
    // The rows expect the tiles at columns 11 to 13 of row 10 to carry the Boathouse Shutters;
    // each call sets all three tiles to the same open state and lock value.
    const auto shutters = [&](bool open, std::uint32_t lock) {
        for (std::uint32_t column = 11; column <= 13; ++column) {
            game.Area().GetTile(column, 10)->GetDoor()->SetOpen(open);
            game.Area().GetTile(column, 10)->GetDoor()->SetLockValue(lock);
        }
    };
    const auto eelPie = MakeItem("eel_pie", 1);
    wren.AddToBackpack(eelPie, false);
    const auto bow = MakeItem("reed_bow", 1);
    wren.AddToBackpack(bow, false);
    // A drag from the pack onto `target` of the page (`member` for a give), said over the page.
    const auto dropFromPack = [&](const std::shared_ptr<CItem>& item, int target, CActor* member = nullptr) {
        const auto& backpack = wren.GetBackpackItems();
        const auto at = std::find(backpack.begin(), backpack.end(), item) - backpack.begin();
        CInvDropTable(app, wren, 0).Drop(CInvDropTable::kBackpackBase + static_cast<int>(at), target, member);
        EXPECT_NE(Current<CTextDlg>(), nullptr) << "said over the pack, which hides the log";
    };
    // kMemberBase + 1 is the second party slot, which is Marra's because she joined after Wren.
    const auto giveFromPack = [&] { dropFromPack(eelPie, CInvDropTable::kMemberBase + 1, marra.get()); };
    // The chest is found by template key, and the last matching object wins; the test stops when
    // the area has none.
    CObject* chest = nullptr;
    for (const auto& object : game.Area().GetObjects())
        if (object->GetTemplate().GetKey() == "tackle_chest") chest = object.get();
    ASSERT_NE(chest, nullptr);
    // wrenFights gives Wren the fight-and-walk orders, selects her F2 (Talk) slot and sets the
    // chest's lock. A lock of 0 with the chest unlocked-flag false makes a chest she could open,
    // so the refusal comes from the fight and not the lock.
    const auto wrenFights = [&](std::uint32_t chestLock) {
        fightAndWalk();
        Select(wren);
        app.SelectQuickAction(wren, 1);  // F2, Talk
        chest->SetLockValue(chestLock);
        chest->SetUnlocked(false);
    };
    // Every click through clickOn must be refused; the row then checks the state and the log line.
    const auto clickOn = [&](int action, int pick, CThing* thing) {
        EXPECT_FALSE(app.PerformAction(action, pick, thing, POINT{0, 0}, true));
    };
    // Two foes in the fight: the goblin beside Wren fighting Marra, the smuggler farther off attacking Wren.
    const auto twoFights = [&](bool on) {
        if (on) goblin->FinalizeMove(wren.GetX() + 3, wren.GetY());
        if (on) wick->FinalizeMove(wren.GetX() - 8, wren.GetY());
        game.Game().SetInBattle(true);
        goblin->SetAttackTarget(on ? game.Game().GetTick() : 0, on ? marra.get() : nullptr);
        wick->SetAttackTarget(on ? game.Game().GetTick() : 0, on ? &wren : nullptr);
        wick->SetRelation(on ? RELATION_HOSTILE : RELATION_SURRENDER);
    };
    // The rows run in this order against one shared game; the loop below resets dialogs and orders
    // between them, but not positions, locks or relations.
    const Row rows[] = {
        {"a click on a wall, Wren in a fight",
         [&] {
             fightAndWalk();
             Select(wren);
         },
         [&] { EXPECT_FALSE(app.PerformAction(0, kPickTile, TileNamed("Reed Wall"), POINT{0, 0}, true)); },
         "Wren can't walk there: the Reed Wall is no place to walk."},
        {"a click on a wall, the whole party chosen",
         [&] {
             fightAndWalk();
             CDRAVAppTestAccess::SetSelectedMember(app, CDRAVApp::kWholeParty);
         },
         [&] { EXPECT_FALSE(app.PerformAction(0, kPickTile, TileNamed("River Channel"), POINT{0, 0}, true)); },
         "The party can't walk there: the River Channel is no place to walk."},
        {"F1's attack at one who has surrendered",
         [&] {
             fightAndWalk();
             Select(wren);
             app.SetQuickActionKind(wren, kAttackKind, 0);
             app.SelectQuickAction(wren, 0);
         },
         [&] { EXPECT_FALSE(app.PerformAction(kAttackKind, kPickActor, wick.get(), POINT{0, 0}, true)); },
         "Wren can't attack Reed Smuggler: Reed Smuggler has surrendered."},
        {"an F-key holding a spell its member cannot cast",
         [&] {
             fightAndWalk();
             Select(*marra);
             app.SetQuickActionKind(*marra, kCastKind, 8);
             app.SetQuickActionSpell(*marra, "call_wisp", 8);
         },
         [&] { app.ChooseQuickAction(8); },
         marra->GetName() + " can't cast Call Marsh Wisp: " + marra->GetName() + " lacks Spirit Magic."},
        {"a wand dropped on a store that buys none", openStore, [&] { dropOnStore(ferryWand, CStoreDlg::kStoreList); },
         "Wren can't sell Ferry Wand to Tansy the Trader: Tansy the Trader does not buy any wand."},
        {"the lantern Hollis gave dropped on a store", openStore, [&] { dropOnStore(lantern, CStoreDlg::kStoreList); },
         "Wren can't sell Hollis's Lantern to Tansy the Trader: Hollis's Lantern is a quest item."},
        {"a cap of the store's dropped on the weapon slot", openStore,
         [&] { dropOnStore(nullptr, CStoreDlg::kSlotBase + SLOT_WEAPON, "boatmans_cap"); },
         "Wren can't wield Boatman's Cap: the weapon slot takes no helmet."},
        {"an F-key holding a wand its member cannot work",
         [&] {
             fightAndWalk();
             Select(wren);
             app.SetQuickActionKind(wren, kUseKind, 8);
             app.SetQuickActionItem(wren, "ferry_wand", 8);
         },
         [&] { app.ChooseQuickAction(8); },
         "Wren can't use Ferry Wand: Wren lacks Wands."},
        {"F1's attack landing on a wall",
         [&] {
             fightAndWalk();
             Select(wren);
             app.SetQuickActionKind(wren, kAttackKind, 0);
             app.SelectQuickAction(wren, 0);
         },
         [&] { EXPECT_FALSE(app.PerformAction(kAttackKind, kPickTile, TileNamed("Reed Wall"), POINT{0, 0}, true)); },
         "Wren can't attack the Reed Wall: there is nobody there to fight."},
        {"a locked door clicked, Marra in a fight",
         [&] {
             // Only Marra has an order here; Wren has none, since this row skips fightAndWalk.
             marra->PushOrder(std::make_shared<CAttackOrder>(goblin->GetId()), false);
             Select(*marra);
             // Lock 200 is the value that the expected roll text is built from, together with
             // Marra's own Locks stat.
             shutters(false, 200);
         },
         [&] {
             EXPECT_FALSE(app.PerformAction(0, kPickTile, game.Area().GetTile(12, 10), POINT{0, 0}, true));
         },
         marra->GetName() + " can't open the Boathouse Shutters: it is locked " +
             FormatNamedRollText("Locks", 50, marra->GetSpecialStat(SPECIAL_LOCKS), 200) + "."},
        {"an open door clicked, Wren in a fight beside it",
         [&] {
             fightAndWalk();
             Select(wren);
             shutters(true, 0);
             // The goblin is moved 3 units from Wren and turned hostile with the battle flag on,
             // so closing the door is refused as too near a fight.
             goblin->FinalizeMove(wren.GetX() + 3, wren.GetY());
             goblin->SetRelation(RELATION_HOSTILE);
             game.Game().SetInBattle(true);
         },
         [&] {
             EXPECT_FALSE(app.PerformAction(0, kPickTile, game.Area().GetTile(12, 10), POINT{0, 0}, true));
         },
         "Wren can't close the Boathouse Shutters: Reed Goblin is too near, in a fight."},
        {"a door Wren could open, clicked out of her reach while the goblin attacks her",
         [&] {
             fightAndWalk();
             Select(wren);
             shutters(false, 0);
             // Wren moves to the centre of column 12, row 4, six rows from the door in row 10 and
             // so out of its reach, which would force a walk while the goblin attacks her.
             wren.FinalizeMove(12.5 * kCellSize, 4.5 * kCellSize);
             goblin->SetAttackTarget(game.Game().GetTick(), &wren);
         },
         [&] {
             EXPECT_FALSE(app.PerformAction(0, kPickTile, game.Area().GetTile(12, 10), POINT{0, 0}, true));
             // The goblin's target is cleared inside the act because the snapshot does not hold
             // it, and it would otherwise carry into later rows.
             goblin->SetAttackTarget(0, nullptr);
         },
         "Wren can't open the Boathouse Shutters: Reed Goblin is attacking Wren."},
        {"a hail while Marra fights and Wren walks",
         [&] {
             // Tansy's move-talk order points at Wren and carries the current talks-begun count;
             // running the orders and pumping events starts the talk.
             marra->PushOrder(std::make_shared<CAttackOrder>(goblin->GetId()), false);
             wren.PushOrder(std::make_shared<CMoveOrder>(20.0, 20.0), false);
             tansy->PushOrder(std::make_shared<CMoveTalkOrder>(wren.GetId(), game.Game().GetTalksBegun()), false);
         },
         [&] {
             game.Engine().RunOrders();
             app.PumpEngineEvents();
         },
         "Wren can't walk there: Wren talks with Tansy the Trader.",
         [&](PartyState& state) { state.members[0].continuing.clear(); }},
        {"a bow its member is too weak for, dropped on the weapon slot",
         [&] { wren.SetAttribute(ATTR_STRENGTH, 9); },
         [&] { dropFromPack(bow, CInvDropTable::kSlotBase + SLOT_WEAPON); },
         "Wren can't wield Reed Bow: Reed Bow needs Strength 12, and Wren has " +
             std::to_string(9 + wren.GetModifier(GetAttributeModifierIndex(ATTR_STRENGTH))) + "."},
        {"a locked chest clicked, Wren in a fight", [&] { wrenFights(500); }, [&] { clickOn(0, kPickObject, chest); },
         "Wren can't open Tackle Chest: it is locked " + LockRollText(wren, 500) + "."},
        {"a chest Wren could open, clicked out of her reach while the goblin attacks her",
         [&] { wrenFights(0); goblin->SetAttackTarget(game.Game().GetTick(), &wren); },
         [&] { clickOn(0, kPickObject, chest); goblin->SetAttackTarget(0, nullptr); },
         "Wren can't open Tackle Chest: Reed Goblin is attacking Wren."},
        {"F2 on the goblin, Wren in a fight", [&] { wrenFights(0); }, [&] { clickOn(kTalkKind, kPickActor, goblin.get()); },
         "Wren can't talk to Reed Goblin: Reed Goblin is hostile."},
        {"F2 on herself", [&] { wrenFights(0); }, [&] { clickOn(kTalkKind, kPickActor, &wren); },
         "Wren can't talk to Wren: a talk takes two."},
        {"an F-key holding a power its member lacks the weapon for",
         [&] {
             wrenFights(0);
             wren.AddSkill(SKILL_STAFF);
             // A weapon Wren holds is moved to her backpack before the snapshot, so the power is
             // refused for lack of a weapon and nothing is moved during the act.
             if (wren.GetEquipped(SLOT_WEAPON)) wren.AddToBackpack(wren.RemoveEquipment(SLOT_WEAPON), false);
             app.SetQuickActionKind(wren, kCastKind, 8);
             app.SetQuickActionSpell(wren, "s_power-steady_pole", 8);
         },
         [&] { app.ChooseQuickAction(8); }, "Wren can't use Steady Pole: Wren lacks the right equipment for it."},
        {"an open door clicked, the goblin beside Wren fighting Marra, the smuggler attacking Wren",
         [&] { wrenFights(0); shutters(true, 0); twoFights(true); },
         [&] { clickOn(0, kPickTile, game.Area().GetTile(12, 10)); twoFights(false); },
         "Wren can't close the Boathouse Shutters: Reed Smuggler is too near, in a fight."},
        {"the lantern Hollis gave, given from the pack", nullptr,
         [&] { dropFromPack(lantern, CInvDropTable::kMemberBase + 1, marra.get()); },
         "Wren can't give Hollis's Lantern to " + marra->GetName() + ": Hollis's Lantern is a quest item."},
        {"the lantern Hollis gave, dropped from the pack", nullptr,
         [&] { dropFromPack(lantern, CInvDropTable::kPileList); },
         "Wren can't drop Hollis's Lantern: Hollis's Lantern is a quest item."},
        {"a cap too dear for the purse, clicked in the store", [&] { openStore(); game.Game().SetGold(0); },
         [&] { clickStock("boatmans_cap"); }, "Wren can't buy Boatman's Cap from Tansy the Trader: the party has only 0 gold."},
        {"a give from the pack to a member far off",
         [&] { marra->FinalizeMove(wren.GetX() + 40, wren.GetY() + 40); },
         giveFromPack,
         "Wren can't give Eel Pie to " + marra->GetName() + ": " + marra->GetName() + " is out of reach."},
        {"a give from the pack to a dead member, gone from the area as the fallen are",
         [&] {
             // A fallen member is marked dead and moved out of the area into the game's
             // non-located actors, as the row describes, before the give is tried.
             marra->SetActionState(ACTION_DEAD);
             game.Game().AddNonLocatedActor(game.Area().RemoveActor(*marra));
         },
         giveFromPack,
         "Wren can't give Eel Pie to " + marra->GetName() + ": " + marra->GetName() + " is dead."},
    };
    // SCOPED_TRACE labels failures with the row; dialogs are dropped and every member's orders are
    // cancelled first, so one row's orders cannot leak into the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CDRAVAppTestAccess::DropDialogs(app);
        for (const auto& member : game.Game().GetParty()) member->CancelOrders();
        if (row.before) row.before();
        // The snapshot is taken after the before step, so only what the act does is compared.
        PartyState before = PartyState::Of(app, game.Game());
        const std::size_t lines = app.GetMessageLog().size();

        row.act();

        // ends edits the earlier snapshot in place, so the comparison below expects exactly that
        // loss.
        if (row.ends) row.ends(before);
        EXPECT_TRUE(PartyState::Of(app, game.Game()) == before) << "something changed";
        // Every row is tried, one that fails hiding none after it.
        EXPECT_EQ(app.GetMessageLog().size(), lines + 1);
        // The last line is checked only when the log grew; otherwise back() would be a line from
        // an earlier row.
        if (app.GetMessageLog().size() > lines) {
            EXPECT_EQ(app.GetMessageLog().back(), row.said);
        }
    }
}

// A door within reach, clicked while she fights, is opened on the way and the fight goes on.
TEST_F(Refusals, ADoorOpenedBesideAFightLeavesTheFightAfterIt) {
    CActor& wren = Wren();
    wren.PushOrder(std::make_shared<CAttackOrder>(goblin->GetId()), false);
    Select(wren);
    CTile* shutters = game.Area().GetTile(12, 10);
    // Wren stands at the centre of column 12, row 9, one row from the shutters, which the ASSERT
    // confirms is within door reach.
    wren.FinalizeMove(12.5 * kCellSize, 9.0 * kCellSize);
    ASSERT_TRUE(IsWithinDoorReach(wren, shutters->GetId()));
    // This click is accepted, unlike the refused ones above; one tick is enough for the door to
    // open.
    EXPECT_TRUE(app.PerformAction(0, kPickTile, shutters, POINT{0, 0}, true));
    game.Tick();
    EXPECT_TRUE(shutters->GetDoor()->IsOpen());
    // After the door is handled, the attack order must again be Wren's current order, so opening
    // the door did not end her fight.
    ASSERT_NE(wren.GetCurrentOrder(), nullptr);
    EXPECT_EQ(wren.GetCurrentOrder()->GetType(), ORDER_ATTACK);
}

}  // namespace
