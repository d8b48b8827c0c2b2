/*
 * Draws the title screen: a background texture stretched over the camera's viewport as a 2D
 * sprite, then two 3D graphics, an emblem and a title, lit by one point light and seen from a
 * fixed eye. Load must run before Render, since Render draws only what Load has set. Render
 * measures seconds from its own first call, and PlaceTitleScene turns those seconds into the two
 * graphics' world matrices. The emblem spins as it rises for 5 s and then slides for 5 s more
 * before it rests; the title shows from 5 s on and moves with it.
 */
#include "graphics/scene/icon_graphics_manager.h"

#include <cmath>

#include "common/data_file_path.h"
#include "common/exception.h"
#include "graphics/graphic.h"
#include "graphics/matrix.h"
#include "graphics/ui_sprite.h"
#include "platform/win32/win32_time.h"

namespace DRAVGraph {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The eye: 110 units from the origin, 80 degrees above the ground, on the +z side.
constexpr float kEyeDistance = 110.0f;
constexpr float kEyeElevation = 1.3962634f;
// A bearing of π/2 puts the eye on the +z side: cos gives 0 and sin gives 1.
constexpr float kEyeBearing = 1.5707964f;
// The near and far clipping planes of the projection.
constexpr float kNear = 55.0f;
constexpr float kFar = 720.0f;

// D3D matrices take row vectors, so the translation goes in the fourth row.
D3DMATRIX Translated(float x, float y, float z) {
    D3DMATRIX matrix = Mat4Identity();
    matrix._41 = x;
    matrix._42 = y;
    matrix._43 = z;
    return matrix;
}

}  // namespace

// For example, t=0 puts the emblem at y=-500, z=-50, turned 5π; t=5 brings it to y=0, z=0, turned
// 0; t=10 reaches y=-35, z=-5, which is the resting place, so each phase joins the next without a
// jump.
TitlePlacement PlaceTitleScene(double t, bool staticPose) {
    TitlePlacement placement;
    double angle = 0.0, y = 0.0, z = 0.0;
    if (staticPose) {
        // At rest at the origin.
    } else if (t < 5.0) {
        angle = (5.0 - t) * kPi;
        y = 100.0 * t - 500.0;
        z = y / 10.0;
    } else if (t < 10.0) {
        y = -7.0 * (t - 5.0);
        z = -(t - 5.0);
    } else {
        y = -35.0;
        z = -5.0;
    }
    placement.emblem = Translated(0.0f, static_cast<float>(y), static_cast<float>(z));
    // A turn about the x axis written into rows two and three; the translation row is left as it
    // is.
    const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    placement.emblem._22 = c;
    placement.emblem._23 = s;
    placement.emblem._32 = -s;
    placement.emblem._33 = c;

    // The title is hidden in the static pose and during the first 5 s, and it sits 12 units
    // further along -z than the emblem.
    placement.titleShown = !staticPose && t >= 5.0;
    if (placement.titleShown)
        placement.title = t < 10.0 ? Translated(0.0f, static_cast<float>(-7.0 * (t - 5.0)),
                                                static_cast<float>(-(t - 5.0) - 12.0))
                                   : Translated(0.0f, -35.0f, -17.0f);
    else
        placement.title = Mat4Identity();
    return placement;
}

// The clock reads milliseconds.
CIconGraphicsManager::CIconGraphicsManager() : m_clock([] { return static_cast<std::uint32_t>(timeGetTime()); }) {}

CIconGraphicsManager::~CIconGraphicsManager() = default;

