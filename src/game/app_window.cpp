/*
 * Runs the main window's message handling for the game: MainWindowProc hands each message to the
 * CDRAVApp stored in the window's user data, and HandleMessage passes input to the UI manager and
 * the game handlers, catching every standard exception so none crosses the window procedure. The
 * Direct3D device's life runs through shared flags. A size change or a lost device leads to
 * ClearScreen and a Reset, which posts kAppShowChapterPicture. That handler sets
 * m_screenRebuildPending, the next OnPaint posts kAppLoadGraphics, and OnLoadGraphics rebuilds the
 * splash scene or the game graphics and lays the screen out. The splash runs from OnSplashStart,
 * which starts the timer and music, to OnSplashEnd, which opens the start dialog.
 */
#include <sstream>

#include "common/exception.h"
#include "common/rect_scale.h"
#include "engine/engine.h"
#include "game/app.h"
#include "game/dialogs/front/chapter_picture.h"
#include "game/dialogs/dialog_failure.h"
#include "game/dialogs/front/start_dlg.h"
#include "game/identity.h"
#include "graphics/scene/icon_graphics_manager.h"
#include "graphics/xp_device.h"
#include "platform/win32/virtual_keys.h"
#include "platform/win32/win32_time.h"
#include "rules/module.h"
#include "ui/ui_image.h"
#include "world/game.h"

namespace {

// With the failure's own "FILE:LINE: what" where it has one.
std::string GraphicsFailureText(const std::exception& failure) {
    // Only a CDRAVException adds detail, and only when its message is non-empty; it is appended
    // after a blank line. Any other exception, or an empty message, leaves just the fixed support
    // text.
    const auto* own = dynamic_cast<const CDRAVException*>(&failure);
    return "Failed to load graphics file. The game is broken. Try reinstalling, or contact " + GetCompanyName() +
           " for support." + (own && !own->GetMessage().empty() ? "\n\n" + own->GetMessage() : std::string());
}

// GetKeyState sets the high bit of its SHORT result while the key is down, which makes the value
// negative.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

}  // namespace

// Messages that arrive while no CDRAVApp pointer is stored in the window's user data get the
// default handling.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* app = reinterpret_cast<CDRAVApp*>(GetWindowLongA(window, GWL_USERDATA));
    if (!app) return DefWindowProcA(window, message, wParam, lParam);
    return app->HandleMessage(message, wParam, lParam);
}

