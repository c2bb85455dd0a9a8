// The committed showcase level, played headless on a copy of the real Assets tree.
#include "audio/AudioComponent.h"
#include "audio/SoundChannel.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "resources/AnimationResource.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test
{
namespace
{
namespace fs = std::filesystem;

// This tree is only read: the fixture copies it and edits the copy, and the resave test compares
// its result with the original that still lies here.
const fs::path kSourceAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
const char* const kShowcase = "Assets/Data/Levels/Showcase.xml";

// Binary mode keeps line endings as they are, so two files can be compared byte for byte. A file
// that cannot be opened gives an empty string, in which PrepareAssets then fails to find the
// splash path.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Showcase : public EngineFixture
{
protected:
    // This has to happen before StartEngine, because the edited configuration decides which level
    // the engine loads. Files already in the target are overwritten; without that option the copy
    // would fail on the first one.
    void PrepareAssets(TempAssets& assets) override
    {
        // The real tree, configurations included.
        fs::copy(kSourceAssets, assets.Root() / "Assets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The game starts with its splash; here the engine configuration starts the showcase.
        const fs::path config = assets.Root() / "Assets/Configurations/EngineConfig.xml";
        std::string text = ReadBytes(config);
        const std::string splash = "Assets/Data/Levels/Splash.xml";
        // If the path were absent, find would give npos and replace would throw. A failed
        // assertion leaves only this function, with the configuration unedited.
        ASSERT_NE(text.find(splash), std::string::npos);
        text.replace(text.find(splash), splash.size(), kShowcase);
        // The unnamed stream closes at the end of the statement, so the whole text is written
        // before anything reads the file.
        std::ofstream(config, std::ios::binary) << text;
    }
    // The frame counts in the tests are times at this step: 30 frames are half a second, 600 are
    // ten seconds.
    double FrameSeconds() const override { return 1.0 / 60.0; }

    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_engine->RunFrame();
    }

    // Every entity of the level holding component `typeName`, in list order.
    template <class T> static std::vector<T*> All(const char* typeName)
    {
        // Entities without the component are skipped. The pointers still belong to their entities,
        // so they serve only while the level stays loaded; the tests keep them across frames and
        // match saved values to them by index.
        std::vector<T*> found;
        for (const auto& entity : FactorySys::Instance()->m_entities)
            if (T* component = entity->GetComponent<T>(typeName))
                found.push_back(component);
        return found;
    }
    static TransformComponent& TransformOf(const GameComponent* component)
    {
        // There is no null check: the component's owner must have a transform.
        return *component->m_owner->GetComponent<TransformComponent>();
    }
};

// The edges of a collider in world coordinates, with y pointing up.
struct Box
{
    float left, right, bottom, top;
};

Box BoxOf(const AABB& box, const Vec3& centre)
{
    // The collider's corners are relative to the entity's position: a centre at x 100 with corners
    // at -20 and 20 gives edges at 80 and 120.
    return {centre.x + box.minPos.x, centre.x + box.maxPos.x, centre.y + box.minPos.y,
            centre.y + box.maxPos.y};
}

TEST_F(Showcase, CratesFallAndComeToRestOnTheGround)
{
    ASSERT_TRUE(StartEngine());
    std::vector<RigidBody*> crates;
    std::vector<Box> fixedBoxes;
    for (RigidBody* body : All<RigidBody>(RigidBody::kTypeName))
    {
        const AABB* box = body->m_owner->GetComponent<AABB>();
        ASSERT_NE(box, nullptr) << body->m_owner->m_name;
        // Any state other than Dynamic counts as fixed, so those boxes are measured once here,
        // while the crates are measured after they have settled.
        if (body->state == RigidBody::Dynamic)
            crates.push_back(body);
        else
            fixedBoxes.push_back(BoxOf(*box, TransformOf(body).m_position));
    }
    ASSERT_GE(crates.size(), 3u);
    ASSERT_FALSE(fixedBoxes.empty());
    // The starting positions are copied before the test runs a frame; the fall and the sideways
    // drift are measured against them.
    std::vector<Vec3> dropped;
    for (const RigidBody* crate : crates)
        dropped.push_back(TransformOf(crate).m_position);

    RunFrames(600);
    std::vector<Vec3> settled;
    for (const RigidBody* crate : crates)
        settled.push_back(TransformOf(crate).m_position);
    // One more second after the ten: a crate whose height changes by 0.01 or more in it has not
    // come to rest.
    RunFrames(60);

    std::vector<Box> finalBoxes;
    // All the final boxes are taken before the first crate is judged, because a crate may rest on
    // one that comes later in the list.
    for (const RigidBody* crate : crates)
        finalBoxes.push_back(BoxOf(*crate->m_owner->GetComponent<AABB>(), TransformOf(crate).m_position));
    for (size_t i = 0; i < crates.size(); ++i)
    {
        const std::string& name = crates[i]->m_owner->m_name;
        const Vec3 now = TransformOf(crates[i]).m_position;
        EXPECT_LT(now.y, dropped[i].y - 10.0f) << name << " did not fall";
        EXPECT_FLOAT_EQ(now.x, dropped[i].x) << name << " slid sideways";
        EXPECT_NEAR(now.y, settled[i].y, 0.01f) << name << " still moves after 10 s";
        // Resting: its bottom on the top of the ground or of a crate below it, within the
        // penetration the contact resolution leaves.
        std::vector<Box> supports = fixedBoxes;
        for (size_t j = 0; j < crates.size(); ++j)
            if (j != i)
                supports.push_back(finalBoxes[j]);
        const Box& crate = finalBoxes[i];
        // A support must overlap the crate in x, where merely touching edges do not count, and its
        // top must lie within 0.5 of the crate's bottom. A bottom at 49.8 on a top at 50 passes;
        // one at 49.4 has sunk too far.
        const bool resting = std::any_of(supports.begin(), supports.end(),
                                         [&](const Box& below)
                                         {
                                             return below.left < crate.right && crate.left < below.right &&
                                                    std::fabs(crate.bottom - below.top) < 0.5f;
                                         });
        EXPECT_TRUE(resting) << name << " floats or sinks: bottom at " << crate.bottom;
    }
}

TEST_F(Showcase, AmbienceLoopsFromTheStartToTheEnd)
{
    ASSERT_TRUE(StartEngine());
    std::vector<AudioComponent*> players;
    // Other entities may carry sounds too; the ambience is the one whose owner also has an
    // "audioplayer" component, and there must be exactly one.
    for (AudioComponent* audio : All<AudioComponent>(AudioComponent::kTypeName))
        if (audio->m_owner->GetComponent("audioplayer"))
            players.push_back(audio);
    ASSERT_EQ(players.size(), 1u);
    AudioComponent& ambience = *players[0];
    ASSERT_NE(ambience.SelectedSound(), nullptr) << ambience.SoundName(0) << " was not decoded";
    EXPECT_TRUE(ambience.SelectedChannel()->IsPlaying());
    RunFrames(600); // longer than the loop itself
    EXPECT_TRUE(ambience.SelectedChannel()->IsPlaying());
}

TEST_F(Showcase, SpritesAnimateBelowAndAboveTheParticles)
{
    ASSERT_TRUE(StartEngine());
    const ResourceManager* resources = ResourceManager::Instance();
    std::vector<SpriteComponent*> sprites = All<SpriteComponent>(SpriteComponent::kTypeName);
    std::vector<uint32_t> firstFrames;
    for (const SpriteComponent* sprite : sprites)
    {
        const std::string& name = sprite->m_owner->m_name;
        ASSERT_FALSE(sprite->m_animations.empty()) << name;
        for (const Animation& animation : sprite->m_animations)
        {
            EXPECT_FALSE(animation.m_frames.empty()) << name << " shows the missing " << animation.m_name;
            const auto sheet = resources->GetSpriteResource(animation.m_sheetName);
            EXPECT_TRUE(sheet && sheet->Width() > 0) << name << ": no sheet " << animation.m_sheetName;
        }
        // One entry for each sprite, in the order of the list, so that the loop below can compare
        // by index.
        firstFrames.push_back(sprite->m_currSprite);
    }
    RunFrames(30);
    bool belowChanged = false;
    bool aboveChanged = false;
    // The conditional picks which of the two flags to set. A sprite on the particle layer itself
    // counts as above. One changed sprite on each side is enough, since a sprite may be back on
    // its first frame after half a second.
    for (size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i]->m_currSprite != firstFrames[i])
            (sprites[i]->m_layer < GraphicsSys::kParticleLayer ? belowChanged : aboveChanged) = true;
    EXPECT_TRUE(belowChanged) << "no sprite under the particles animates";
    EXPECT_TRUE(aboveChanged) << "no sprite over the particles animates";
}

TEST_F(Showcase, FountainKeepsParticlesInTheAir)
{
    ASSERT_TRUE(StartEngine());
    const std::vector<EmitterComponent*> emitters = All<EmitterComponent>(EmitterComponent::kTypeName);
    ASSERT_EQ(emitters.size(), 1u);
    const EmitterComponent& fountain = *emitters[0];
    EXPECT_FALSE(fountain.m_animation.m_frames.empty()) << fountain.m_animation.m_name;
    // Five seconds, to let the number of living particles level off.
    RunFrames(300);
    // Steady state: about rate x life particles alive, never all of the slots.
    EXPECT_GT(fountain.LiveCount(), static_cast<int32_t>(fountain.m_rate * fountain.m_life / 2.0f));
    EXPECT_LT(fountain.LiveCount(), static_cast<int32_t>(fountain.MaxParticles()));
}

// What the renderer looks up by name: the fallback animation and its sheet, the masks,
// and a font for screen text.
TEST_F(Showcase, EngineResourcesAreFoundUnderTheNamesTheRendererUses)
{
    ASSERT_TRUE(StartEngine());
    const ResourceManager* resources = ResourceManager::Instance();
    for (const char* animation : {"Default", "MaskGradient"})
    {
        const auto found = resources->GetAnimationResource(animation);
        // The assertion has to stop the test here, because the next line reads the sheet name
        // through this result.
        ASSERT_TRUE(found) << animation;
        const auto sheet = resources->GetSpriteResource(found->m_sheetName);
        EXPECT_TRUE(sheet && sheet->Width() > 0) << animation;
    }
    const auto white = resources->GetSpriteResource("MaskWhite");
    EXPECT_TRUE(white && white->Width() > 0);
    EXPECT_NE(GraphicsSys::Instance()->Glyphs().Find('A'), nullptr) << "no font for screen text";
}

TEST_F(Showcase, LevelFileIsExactlyWhatTheWriterWrites)
{
    ASSERT_TRUE(StartEngine());
    // The engine has loaded the showcase through the edited configuration, so this saves the level
    // just as it was read, into the temporary tree.
    ASSERT_TRUE(FactorySys::Instance()->SaveLevel("Resaved.xml"));
    // Comparing inside EXPECT_TRUE keeps a failure to one message instead of printing both files
    // in full.
    EXPECT_TRUE(ReadBytes(m_assets->Root() / "Resaved.xml") ==
                ReadBytes(kSourceAssets.parent_path() / kShowcase))
        << "a load and save of the showcase changes it";
}
} // namespace
} // namespace test
