#pragma once

#include "scripts/Script.h"

// The opening splash: the owner's sprite shows the first image, its last child tagged
// "Fireboar" (a sprite entity) the second; each stays for its time, then the main menu
// level is asked for. Without the second image (reported once) the menu follows the
// first. Hides the cursor. File element: only the component frame.
class SplashScreen : public ScriptClass<SplashScreen>
{
public:
    static constexpr const char* kTypeName = "splashscreen";
    static constexpr const char* kSecondImageTag = "Fireboar";
    static constexpr double kImageTime = 3.0;

    SplashScreen();

    void Init() override;
    void Update(double dt) override;

    Entity* m_secondImage = nullptr;
    double m_firstTime = kImageTime;
    double m_secondTime = kImageTime;
};