LRESULT CDRAVApp::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing may cross the window procedure: an error a handler cannot deal with
    // is shown and ends the game.
    try {
        switch (message) {
            // A running game is saved before the quit message is posted; m_exitStatus becomes the
            // exit code carried by WM_QUIT to the message loop.
            case WM_DESTROY:
                if (m_gameRunning) SaveGame();
                PostQuitMessage(m_exitStatus);
                return 0;
            case WM_SIZE:
                // The new client size is packed in lParam, with the width in the low word and the
                // height in the high word.
                OnSize(wParam, LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
                return 0;
            case WM_PAINT: {
                // Bit 1 of flags is set while Ctrl is held and bit 2 while Alt is held; they reach
                // RenderGameView through OnPaint.
                int flags = (GetKeyState(VK_CONTROL) < 0 ? 1 : 0) | (GetKeyState(VK_MENU) < 0 ? 2 : 0);
                OnPaint(flags);
                return 0;
            }
            // Returning 0 leaves the background unerased, since every paint covers the whole
            // client area itself, either with a GDI black fill or with a device clear.
            case WM_ERASEBKGND:
                return 0;
            case WM_SETCURSOR:
                // Only the client area gets the app's cursor; borders and caption fall through to
                // the default handling, so their own cursors still show.
                if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
                    SetCursor(m_currentCursor);
                    return TRUE;
                }
                break;
            case WM_GETMINMAXINFO:
                // Sets the smallest size the user can drag the window to; OnSplashStart enforces
                // the same minimum on the starting frame.
                reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{kMinimumWidth, kMinimumHeight};
                return 0;
            case WM_KEYDOWN:
                OnKeyDown(wParam, ShiftHeld());
                return 0;
            case WM_SYSKEYDOWN:
                // Never to the default handling, so Alt+F4 does not close the window.
                if (wParam == VK_F10 || wParam == VK_MENU)
                    OnKeyDown(wParam, ShiftHeld());
                else
                    RequestRepaint();
                return 0;
            case WM_KEYUP:
            case WM_SYSKEYUP:
                RequestRepaint();
                return 0;
            case WM_TIMER:
                // Ticks of any other timer id are ignored.
                if (wParam == m_timerId) OnTimer();
                return 0;
            case WM_LBUTTONDOWN:
                OnLeftButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_SHIFT) != 0);
                return 0;
            case WM_LBUTTONUP: {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                if (m_uiManager.OnMouse(1, &point, 0)) ProcessUIEvents();
                return 0;
            }
            case WM_LBUTTONDBLCLK: {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // A double click that the UI does not take is handled as a right-button press at
                // that point.
                if (m_uiManager.OnMouse(2, &point, 0))
                    ProcessUIEvents();
                else
                    OnRightButtonDown(point);
                return 0;
            }
            case WM_RBUTTONDOWN:
                OnRightButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                return 0;
            case WM_MOUSEMOVE:
                OnWindowMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                return 0;
            case WM_MOUSEWHEEL: {
                // Unlike the other mouse messages, the wheel message carries screen coordinates,
                // hence the conversion below.
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // A point that cannot be placed in the window is dropped, not fatal.
                if (!ScreenToClient(m_window, &point)) return 0;
                // Turned toward the player (a negative delta), text and lists move toward their end.
                int notches = -(GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
                // Integer division drops partial notches: a delta of -240 gives 2 notches, while a
                // high-resolution wheel's delta of 60 gives 0 and sends nothing.
                if (notches != 0 && m_uiManager.OnMouse(6, &point, notches)) ProcessUIEvents();
                return 0;
            }
            case WM_MOUSELEAVE:
                // With m_mouseInside cleared, the next OnPaint draws the UI with no mouse point;
                // the UI manager is also given a null point.
                m_mouseInside = false;
                if (m_uiManager.OnMouse(1, nullptr, 0)) ProcessUIEvents();
                return 0;
            case WM_ENTERSIZEMOVE:
                // While dragging, OnPaint fills the client area black with GDI and OnSize only
                // records the new back-buffer size; the device is reset once, in OnEndSizeMove.
                m_inSizeMove = true;
                if (m_device) ClearScreen();
                return 0;
            case WM_EXITSIZEMOVE:
                OnEndSizeMove();
                return 0;
            case WM_CAPTURECHANGED:
                // A capture lost mid-drag ends the size move here; OnEndSizeMove's own guard then
                // makes any following WM_EXITSIZEMOVE do nothing.
                if (m_inSizeMove) OnEndSizeMove();
                return 0;
            case kAppSplashStart:
                OnSplashStart();
                return 0;
            case kAppSplashEnd:
                OnSplashEnd();
                return 0;
            case kAppLoadGraphics:
                OnLoadGraphics();
                return 0;
            case kAppShowChapterPicture:
                OnShowChapterPicture();
                return 0;
            default:
                break;
        }
    } catch (const CDialogFailure& failure) {
        // A dialog failure goes to OnDialogFailure, and any other standard exception ends the game
        // through FailFromHandler; either way the message counts as handled.
        OnDialogFailure(failure.what());
        return 0;
    } catch (const std::exception& failure) {
        FailFromHandler(failure.what());
        return 0;
    }
    // Messages the switch breaks out of, including WM_SETCURSOR outside the client area, get the
    // default handling.
    return DefWindowProcA(m_window, message, wParam, lParam);
}

