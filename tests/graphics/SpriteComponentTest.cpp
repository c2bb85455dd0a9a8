/*
 * Runs sprites through the graphics system without a window and checks what each draw leaves
 * behind. The fixture writes a sheet and its animations to files, loads them and spawns a camera;
 * the tests then set sprite fields directly and call Update, which advances the frames and counts
 * the sprites drawn. The layer and camera tables are shared by all sprites of a test, so several
 * tests check that adding, moving, copying or destroying a component keeps them in step. Play,
 * pause and verbosity are global flags that a test sets before it draws.
 */
#include "graphics/GraphicsWorld.h"

#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "resources/ResourceManager.h"

namespace test
{
namespace
{
// Headless sprites over a four-frame sheet ("Walk"), a two-frame one ("Jump") and a
// one-frame one ("Pose").
class SpriteTest : public GraphicsWorld
{
protected:
    // The base set-up comes first, and the files are written before LoadResources, which reads
    // them. The camera is needed because nothing is drawn without an active one.
    void SetUp() override
    {
        GraphicsWorld::SetUp();
        // Four columns by two rows make eight cells, so eight colours are passed.
        WriteSheet("Sheet", 4, 2, 2, std::vector<Colour>(8));
        // Each frame is column, row, columns and rows: {3, 0, 4, 2} is the last cell of the upper
        // row.
        WriteAnimation("Walk", "Sheet", {{0, 0, 4, 2}, {1, 0, 4, 2}, {2, 0, 4, 2}, {3, 0, 4, 2}});
        WriteAnimation("Jump", "Sheet", {{0, 1, 4, 2}, {1, 1, 4, 2}});
        WriteAnimation("Pose", "Sheet", {{3, 1, 4, 2}});
        // No sheet of this name is written, so the animation has a frame but no picture to show.
        WriteAnimation("Nowhere", "MissingSheet", {{0, 0, 1, 1}});
        LoadResources();
        SpawnCamera();
    }

