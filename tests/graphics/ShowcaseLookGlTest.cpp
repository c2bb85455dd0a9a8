// The committed showcase drawn in a real window: the weather's clear-day screen settings
// leave every pixel of it as it is, and the storm's shade darkens it from the top.
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "graphics/GraphicsSys.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace test
{
namespace
{

class ShowcaseLookGl : public WindowedGameFixture
{
protected:
    // The current state drawn once more (nothing moves: no time passes), read back.
    std::vector<uint8_t> Redraw() const
    {
        GraphicsSys::Instance()->Update(0.0);
        return GraphicsSys::Instance()->ReadWindowPixels();
    }
    // Mean brightness of the window's rows [from, to) counted from the bottom.
    static double RowsBrightness(const std::vector<uint8_t>& pixels, int width, int from, int to)
    {
        double sum = 0.0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    sum += pixels[(static_cast<size_t>(y) * width + x) * 4 + c];
        return sum / (3.0 * width * (to - from));
    }
};

TEST_F(ShowcaseLookGl, ClearDaylightChangesNoPixelAndTheStormShadesFromTheTop)
{
    ASSERT_TRUE(StartEngine());
    GraphicsSys* graphics = GraphicsSys::Instance();
    if (!graphics->HasGL())
        GTEST_SKIP() << "No GL context on this display.";
    for (int frame = 0; frame < 90; ++frame)
        m_engine->RunFrame();

    const std::vector<uint8_t> plain = Redraw();
    ASSERT_FALSE(plain.empty());
    graphics->SetMask("MaskGradient");
    graphics->SetScreenTint(0.3f, 0.3f, 0.3f, 1.0f);
    EXPECT_TRUE(Redraw() == plain) << "a clear day under the storm mask is the plain picture";

    graphics->SetScreenTint(0.0f, 0.0f, 0.0f, 1.0f);
    const std::vector<uint8_t> storm = Redraw();
    const int width = static_cast<int>(graphics->Width());
    const int height = static_cast<int>(graphics->Height());
    const int band = height / 8;
    const double topShade = RowsBrightness(storm, width, height - band, height) /
                            RowsBrightness(plain, width, height - band, height);
    const double middleShade = RowsBrightness(storm, width, height / 2 - band / 2, height / 2 + band / 2) /
                               RowsBrightness(plain, width, height / 2 - band / 2, height / 2 + band / 2);
    EXPECT_LT(topShade, 0.6);
    EXPECT_GT(middleShade, topShade + 0.2);
}
} // namespace
} // namespace test