// The error is shown first, then the game is ended, then WM_CLOSE is posted rather than sent, so
// the window closes only after the current handler has returned.
void CDRAVApp::FailFromHandler(const std::string& what) {
    m_tickGuard = false;
    ShowFatalError("The game met an error it cannot go on from (" + what + "). Try reinstalling, or contact " +
                  GetCompanyName() + " for support.",
              "Game Error");
    try {
        EndGame();
    } catch (const std::exception&) {
        // Ending is best effort here: the window closes either way.
    }
    PostMessageA(m_window, WM_CLOSE, 0, 0);
}

void CDRAVApp::ClearScreen() {
    // Everything that holds device objects goes, so that a device reset can succeed;
    // the rebuild messages that follow every reset bring it back.
    m_splashScene.reset();
    // Game graphics are released only if they were built; clearing m_gameViewReady stops OnPaint
    // drawing the game view until OnLoadGraphics builds it again.
    if (m_gameRunning && m_gameViewReady && m_deviceWrapper) {
        m_graphicsManager.ReleaseDeviceObjects(m_deviceWrapper.get(), *m_engine->GetGame());
        m_gameViewReady = false;
    }
    if (m_device) {
        // Unbinding the vertex and index buffers and the textures of all 8 texture stages leaves
        // the device holding no references to released resources.
        m_device->SetStreamSource(0, nullptr, 0, 0);
        m_device->SetIndices(nullptr);
        for (DWORD stage = 0; stage < 8; ++stage) m_device->SetTexture(stage, nullptr);
    }
    ForgetScreenWidgets();
    m_uiManager.ReleaseDeviceObjects();
    m_pageBeneath.ReleaseDeviceObjects();
    // Only invalidated: updating at once from inside a paint would paint recursively.
    InvalidateRect(m_window, nullptr, FALSE);
}

void CDRAVApp::RequestRepaint() {
    // A game running undisturbed is repainted by its clock.
    if (m_gameRunning && !m_currentDialog && !m_paused) return;
    // Otherwise, for example with a dialog open or while paused, the window is invalidated without
    // erasing and redrawn by the next WM_PAINT.
    InvalidateRect(m_window, nullptr, FALSE);
}

