/*
 * A square action slot that shows talk, attack or action icons, an item, a store item with its
 * price, an ability, or a character's quick action. Each setter starts with Reset, fills m_info
 * and m_state, and then calls UpdateActionHint, which gives quick-action slots a fixed hint. A
 * press on a draggable slot that has an icon starts a drag: the rect is saved, then recentred on
 * each move and put back on release. While dragging, Draw skips the slot and DrawDrag draws only
 * its body at the moved rect.
 */
#include "ui/ui_action_element.h"

#include "platform/win32/rect.h"
#include "rules/module.h"
#include "ui/info_icons.h"
#include "ui/ui_draw_help.h"
#include "world/actor.h"

namespace DRAVUI {
namespace {

enum ActionImage : int {
    IMAGE_BUTTON = 2,
    IMAGE_SELECTED_OFF = 6,
    IMAGE_SELECTED = 7,
    IMAGE_CHECK = 11,
    IMAGE_TALK = 66,
    IMAGE_ATTACK = 67,
    IMAGE_ACTION = 81,
};

// Compared with what owner.GetQuickActionKind returns; any other value takes the default case.
enum QuickActionKind : int {
    QUICK_NONE = 0,
    QUICK_ATTACK = 2,
    QUICK_USE_ITEM = 10,
    QUICK_CAST = 11,
    QUICK_TALK = 12,
    QUICK_ACTION = 20,
};

}  // namespace

CUIActionElement2::CUIActionElement2(std::shared_ptr<CUIConfig> config, int id, bool keepsHint,
                                     bool isQuickActionSlot)
    : CUIElement(id, std::move(config)), m_keepsHint(keepsHint), m_isQuickActionSlot(isQuickActionSlot) {
    // The element starts as a kSize by kSize square at the origin.
    m_rect = RECT{0, 0, kSize, kSize};
}

void CUIActionElement2::Realize(DRAVCommon::CXPDevice* device, CUIDrawHelp& help) {
    // The fixed images are always loaded; the icon is loaded only if one is set when this is
    // called.
    for (int id : {IMAGE_BUTTON, IMAGE_SELECTED_OFF, IMAGE_SELECTED, IMAGE_CHECK}) help.LoadImage(device, id);
    if (m_info.icon != 0) help.LoadImage(device, m_info.icon);
}

void CUIActionElement2::Reset() {
    m_label.clear();
    m_state = STATE_NONE;
    m_info.Clear();
}

void CUIActionElement2::ShowIcon(int icon, const char* title) {
    // Reset runs first, so no label, state or info is left from what the slot showed before.
    Reset();
    m_info.icon = icon;
    if (title) m_info.title = title;
    UpdateActionHint();
}

// Icon 0 is the empty slot: no icon is drawn and a press does not start a drag.
void CUIActionElement2::ShowNone() { ShowIcon(0, nullptr); }
void CUIActionElement2::ShowTalk() { ShowIcon(IMAGE_TALK, "Talk"); }
void CUIActionElement2::ShowAttack() { ShowIcon(IMAGE_ATTACK, "Attack"); }
void CUIActionElement2::ShowAction() { ShowIcon(IMAGE_ACTION, "Action"); }

void CUIActionElement2::SetItem(const DRAV::CItem& item, const DRAV::CActor& merchant, const DRAV::CActor* viewer) {
    Reset();
    std::uint32_t price = 0;
    const bool buys = merchant.GetStoreBuyPrice(item, price);
    // One the keeper does not buy moves too: dropped on the store, it is refused with the reason.
    SetFlag(UIF_DRAGGABLE, true);
    // `price` is used only when GetStoreBuyPrice reports that the keeper buys the item.
    if (buys) ElementInfo::DescribeItemPrice(m_info, item, price, viewer);
    else ElementInfo::DescribeThing(m_info, &item, viewer);
    UpdateActionHint();
}

void CUIActionElement2::SetItemTemplate(const DRAV::CItemTemplate& item) {
    Reset();
    ElementInfo::DescribeItem(m_info, item);
    UpdateActionHint();
}

void CUIActionElement2::SetAbility(const DRAV::CActor& actor, const DRAV::CSpell& spell) {
    Reset();
    ElementInfo::DescribeAbility(m_info, spell, actor);
    // The actor's current power is tested first and gets the check mark; any other spell flagged
    // SPELL_POWER gets an empty box, and a spell without that flag gets neither.
    if (actor.GetCurrentPower() == &spell) m_state = STATE_ACTIVE_POWER;
    else if (spell.HasFlag(DRAV::SPELL_POWER)) m_state = STATE_POWER;
    UpdateActionHint();
}

void CUIActionElement2::SetQuickAction(const DRAV::CActor& actor, int slot, IQuickActionOwner& owner) {
    Reset();
    // Every case except the default calls Reset again, directly or through a Show or Set call, so
    // the default case is the only one that keeps this title without a reset in between.
    m_info.title = actor.GetName();
    switch (owner.GetQuickActionKind(actor, slot)) {
    case QUICK_NONE: ShowNone(); break;
    case QUICK_ATTACK: ShowAttack(); break;
    case QUICK_USE_ITEM: {
        const DRAV::CItemTemplate* item =
            DRAV::FindItemTemplate(owner.GetModule().GetItemTemplates(), owner.GetQuickActionItem(actor, slot));
        if (item) SetItemTemplate(*item);
        else Reset();
        break;
    }
    case QUICK_CAST: {
        const DRAV::CSpell* spell = DRAV::FindSpell(owner.GetModule().GetSpells(), owner.GetQuickActionSpell(actor, slot));
        if (spell) SetAbility(actor, *spell);
        else Reset();
        break;
    }
    case QUICK_TALK: ShowTalk(); break;
    case QUICK_ACTION: ShowAction(); break;
    default: break;
    }
    SetSlotLabel(slot);
}

// Slot 0 is labelled "F1", slot 1 "F2", and so on.
void CUIActionElement2::SetSlotLabel(int slot) { m_label = "F" + std::to_string(slot + 1); }

void CUIActionElement2::UpdateActionHint() {
    // A quick-action slot always gets the "Set Action" hint, INFO_ACTION and its own id as
    // subject, and "Quick Action" when it has no title; other elements lose their hint unless
    // m_keepsHint is set.
    if (m_isQuickActionSlot) {
        if (m_info.title.empty()) m_info.title = "Quick Action";
        m_info.actionHint = "Set Action";
        m_info.kind = INFO_ACTION;
        m_info.subjectId = m_id;
    } else if (!m_keepsHint) {
        m_info.actionHint.clear();
    }
}

bool CUIActionElement2::HitTest(const POINT* point, CUIElement** outElement, int* outId) {
    // While dragging, the element reports no hit, so it is never found under the cursor it
    // follows.
    if (m_dragging) return false;
    return CUIElement::HitTest(point, outElement, outId);
}

int CUIActionElement2::OnMouse(int kind, const POINT* point) {
    switch (kind) {
    case MOUSE_PRESS:
        if (HasFlag(UIF_DRAGGABLE) && m_info.icon != 0) {
            m_dragging = true;
            m_savedRect = m_rect;
            // m_savedRect is what MOUSE_RELEASE restores after the drag.
            return ANSWER_DRAG;
        }
        return ANSWER_CLICK;
    case MOUSE_DRAG_MOVE:
        if (point) {
            const LONG w = Width(m_rect), h = Height(m_rect);
            // Example: a 40 by 40 rect dragged to (100, 100) becomes (80, 80, 120, 120).
            const LONG left = point->x - w / 2, top = point->y - h / 2;
            m_rect = RECT{left, top, left + w, top + h};
        }
        return ANSWER_REFRESH;
    case MOUSE_RELEASE:
        if (m_dragging) {
            m_rect = m_savedRect;
            m_dragging = false;
        }
        return ANSWER_REFRESH;
    case MOUSE_DOUBLE_CLICK:
    // A double click and a right press give the same answer.
    case MOUSE_RIGHT_PRESS: return ANSWER_ALT_CLICK;
    default: return ANSWER_NONE;
    }
}

void CUIActionElement2::Draw(DRAVCommon::CXPDevice* device, CUIDrawHelp& help, CUISprite& sprite,
                             const POINT* mouse) {
    // While dragging, only DrawDrag draws the element.
    if (!HasFlag(UIF_SHOWN) || m_dragging) return;
    DrawBackground(sprite);
    DrawBody(device, help, sprite, mouse);
}

void CUIActionElement2::DrawDrag(DRAVCommon::CXPDevice* device, CUIDrawHelp& help, CUISprite& sprite,
                                 const POINT* mouse) {
    DrawBody(device, help, sprite, mouse);
}

void CUIActionElement2::DrawBody(DRAVCommon::CXPDevice* device, CUIDrawHelp& help, CUISprite& sprite,
                                 const POINT* mouse) {
    const RECT& R = m_rect;
    // A dragged element always draws as hot, wherever the mouse is.
    const bool hot = m_dragging || (mouse && PtInRect(&R, *mouse));
    const bool selected = HasFlag(UIF_SELECTED);
    const bool hasIcon = m_info.icon != 0;

    // A hot slot with an icon draws the button image, or its selected form, in place of a bevel.
    if (hot && hasIcon) {
        help.DrawImageRect(sprite, R, selected ? IMAGE_SELECTED : IMAGE_BUTTON, 0xFFFFFFFF);
    } else if (selected) {
        if (hasIcon) help.DrawImageRect(sprite, R, IMAGE_SELECTED_OFF, 0xFFFFFFFF);
        const std::uint32_t green = hot ? 0xFF00FF00 : 0xFF00C000;
        CUIDrawHelp::DrawBevel(sprite, green, green, R, 1);
    } else {
        const std::uint32_t grey = hot ? 0xFF808080 : 0xFF404040;
        CUIDrawHelp::DrawBevel(sprite, grey, grey, R, 1);
    }

    if (hasIcon) {
        RECT square = R;
        // Centres a 32-pixel square: for a width of 40, the inset is -(40 - 32) / 2 = -4 on each
        // side.
        InflateRect(&square, -(Width(R) - 32) / 2, -(Height(R) - 32) / 2);
        DrawInfoIcon(device, help, sprite, square, m_info);
    }

    // Both bars are 6 pixels tall, inside a 2-pixel margin: hit points along the top, energy along
    // the bottom.
    const RECT inner = Inflated(R, -2);
    if (m_info.hasHitPointBar)
        CUIDrawHelp::DrawProgress(sprite, RECT{inner.left, inner.top, inner.right, inner.top + 6}, 0xFFFF0000,
                                  m_info.hitPointFraction);
    if (m_info.hasEnergyBar)
        CUIDrawHelp::DrawProgress(sprite, RECT{inner.left, inner.bottom - 6, inner.right, inner.bottom}, 0xFF0000FF,
                                  m_info.energyFraction);

    // Text is black on a hot or selected slot and white otherwise.
    const std::uint32_t textColour = hot || selected ? 0xFF000000 : 0xFFFFFFFF;
    const RECT textBox = Inflated(R, -1);
    if (!m_label.empty())
        help.SmallFont().DrawText(sprite, m_labelText, m_label, textBox, textColour, CUIFontDraw::ALIGN_TOP_LEFT);
    // A count is shown only when it is above 1.
    if (m_info.count > 1)
        help.SmallFont().DrawText(sprite, m_countText, std::to_string(m_info.count), textBox, textColour,
                                  CUIFontDraw::ALIGN_BOTTOM_RIGHT);

    if (m_state != STATE_NONE) {
        // A 16 by 16 box set 2 pixels in from the bottom-left corner.
        const RECT box{R.left + 2, R.bottom - 18, R.left + 18, R.bottom - 2};
        if (selected) CUIDrawHelp::DrawBevel(sprite, 0xFF80FF80, 0xFF40C040, box, 1);
        else CUIDrawHelp::DrawBevel(sprite, 0xFFFFFFFF, 0xFF808080, box, 1);
        CUIDrawHelp::FillRect(sprite, 0xC0000000, Inflated(box, -1));
        // Only the active power gets the check image; a plain power shows the box filled dark.
        if (m_state == STATE_ACTIVE_POWER) help.DrawImageRect(sprite, Inflated(box, -2), IMAGE_CHECK, 0xFFFFFFFF);
    }
}

}  // namespace DRAVUI