    // Gives a running sprite with 0.1 seconds per frame, so an Update(0.1) moves it on by one
    // frame. The first name in the list is the animation it starts with.
    SpriteComponent* Animated(const std::vector<std::string>& animations, bool repeat = true)
    {
        SpriteComponent* sprite = SpawnSprite("Sprite", {}, {64, 64, 1}, animations);
        sprite->m_animating = true;
        sprite->m_repeat = repeat;
        sprite->m_timePerFrame = 0.1f;
        return sprite;
    }
};

// The matrix maps the quad's texture coordinates from 0..1 onto one cell of the sheet. Elements 12
// and 13 hold the offset, 0 and 5 the scale.
TEST(CellTextureMatrix, PicksAndMirrorsTheCell)
{
    struct Case
    {
        bool flipped;
        float uOffset, vOffset, uScale, vScale;
    };
    // Cell (2, 1) of a 4 by 2 sheet starts at u = 2/4 = 0.5 and v = 1/2 = 0.5, and is 0.25 wide
    // and 0.5 high. Flipped, it starts at its right edge, 3/4 = 0.75, and runs left with scale
    // -0.25, ending at 0.5.
    for (const Case& c : {Case{false, 0.5f, 0.5f, 0.25f, 0.5f}, Case{true, 0.75f, 0.5f, -0.25f, 0.5f}})
    {
        const Mat4 m = SpriteComponent::CellTextureMatrix({2, 1, 4, 2}, c.flipped);
        EXPECT_FLOAT_EQ(m[12], c.uOffset) << "flipped " << c.flipped;
        EXPECT_FLOAT_EQ(m[13], c.vOffset);
        EXPECT_FLOAT_EQ(m[0], c.uScale);
        EXPECT_FLOAT_EQ(m[5], c.vScale);
        // The cell's corners: texture (0, 0) and (1, 1) of the quad.
        EXPECT_FLOAT_EQ(m[12] + m[0], c.flipped ? 0.5f : 0.75f);
    }
}

// A long step does not skip frames: a draw moves on by one frame at most and takes 0.1 off the
// timer. So 0.25 gives frame 1 with 0.15 left, and the next draw, though no time passes, gives
// frame 2 with 0.05 left. Adding 0.04 makes 0.09, which is too short for another frame.
TEST_F(SpriteTest, OneFramePerDrawAndTheRestStaysInTheTimer)
{
    g_playing = true;
    SpriteComponent* sprite = Animated({"Walk"});
    Graphics()->Update(0.25);
    EXPECT_EQ(sprite->m_currSprite, 1u);
    EXPECT_NEAR(sprite->m_timer, 0.15f, 1e-6f);
    Graphics()->Update(0.0);
    EXPECT_EQ(sprite->m_currSprite, 2u);
    EXPECT_NEAR(sprite->m_timer, 0.05f, 1e-6f);
    Graphics()->Update(0.04);
    EXPECT_EQ(sprite->m_currSprite, 2u);
}

// Without repeat, the animation stops as soon as it reaches its last frame, not one draw later:
// three draws of the walk give frame 3 and already clear m_animating. With repeat, the fourth draw
// wraps to 0. A one-frame animation starts on its last frame, so its first draw stops it, or
// leaves it at 0 for ever when it repeats.
TEST_F(SpriteTest, RepeatingAnimationsWrapAndOthersStopOnTheirLastFrame)
{
    struct Case
    {
        std::string animation;
        bool repeat;
        int draws;
        uint32_t frame;
        bool animating;
    };
    const Case cases[] = {
        {"Walk", false, 3, 3, false}, {"Walk", false, 5, 3, false}, {"Walk", true, 4, 0, true},
        {"Pose", false, 1, 0, false}, {"Pose", true, 3, 0, true},
    };
    g_playing = true;
    for (const Case& c : cases)
    {
        SpriteComponent* sprite = Animated({c.animation}, c.repeat);
        for (int i = 0; i < c.draws; ++i)
            Graphics()->Update(0.1);
        EXPECT_EQ(sprite->m_currSprite, c.frame)
            << c.animation << " repeat " << c.repeat << " draws " << c.draws;
        EXPECT_EQ(sprite->m_animating, c.animating) << c.animation << " repeat " << c.repeat;
        // This also takes the sprite out of its layer, so the next case draws its own sprite
        // alone.
        sprite->m_owner->RemoveComponent("sprite");
    }
}

// The animation index is put in range first, and the frame index is then checked against the
// animation that results. Each is reset only when it is itself out of range.
TEST_F(SpriteTest, OutOfRangeIndicesStartOverAtZero)
{
    g_playing = true;
    SpriteComponent* sprite = Animated({"Walk", "Jump"});
    // With the animation off, a changed index can only come from the range check and not from the
    // timer.
    sprite->m_animating = false;
    sprite->m_currAnim = 5;
    sprite->m_currSprite = 3;
    Graphics()->Update(0.0);
    EXPECT_EQ(sprite->m_currAnim, 0u);
    EXPECT_EQ(sprite->m_currSprite, 3u); // frame 3 exists in the first animation
    sprite->m_currAnim = 1;
    Graphics()->Update(0.0);
    EXPECT_EQ(sprite->m_currSprite, 0u); // the jump has two frames
    EXPECT_EQ(Graphics()->SpritesDrawn(), 1u);
}

// While play is stopped, time passes only for the sprite of the selected entity. During play the
// selection makes no difference, and a pause holds every sprite still.
TEST_F(SpriteTest, StoppedPlayAnimatesOnlyTheEditorSelection)
{
    SpriteComponent* selected = Animated({"Walk"});
    SpriteComponent* other = Animated({"Walk"});
    // The selection is handed over as a function that is asked for the entity, so the captured
    // sprite has to outlive the draws that follow.
    Graphics()->SetEditorSelection([selected] { return selected->m_owner; });
    Graphics()->Update(0.1);
    EXPECT_EQ(selected->m_currSprite, 1u);
    EXPECT_EQ(other->m_currSprite, 0u);

    g_playing = true;
    g_paused = true;
    // Pausing is not the same as stopping: here even the selected sprite keeps frame 1.
    Graphics()->Update(0.1);
    EXPECT_EQ(selected->m_currSprite, 1u);
    EXPECT_EQ(other->m_currSprite, 0u);
    g_paused = false;
    Graphics()->Update(0.1);
    EXPECT_EQ(other->m_currSprite, 1u);
}

// Being drawn and being animated are separate. A sprite that is masked, disabled or out of view is
// not counted as drawn but still reaches frame 1, so it is in step when it shows again. Without a
// sheet or without frames even the timer stays at 0.
TEST_F(SpriteTest, HiddenSpritesStillAnimateButSpritesWithoutAPictureDoNot)
{
    g_playing = true;
    SpriteComponent* masked = Animated({"Walk"});
    masked->m_onMask = true;
    SpriteComponent* disabled = Animated({"Walk"});
    disabled->m_enabled = false;
    SpriteComponent* far = Animated({"Walk"});
    // A million units away puts the sprite outside the camera's view.
    far->m_owner->GetComponent<TransformComponent>("transform")->m_position = {1e6f, 1e6f, 0.0f};
    SpriteComponent* noSheet = Animated({"Nowhere"});
    SpriteComponent* unknown = Animated({"NotAnAnimation"}); // an empty animation, no frames
    Graphics()->Update(0.1);
    EXPECT_EQ(Graphics()->SpritesDrawn(), 0u);
    for (SpriteComponent* sprite : {masked, disabled, far})
        EXPECT_EQ(sprite->m_currSprite, 1u);
    EXPECT_EQ(noSheet->m_timer, 0.0f);
    EXPECT_EQ(unknown->m_timer, 0.0f);
}

// The sprite is not touched between the draws, so the default animation is not fixed when the
// sprite is spawned: it shows up once its file is loaded. The editor's name list stays at "None",
// as the sprite still has no animations of its own.
TEST_F(SpriteTest, WithoutAnimationsTheDefaultAnimationDecides)
{
    SpriteComponent* sprite = SpawnSprite("Plain", {}, {64, 64, 1}, {});
    Graphics()->Update(0.0);
    EXPECT_EQ(Graphics()->SpritesDrawn(), 0u); // no "Default" animation here
    WriteAnimation("Default", "Sheet", {{0, 0, 1, 1}});
    LoadResources(); // adds the new file
    Graphics()->Update(0.0);
    EXPECT_EQ(Graphics()->SpritesDrawn(), 1u);
    EXPECT_EQ(sprite->m_animationNameList.m_names, std::vector<std::string>{"None"});
}

// A missing camera stops the drawing but not the animation, and the message is not repeated with
// each draw.
TEST_F(SpriteTest, NoActiveCameraDrawsNothingAndSaysSoOnce)
{
    g_playing = true;
    SpriteComponent* sprite = Animated({"Walk"});
    Graphics()->SetActiveCamera(nullptr);
    // Verbose output is on only while it is captured, so the flag does not leak into later tests.
    g_verbose = true;
    testing::internal::CaptureStdout();
    Graphics()->Update(0.1);
    Graphics()->Update(0.1);
    const std::string out = testing::internal::GetCapturedStdout();
    g_verbose = false;
    EXPECT_EQ(Graphics()->SpritesDrawn(), 0u);
    EXPECT_NE(out.find("No active camera"), std::string::npos);
    // The first and the last match are the same only when the text occurs once. The check above is
    // needed too, since two failed searches would also be equal.
    EXPECT_EQ(out.find("No active camera"), out.rfind("No active camera"));
    EXPECT_EQ(sprite->m_currSprite, 2u); // the world still moves on
}

// A layer maps entity ids to sprites, so a sprite can be in it once only, and its first entry is
// the sprite with the lowest id, here the one spawned first.
TEST_F(SpriteTest, LayersKeepOneEntryPerSpriteInIdOrder)
{
    SpriteComponent* a = SpawnSprite("A", {}, {1, 1, 1}, {}, 20);
    SpriteComponent* b = SpawnSprite("B", {}, {1, 1, 1}, {}, 20);
    const auto& layers = Graphics()->Layers();
    ASSERT_EQ(layers.at(20).size(), 2u);
    EXPECT_EQ(layers.at(20).begin()->second, a);
    // A lookup with at() throws for a key that is not there, so layer 10 has to exist and be
    // empty: a layer stays in the table after its last sprite has left.
    EXPECT_TRUE(layers.at(10).empty());

    // Moving a sprite to the layer it is already in must neither drop nor double its entry.
    Graphics()->ChangeLayer(b, 20);
    EXPECT_EQ(layers.at(20).size(), 2u);
    Graphics()->ChangeLayer(b, 60);
    EXPECT_EQ(b->m_layer, 60u);
    EXPECT_EQ(layers.at(20).size(), 1u);
    EXPECT_EQ(layers.at(60).begin()->second, b);

    a->m_owner->RemoveComponent("sprite");
    EXPECT_TRUE(layers.at(20).empty());
}

// Clearing empties the layer table altogether, but the active camera survives, both in the list
// and as the active one. The second camera is there to show that the others go.
TEST_F(SpriteTest, ClearingTheLevelKeepsOnlyTheCameraStillInUse)
{
    SpawnSprite("A", {}, {1, 1, 1}, {});
    Camera* active = Graphics()->ActiveCamera();
    SpawnCamera();
    // Makes the first camera active whatever spawning the second one did.
    Graphics()->SetActiveCamera(active);
    Graphics()->ClearComponentTables();
    EXPECT_TRUE(Graphics()->Layers().empty());
    EXPECT_EQ(Graphics()->Cameras(), std::vector<Camera*>{active});
    EXPECT_EQ(Graphics()->ActiveCamera(), active);
}

// The entity is created with false and is not part of the world, so changing the layer of its
// sprite stores the number but makes no entry. Once something does register its components,
// destroying the entity has to remove them, or the tables would hold dangling pointers.
TEST_F(SpriteTest, ComponentsOfDetachedEntitiesNeverStayInTheTables)
{
    auto detached = std::make_unique<Entity>(false, "Template");
    detached->AddComponent("transform");
    detached->AddComponent("sprite");
    detached->AddComponent("camera");
    auto* sprite = detached->GetComponent<SpriteComponent>("sprite");
    auto* camera = detached->GetComponent<Camera>("camera");
    Graphics()->ChangeLayer(sprite, 30);
    EXPECT_EQ(sprite->m_layer, 30u);
    EXPECT_EQ(Graphics()->Layers().count(30), 0u);

    // A script may still point the renderer at them; destroying them takes them out.
    Graphics()->RegisterSprite(sprite);
    Graphics()->SetActiveCamera(camera);
    detached.reset();
    EXPECT_TRUE(Graphics()->Layers().at(30).empty());
    EXPECT_EQ(Graphics()->ActiveCamera(), nullptr);
    EXPECT_EQ(Graphics()->Cameras().size(), 1u); // the fixture's own camera
    // Draws once more after the destruction, which would reach a pointer left in the tables.
    Graphics()->Update(0.1);
}

// Reads a component, checks it, writes it out and reads the result into a second sprite. The input
// is irregular on purpose: two colour values are out of range, one animation has another tag name
// and one does not exist.
TEST_F(SpriteTest, XmlRoundTripMovesTheSpriteToItsLayer)
{
    const char* xml = R"(<component comp_type="sprite">
        <enabled comp_enabled="true"/>
        <texture layer="55" curr_anim="1" curr_sprite="1" time_per_frame="0.05" animating="true" repeat="false"
                 flipped="true" onMask="false" custom_shade="true">
            <colour red="10" green="20" blue="300" alpha="-4"/>
            <anim0 animationName="Walk"/>
            <frame animationName="Jump"/>
            <anim2 animationName="Missing"/>
        </texture>
    </component>)";
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(xml));
    Entity* owner = Spawn("Owner");
    owner->AddComponent("sprite");
    auto* sprite = owner->GetComponent<SpriteComponent>("sprite");
    sprite->Deserialize(document.child("component"));

