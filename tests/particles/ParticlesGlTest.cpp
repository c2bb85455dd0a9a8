// Particles drawn on a real GL context: the renderer's frame, read back from the window.
#include "engine/Globals.h"
#include "graphics/GraphicsWorld.h"
#include "particles/EmitterComponent.h"
#include "particles/ParticleSys.h"
#include "resources/ResourceManager.h"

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
} // namespace
} // namespace test
