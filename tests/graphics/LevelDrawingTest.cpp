// The renderer inside a whole headless engine, on a level read from its file.
#include "graphics/GraphicsWorld.h"

#include "app/Engine.h"
#include "core/Globals.h"
#include "entities/FactorySys.h"
#include "scripts/GameLogic.h"
#include "support/EngineFixture.h"

namespace test
{
namespace
{
const char* const kResourceConfig = test::kResourceConfigXml;

// Both the camera and the sprite take their place from this component. The 64 by 64 scale at (0,
// 0) keeps the sprite in view of a camera at (100, 50).
std::string Transform(float x, float y)
{
    return "<component comp_type=\"transform\"><enabled comp_enabled=\"true\"/><position x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" z=\"0\"/><rotation theta=\"0\"/><scale x=\"64\" y=\"64\"/>"
           "<immovable is_immovable=\"false\"/></component>";
}

// The two levels differ only in sprite name and layer, so a test can tell which one is loaded. The
// sprite names the Walk animation, which PrepareAssets must write under that name.
std::string Level(const std::string& spriteName, uint32_t layer)
{
    return "<scene><entity_name name=\"Camera\" player=\"false\" tag=\"camera\" persistant=\"false\">" +
           Transform(100, 50) +
           "<component comp_type=\"camera\"><enabled comp_enabled=\"true\"/><camera/></component>"
           "<children/></entity_name>"
           "<entity_name name=\"" +
           spriteName + "\" player=\"false\" tag=\"None\" persistant=\"false\">" + Transform(0, 0) +
           "<component comp_type=\"sprite\"><enabled comp_enabled=\"true\"/><texture layer=\"" +
           std::to_string(layer) +
           "\" curr_anim=\"0\" curr_sprite=\"0\" time_per_frame=\"0.1\" animating=\"true\" repeat=\"true\""
           " flipped=\"false\" onMask=\"false\" custom_shade=\"false\"><colour red=\"255\" green=\"255\" "
           "blue=\"255\""
           " alpha=\"255\"/><anim0 "
           "animationName=\"Walk\"/></texture></component><children/></entity_name></scene>";
}

// The tests read engine state, not pixels, so the colours of the sheet's cells don't matter.
class LevelDrawing : public EngineFixture
{
protected:
    void PrepareAssets(TempAssets& assets) override
    {
        assets.Write("Assets/Configurations/ResourceConfig.xml", kResourceConfig);
        WriteSheet(assets, "Sheet", 4, 1, 2, std::vector<Colour>(4));
        // Four cells of one row give the sprite's frame index somewhere to go; with a single cell
        // the animation check could not see it move.
        WriteAnimation(assets, "Walk", "Sheet", {{0, 0, 4, 1}, {1, 0, 4, 1}, {2, 0, 4, 1}, {3, 0, 4, 1}});
        // Each test finds Hero straight after start-up, so this is the level the engine begins
        // with; Next.xml is loaded only on request.
        assets.Write("Assets/Data/Levels/Empty.xml", Level("Hero", 60));
        assets.Write("Assets/Data/Levels/Next.xml", Level("Villain", 5));
    }
    // One frame lasts as long as the level's time_per_frame, so two frames are enough to move the
    // animation on by at least one cell.
    double FrameSeconds() const override { return 0.1; }

    // Gives the first match, or null when no entity has the name, so callers assert before using
    // it. Ask again after a level change, because the old entities go.
    SpriteComponent* SpriteOf(const std::string& name) const
    {
        for (const auto& entity : FactorySys::Instance()->m_entities)
            if (entity->m_name == name)
                return entity->GetComponent<SpriteComponent>("sprite");
        return nullptr;
    }
};

TEST_F(LevelDrawing, TheLevelsCameraShowsItsSpritesAnimating)
{
    ASSERT_TRUE(StartEngine());
    GraphicsSys* graphics = GraphicsSys::Instance();
    const Camera* camera = graphics->ActiveCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->m_width, 1280.0f); // the window's size, though the camera came after start-up's resize
    // The view moves the world opposite to the camera: its x of 100 becomes a shift of -100.
    EXPECT_FLOAT_EQ(mat4::At(camera->m_view, 3, 0), -100.0f);

    SpriteComponent* hero = SpriteOf("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(graphics->Layers().at(60).size(), 1u);
    m_engine->RunFrame();
    m_engine->RunFrame();
    EXPECT_EQ(graphics->SpritesDrawn(), 1u);
    EXPECT_GE(hero->m_currSprite, 1u);
}

TEST_F(LevelDrawing, ALevelChangeFadesEverySpriteAndEndsWithPlainShading)
{
    ASSERT_TRUE(StartEngine());
    GameLogic::Instance()->ChangeLevel("Next.xml");
    // The change is not immediate: one frame later the old sprite still exists, now drawn with the
    // fade.
    m_engine->RunFrame();
    SpriteComponent* hero = SpriteOf("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->m_customShade);
    EXPECT_EQ(hero->m_shadeName, "Fading");

    // The limit of 60 frames, 6 seconds of game time, makes a change that never ends fail the next
    // check instead of hanging the test.
    for (int frame = 0; frame < 60 && GameLogic::Instance()->ChangePending(); ++frame)
        m_engine->RunFrame();
    EXPECT_FALSE(GameLogic::Instance()->ChangePending());
    SpriteComponent* villain = SpriteOf("Villain");
    ASSERT_NE(villain, nullptr);
    EXPECT_FALSE(villain->m_customShade);
    const auto& layers = GraphicsSys::Instance()->Layers();
    // An emptied layer may stay in the map or be dropped. The count comes first because at()
    // throws for a missing key.
    EXPECT_TRUE(layers.count(60) == 0 || layers.at(60).empty()); // the old level's sprite is gone
    EXPECT_EQ(GraphicsSys::Instance()->Layers().at(5).size(), 1u);
}
} // namespace
} // namespace test