    EXPECT_EQ(sprite->m_layer, 55u);
    EXPECT_EQ(Graphics()->Layers().at(55).count(owner->m_uid), 1u);
    // The new component started in layer 10, and reading the file has to take it out of there.
    EXPECT_TRUE(Graphics()->Layers().at(10).empty());
    EXPECT_EQ(sprite->m_currAnim, 1u);
    EXPECT_FLOAT_EQ(sprite->m_timePerFrame, 0.05f);
    EXPECT_TRUE(sprite->m_animating && sprite->m_flipped && sprite->m_customShade);
    EXPECT_FALSE(sprite->m_repeat || sprite->m_onMask);
    // Colour values are clamped to 0..255, so 300 becomes 255 and -4 becomes 0.
    EXPECT_EQ(sprite->m_colour, (Colour{10, 20, 255, 0}));
    // After anim0 the animations are taken in order, whatever their tags are called, so the one
    // tagged "frame" counts as the second.
    ASSERT_EQ(sprite->m_animations.size(), 3u);
    EXPECT_EQ(sprite->m_animations[1].m_name, "Jump");
    EXPECT_EQ(sprite->m_animations[2].m_frameCount, 0u);
    // A missing animation keeps its name, in the editor's list and in the saved level.
    EXPECT_EQ(sprite->m_animationNameList.m_names, (std::vector<std::string>{"Walk", "Jump", "Missing"}));

