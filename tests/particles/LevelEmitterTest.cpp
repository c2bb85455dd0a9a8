// A level's emitter in a headless engine: read from the level file, advanced by the
// frame loop and handed to the draw between the sprite layers.
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "particles/EmitterComponent.h"
#include "particles/ParticleSys.h"
#include "resources/TestImages.h"
#include "support/EngineFixture.h"

#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
const char* const kResourceConfig = test::kResourceConfigXml;

// The spreads (modPos, modVel, modScale, modLife) are all 0, so the one particle's place and size
// can be worked out exactly. It spawns at y = 20 + 5 = 25 and, at 10 units a second, moves 0.5 in
// a frame of 0.05 s.
const char* kLevel = R"(<?xml version="1.0"?>
<scene>
<entity_name name="View" player="false" tag="camera" persistant="false">
  <component comp_type="transform"><enabled comp_enabled="true"/><position x="0" y="0" z="0"/></component>
  <component comp_type="camera"><enabled comp_enabled="true"/><camera/></component>
</entity_name>
<entity_name name="Fountain" player="false" tag="None" persistant="false">
  <component comp_type="transform"><enabled comp_enabled="true"/><position x="100" y="20" z="0"/></component>
  <component comp_type="particle system" scale="4" max_particle="16" curr_sprite="0" curr_frames="0"
      max_frames="60" emitting="true" animating="false" animation_name="Spark" rate="10" red="255"
      green="200" blue="100" alpha="255" life="2" modScale="0" modRed="0" modGreen="0" modBlue="0"
      modAlpha="0" modLife="0">
    <enabled comp_enabled="true"/><defVel x="0" y="10" z="0"/><modPos x="0" y="0" z="0"/>
    <modVel x="0" y="0" z="0"/><offset offset_x="0" offset_y="5" offset_z="0"/>
  </component>
</entity_name>
</scene>
)";

// Boots the engine on the Fountain level with a fixed frame step, so the tests can count in frames
// instead of in real time.
class LevelEmitter : public test::EngineFixture
{
protected:
    double FrameSeconds() const override { return 0.05; }

    void PrepareAssets(test::TempAssets& assets) override
    {
        // The names have to agree across the files: the level asks for animation "Spark", whose
        // sheetName "Sparks" is the image's file name without its extension.
        assets.Write("Assets/Configurations/ResourceConfig.xml", kResourceConfig);
        assets.Write("Assets/Sprites/Sparks.png", test::PngBytes(4, 4));
        assets.Write("Assets/Animations/Spark.xml",
                     "<Animation animName=\"Spark\" sheetName=\"Sparks\">"
                     "<sprite0 u=\"0\" v=\"0\" uMax=\"1\" vMax=\"1\"/></Animation>");
        assets.Write("Assets/Data/Levels/Fountain.xml", kLevel);
        g_launchOptions.level = "Assets/Data/Levels/Fountain.xml";
    }
};

TEST_F(LevelEmitter, SpawnsInTheThirdFrameAndIsDrawnFromTheNext)
{
    ASSERT_TRUE(StartEngine());
    Entity* fountain = FactorySys::Instance()->FindEntityByName("Fountain");
    ASSERT_NE(fountain, nullptr);
    const auto* emitter = fountain->GetComponent<EmitterComponent>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->m_animation.m_sheetName, "Sparks");
    EXPECT_EQ(ParticleSys::Instance()->Emitters().size(), 1u);

    // Each frame adds 10 * 0.05 = 0.5 to what is owed, and a particle is spawned only while more
    // than 1 is owed. After two frames exactly 1.0 is owed, which is not enough; the third makes
    // it 1.5 and spawns one.
    m_engine->RunFrame();
    m_engine->RunFrame();
    EXPECT_EQ(emitter->LiveCount(), 0);
    m_engine->RunFrame();
    ASSERT_EQ(emitter->LiveCount(), 1);
    // Spawned at the entity plus the offset, then moved one frame at 10 units a second.
    EXPECT_FLOAT_EQ(emitter->InstanceData()[0], 100.0f);
    EXPECT_FLOAT_EQ(emitter->InstanceData()[1], 25.5f);
    // Each particle has four floats, x, y, z and size, so index 3 is the size: scale 4 with no
    // spread.
    EXPECT_EQ(emitter->InstanceData()[3], 4.0f);

    // The renderer draws before the particle system updates within a frame.
    EXPECT_EQ(ParticleSys::Instance()->ParticlesDrawn(), 0u);
    m_engine->RunFrame();
    EXPECT_EQ(ParticleSys::Instance()->EmittersDrawn(), 1u);
    EXPECT_EQ(ParticleSys::Instance()->ParticlesDrawn(), 1u);
}

