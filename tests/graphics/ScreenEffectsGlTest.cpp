// The composite of the scene, the mask and the screen tint, read back from the window.
#include "graphics/GraphicsWorld.h"

#include "core/Globals.h"

#include <filesystem>

namespace test
{
namespace
{
namespace fs = std::filesystem;

// A quarter-bright grey: 64 of 255 leaves a pixel at about 0.25 of its value where the mask acts
// in full.
const Colour kShadow{64, 64, 64, 255};

// Puts a white backdrop under a two-row mask, so a pixel read back shows the effect of mask, tint
// and grade alone.
class ScreenEffectsGl : public GlGraphicsTest
{
protected:
    void SetUp() override
    {
        GlGraphicsTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the window and assets are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        g_playing = true; // no editing grid
        WriteSheet("Solid", 1, 1, 4, {kWhite});
        WriteAnimation("White", "Solid", {{0, 0, 1, 1}});
        // A mask of two rows: deep shadow over the top half of the screen, none below.
        WriteImage("Shadow", 1, 2, {kShadow, kWhite});
        WriteAnimation("ShadowMask", "Shadow", {{0, 0, 1, 1}});
        // No sheet of this name is written, so the animation exists but its picture does not.
        WriteAnimation("SheetlessMask", "NoSuchSheet", {{0, 0, 1, 1}});
        const fs::path real = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
        for (const char* file : {"Sprites/Engine/MaskGradient.png", "Animations/Engine/MaskGradient.xml"})
        {
            const fs::path to = m_assets->Root() / "Assets" / file;
            // copy_file does not create missing folders, so the parents of the target come first.
            fs::create_directories(to.parent_path());
            fs::copy_file(real / file, to, fs::copy_options::overwrite_existing);
        }
        LoadResources();
        SpawnCamera();
        SpawnSprite("Backdrop", {}, {1280.0f, 720.0f, 1.0f}, {"White"});
        Graphics()->SetMask("ShadowMask");
    }

    // The window's top and bottom rows, well inside the two halves of the mask.
    std::pair<Colour, Colour> TopAndBottom()
    {
        // Draws one frame with no time passing; settings made by a test show up in the pixels only
        // after this.
        Graphics()->Update(0.0);
        return {WindowPixel(640, 20), WindowPixel(640, 700)};
    }
};

struct TintCase
{
    // Also becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters and digits.
    const char* name;
    float tint[4];
    Colour top;
    Colour bottom;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const TintCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScreenTint : public ScreenEffectsGl, public ::testing::WithParamInterface<TintCase>
{
};

TEST_P(ScreenTint, LightLiftsTheMasksShadow)
{
    const TintCase& c = GetParam();
    Graphics()->SetScreenTint(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
    const auto [top, bottom] = TopAndBottom();
    EXPECT_TRUE(ColourNear(top, c.top));
    EXPECT_TRUE(ColourNear(bottom, c.bottom));
}

// The expected values follow light = min(tint / 0.3, 1) per channel, which lifts the shadow
// towards white, with the fourth value weighing the result against the plain scene. At 0.15 the
// light is 0.5, so 64 rises to 64 + 191 * 0.5 = 159.5, about 160. With no light and a weight of
// 0.5, the same value comes from halfway between 255 and 64.
INSTANTIATE_TEST_SUITE_P(
    Composite, ScreenTint,
    ::testing::Values(
        TintCase{"DefaultTintLeavesTheScene", {1.0f, 1.0f, 1.0f, 0.0f}, kWhite, kWhite},
        TintCase{"ClearDaylightLiftsTheShadowWhole", {0.3f, 0.3f, 0.3f, 1.0f}, kWhite, kWhite},
        TintCase{"StormWithoutLightShowsTheShadow", {0.0f, 0.0f, 0.0f, 1.0f}, kShadow, kWhite},
        TintCase{"HalfwayFlashLiftsItHalfway", {0.15f, 0.15f, 0.15f, 1.0f}, {160, 160, 160, 255}, kWhite},
        TintCase{"FlashPastOneIsFullLight", {1.2f, 1.2f, 1.2f, 1.0f}, kWhite, kWhite},
        TintCase{"ALightsEachChannelOnItsOwn", {0.3f, 0.0f, 0.3f, 1.0f}, {255, 64, 255, 255}, kWhite},
        TintCase{"AWeighsTheEffect", {0.0f, 0.0f, 0.0f, 0.5f}, {160, 160, 160, 255}, kWhite}),
    [](const ::testing::TestParamInfo<TintCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenEffectsGl, GradeMultipliesThePictureLast)
{
    Graphics()->SetScreenTint(0.0f, 0.0f, 0.0f, 1.0f);
    // Only red is halved: 64 becomes 32 in the shadow and 255 becomes about 128 below it.
    Graphics()->SetScreenGrade(0.5f, 1.0f, 1.0f);
    const auto [top, bottom] = TopAndBottom();
    EXPECT_TRUE(ColourNear(top, {32, 64, 64, 255}));
    EXPECT_TRUE(ColourNear(bottom, {128, 255, 255, 255}));
}

TEST_F(ScreenEffectsGl, ResetGivesThePlainPictureBack)
{
    Graphics()->SetScreenTint(0.0f, 0.0f, 0.0f, 1.0f);
    Graphics()->SetScreenGrade(0.5f, 0.5f, 0.5f);
    Graphics()->ResetScreenEffects();
    const auto [top, bottom] = TopAndBottom();
    EXPECT_TRUE(ColourNear(top, kWhite));
    EXPECT_TRUE(ColourNear(bottom, kWhite));
    // White pixels alone could come from the tint's reset, so the mask is checked to be gone as
    // well.
    EXPECT_TRUE(Graphics()->Mask().m_frames.empty());
}

TEST_F(ScreenEffectsGl, MaskWithoutItsSheetOrWithoutFramesCastsNoShadow)
{
    Graphics()->SetScreenTint(0.0f, 0.0f, 0.0f, 1.0f);
    for (const char* mask : {"SheetlessMask", "NoSuchAnimation"})
    {
        // SetUp left ShadowMask in place, which would give a dark top under this tint; white shows
        // it was not kept.
        Graphics()->SetMask(mask);
        const auto [top, bottom] = TopAndBottom();
        EXPECT_TRUE(ColourNear(top, kWhite)) << mask;
        EXPECT_TRUE(ColourNear(bottom, kWhite)) << mask;
    }
}

// The storm gradient the weather uses: darker at the top than at the bottom in a storm,
// and a clear day under it is exactly the plain picture.
TEST_F(ScreenEffectsGl, StormGradientDarkensTheTopAndClearDaylightChangesNoPixel)
{
    // Drops the mask from SetUp, so the reference picture is taken with no effect at all.
    Graphics()->ResetScreenEffects();
    Graphics()->Update(0.0);
    const std::vector<uint8_t> plain = ReadWindow();

    Graphics()->SetMask("MaskGradient");
    Graphics()->SetScreenTint(0.0f, 0.0f, 0.0f, 1.0f);
    const auto [top, bottom] = TopAndBottom();
    EXPECT_LT(top.r, 110);
    EXPECT_GT(bottom.r, top.r + 40);
    EXPECT_TRUE(ColourNear(WindowPixel(640, 420), kWhite, 8)) << "the middle stays lit";

    Graphics()->SetScreenTint(0.3f, 0.3f, 0.3f, 1.0f);
    Graphics()->Update(0.0);
    // Compared byte for byte over the whole window, with no tolerance, so a rounding error of one
    // level in one pixel fails.
    EXPECT_EQ(ReadWindow(), plain);
}
} // namespace
} // namespace test
