/*
 * Covers the area map and world map dialogs on the sample game: which buttons each one offers,
 * when a click on a location travels or only explains, and how a click on an exit object either
 * opens the travel map or queues a walk to it. Before each test the fixture plugs the sample's
 * engine into the shell's app and starts play. The helpers walk the UI manager's element tree
 * recursively through groups, either for the first element of a type or for every text button's
 * label, and read the world map's hover text. Most checks press a map control with OnButton or
 * OnAltClick, close the dialog with the same id, and then read the current dialog, the message log
 * and the game state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/exception.h"
#include "dialog_test_support.h"
#include "world_map_points.h"
#include "game/dialogs/maps/map_dlg.h"
#include "game/dialogs/maps/world_map_dlg.h"
#include "graphics/graphics_map_manager.h"
#include "platform/win32/virtual_keys.h"
#include "rules/definitions/travel_map.h"
#include "support/sample_game.h"
#include "ui/ui_button.h"
#include "ui/ui_manager.h"
#include "ui/ui_mini_map.h"
#include "ui/ui_world_map.h"
#include "world/area.h"
#include "world/game.h"
#include "world/actor.h"
#include "world/object.h"
#include "world/order.h"

namespace {

using QuillmereTest::ShellOnSample;

// The shell base supplies the app and the title recorder. The sample member holds the game whose
// engine SetUp installs.
class MapDialogTest : public ::testing::Test, protected ShellOnSample {
protected:
    void SetUp() override {
        ASSERT_TRUE(loaded);
        // The engine is swapped in before StartPlaying, so play starts on the sample's world.
        CDRAVAppTestAccess::SetEngine(app, sample.EnginePtr());
        CDRAVAppTestAccess::StartPlaying(app);
    }
    // Depth-first search in element order. An element that matches is returned before the children
    // of any later group are searched. Returns null when nothing matches.
    template <typename Wanted, typename Children>
    static Wanted* Find(const Children& children) {
        for (const auto& element : children) {
            if (auto* wanted = dynamic_cast<Wanted*>(element.get())) return wanted;
            if (auto* group = dynamic_cast<DRAVUI::CUIGroup*>(element.get()))
                if (auto* found = Find<Wanted>(group->GetChildren())) return found;
        }
        return nullptr;
    }
    // Returns the labels in tree order, nested groups included. The tests compare whole vectors,
    // so both order and count matter.
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        Collect(app.GetUIManager().GetElements(), labels);
        return labels;
    }
    template <typename Children>
    static void Collect(const Children& children, std::vector<std::string>& labels) {
        for (const auto& element : children) {
            if (auto* button = dynamic_cast<DRAVUI::CUITextButton*>(element.get())) labels.push_back(button->m_label);
            if (auto* group = dynamic_cast<DRAVUI::CUIGroup*>(element.get())) Collect(group->GetChildren(), labels);
        }
    }
    // Points the mouse at the middle of a location, as the UI manager does before a click.
    void PointAt(const std::string& key) { ASSERT_TRUE(QuillmereTest::PointAtMapLocation(app, key)); }
    // Returns "" both when no world map is on screen and when the map reports no hover text.
    std::string HoverText() {
        auto* map = Find<DRAVUI::CUIWorldMap>(app.GetUIManager().GetElements());
        return map ? map->GetInfo().text : "";
    }
    // Null when no dialog is open or the open one is of another type.
    template <typename Dialog>
    Dialog* Current() {
        return dynamic_cast<Dialog*>(app.GetCurrentDialog().get());
    }

    QuillmereTest::SampleGame sample;
};

// The mini map is sized at two pixels per cell plus two: an area of 10 columns and 5 rows would
// give 22 by 12.
TEST_F(MapDialogTest, TheAreaMapOffersTheWorldMapOnlyWhereTheAreaNamesOne) {
    app.SetDialog(false, std::make_shared<CDRAVMapDlg>(&app, SharedCurrentArea(app)));
    EXPECT_EQ(recorder.titles.back(), "Quillmere - " + sample.Area().GetDisplayName() + " - Map");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"World Map", "Done"}));
    // False means the dialog stays open; only closing it with the same id acts.
    EXPECT_FALSE(app.GetCurrentDialog()->OnButton(CDRAVMapDlg::kMap)) << "the map itself never closes it";
    auto* map = Find<DRAVUI::CUIMiniMap>(app.GetUIManager().GetElements());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(DRAVUI::Width(*map->GetRect()), static_cast<int>(sample.Area().GetColumns() * 2 + 2));
    EXPECT_EQ(DRAVUI::Height(*map->GetRect()), static_cast<int>(sample.Area().GetRows() * 2 + 2));

    // Closing with the world map button replaces the area map, in view mode, rather than covering
    // it.
    app.CloseDialog(CDRAVMapDlg::kWorldMap);
    auto* world = Current<CDRAVWorldMapDlg>();
    ASSERT_NE(world, nullptr);
    EXPECT_FALSE(world->IsTravel());
    EXPECT_EQ(Labels(), std::vector<std::string>{"Done"});
    EXPECT_TRUE(app.GetCoveredDialogs().empty()) << "the area map is gone";

    // A small area with no world map: Done alone, in a frame no narrower than the spacer.
    app.HandleMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // The open area has no world map location, so no World Map button is offered.
    sample.EnterOpenArea(6, 4);
    app.SetDialog(false, std::make_shared<CDRAVMapDlg>(&app, SharedCurrentArea(app)));
    EXPECT_EQ(Labels(), std::vector<std::string>{"Done"});
    // The sentinels start outside any real rect, so the first element sets both edges. The span
    // over all elements is the frame's width.
    LONG left = 100000, right = -100000;
    for (const auto& element : app.GetUIManager().GetElements()) {
        left = std::min(left, element->GetRect()->left);
        right = std::max(right, element->GetRect()->right);
    }
    EXPECT_GE(right - left, app.GetUIManager().GetConfig()->Pick(800, 640));
}

// Each step opens a fresh dialog, because each CloseDialog leaves none open.
TEST_F(MapDialogTest, TravelGoesOnlyToAKnownLocationOtherThanTheCurrentOne) {
    DRAV::CGame& game = sample.Game();
    const std::string current = sample.Area().GetWorldMapLocation();
    // Precondition: the sample starts at the landing, which the later messages depend on.
    ASSERT_EQ(current, "reedwater_landing");
    // Only revealed locations are drawn and clickable.
    game.RevealArea("reed_marsh");

    // View mode: a known location travels nowhere; the map closes and says how the party travels.
    app.SetDialog(false, std::make_shared<CDRAVWorldMapDlg>(&app, "reedwater_map", current, false));
    PointAt("reed_marsh");
    // In view mode, closing on a known location explains how to travel and does not move the
    // party.
    ASSERT_TRUE(app.GetCurrentDialog()->OnAltClick(CDRAVWorldMapDlg::kMap));
    app.CloseDialog(CDRAVWorldMapDlg::kMap);
    EXPECT_EQ(app.GetCurrentDialog(), nullptr);
    EXPECT_EQ(app.GetMessageLog().back(), "To travel to The Reed Marsh, take a way out of the area.");
    // The party stands on an exit to the map.
    game.SetEntry(DRAV::AreaEntryPoint("reedwater_map", ""), 0, "");
    game.SetStateCode(DRAV::GAME_EXIT_AVAILABLE);
    app.SetDialog(false, std::make_shared<CDRAVWorldMapDlg>(&app, "reedwater_map", current, true));
    EXPECT_EQ(Labels(), std::vector<std::string>{"Cancel"});
    auto* dialog = app.GetCurrentDialog().get();
    // The hide is never revealed: it is not drawn, and a click there finds nothing.
    PointAt("smugglers_hide");
    EXPECT_TRUE(HoverText().empty());
    // An unrevealed location gives the click no target, so the button press is declined.
    EXPECT_FALSE(dialog->OnButton(CDRAVWorldMapDlg::kMap));
    // kDone is the id that carries the Cancel label in travel mode.
    EXPECT_FALSE(dialog->OnAltClick(CDRAVWorldMapDlg::kDone)) << "a right click on Cancel does nothing";

    // The current location hovers as "(current area)". A click on it closes the map but keeps the
    // exit state and explains itself in the log.
    PointAt(current);
    EXPECT_EQ(HoverText(), "(current area)");
    ASSERT_TRUE(dialog->OnButton(CDRAVWorldMapDlg::kMap));
    app.CloseDialog(CDRAVWorldMapDlg::kMap);
    EXPECT_EQ(app.GetCurrentDialog(), nullptr);
    EXPECT_EQ(game.GetStateCode(), DRAV::GAME_EXIT_AVAILABLE) << "the current location does not travel";
    ASSERT_FALSE(app.GetMessageLog().empty());
    EXPECT_EQ(app.GetMessageLog().back(), "The party is already at Reedwater Landing.") << "the map does not close unexplained";
    EXPECT_EQ(game.GetCurrentArea()->GetName(), "reedwater_landing");

    app.SetDialog(false, std::make_shared<CDRAVWorldMapDlg>(&app, "reedwater_map", current, true));
    PointAt("reed_marsh");
    // A right click returns true like a left click, and the close then moves the party into the
    // marsh.
    ASSERT_TRUE(app.GetCurrentDialog()->OnAltClick(CDRAVWorldMapDlg::kMap)) << "a right click travels like a click";
    app.CloseDialog(CDRAVWorldMapDlg::kMap);
    ASSERT_NE(game.GetCurrentArea(), nullptr);
    EXPECT_EQ(game.GetCurrentArea()->GetName(), "reed_marsh");
    EXPECT_EQ(recorder.titles.back(), "Quillmere - " + game.GetCurrentArea()->GetDisplayName());
    // The hide lies in the marsh, across its bridge, where no way out of it leads:
    // looked at from there, the map says how to get to it.
    game.RevealArea("smugglers_hide");
    app.SetDialog(false, std::make_shared<CDRAVWorldMapDlg>(&app, "reedwater_map",
                                                             game.GetCurrentArea()->GetWorldMapLocation(), false));
    PointAt("smugglers_hide");
    ASSERT_TRUE(app.GetCurrentDialog()->OnAltClick(CDRAVWorldMapDlg::kMap));
    app.CloseDialog(CDRAVWorldMapDlg::kMap);
    EXPECT_EQ(app.GetMessageLog().back(), "To travel to The Smugglers' Hide, cross the plank bridge in the Reed Marsh, "
                                          "or go round by the back channels in the punt of Marra, the reed witch.");

    // A map id the module lacks throws at construction.
    EXPECT_THROW(CDRAVWorldMapDlg(&app, "no_such_map", "", true), CDRAVException);

    // W where no map shows the area says so.
    sample.EnterOpenArea(6, 4);
    // The W key on an area that no map shows opens nothing and logs why.
    app.HandleMessage(WM_KEYDOWN, 'W', 0);
    EXPECT_EQ(app.GetCurrentDialog(), nullptr);
    EXPECT_EQ(app.GetMessageLog().back(), "No map shows Open Ground.");
}

TEST_F(MapDialogTest, ClickingTheOfferedExitLeavesAtOnceAndAnyOtherExitIsWalkedTo) {
    DRAV::CGame& game = sample.Game();
    // Selects member 0 and lays out the game screen before the exit buttons are refreshed.
    CDRAVAppTestAccess::SetSelectedMember(app, 0);
    app.LayoutGameScreen();
    DRAV::CObject* road = nullptr;
    for (const auto& object : sample.Area().GetObjects())
        if (object->IsExit() && object->GetExitName() == "river_road") road = object.get();
    ASSERT_NE(road, nullptr);
    DRAV::CActor& wren = *sample.Main();
    // Counts Wren's queued use orders aimed at the road. One means a walk-and-use was queued; zero
    // means none.
    auto useOrders = [&] {
        std::size_t count = 0;
        for (const auto& order : wren.GetOrders())
            if (const auto* use = dynamic_cast<const DRAV::CUseOrder*>(order.get()); use && use->thing == road->GetId())
                ++count;
        return count;
    };

    // No exit offered yet: Wren walks over to use it.
    EXPECT_TRUE(app.PerformDefaultAction(2, road, POINT{0, 0}, true));
    EXPECT_EQ(useOrders(), 1u);
    EXPECT_EQ(app.GetCurrentDialog(), nullptr);

    // The party stands at the river road: the click takes it to the travel map.
    game.SetEntry(DRAV::AreaEntryPoint("reedwater_map", ""), 0, "");
    game.SetStateCode(DRAV::GAME_EXIT_AVAILABLE);
    // Another exit is offered, so clicking the road still walks to it instead of leaving.
    game.SetAvailableExitName("smugglers_trail");
    app.RefreshExitButtons(true);
    EXPECT_TRUE(app.PerformDefaultAction(2, road, POINT{0, 0}, true));
    EXPECT_EQ(useOrders(), 1u) << "another exit is offered, so this one is walked to";
    EXPECT_EQ(app.GetCurrentDialog(), nullptr);

    game.SetAvailableExitName("river_road");
    // The offered exit matches the road: the click opens the world map and cancels the earlier
    // walk.
    EXPECT_TRUE(app.PerformDefaultAction(2, road, POINT{0, 0}, true));
    EXPECT_EQ(useOrders(), 0u) << "the replacing click cancelled the walk and queued nothing";
    ASSERT_NE(dynamic_cast<CDRAVWorldMapDlg*>(app.GetCurrentDialog().get()), nullptr);
    // Clears the world map so the next click starts with no dialog.
    CDRAVAppTestAccess::DropDialogs(app);

    // The button hidden again (the party stepped away): walking once more.
    app.RefreshExitButtons(false);
    EXPECT_TRUE(app.PerformDefaultAction(2, road, POINT{0, 0}, false));
    EXPECT_EQ(useOrders(), 1u);
    EXPECT_EQ(app.GetCurrentDialog(), nullptr);
}

}  // namespace
