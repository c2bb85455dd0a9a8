// A level's emitter in a headless engine: read from the level file, advanced by the
// frame loop and handed to the draw between the sprite layers.
#include "engine/LaunchOptions.h"
#include "entities/FactorySys.h"
#include "particles/EmitterComponent.h"
#include "particles/ParticleSys.h"
#include "resources/TestImages.h"
#include "support/EngineFixture.h"

#include "support/TempAssets.h"

#include <gtest/gtest.h>

namespace
{
const char* const kResourceConfig = test::kResourceConfigXml;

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

class LevelEmitter : public test::EngineFixture
{
protected:
    double FrameSeconds() const override { return 0.05; }

    void PrepareAssets(test::TempAssets& assets) override
    {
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

    m_engine->RunFrame();
    m_engine->RunFrame();
    EXPECT_EQ(emitter->LiveCount(), 0);
    m_engine->RunFrame();
    ASSERT_EQ(emitter->LiveCount(), 1);
    // Spawned at the entity plus the offset, then moved one frame at 10 units a second.
    EXPECT_FLOAT_EQ(emitter->InstanceData()[0], 100.0f);
    EXPECT_FLOAT_EQ(emitter->InstanceData()[1], 25.5f);
    EXPECT_EQ(emitter->InstanceData()[3], 4.0f);

    // The renderer draws before the particle system updates within a frame.
    EXPECT_EQ(ParticleSys::Instance()->ParticlesDrawn(), 0u);
    m_engine->RunFrame();
    EXPECT_EQ(ParticleSys::Instance()->EmittersDrawn(), 1u);
    EXPECT_EQ(ParticleSys::Instance()->ParticlesDrawn(), 1u);
}
} // namespace
