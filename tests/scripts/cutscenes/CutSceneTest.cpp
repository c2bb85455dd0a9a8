/*
 * Checks the CutScene script in two ways. CutSceneImage builds a single image entity, fills in the
 * timing, calls Init and then drives Update itself in steps of 0.01 s, so phase lengths can be
 * measured without running engine frames. CutsceneLevelFiles goes through the engine instead: it
 * loads whole test levels, saves them and compares the bytes. In the first kind the settings come
 * before Init, and Init before the first Update.
 */
#include "scripts/cutscenes/CutScene.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "scripts/GameLogic.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;

// One test case: phase lengths in seconds, the scales the image goes between, and a name that
// SCOPED_TRACE puts in failure messages.
struct Timing
{
    const char* name;
    float delay, in, stay, out;
    Vec3 start, end;
};

// One image entity with a transform, a sprite and a CutScene driven by hand.
class CutSceneImage : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_TRUE(StartEngine());
        // Owned by the test and not by a level, so the test must destroy it.
        m_entity = std::make_unique<Entity>(true, "Image");
        m_entity->AddComponent(TransformComponent::kTypeName);
        m_entity->AddComponent(SpriteComponent::kTypeName);
        m_entity->AddComponent(CutScene::kTypeName);
        m_scene = m_entity->GetComponent<CutScene>();
        ASSERT_NE(m_scene, nullptr);
    }
    void TearDown() override
    {
        // Destroyed before the engine is torn down, so the components do not outlive it.
        m_entity.reset();
        EngineFixture::TearDown();
    }

    // Init puts the script back to its first phase with the start scale and zero alpha, so one
    // entity can serve several timings in a row.
    void Start(const Timing& t)
    {
        m_scene->m_delayTime = t.delay;
        m_scene->m_inTime = t.in;
        m_scene->m_stayTime = t.stay;
        m_scene->m_outTime = t.out;
        m_scene->m_startScale = t.start;
        m_scene->m_endScale = t.end;
        m_scene->Init();
    }
    // Runs `seconds` of 0.01 s updates; false as soon as a value becomes undefined.
    bool Run(double seconds)
    {
        // Rounded, not cut off, because a quotient that lands just below a whole number would lose
        // a step: 0.25 / 0.01 has to give 25.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.01)); ++i)
        {
            m_scene->Update(0.01);
            // Dividing by a zero phase time can give infinity or NaN, and isfinite rejects both in
            // the very step where they appear.
            if (!std::isfinite(Scale().x) || !std::isfinite(Scale().y) || !std::isfinite(m_scene->m_alpha))
                return false;
        }
        return true;
    }
    // Updates until the phase is `phase`; the seconds that took, or -1 past `limit`.
    double RunUntilPhase(int32_t phase, double limit)
    {
        double t = 0.0;
        // The phase is tested before the first update, so a phase already reached gives 0.
        for (; m_scene->m_phase != phase; t += 0.01)
        {
            if (t > limit)
                return -1.0;
            m_scene->Update(0.01);
        }
        return t;
    }
    Vec3 Scale() const { return m_entity->GetComponent<TransformComponent>()->m_scale; }
    int Alpha() const { return m_entity->GetComponent<SpriteComponent>()->m_colour.a; }

    std::unique_ptr<Entity> m_entity;
    CutScene* m_scene = nullptr;
};

TEST_F(CutSceneImage, WaitsGrowsStaysAndFadesOut)
{
    // In both cases x and y change by different amounts, so mixed-up axes would show.
    const Timing timings[] = {
        {"growing", 1.0f, 2.0f, 1.0f, 0.5f, {10, 10, 0}, {110, 60, 0}},
        {"shrinking", 1.0f, 2.0f, 1.0f, 0.5f, {300, 200, 0}, {100, 100, 0}},
    };
    for (const Timing& t : timings)
    {
        SCOPED_TRACE(t.name);
        Start(t);
        EXPECT_EQ(Scale().x, t.start.x);
        EXPECT_EQ(Alpha(), 0);
        ASSERT_TRUE(Run(0.5));
        EXPECT_EQ(m_scene->m_phase, CutScene::Delay);
        EXPECT_LE(Alpha(), 4) << "hidden while waiting";
        // The Run above used up half of the 1 s delay, so 0.5 s remain.
        EXPECT_NEAR(RunUntilPhase(CutScene::Grow, 1.0), 0.5,
                    0.025); // a frame or two: each phase checks its timer before it counts down
        EXPECT_EQ(Alpha(), 255);
        ASSERT_TRUE(Run(1.0)); // halfway through the grow
        // Halfway is 60 by 35 for the growing case and 200 by 150 for the shrinking one. The
        // tolerance of 2 covers a step or two, as one step changes x by 0.5 or 1.
        EXPECT_NEAR(Scale().x, (t.start.x + t.end.x) / 2, 2.0f);
        EXPECT_NEAR(Scale().y, (t.start.y + t.end.y) / 2, 2.0f);
        EXPECT_NEAR(RunUntilPhase(CutScene::Stay, 2.0), 1.0,
                    0.025); // a frame or two: each phase checks its timer before it counts down
        // Compared exactly, because the scale must sit on its end value when the phase is over and
        // not stop a fraction away.
        EXPECT_EQ(Scale().x, t.end.x);
        EXPECT_EQ(Scale().y, t.end.y);
        EXPECT_NEAR(RunUntilPhase(CutScene::FadeOut, 2.0), 1.0,
                    0.025); // a frame or two: each phase checks its timer before it counts down
        ASSERT_TRUE(Run(0.25));
        // 255 / 2 is 127.5. The fade takes 50 steps of about 5 each, so 8 allows for one step more
        // or less.
        EXPECT_NEAR(Alpha(), 128, 8) << "half faded after half the fade time";
        // Runs far past the 0.25 s that are left, so the fade has to stop at zero.
        ASSERT_TRUE(Run(1.0));
        EXPECT_EQ(Alpha(), 0);
        EXPECT_EQ(m_scene->m_alpha, 0.0f) << "never below 0";
    }
}

