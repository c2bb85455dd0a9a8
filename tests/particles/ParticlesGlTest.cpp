// Particles drawn on a real GL context: the renderer's frame, read back from the window.
#include "core/Globals.h"
#include "graphics/GraphicsWorld.h"
#include "graphics/ParticleRenderer.h"
#include "particles/EmitterComponent.h"
#include "particles/ParticleSys.h"
#include "resources/ResourceManager.h"

#include <GL/glew.h>

namespace test
{
namespace
{
class ParticlesGl : public GlGraphicsTest
{
protected:
    void SetUp() override
    {
        GlGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        g_playing = true;
        WriteSheet("Solid", 2, 1, 4, {kRed, kBlue});
        WriteAnimation("Red", "Solid", {{0, 0, 2, 1}});
        WriteAnimation("Blue", "Solid", {{1, 0, 2, 1}});
        // The particle cell is green over white (rows stored top first), beside a black cell,
        // so an upside-down or misplaced cell shows.
        WriteImage("Dots", 4, 2, {kBlack, kBlack, kGreen, kGreen, kBlack, kBlack, kWhite, kWhite});
        WriteAnimation("GreenOverWhite", "Dots", {{1, 0, 2, 1}});
        WriteAnimation("Shaded", "Dots", {{0, 0, 1, 1}});
        LoadResources();
        SpawnCamera();
        ParticleSys::Instance()->LoadShader();
    }

    // An emitter at (x, y) whose particles all have `size`, spawning `count` in the first
    // frame and living long after.
    EmitterComponent* SpawnEmitter(float x, float y, float size, int count)
    {
        Entity* entity = Spawn("Fountain", {x, y, 0.0f});
        entity->AddComponent(EmitterComponent::kTypeName);
        auto* emitter = entity->GetComponent<EmitterComponent>();
        emitter->m_animation = ResourceManager::Instance()->CopyAnimationResource("GreenOverWhite");
        emitter->SetMaxParticles(static_cast<uint32_t>(count));
        emitter->m_scale = size;
        emitter->m_life = 100.0f;
        emitter->m_rate = static_cast<float>(count + 1) * 10.0f; // count + 1 owed in 0.1 s
        return emitter;
    }

