/*
 * Tests the actor sheet frame that CBaseActorDlg2 builds around a page: its layout, tab buttons,
 * letter and number keys, quick-action bar and party column. ProbePage stands in for a real page
 * and records the rectangle handed to CreatePage and the number of builds, so a test can check
 * both the frame's geometry and when the page is rebuilt. Tests open pages through the app, press
 * buttons and keys, and close with the returned code as the shell does. The result is read from
 * the next dialog, the covered dialogs, the selected member, the current quick action and the
 * sounds played. Party buttons take ids from 100 and quick slots take ids from 150.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_test_access.h"
#include "dialog_test_support.h"
#include "sheet_test_support.h"
#include "game/dialogs/play/action_dlg.h"
#include "game/dialogs/sheet/actor_info_dlg.h"
#include "game/dialogs/creation/skills_dlg.h"
#include "game/dialogs/sheet/base_actor_dlg2.h"
#include "game/dialogs/maps/help_dlg.h"
#include "platform/win32/virtual_keys.h"
#include "rules/module.h"
#include "support/sample_game.h"
#include "ui/ui_action_element.h"
#include "ui/ui_action_window.h"
#include "ui/ui_group.h"
#include "ui/ui_manager.h"
#include "world/actor.h"
#include "world/game.h"

namespace {

using namespace DRAV;

// A page of the sheet that remembers the rectangle it was given.
class ProbePage : public CBaseActorDlg2 {
public:
    ProbePage(CDRAVApp* app, CActor* actor, int tab, bool info = false)
        : CBaseActorDlg2(app, actor), m_tab(tab), m_info(info) {}
    int GetTabIndex() override { return m_tab; }
    int GetHelpTopic() override { return 16; }
    // Records the rectangle and counts each build; the count rises again when the frame rebuilds
    // after a covering dialog closes.
    void CreatePage(RECT page, DRAVUI::CUIManager&) override {
        pageRect = page;
        ++built;
    }
    bool IsInfoPage() override { return m_info; }

    RECT pageRect{};
    int built = 0;

private:
    int m_tab;
    bool m_info;
};

// The shell over Wren's running game with a companion, Tamsin, in the party.
class ActorSheetTest : public QuillmereTest::WrensSheetTest {
protected:
    ActorSheetTest() : WrensSheetTest(true) {}
    // Makes a new probe page the current dialog and returns it so the test can call it directly.
    std::shared_ptr<ProbePage> Open(CActor& actor, int tab, bool info = false) {
        auto page = std::make_shared<ProbePage>(&app(), &actor, tab, info);
        app().SetDialog(false, page);
        return page;
    }
    // Presses a key on the current dialog and closes it as the shell does.
    bool Key(int key) {
        int code = -1;
        if (!app().GetCurrentDialog()->OnKey(key, false, &code)) return false;
        app().CloseDialog(code);
        return true;
    }
    // Looks only at top-level elements and one level of group children, so it finds less than a
    // full tree walk would.
    DRAVUI::CUIElement* Find(int id) {
        for (const auto& element : app().GetUIManager().GetElements()) {
            if (element->GetId() == id) return element.get();
            if (auto* group = dynamic_cast<DRAVUI::CUIGroup*>(element.get()))
                for (const auto& child : group->GetChildren())
                    if (child->GetId() == id) return child.get();
        }
        return nullptr;
    }
};

// The page sits 80 pixels inside the sheet on each side: 816 less 160 gives the 656 width. The
// sheet's left edge at 104 is half of 1024 less 816.
TEST_F(ActorSheetTest, FrameHoldsTabsPartyColumnAndBarAroundAPageOf352Rows) {
    auto page = Open(wren(), 1);
    EXPECT_EQ(page->GetTitle(), "Wren");
    EXPECT_EQ(page->built, 1);
    // The 1024 x 768 client area in the small layout: an 816 x 624 sheet.
    EXPECT_EQ(page->pageRect.left, 104 + 80);
    EXPECT_EQ(page->pageRect.right - page->pageRect.left, 656);
    EXPECT_EQ(page->pageRect.bottom - page->pageRect.top, 352);
    for (int id : {1, 2, 3, 4, 6, 7}) EXPECT_NE(Find(id), nullptr) << id;

    // Party buttons start at 100, one per member, 64 pixels apart, with the shown actor's button
    // selected; with two members there is no 102.
    auto* own = Find(100);
    auto* other = Find(101);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(own->HasFlag(DRAVUI::UIF_SELECTED));
    EXPECT_FALSE(other->HasFlag(DRAVUI::UIF_SELECTED));
    EXPECT_EQ(other->GetRect()->top - own->GetRect()->top, 64);
    EXPECT_EQ(Find(102), nullptr);

    // The bar's slots carry ids from 150 upward, so slot 9 is 159.
    DRAVUI::CUIActionWindow2* bar = nullptr;
    for (const auto& element : app().GetUIManager().GetElements())
        if (auto* found = dynamic_cast<DRAVUI::CUIActionWindow2*>(element.get())) bar = found;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Slot(0).GetId(), 150);
    EXPECT_EQ(bar->Slot(9).GetId(), 159);
}

// The large layout bit widens the sheet from 816 to 1104 and shortens it from 624 to 592. The page
// keeps 352 rows and stays 160 narrower than the sheet.
TEST_F(ActorSheetTest, LayoutSizesFollowTheLargeLayoutBit) {
    DRAVUI::CUIConfig config;
    const RECT client{0, 0, 1200, 800};
    RECT sheet = CBaseActorDlg2::SheetArea(client, config);
    EXPECT_EQ(sheet.right - sheet.left, 816);
    EXPECT_EQ(sheet.bottom - sheet.top, 624);
    RECT page = CBaseActorDlg2::PageRect(sheet, config);
    EXPECT_EQ(page.right - page.left, 656);
    EXPECT_EQ(page.bottom - page.top, 352);

    config.flags = DRAVUI::CUIConfig::LARGE_LAYOUT;
    sheet = CBaseActorDlg2::SheetArea(client, config);
    EXPECT_EQ(sheet.right - sheet.left, 1104);
    EXPECT_EQ(sheet.bottom - sheet.top, 592);
    page = CBaseActorDlg2::PageRect(sheet, config);
    EXPECT_EQ(page.right - page.left, 944);
    EXPECT_EQ(page.bottom - page.top, 352);

    // Odd differences truncate each half toward zero.
    sheet = CBaseActorDlg2::SheetArea(RECT{0, 0, 1107, 595}, config);
    // Half of the 3 spare pixels truncates to 1, so left is 1 and right is 1107 - 1 = 1106, a
    // sheet 1105 wide.
    EXPECT_EQ(sheet.left, 1);
    EXPECT_EQ(sheet.right, 1106);
}

TEST_F(ActorSheetTest, ADeadActorsTabsAndPageLettersDoNothingWhileEscAndReturnStillClose) {
    wren().SetActionState(ACTION_DEAD);
    auto page = Open(wren(), 1, true);
    // Refused tabs and keys leave the code at -1 and the next actor unset. Only button 6, Esc and
    // Return close, each with code 0.
    for (int tab = 1; tab <= 4; ++tab) EXPECT_FALSE(page->OnButton(tab)) << tab;
    int code = -1;
    for (int key : {'N', 'I', 'J', 'B', 'A', 'n', 'a'}) EXPECT_FALSE(page->OnKey(key, false, &code)) << key;
    EXPECT_EQ(code, -1);
    EXPECT_EQ(page->GetNextActor(), nullptr);
    EXPECT_TRUE(page->OnButton(6));
    EXPECT_TRUE(page->OnKey(VK_ESCAPE, false, &code));
    EXPECT_EQ(code, 0);
    code = -1;
    EXPECT_TRUE(page->OnKey(VK_RETURN, false, &code));
    EXPECT_EQ(code, 0);
    app().CloseDialog(0);
    EXPECT_EQ(app().GetCurrentDialog(), nullptr);
}

TEST_F(ActorSheetTest, LettersGiveTheirCloseCodesForALivingActor) {
    auto page = Open(wren(), 3);
    // Letters match in either case and give codes 1 to 5 for N, I, J, B and A. Each keeps the same
    // actor as the next one.
    const std::pair<int, int> letters[] = {{'N', 1}, {'i', 2}, {'J', 3}, {'b', 4}, {'A', 5}};
    for (const auto& [key, expected] : letters) {
        int code = -1;
        EXPECT_TRUE(page->OnKey(key, false, &code)) << key;
        EXPECT_EQ(code, expected) << key;
        EXPECT_EQ(page->GetNextActor(), &wren());
    }
    for (int tab = 1; tab <= 4; ++tab) EXPECT_TRUE(page->OnButton(tab));
    int code = -1;
    // Q, button 5 and an id the frame does not know, 250, are all refused.
    EXPECT_FALSE(page->OnKey('Q', false, &code));
    EXPECT_FALSE(page->OnButton(5));
    EXPECT_FALSE(page->OnButton(250));
}

TEST_F(ActorSheetTest, QuickSlotClicksChooseDeselectAndLeaveTheActionSlotAlone) {
    auto page = Open(wren(), 1);
    auto& audio = *m_shell.audio;
    const std::size_t sounds = audio.played.size();

    // Clicking slot 1 makes it current, and clicking it again deselects it, leaving 10 as current;
    // each click plays one sound.
    EXPECT_FALSE(page->OnButton(150 + 1));
    EXPECT_EQ(app().GetCurrentQuickAction(wren()), 1);
    EXPECT_FALSE(page->OnButton(150 + 1));
    EXPECT_EQ(app().GetCurrentQuickAction(wren()), 10);
    EXPECT_EQ(audio.played.size(), sounds + 2);

    // Slot 2 is never made current from the sheet, by click or by F3.
    EXPECT_FALSE(page->OnButton(150 + 2));
    int code = -1;
    EXPECT_FALSE(page->OnKey(VK_F1 + 2, false, &code));
    EXPECT_EQ(app().GetCurrentQuickAction(wren()), 10);
    EXPECT_EQ(audio.played.size(), sounds + 2);

    // An F-key chooses but never deselects.
    EXPECT_FALSE(page->OnKey(VK_F1, false, &code));
    EXPECT_FALSE(page->OnKey(VK_F1, false, &code));
    // Two F1 presses leave slot 0 current, give no close code and keep the sheet open.
    EXPECT_EQ(app().GetCurrentQuickAction(wren()), 0);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(app().GetCurrentDialog(), page);
}

TEST_F(ActorSheetTest, RightClickOnAnAssignableSlotOpensTheActionDialogForIt) {
    auto page = Open(wren(), 1);
    // Right-clicks on slots 0 to 3 are refused. Slot 5 closes the sheet with its id as code, which
    // opens the action dialog for that slot in the sheet's place rather than over it.
    for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(page->OnAltClick(150 + slot)) << slot;
    ASSERT_TRUE(page->OnAltClick(150 + 5));
    app().CloseDialog(150 + 5);
    auto action = std::dynamic_pointer_cast<CActionDlg>(app().GetCurrentDialog());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTitle(), "Wren - Select Quick Action 6");
    EXPECT_TRUE(app().GetCoveredDialogs().empty());
}

TEST_F(ActorSheetTest, LetterAOpensTheActionDialogForSlotZero) {
    Open(wren(), 2);
    ASSERT_TRUE(Key('A'));
    auto action = std::dynamic_pointer_cast<CActionDlg>(app().GetCurrentDialog());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetTitle(), "Wren - Select Quick Action 1");
}

TEST_F(ActorSheetTest, PartyButtonsAndNumberKeysSwitchMembersUnderTheDeadMemberRule) {
    auto page = Open(wren(), 2);
    // The shown actor's own button closes the sheet and reopens nothing.
    ASSERT_TRUE(page->OnButton(100));
    // Its own button closes the sheet with no next actor, so nothing reopens and the selection
    // stays on Wren.
    EXPECT_EQ(page->GetNextActor(), nullptr);
    app().CloseDialog(100);
    EXPECT_EQ(app().GetCurrentDialog(), nullptr);
    EXPECT_EQ(app().GetSelectedMember(), 0u);

    page = Open(wren(), 2);
    int code = -1;
    EXPECT_FALSE(page->OnKey('3', false, &code));  // beyond the party
    EXPECT_TRUE(page->OnKey('2', false, &code));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(page->GetNextActor(), &tamsin());
    EXPECT_EQ(app().GetSelectedMember(), 1u);
    // GetPartyMemberOfId maps only party-button ids: 101 is Tamsin, 102 has no member and 150 is a
    // quick slot.
    EXPECT_EQ(page->GetPartyMemberOfId(101), &tamsin());
    EXPECT_EQ(page->GetPartyMemberOfId(102), nullptr);
    EXPECT_EQ(page->GetPartyMemberOfId(150), nullptr);

    // A dead member is reached from the information page only.
    tamsin().SetActionState(ACTION_DEAD);
    auto other = Open(wren(), 2);
    // On an ordinary page, both plain clicks and right-clicks on a dead member are refused, while
    // a right-click on the information page reaches her.
    EXPECT_FALSE(other->OnButton(101));
    EXPECT_FALSE(other->OnAltClick(101));
    auto info = Open(wren(), 1, true);
    EXPECT_TRUE(info->OnAltClick(101));
    EXPECT_EQ(info->GetNextActor(), &tamsin());
}

TEST_F(ActorSheetTest, QuickSlotIdsAreOneFiftyToOneSixty) {
    // Ids 150 to 160 map to slots 0 to 10, and a null out pointer is allowed. An id outside that
    // range returns false and leaves the slot untouched.
    int slot = -1;
    EXPECT_TRUE(CBaseActorDlg2::GetQuickActionSlotOfId(150, &slot));
    EXPECT_EQ(slot, 0);
    EXPECT_TRUE(CBaseActorDlg2::GetQuickActionSlotOfId(160, &slot));
    EXPECT_EQ(slot, 10);
    EXPECT_TRUE(CBaseActorDlg2::GetQuickActionSlotOfId(155, nullptr));
    slot = -1;
    EXPECT_FALSE(CBaseActorDlg2::GetQuickActionSlotOfId(149, &slot));
    EXPECT_FALSE(CBaseActorDlg2::GetQuickActionSlotOfId(161, &slot));
    EXPECT_EQ(slot, -1);
}

TEST_F(ActorSheetTest, HelpCoversThePageWithItsTopicAndTheClick) {
    auto page = Open(wren(), 1);
    const std::size_t sounds = m_shell.audio->played.size();
    // Button 7 opens help for the page's own topic over the page, with one click sound.
    EXPECT_FALSE(page->OnButton(7));
    auto help = std::dynamic_pointer_cast<CHelpDlg>(app().GetCurrentDialog());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(std::string(help->GetPage().key), "actor_info");
    ASSERT_EQ(app().GetCoveredDialogs().size(), 1u);
    EXPECT_EQ(app().GetCoveredDialogs().back(), page);
    EXPECT_EQ(m_shell.audio->played.size(), sounds + 1);

    // Closing help rebuilds the page, so built reaches 2, and the help key on the keyboard opens
    // help again.
    app().CloseDialog(0);
    EXPECT_EQ(app().GetCurrentDialog(), page);
    EXPECT_EQ(page->built, 2);
    int code = -1;
    EXPECT_FALSE(page->OnKey(VK_OEM_2, false, &code));
    EXPECT_NE(std::dynamic_pointer_cast<CHelpDlg>(app().GetCurrentDialog()), nullptr);
}

TEST_F(ActorSheetTest, ClosingThePageOpensTheNextMembersPageQuietly) {
    auto page = std::make_shared<CActorInfoDlg>(&app(), &wren());
    app().SetDialog(false, page);
    const std::size_t sounds = m_shell.audio->played.size();
    // A number key closes the information page and opens the next member's page in its place, with
    // no sound beyond the close's click.
    ASSERT_TRUE(Key('2'));
    auto next = std::dynamic_pointer_cast<CActorInfoDlg>(app().GetCurrentDialog());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetActor(), &tamsin());
    EXPECT_EQ(next->GetTitle(), "Tamsin - Information");
    EXPECT_TRUE(app().GetCoveredDialogs().empty());
    EXPECT_EQ(m_shell.audio->played.size(), sounds + 1) << "the close's click only";

    // The same tab for the same actor is a new page object.
    ASSERT_TRUE(Key('N'));
    auto again = std::dynamic_pointer_cast<CActorInfoDlg>(app().GetCurrentDialog());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, next);
    EXPECT_EQ(again->GetActor(), &tamsin());
}

TEST_F(ActorSheetTest, ShowActorInfoCoversThePageWithTheSpendingPageWhenPointsAreDue) {
    // With no points due (a monster class at 0 unspent points), only the information page opens. A
    // fighter with skill picks left gets the skills dialog, with the information page beneath it.
    tamsin().SetClass(CLASS_MONSTER);
    tamsin().SetUnspentPoints(0);
    app().ShowActorInfo(tamsin());
    EXPECT_NE(std::dynamic_pointer_cast<CActorInfoDlg>(app().GetCurrentDialog()), nullptr);
    EXPECT_TRUE(app().GetCoveredDialogs().empty());
    CDRAVAppTestAccess::DropDialogs(app());

    tamsin().SetClass(CLASS_FIGHTER);
    std::int32_t classPicks = 0, generalPicks = 0;
    tamsin().GetUnspentSkillPicks(classPicks, generalPicks);
    ASSERT_GT(classPicks + generalPicks, 0);
    app().ShowActorInfo(tamsin());
    EXPECT_NE(std::dynamic_pointer_cast<CSkillsDlg>(app().GetCurrentDialog()), nullptr);
    ASSERT_EQ(app().GetCoveredDialogs().size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<CActorInfoDlg>(app().GetCoveredDialogs().back()), nullptr);
}

TEST_F(ActorSheetTest, PageKeysOfTheGameScreenOpenOnlyPagesThatExist) {
    // The layout comes first so that the game screen takes the page keys.
    app().LayoutGameScreen();
    wren().SetUnspentPoints(2);  // the info key shows her page, not the spending over it
    app().OnKeyDown('N', false);
    auto page = std::dynamic_pointer_cast<CActorInfoDlg>(app().GetCurrentDialog());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetActor(), &wren());
    EXPECT_TRUE(app().GetCoveredDialogs().empty());
    CDRAVAppTestAccess::DropDialogs(app());
    // I, J and B open a dialog exactly when MakeActorSheetPage gives a page for tab 2, 3 or 4
    // respectively.
    for (int key : {'I', 'J', 'B'}) {
        const auto expected = MakeActorSheetPage(&app(), wren(), key == 'I' ? 2 : key == 'J' ? 3 : 4);
        app().OnKeyDown(key, false);
        EXPECT_EQ(app().GetCurrentDialog() != nullptr, expected != nullptr) << static_cast<char>(key);
        CDRAVAppTestAccess::DropDialogs(app());
    }
}

}  // namespace