TEST_F(CutSceneImage, ZeroOrNegativePhaseTimesJumpToThePhaseEnd)
{
    const Timing timings[] = {
        {"no grow time", 0.1f, 0.0f, 0.5f, 0.5f, {10, 10, 0}, {200, 100, 0}},
        {"negative grow time", 0.1f, -1.0f, 0.5f, 0.5f, {10, 10, 0}, {200, 100, 0}},
        {"no fade time", 0.1f, 0.5f, 0.5f, 0.0f, {10, 10, 0}, {200, 100, 0}},
        {"negative fade time", 0.1f, 0.5f, 0.5f, -2.0f, {10, 10, 0}, {200, 100, 0}},
        {"no delay", 0.0f, 0.5f, 0.5f, 0.5f, {10, 10, 0}, {200, 100, 0}},
    };
    for (const Timing& t : timings)
    {
        SCOPED_TRACE(t.name);
        Start(t);
        // Negative times count as zero. With no grow time this is 0.1 + 0 + 0.05 = 0.15 s, which
        // lands early in the 0.5 s stay.
        ASSERT_TRUE(Run(std::max(0.0f, t.delay) + std::max(0.0f, t.in) + 0.05)) << "no undefined value";
        EXPECT_EQ(m_scene->m_phase, CutScene::Stay);
        EXPECT_EQ(Scale().x, 200.0f);
        EXPECT_EQ(Scale().y, 100.0f);
        EXPECT_EQ(Alpha(), 255);
        // Covers the stay and the fade with a little slack; the script then remains in FadeOut,
        // with nothing visible.
        ASSERT_TRUE(Run(0.5 + std::max(0.0f, t.out) + 0.05));
        EXPECT_EQ(m_scene->m_phase, CutScene::FadeOut);
        EXPECT_EQ(Alpha(), 0);
    }
}

TEST_F(CutSceneImage, ALongDelayNeverFlashesTheImage)
{
    Start({"long delay", 9.0f, 1.0f, 1.0f, 1.0f, {10, 10, 0}, {20, 20, 0}});
    // 890 steps are 8.9 s, so the check ends just before the 9 s delay does.
    for (int i = 0; i < 890; ++i)
    {
        m_scene->Update(0.01);
        ASSERT_LE(Alpha(), 4) << "after " << (i + 1) * 0.01 << " s";
    }
}

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps line endings as they are, which a byte comparison depends on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reading a test level that uses every cutscene script and saving it again gives the
// same bytes: each script keeps its settings and its frame.
class CutsceneLevelFiles : public EngineFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    // The real resources: a sprite keeps only the animations it finds.
    void PrepareAssets(TempAssets& assets) override
    {
        // Files already in the temporary tree are replaced, so the copy does not fail on them.
        fs::copy(fs::path(TOLVARA_SOURCE_DIR) / "Assets", assets.Root() / "Assets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

TEST_P(CutsceneLevelFiles, SaveWhatTheyRead)
{
    ASSERT_TRUE(StartEngine());
    const fs::path source = fs::path(TOLVARA_SOURCE_DIR) / "tests/scripts/cutscenes/levels" / GetParam();
    ASSERT_TRUE(GameLogic::Instance()->LoadLevel(source.string()));
    // Saved into the temporary tree, so the level in the source tree stays unchanged.
    const fs::path saved = m_assets->Root() / "saved.xml";
    ASSERT_TRUE(FactorySys::Instance()->SaveLevel(saved.string()));
    const std::string written = ReadText(saved), read = ReadText(source);
    // Stops at the first differing byte or at the end of the shorter text. If one text is the
    // beginning of the other, the offset is the shorter length and the comparison below still
    // fails.
    const auto differ = std::mismatch(written.begin(), written.end(), read.begin(), read.end());
    EXPECT_TRUE(written == read) << "first difference at byte " << (differ.first - written.begin());
}

INSTANTIATE_TEST_SUITE_P(Cutscenes, CutsceneLevelFiles,
                         ::testing::Values("Opening.xml", "Ending.xml", "Chase.xml"),
                         [](const auto& info)
                         {
                             // Test names may hold only letters, digits and underscores, so
                             // "Opening.xml" becomes Opening.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });
} // namespace
} // namespace test