    void RunFrame()
    {
        ParticleSys::Instance()->Update(0.1);
        Graphics()->Update(0.0);
    }
};

TEST_F(ParticlesGl, ParticlesLieOverLayer49AndUnderLayer50AndStandUpright)
{
    SpawnSprite("Under", {-50.0f, 0.0f, 0.0f}, {100.0f, 200.0f, 1.0f}, {"Red"}, 49);
    SpawnSprite("Over", {50.0f, 0.0f, 0.0f}, {100.0f, 200.0f, 1.0f}, {"Blue"}, 50);
    SpawnEmitter(0.0f, 0.0f, 200.0f, 1);
    RunFrame();

    EXPECT_TRUE(ColourNear(PixelAtWorld(-50.0f, 50.0f), kGreen));
    EXPECT_TRUE(ColourNear(PixelAtWorld(-50.0f, -50.0f), kWhite));
    EXPECT_TRUE(ColourNear(PixelAtWorld(50.0f, 50.0f), kBlue));
    EXPECT_TRUE(ColourNear(PixelAtWorld(50.0f, -50.0f), kBlue));
    EXPECT_TRUE(ColourNear(PixelAtWorld(-150.0f, 0.0f), kBlack));
}

TEST_F(ParticlesGl, EveryParticleOfOneDrawHasItsOwnPlaceAndTheEmittersColour)
{
    EmitterComponent* emitter = SpawnEmitter(0.0f, 0.0f, 40.0f, 3);
    emitter->m_modPos = {1000.0f, 500.0f, 0.0f};
    emitter->m_colour = {255, 128, 0, 255};
    RunFrame();
    ASSERT_EQ(emitter->LiveCount(), 3);

    for (const Particle& particle : emitter->Particles())
    {
        const Vec3 at = particle.position;
        EXPECT_TRUE(ColourNear(PixelAtWorld(at.x, at.y + 10.0f), Colour{0, 128, 0, 255}, 3))
            << at.x << ", " << at.y;
        EXPECT_TRUE(ColourNear(PixelAtWorld(at.x, at.y - 10.0f), Colour{255, 128, 0, 255}, 3))
            << at.x << ", " << at.y;
    }
}

TEST_F(ParticlesGl, AStoppedEmitterShowsNothing)
{
    EmitterComponent* emitter = SpawnEmitter(0.0f, 0.0f, 200.0f, 1);
    emitter->m_emitting = false;
    RunFrame();
    EXPECT_EQ(emitter->LiveCount(), 1);
    EXPECT_TRUE(ColourNear(PixelAtWorld(0.0f, 50.0f), kBlack));
}
// The quad list must draw what one instance a particle draws, to the byte: overlapping
// particles of several emitters (order shows through the blending), every size from
// below a pixel to larger than the window, sizes 0 and negative, fading and wrapped
// alphas, particles half out of the view, and more particles than the quad list's
// buffers first hold, so they grow between two emitters of one frame.
TEST_F(ParticlesGl, TheQuadListDrawsTheSamePixelsAsOneInstanceAParticle)
{
    SpawnSprite("Under", {-200.0f, 0.0f, 0.0f}, {500.0f, 400.0f, 1.0f}, {"Red"}, 49);
    struct Fountain
    {
        float x, y, size, sizeSpread;
        int count;
        const char* animation;
        Colour colour, colourSpread;
    };
    const Fountain fountains[] = {
        {0.0f, 0.0f, 6.0f, 12.0f, 3000, "Shaded", {255, 200, 120, 250}, {0, 120, 200, 20}},
        {300.0f, 100.0f, 0.7f, 0.6f, 500, "GreenOverWhite", {100, 255, 255, 128}, {200, 0, 0, 255}},
        {-600.0f, 300.0f, 40.0f, 60.0f, 200, "Shaded", {255, 255, 255, 90}, {0, 0, 0, 100}},
        {0.0f, 0.0f, 1500.0f, 0.0f, 1, "GreenOverWhite", {255, 255, 255, 40}, {0, 0, 0, 0}},
        {100.0f, -100.0f, 0.0f, 0.0f, 50, "Shaded", {255, 255, 255, 255}, {0, 0, 0, 0}},
        {-100.0f, 100.0f, -8.0f, 2.0f, 50, "Shaded", {255, 255, 255, 255}, {0, 0, 0, 0}},
    };
    for (const Fountain& f : fountains)
    {
        EmitterComponent* emitter = SpawnEmitter(f.x, f.y, f.size, f.count);
        emitter->m_animation = ResourceManager::Instance()->CopyAnimationResource(f.animation);
        emitter->m_modScale = f.sizeSpread;
        emitter->m_modPos = {1500.0f, 900.0f, 0.0f};
        emitter->m_colour = f.colour;
        emitter->m_modColour = f.colourSpread;
    }
    ParticleSys::Instance()->Update(0.1);
    ParticleRenderer* renderer = ParticleSys::Instance()->Renderer();
    ASSERT_NE(renderer, nullptr);

    renderer->m_instanced = true;
    Graphics()->Update(0.0);
    const std::vector<uint8_t> instanced = ReadWindow();
    renderer->m_instanced = false;
    Graphics()->Update(0.0);
    const std::vector<uint8_t> quadList = ReadWindow();
    EXPECT_FALSE(renderer->m_instanced) << "the quad list fell back to instances";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_EQ(ParticleSys::Instance()->ParticlesDrawn(), 3801u);
    ASSERT_EQ(quadList.size(), instanced.size());
    size_t differing = 0;
    for (size_t i = 0; i < instanced.size(); ++i)
        differing += instanced[i] != quadList[i];
    EXPECT_EQ(differing, 0u) << "bytes that differ between the quad list and the instanced frame";
    size_t lit = 0;
    for (size_t i = 0; i < instanced.size(); i += 4)
        lit += instanced[i + 1] > 0;
    EXPECT_GT(lit, instanced.size() / 4 / 2) << "the particles cover much of the window";
}
} // namespace
} // namespace test
