/*
 * Polls the shared weather each frame and overwrites the owner sprite's whole colour, keeping no
 * state of its own, so a tint set elsewhere lasts at most until the next Update.
 */
#include "scripts/weather/CaveTilesBehaviour.h"

#include "graphics/SpriteComponent.h"
#include "scripts/GameLogic.h"
#include "scripts/ScriptKind.h"

CaveTilesBehaviour::CaveTilesBehaviour() : ScriptClass(kTypeName, ScriptKind::CaveTilesBehaviour) {}

void CaveTilesBehaviour::Update(double)
{
    SpriteComponent* sprite = OwnerSprite();
    if (!sprite)
    {
        ReportMissing("has no sprite");
        return;
    }
    const uint8_t weather = GameLogic::Instance()->GetWeather();
    // A value that is none of the three weathers leaves the colour untouched.
    if (weather == Weather::Clear)
        sprite->m_colour = {255, 255, 255, kClearAlpha};
    else if (weather == Weather::Rain || weather == Weather::Snow)
        sprite->m_colour = {255, 255, 255, 255};
}