void CIconGraphicsManager::Load(DRAVCommon::CXPDevice* device) {
    m_whiteTexture = DRAVCommon::CreateColourTexture(device, 0xFFFFFF, 1.0);
    const char* background = "x_icon-back1.jpg";
    try {
        m_background =
            DRAVCommon::LoadTextureFile(device, *m_source, DRAVCommon::DFK_ICON, DRAVCommon::DFS_TEX, background);
    } catch (const CDRAVException& failure) {
        // Named as the graphics name theirs, so that the box says which file.
        throw CDRAVException(failure.GetCode(), DRAVCommon::NameDataFile(*m_source, DRAVCommon::DFK_ICON,
                                                                         DRAVCommon::DFS_TEX, background) +
                                                    ": " + failure.GetMessage());
    }
    const GraphicLoadContext context{device, m_source.get(), nullptr};
    m_emblem = std::make_shared<CGraphic>(context, DRAVCommon::DFK_ICON, "g_icon1", DRAVCommon::DFK_ICON, nullptr,
                                          nullptr, nullptr);
    m_title = std::make_shared<CGraphic>(context, DRAVCommon::DFK_ICON, "g_text1", DRAVCommon::DFK_ICON, nullptr,
                                         nullptr, nullptr);
}

void CIconGraphicsManager::Render(DRAVCommon::CXPDevice* device, const CCamera& camera) {
    double t = 0.0;
    // The first call only records its start time, so it draws the scene at t=0.
    if (!m_clockStarted) {
        m_startTime = m_clock();
        m_clockStarted = true;
    } else {
        // Unsigned, so the clock's wrap after 49 days does not run time backwards.
        t = static_cast<std::uint32_t>(m_clock() - m_startTime) / 1000.0;
    }
    const RECT& viewport = *camera.viewport;

    if (m_background) {
        DRAVUI::CUISprite sprite(device, 100, m_whiteTexture);
        sprite.Begin();
        sprite.Draw(viewport, nullptr, 0xFFFFFFFFu, DRAVUI::CUISprite::MODE_CROP, m_background);
        sprite.Flush();
        // The 2D queue leaves lighting off and culling none; the emblem wants both back.
        device->SetDefaultRenderStates(false);
    }
    IDirect3DDevice9* d3d = device->GetDevice();
    // Only depth is cleared; the colour the background sprite drew stays.
    d3d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);

    // With a distance of 110 and an elevation of 80°, r ≈ 19.1 and the eye is at about (0, 108.3,
    // 19.1).
    const float r = std::cos(kEyeElevation) * kEyeDistance;
    const float eye[3] = {std::cos(kEyeBearing) * r, std::sin(kEyeElevation) * kEyeDistance,
                          std::sin(kEyeBearing) * r};
    const float target[3] = {0.0f, 0.0f, 0.0f}, up[3] = {0.0f, 1.0f, 0.0f};
    Mat4LookAt(m_view, eye, target, up);
    const float length = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    // A unit vector from the eye toward the target, handed to the graphics through the render
    // context.
    const D3DVECTOR viewDirection{-eye[0] / length, -eye[1] / length, -eye[2] / length};
    device->SetViewTransform(m_view);

    const float width = static_cast<float>(viewport.right - viewport.left);
    const float height = static_cast<float>(viewport.bottom - viewport.top);
    // A viewport with no height falls back to an aspect of 1.
    Mat4Perspective(m_projection, camera.fieldOfView, height > 0.0f ? width / height : 1.0f, kNear, kFar);
    device->SetProjectionTransform(m_projection);

    d3d->SetRenderState(D3DRS_AMBIENT, 0xFF4C4C7Fu);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = {0.6f, 0.6f, 0.4f, 0.0f};
    // The light sits 50 units above the target.
    light.Position = {target[0], target[1] + 50.0f, target[2]};
    light.Range = 500.0f;
    light.Falloff = 1.0f;
    light.Attenuation1 = 0.02f;
    d3d->SetLight(0, &light);
    d3d->LightEnable(0, 1);
    // Light 1 is switched off, so of indices 0 and 1 only this light is on.
    d3d->LightEnable(1, 0);

    // No billboard renderer: a fixed effect of these graphics has nowhere to emit.
    const TitlePlacement placement = PlaceTitleScene(t, m_staticPose);
    SceneRenderContext context{device, nullptr, &placement.emblem, &viewDirection};
    // The "default" animation, driven by the seconds since the first Render.
    if (m_emblem) m_emblem->Render(context, "default", 0, t, t);
    if (placement.titleShown && m_title) {
        context.world = &placement.title;
        m_title->Render(context, "default", 0, t, t);
    }
}

}  // namespace DRAVGraph
