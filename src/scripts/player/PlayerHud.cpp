#include "scripts/player/PlayerHud.h"

#include "core/AppHost.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"
#include "scripts/player/PlayerController.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr float kScale = 0.5f;   // 24-pixel glyphs: readable at 1280 x 720, small enough
constexpr float kMargin = 16.0f; // from the window's edges
constexpr float kLine = 30.0f;   // baseline to baseline

const char* WeatherName(uint8_t weather)
{
    switch (weather)
    {
    case Weather::Rain:
        return "Rain";
    case Weather::Snow:
        return "Snow";
    default:
        return "Clear";
    }
}

// Each line is drawn twice, a dark copy two pixels down and right first, so that it
// reads over a light sky as well as over dark water.
void Line(const std::string& text, float x, float y, Colour colour)
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    graphics->DrawScreenText({text, x + 2.0f, y - 2.0f, kScale, Colour{0, 0, 0, 200}});
    graphics->DrawScreenText({text, x, y, kScale, colour});
}

// The weather indicator's pictures on show, in window pixels.
std::vector<HudRect> IndicatorRects()
{
    std::vector<HudRect> rects;
    GraphicsSys* graphics = GraphicsSys::Instance();
    const Camera* camera = graphics->ActiveCamera();
    const TransformComponent* view = camera ? camera->Transform() : nullptr;
    if (!view || !(camera->m_Scale > 0.0f))
        return rects;
    const float w = static_cast<float>(graphics->Width()), h = static_cast<float>(graphics->Height());
    for (const char* name : {"sun", "cloud"})
    {
        Entity* entity = FactorySys::Instance()->FindEntityByName(name);
        const auto* sprite = entity ? entity->GetComponent<SpriteComponent>() : nullptr;
        const auto* transform = entity ? entity->GetComponent<TransformComponent>() : nullptr;
        if (!sprite || !sprite->m_enabled || !transform)
            continue;
        const Vec3 p = transform->GetPosition(), s = transform->m_scale;
        const Vec2 low =
            camera->WorldToWindow(p.x - std::fabs(s.x) * 0.5f, p.y - std::fabs(s.y) * 0.5f, w, h);
        const Vec2 high =
            camera->WorldToWindow(p.x + std::fabs(s.x) * 0.5f, p.y + std::fabs(s.y) * 0.5f, w, h);
        rects.push_back({low.x, low.y, high.x, high.y});
    }
    return rects;
}
} // namespace

float HudTextLeft(const HudRect& column, const std::vector<HudRect>& icons, float margin)
{
    float left = margin;
    // Moving right can bring the column over another picture: look again until none is met.
    for (bool moved = true; moved;)
    {
        moved = false;
        for (const HudRect& icon : icons)
        {
            const bool sharesRows = icon.bottom < column.top && column.bottom < icon.top;
            const bool meets = icon.left < left + (column.right - column.left) && left < icon.right;
            if (sharesRows && meets && icon.right + margin > left)
            {
                left = icon.right + margin;
                moved = true;
            }
        }
    }
    return left;
}

void DrawHud(const PlayerController& player)
{
    if (!GraphicsSys::HasInstance())
        return;
    const float top = static_cast<float>(GraphicsSys::Instance()->Height()) - kMargin - 24.0f;
    // The column of at most three lines, about 260 pixels wide, kept clear of the indicator.
    const float x =
        HudTextLeft({kMargin, top - 2.0f * kLine, kMargin + 260.0f, top + 24.0f}, IndicatorRects(), kMargin);
    float y = top;
    Line(std::string("Weather: ") + WeatherName(GameLogic::Instance()->GetWeather()), x, y,
         Colour{255, 255, 255, 255});
    y -= kLine;
    if (player.m_body && player.m_body->inWater)
    {
        char text[48];
        std::snprintf(text, sizeof text, "Breath: %.1f s", std::fmax(player.m_breath, 0.0f));
        // Red once drowning has begun.
        const bool low = player.m_breath <= PlayerController::kDrownBreath;
        Line(text, x, y, low ? Colour{255, 90, 80, 255} : Colour{140, 220, 255, 255});
        y -= kLine;
    }
    if (g_verbose && TheApp().HasEngine())
    {
        char text[32];
        std::snprintf(text, sizeof text, "FPS: %.0f", TheApp().FramesPerSecond());
        Line(text, x, y, Colour{255, 255, 160, 255});
    }
}