// 2 000 emitters each asking for the most one emitter may hold: twenty times the budget.
class CrowdedLevel : public LevelEmitter
{
protected:
    static constexpr int kEmitters = 2000;

    void PrepareAssets(test::TempAssets& assets) override
    {
        // The base runs first because this level reuses its config, sheet and animation. It also
        // selects its own level, so the choice made at the end of this method has to come after
        // it.
        LevelEmitter::PrepareAssets(assets);
        std::string level = "<scene>";
        for (int i = 0; i < kEmitters; ++i)
            level += "<entity_name name=\"Fountain" + std::to_string(i) +
                     "\" player=\"false\" tag=\"None\" persistant=\"false\">"
                     "<component comp_type=\"transform\"><enabled comp_enabled=\"true\"/></component>"
                     "<component comp_type=\"particle system\" max_particle=\"100000\" emitting=\"true\" "
                     "animation_name=\"Spark\" rate=\"1000000\" life=\"10\" scale=\"1\" alpha=\"255\">"
                     "<enabled comp_enabled=\"true\"/></component></entity_name>";
        assets.Write("Assets/Data/Levels/Crowded.xml", level + "</scene>");
        g_launchOptions.level = "Assets/Data/Levels/Crowded.xml";
    }
};

TEST_F(CrowdedLevel, EmittersShareOneBudgetInLoadOrderAndTheShortageIsSaidOnce)
{
    g_launchOptions.verbose = true;
    // Capturing starts before the engine does, so that lines printed while the level loads are
    // included.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(StartEngine());
    // Three frames are needed to fill a granted emitter. Each adds 1000000 * 0.05 = 50000 to the
    // debt: the first spawns 49999 and leaves 1 owed, the second spawns 50000, and the third fills
    // the last of the 100000 slots. Lives of 10 seconds mean that none has died by then.
    for (int frame = 0; frame < 3; ++frame)
        m_engine->RunFrame();
    const std::string output = testing::internal::GetCapturedStdout();
    // The flag is global, so it is cleared to keep verbose output from carrying over into later
    // tests.
    g_verbose = false;

    const ParticleSys* particles = ParticleSys::Instance();
    ASSERT_EQ(particles->Emitters().size(), size_t(kEmitters));
    EXPECT_EQ(particles->Budget().InUse(), ParticleSys::kParticleBudget);
    uint64_t slots = 0;
    uint64_t live = 0;
    int index = 0;
    // The index stands for load order only as long as walking the table visits the emitters in the
    // order the level created them.
    for (const auto& [uid, emitter] : particles->Emitters())
    {
        // The first ten take all they ask for, the rest get nothing, and every one keeps
        // the number its level asked for.
        EXPECT_EQ(emitter->Particles().size(), index < 10 ? 100000u : 0u) << index;
        EXPECT_EQ(emitter->MaxParticles(), 100000u);
        // Each slot is counted twice, once as a record and once as four instance floats, which is
        // why the total is compared with twice the budget.
        slots += emitter->Particles().size() + emitter->InstanceData().size() / 4;
        live += static_cast<uint64_t>(emitter->LiveCount());
        ++index;
    }
    EXPECT_EQ(slots, 2 * ParticleSys::kParticleBudget);
    EXPECT_EQ(live, ParticleSys::kParticleBudget) << "the granted slots fill up and play";

    const std::string line = "The emitters of level 'Crowded.xml' ask for more than 1000000 particles";
    const size_t said = output.find(line);
    EXPECT_NE(said, std::string::npos) << output.substr(0, 2000);
    // The search resumes one character past the first hit. If there was no hit, npos + 1 wraps to
    // 0 and the whole text is searched again, so only the check above fails.
    EXPECT_EQ(output.find(line, said + 1), std::string::npos) << "once per level";

    // Slots go back with their emitter and are handed out again.
    FactorySys::Instance()->DestroyEntity(FactorySys::Instance()->FindEntityByName("Fountain0"));
    // Fountain0 was one of the ten that got all they asked for, so its full 100000 come back. They
    // stay free at this point: emitters that went short are not topped up by themselves.
    EXPECT_EQ(particles->Budget().InUse(), ParticleSys::kParticleBudget - 100000);
    Entity* last = FactorySys::Instance()->FindEntityByName("Fountain1999");
    // The emitter already has this maximum but holds no slots. Asking for the same number again
    // must still go to the budget, not be skipped as no change.
    last->GetComponent<EmitterComponent>()->SetMaxParticles(100000);
    EXPECT_EQ(last->GetComponent<EmitterComponent>()->Particles().size(), 100000u);
}
} // namespace