void CDRAVApp::OnPaint(int flags) {
    // Nothing is painted while the window is minimized.
    if (IsIconic(m_window)) return;
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    // Before the device exists, and during a drag, GDI fills the client area black instead.
    if (!m_deviceWrapper || m_inSizeMove) {
        RECT client{};
        GetClientRect(m_window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else {
        // A device flagged lost at Present is restored here. Device objects are dropped, the
        // device is reset, objects are restored and the chapter-picture rebuild is posted.
        if (m_deviceLost) {
            ClearScreen();
            if (FAILED(m_device->Reset(&m_presentParameters))) {
                // The next try waits for the next repaint (the clock, input) rather
                // than painting again at once, over and over.
                ValidateRect(m_window, nullptr);
                EndPaint(m_window, &paint);
                return;
            }
            RestoreDeviceObjects();
            m_deviceLost = false;
            // Cleared so this paint posts no load of its own; the chapter picture posted below
            // sets the flag again, and the paint after that posts kAppLoadGraphics.
            m_screenRebuildPending = false;
            PostMessageA(m_window, kAppShowChapterPicture, 0, 0);
        }
        // After a reset m_renderStatesPending is true, so the first paint passes true and every
        // later paint passes false.
        m_deviceWrapper->SetDefaultRenderStates(m_renderStatesPending);
        m_renderStatesPending = false;
        m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_ARGB(255, 0, 0, 0), 1.0f, 0);
        // If the scene cannot begin, nothing is drawn or presented, and neither the load post nor
        // the frame count below runs.
        if (FAILED(m_device->BeginScene())) {
            EndPaint(m_window, &paint);
            return;
        }
        // The splash scene is drawn with a camera whose viewport is the device's current viewport.
        if (m_splashMode && m_splashScene) {
            RECT viewport{};
            m_deviceWrapper->GetViewportRect(viewport);
            DRAVGraph::CCamera camera;
            camera.viewport = &viewport;
            m_splashScene->Render(m_deviceWrapper.get(), camera);
        }
        // m_gameViewReady is set by OnLoadGraphics and cleared by ClearScreen, so the game view is
        // drawn between a rebuild and the next release.
        if (m_gameViewReady) {
            float target[3];
            GetCameraTarget(target);
            RenderGameView(target, flags);
        } else {
            m_viewIdle = true;
        }
        // Drawn after the game view, the page beneath lies over it, and the UI is drawn last, on
        // top of everything.
        m_pageBeneath.Draw(m_deviceWrapper.get(), nullptr);
        m_uiManager.Draw(m_deviceWrapper.get(), m_mouseInside ? &m_mousePoint : nullptr);
        m_device->EndScene();
        // A lost device is only flagged here; the reset waits for the next paint.
        if (m_device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) m_deviceLost = true;
    }
    EndPaint(m_window, &paint);
    // Posted after EndPaint, so the graphics load runs as its own message outside the paint.
    if (m_screenRebuildPending) PostMessageA(m_window, kAppLoadGraphics, 0, 0);
    if (m_gameRunning && m_fpsDisplay) {
        std::uint32_t now = GetTickCount();
        // The signed comparison keeps working when GetTickCount wraps. Once more than a second has
        // passed, the rate is pushed: 60 frames over 1200 ms gives 50.
        if (static_cast<std::int32_t>(now) > static_cast<std::int32_t>(m_fpsTime + 1000)) {
            double fps = m_fpsFrames / static_cast<double>(now - m_fpsTime) * 1000.0;
            std::ostringstream text;
            text << fps;
            m_engine->GetGame()->PushMessage(23, text.str());
            m_fpsTime = now;
            m_fpsFrames = 0;
        } else {
            ++m_fpsFrames;
        }
    }
}

// A failed reset is left to the lost-device path of the next OnPaint. On success, render states
// are set at once and again on the next paint, and the chapter-picture message starts the rebuild.
void CDRAVApp::ResetDeviceAfterResize() {
    if (FAILED(m_device->Reset(&m_presentParameters))) {
        m_deviceLost = true;
        return;
    }
    m_deviceWrapper->SetDefaultRenderStates(true);
    m_renderStatesPending = true;
    m_screenRebuildPending = false;
    PostMessageA(m_window, kAppShowChapterPicture, 0, 0);
}

void CDRAVApp::OnSize(WPARAM type, int width, int height) {
    // Minimized and other size types change nothing, and before the device exists there is nothing
    // to resize.
    if ((type != SIZE_RESTORED && type != SIZE_MAXIMIZED) || !m_deviceWrapper) return;
    m_presentParameters.BackBufferWidth = static_cast<UINT>(width);
    m_presentParameters.BackBufferHeight = static_cast<UINT>(height);
    // During a drag only the new back-buffer size is recorded; OnEndSizeMove resets the device
    // with it.
    if (m_inSizeMove) return;
    ClearScreen();
    ResetDeviceAfterResize();
}

void CDRAVApp::OnEndSizeMove() {
    if (!m_inSizeMove) return;
    m_inSizeMove = false;
    if (!m_deviceWrapper || FAILED(m_device->Reset(&m_presentParameters))) return;
    m_deviceWrapper->SetDefaultRenderStates(true);
    m_renderStatesPending = true;
    m_screenRebuildPending = false;
    PostMessageA(m_window, kAppShowChapterPicture, 0, 0);
    RequestRepaint();
}

void CDRAVApp::OnSplashStart() {
    RECT frame{};
    GetWindowRect(m_window, &frame);
    // A frame that is too small is grown to the minimum, and the WM_SIZE that MoveWindow sends
    // goes through OnSize, which with a device resets it and posts the chapter picture. A frame
    // already big enough posts the picture directly.
    if (frame.right - frame.left < kMinimumWidth || frame.bottom - frame.top < kMinimumHeight)
        MoveWindow(m_window, frame.left, frame.top, kMinimumWidth, kMinimumHeight, TRUE);
    else
        PostMessageA(m_window, kAppShowChapterPicture, 0, 0);
    // The returned timer id is kept so WM_TIMER can tell its ticks apart and OnSplashEnd can kill
    // the timer.
    m_timerId = SetTimer(m_window, kTimerId, kTimerPeriod, nullptr);
    m_audio->PlayAmbientFx("splash.mp3");
}

void CDRAVApp::OnShowChapterPicture() {
    // Outside a running game without a dialog, no picture is added, but the rebuild flag is still
    // set.
    if (m_gameRunning && !m_currentDialog) {
        std::uint32_t scale = GetUIScalePercent();
        RECT viewport{};
        m_deviceWrapper->GetViewportRect(viewport);
        ScaleRectPercent(viewport, scale);
        // A chapter without its picture still loads: an empty picture of the same size stands in.
        auto image =
            MakeChapterPicture(m_uiManager.GetConfig(), m_engine->GetModule()->GetPackage().get(), "chapter.jpg");
        // The picture is 730 by 366 pixels, centred on the scaled viewport: a viewport of
        // 0,0,1024,768 left unchanged by scaling gives 147,201,877,567.
        int centreX = (viewport.left + viewport.right) / 2;
        int centreY = (viewport.top + viewport.bottom) / 2;
        RECT picture{centreX - 365, centreY - 183, centreX + 365, centreY + 183};
        image->SetRect(picture);
        m_uiManager.AddElement(image);
        m_uiManager.Realize(m_deviceWrapper.get(), scale);
    }
    // The next OnPaint sees this flag and posts kAppLoadGraphics.
    m_screenRebuildPending = true;
}

void CDRAVApp::OnLoadGraphics() {
    // Cleared first, so later paints do not post the load again.
    m_screenRebuildPending = false;
    if (m_splashMode) {
        try {
            auto scene = std::make_shared<DRAVGraph::CIconGraphicsManager>();
            m_splashScene = scene;
            // The splash scene reads from chapter 1's package; with no chapter 1 a null factory is
            // set.
            CDRAVChapterInfo* first = m_chapterTable.Find(1);
            scene->SetDataFileFactory(first ? first->m_package : nullptr);
            scene->Load(m_deviceWrapper.get());
            scene->SetStaticPose(false);
            scene->SetClockStarted(false);
        } catch (const std::exception& failure) {
            m_splashScene.reset();
            // On failure the half-built scene is dropped, the error is shown, the game is ended
            // and the window is closed by a posted WM_CLOSE.
            ShowFatalError(GraphicsFailureText(failure), "Launch Error");
            EndGame();
            PostMessageA(m_window, WM_CLOSE, 0, 0);
        }
    }
    if (m_gameRunning) {
        // The clock is held and the wait cursor shown for the whole load; the clock restarts only
        // if the game survived it.
        SuspendClock();
        m_currentCursor = m_cursorWait;
        SetCursor(m_currentCursor);
        try {
            m_graphicsManager.SetDataFileFactory(m_engine->GetModule()->GetPackage());
            m_graphicsManager.Init(m_deviceWrapper.get(), *m_engine->GetGame(), *m_engine->GetModule());
        } catch (const std::exception& failure) {
            ShowFatalError(GraphicsFailureText(failure), "Game Error");
            EndGame();
            PostMessageA(m_window, WM_CLOSE, 0, 0);
        }
        // A game ended by the failure has no view to draw and no clock to run.
        if (m_gameRunning) {
            m_gameViewReady = true;
            ResumeClock();
        }
    }
    // Runs in every case: splash, game, or neither.
    LayoutGameScreen();
    // The screen just built is shown now: a dialog holding the clock, or a pause,
    // would otherwise leave the last frame up, black after a change of area.
    RequestRepaint();
}

// Sound id 0 plays effect 0, click.wav, through kSoundEffects; the timer is killed before the
// start dialog opens.
void CDRAVApp::OnSplashEnd() {
    m_audio->StopAmbientFx();
    m_audio->PlaySound(0);
    m_splashMode = false;
    m_splashScene.reset();
    KillTimer(m_window, m_timerId);
    SetDialog(true, std::make_shared<CStartDlg>(this));
}
