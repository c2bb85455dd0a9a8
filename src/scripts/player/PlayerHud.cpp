#include "scripts/player/PlayerHud.h"

#include "core/AppHost.h"
#include "core/Globals.h"
#include "graphics/GraphicsSys.h"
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
void Line(const std::string& text, float y, Colour colour)
{
    GraphicsSys* graphics = GraphicsSys::Instance();
    graphics->DrawScreenText({text, kMargin + 2.0f, y - 2.0f, kScale, Colour{0, 0, 0, 200}});
    graphics->DrawScreenText({text, kMargin, y, kScale, colour});
}
} // namespace

void DrawHud(const PlayerController& player)
{
    if (!GraphicsSys::HasInstance())
        return;
    const float top = static_cast<float>(GraphicsSys::Instance()->Height()) - kMargin - 24.0f;
    float y = top;
    Line(std::string("Weather: ") + WeatherName(GameLogic::Instance()->GetWeather()), y,
         Colour{255, 255, 255, 255});
    y -= kLine;
    if (player.m_body && player.m_body->inWater)
    {
        char text[48];
        std::snprintf(text, sizeof text, "Breath: %.1f s", std::fmax(player.m_breath, 0.0f));
        // Red once drowning has begun.
        const bool low = player.m_breath <= PlayerController::kDrownBreath;
        Line(text, y, low ? Colour{255, 90, 80, 255} : Colour{140, 220, 255, 255});
        y -= kLine;
    }
    if (g_verbose && TheApp().HasEngine())
    {
        char text[32];
        std::snprintf(text, sizeof text, "FPS: %.0f", TheApp().FramesPerSecond());
        Line(text, y, Colour{255, 255, 160, 255});
    }
}