    pugi::xml_document saved;
    sprite->Serialize(saved);
    const pugi::xml_node texture = saved.child("component").child("texture");
    EXPECT_STREQ(texture.attribute("layer").value(), "55");
    EXPECT_STREQ(texture.attribute("flipped").value(), "true");
    EXPECT_STREQ(texture.child("colour").attribute("blue").value(), "255");
    // Saving numbers the tags anew by position: what was read from "frame" is written as "anim1".
    EXPECT_STREQ(texture.child("anim1").attribute("animationName").value(), "Jump");
    EXPECT_STREQ(texture.child("anim2").attribute("animationName").value(), "Missing");
    // The shader name is not saved; a missing attribute converts to false.
    EXPECT_FALSE(texture.attribute("shadeName"));

    Entity* other = Spawn("Other");
    other->AddComponent("sprite");
    auto* reread = other->GetComponent<SpriteComponent>("sprite");
    reread->Deserialize(saved.child("component"));
    EXPECT_EQ(reread->m_animations.size(), 3u);
    EXPECT_EQ(reread->m_colour, sprite->m_colour);
}

// The list of animations begins at anim0. With only an anim1 nothing is read, and the sprite is
// left with an empty list.
TEST_F(SpriteTest, AFileWithoutAnim0ReadsNoAnimations)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        R"(<component><texture><colour/><anim1 animationName="Walk"/></texture></component>)"));
    Entity* owner = Spawn("Owner");
    owner->AddComponent("sprite");
    auto* sprite = owner->GetComponent<SpriteComponent>("sprite");
    sprite->Deserialize(document.child("component"));
    EXPECT_TRUE(sprite->m_animations.empty());
    EXPECT_EQ(sprite->m_timePerFrame, 0.0f); // missing values read as 0
    EXPECT_EQ(sprite->m_layer, 0u);
    EXPECT_EQ(sprite->m_animationNameList.m_names, std::vector<std::string>{"None"});
}

