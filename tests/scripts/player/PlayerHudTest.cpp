// Where the heads-up text goes: clear of the weather indicator in the same corner.
#include "scripts/player/PlayerHud.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    const char* what;
    std::vector<HudRect> icons;
    float left;
};

TEST(PlayerHud, TheTextColumnStartsRightOfEveryIndicatorPictureItWouldMeet)
{
    // A column 260 wide from 16, rows from 600 to 700.
    const HudRect column{16.0f, 600.0f, 276.0f, 700.0f};
    const std::vector<Case> cases = {
        {"no indicator", {}, 16.0f},
        {"the sun in the corner", {{32.0f, 592.0f, 128.0f, 688.0f}}, 144.0f},
        {"sun and cloud, the cloud further right",
         {{32.0f, 592.0f, 128.0f, 688.0f}, {84.0f, 522.0f, 212.0f, 602.0f}},
         228.0f},
        {"the cloud met only once the column moved past the sun",
         {{100.0f, 620.0f, 200.0f, 690.0f}, {400.0f, 640.0f, 480.0f, 660.0f}},
         496.0f},
        {"an indicator below the text", {{32.0f, 400.0f, 128.0f, 500.0f}}, 16.0f},
        {"an indicator far right of the column", {{900.0f, 600.0f, 1000.0f, 700.0f}}, 16.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HudTextLeft(column, c.icons, 16.0f), c.left) << c.what;
}
} // namespace
