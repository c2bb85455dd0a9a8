#include "scripts/menus/SplashScreen.h"

#include "core/Log.h"
#include "scripts/GameLogic.h"
#include "scripts/menus/MenuEntities.h"

namespace
{
// Counts `time` down by dt; values at or below 0 become exactly 0. True once it is 0.
bool CountDown(double& time, double dt)
{
    time = time - dt > 0.0 ? time - dt : 0.0;
    return time == 0.0;
}
} // namespace

SplashScreen::SplashScreen() : ScriptClass(kTypeName, ScriptKind::SplashScreen) {}

void SplashScreen::Init()
{
    m_secondImage = menu::LastChildTagged(m_owner, kSecondImageTag);
    if (m_secondImage)
    {
        MoveEntityTo(m_secondImage, {0.0f, 0.0f, 0.0f});
        menu::Hide(m_secondImage);
    }
    else
        ReportMissing(std::string("has no child tagged \"") + kSecondImageTag +
                      "\": the menu follows the first image");
    menu::HideCursor();
}

void SplashScreen::Update(double dt)
{
    if (m_firstTime != 0.0)
    {
        // The second image starts with the next frame, so each stays its full time.
        if (CountDown(m_firstTime, dt) && m_secondImage)
        {
            menu::Hide(m_owner);
            menu::Show(m_secondImage);
            Log("SplashScreen::Update::Second image");
        }
        return;
    }
    if (m_secondImage && !CountDown(m_secondTime, dt))
        return;
    if (!GameLogic::Instance()->ChangePending())
        Log("SplashScreen::Update::Main menu");
    GameLogic::Instance()->ChangeLevel(GameLogic::kMainMenuLevel);
}