// The copy keeps the frame, the animations and the layer, but its shader name is "Fading" and not
// the one of its source.
TEST_F(SpriteTest, CloneCopiesAllButTheShaderName)
{
    SpriteComponent* sprite = Animated({"Walk"});
    sprite->m_shadeName = "Greyscale";
    sprite->m_currSprite = 2;
    Graphics()->ChangeLayer(sprite, 70);
    Entity* owner = Spawn("Copy");
    owner->m_components["sprite"] = sprite->Clone(owner, true);
    const auto* copy = owner->GetComponent<SpriteComponent>("sprite");
    EXPECT_EQ(copy->m_shadeName, "Fading");
    EXPECT_EQ(copy->m_currSprite, 2u);
    EXPECT_EQ(copy->m_animations.size(), 1u);
    // The copy is entered in the layer under the id of its new owner, beside the original.
    EXPECT_EQ(Graphics()->Layers().at(70).count(owner->m_uid), 1u);
}

// The start of a fade turns the "Fading" shader on for all sprites, its end turns custom shading
// off again. The second sprite has another effect and another layer, so both have to be
// overridden.
TEST_F(SpriteTest, FadePhasesSwitchEverySpriteToFadingAndBackToDefault)
{
    SpriteComponent* plain = Animated({"Walk"});
    SpriteComponent* grey = Animated({"Walk"});
    grey->m_customShade = true;
    grey->m_shadeName = "Greyscale";
    Graphics()->ChangeLayer(grey, 80);

    // The second pass begins where the first one ended, so it also shows that a finished fade can
    // be started again.
    for (bool fadingIn : {false, true})
    {
        EXPECT_FALSE(Graphics()->Fade(0.0f, fadingIn));
        for (const SpriteComponent* sprite : {plain, grey})
        {
            EXPECT_TRUE(sprite->m_customShade);
            EXPECT_EQ(sprite->m_shadeName, "Fading");
        }
        // Halfway the fade is under way and no longer armed. Only the call that returns true arms
        // it for the next one.
        EXPECT_FALSE(Graphics()->Fade(1.0f, fadingIn));
        EXPECT_FALSE(Graphics()->FadeArmed());
        EXPECT_TRUE(Graphics()->Fade(2.0f, fadingIn));
        EXPECT_TRUE(Graphics()->FadeArmed());
        for (const SpriteComponent* sprite : {plain, grey})
            EXPECT_FALSE(sprite->m_customShade);
    }
    EXPECT_EQ(grey->m_shadeName, "Fading"); // the old effect is gone for good
}

// The lookup inserts a missing name, so asking for a shader changes the table. A draw with an
// unknown shader name does the same, and the sprite is still drawn.
TEST_F(SpriteTest, LookingUpAMissingNamedShaderAddsAnEmptyOne)
{
    EXPECT_EQ(Graphics()->NamedShaders().count("Sepia"), 0u);
    EXPECT_TRUE(Graphics()->NamedShader("Sepia").Empty());
    EXPECT_EQ(Graphics()->NamedShaders().count("Sepia"), 1u);
    SpriteComponent* sprite = Animated({"Walk"});
    sprite->m_customShade = true;
    sprite->m_shadeName = "Sketch";
    Graphics()->Update(0.0);
    EXPECT_EQ(Graphics()->NamedShaders().count("Sketch"), 1u);
    EXPECT_EQ(Graphics()->SpritesDrawn(), 1u); // drawn with the default program
}
} // namespace
} // namespace test
