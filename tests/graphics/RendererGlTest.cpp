// Drawing tests on a real GL context: draw a frame, read the window back.
#include "graphics/GraphicsWorld.h"

#include "app/Engine.h"
#include "core/Globals.h"
#include "entities/TransformComponent.h"
#include "physics/AABB.h"
#include "physics/PhysicsSys.h"
#include "physics/RigidBody.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"

#include <GL/glew.h>
#include <algorithm>
#include <filesystem>

namespace test
{
namespace
{
// Gives the tests a sheet with a red, a green and a blue cell and a strip of four texels. A test
// spawns sprites showing these, runs one Update and compares colours read back from the window.
class RendererGl : public GlGraphicsTest
{
protected:
    void SetUp() override
    {
        // A skip or fatal failure in the base returns only from the base's SetUp, so it has to be
        // looked for here before anything uses the context.
        GlGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        g_playing = true; // no editing grid
        WriteSheet("Solid", 3, 1, 4, {kRed, kGreen, kBlue});
        // The last two numbers of a frame split the sheet into columns and rows and the first two
        // pick the cell: {1, 0, 3, 1} is the middle one of three, the green cell.
        WriteAnimation("Red", "Solid", {{0, 0, 3, 1}});
        WriteAnimation("Green", "Solid", {{1, 0, 3, 1}});
        WriteAnimation("Blue", "Solid", {{2, 0, 3, 1}});
        // Two cells, each half red and half blue, so a mirrored cell shows blue on the left.
        WriteImage("Halves", 4, 1, {kRed, kBlue, kGreen, kWhite});
        WriteAnimation("HalvesFirst", "Halves", {{0, 0, 2, 1}});
        // Comes after the writes, since the animations and sheets have to be on disk when they are
        // loaded. A test that writes more files calls it again.
        LoadResources();
    }

    // Primitives the GL issued during one frame.
    GLuint PrimitivesInFrame()
    {
        // The query spans the whole Update, so it counts whatever the frame draws and not sprites
        // alone. Compare two frames rather than relying on one number. Asking for GL_QUERY_RESULT
        // waits until the GPU has finished counting.
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        Graphics()->Update(0.0);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint primitives = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        return primitives;
    }
};

struct PlacementCase
{
    const char* name;
    Vec3 camera;
    // World units per window pixel: 2 shows twice as much of the world, 0.5 half as much.
    float scale;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class SpritePlacement : public RendererGl, public ::testing::WithParamInterface<PlacementCase>
{
};

// The box spans x 200 to 400 and y 50 to 150. The centre and two opposite corners are probed just
// inside it, and one point just outside each of the four sides, so a wrong position, size or scale
// turns at least one probe.
TEST_P(SpritePlacement, SpriteCoversItsWorldBoxInWindowPixels)
{
    const PlacementCase& param = GetParam();
    SpawnCamera(param.camera, param.scale);
    // 200 x 100 world units centred on (300, 100).
    SpawnSprite("Box", {300.0f, 100.0f, 0.0f}, {200.0f, 100.0f, 1.0f}, {"Red"});
    Graphics()->Update(0.0);

    const float s = param.scale;
    // Two window pixels expressed in world units: 4 units at scale 2, 1 unit at scale 0.5.
    const float inset = 2.0f * s; // stay off the edge pixels
    EXPECT_TRUE(ColourNear(PixelAtWorld(300.0f, 100.0f), kRed));
    EXPECT_TRUE(ColourNear(PixelAtWorld(200.0f + inset, 50.0f + inset), kRed));
    EXPECT_TRUE(ColourNear(PixelAtWorld(400.0f - inset, 150.0f - inset), kRed));
    EXPECT_TRUE(ColourNear(PixelAtWorld(200.0f - inset, 100.0f), kBlack));
    EXPECT_TRUE(ColourNear(PixelAtWorld(400.0f + inset, 100.0f), kBlack));
    EXPECT_TRUE(ColourNear(PixelAtWorld(300.0f, 150.0f + inset), kBlack));
    EXPECT_TRUE(ColourNear(PixelAtWorld(300.0f, 50.0f - inset), kBlack));
}

// The lambda's result becomes part of the test name, so the case names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(CameraPositionsAndScales, SpritePlacement,
                         ::testing::Values(PlacementCase{"AtOrigin", {0.0f, 0.0f, 0.0f}, 1.0f},
                                           PlacementCase{"Moved", {250.0f, -120.0f, 0.0f}, 1.0f},
                                           PlacementCase{"ZoomedOut", {0.0f, 0.0f, 0.0f}, 2.0f},
                                           PlacementCase{
                                               "ZoomedInOnTheSprite", {300.0f, 100.0f, 0.0f}, 0.5f}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(RendererGl, SpritesOfOneLayerDrawInEntityIdOrder)
{
    SpawnCamera();
    // Red covers x from -50 to 50 and blue from 0 to 100, so x = 25 lies in both and x = -25 in
    // the red one alone. Spawning `first` before `second` gives `second` the higher id.
    Entity* first = Spawn("First", {0.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 1.0f});
    Entity* second = Spawn("Second", {50.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 1.0f});
    // The later entity gets its sprite first: the order must come from the ids.
    second->AddComponent("sprite");
    first->AddComponent("sprite");
    first->GetComponent<SpriteComponent>("sprite")->m_animations = {
        ResourceManager::Instance()->CopyAnimationResource("Red")};
    second->GetComponent<SpriteComponent>("sprite")->m_animations = {
        ResourceManager::Instance()->CopyAnimationResource("Blue")};
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(25.0f, 0.0f), kBlue)); // the overlap: the higher id on top
    EXPECT_TRUE(ColourNear(PixelAtWorld(-25.0f, 0.0f), kRed));
}

TEST_F(RendererGl, ParticlesDrawBetweenLayer49And50)
{
    SpawnCamera();
    // One sprite on each side of the boundary: the green band has to hide the one on layer 49 and
    // be hidden by the one on layer 50.
    SpawnSprite("Under", {-100.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 1.0f}, {"Red"}, 49);
    SpawnSprite("Over", {100.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 1.0f}, {"Blue"}, 50);
    // The particle stand-in paints the middle band of the scene green.
    Graphics()->SetParticleDraw(
        [](double)
        {
            glEnable(GL_SCISSOR_TEST);
            // glClear ignores the viewport but obeys the scissor box. The band is 200 pixels high
            // around the middle, which at scale 1 covers both sprites, as they reach only 50 units
            // up and down.
            glScissor(0, kHeight / 2 - 100, kWidth, 200);
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            // Left on, the scissor test would also clip what the renderer draws after the
            // callback, layer 50 included.
            glDisable(GL_SCISSOR_TEST);
        });
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(-100.0f, 0.0f), kGreen));
    EXPECT_TRUE(ColourNear(PixelAtWorld(100.0f, 0.0f), kBlue));
}

TEST_F(RendererGl, FlippedCellMirrorsLeftToRight)
{
    SpawnCamera();
    // The animation shows the first of two cells, texels red and blue, stretched to 200 units: red
    // fills x below 0 and blue x above 0.
    SpriteComponent* sprite = SpawnSprite("Halves", {}, {200.0f, 200.0f, 1.0f}, {"HalvesFirst"});
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(-50.0f, 0.0f), kRed));
    EXPECT_TRUE(ColourNear(PixelAtWorld(50.0f, 0.0f), kBlue));

    // Mirroring has to stay within the cell. Mirroring the whole strip would bring in the white
    // and green texels of the second cell instead.
    sprite->m_flipped = true;
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(-50.0f, 0.0f), kBlue));
    EXPECT_TRUE(ColourNear(PixelAtWorld(50.0f, 0.0f), kRed));
}

TEST_F(RendererGl, CulledSpriteIssuesNoDraw)
{
    SpawnCamera();
    SpawnSprite("Visible", {}, {100.0f, 100.0f, 1.0f}, {"Red"});
    // The baseline: one visible sprite plus whatever else the frame draws. The later counts are
    // compared with it, so the other draws cancel out.
    const GLuint withOne = PrimitivesInFrame();
    // Far to the side and far above: outside the view box on both axes.
    SpawnSprite("Away", {50000.0f, 50000.0f, 0.0f}, {100.0f, 100.0f, 1.0f}, {"Blue"});
    // The same count means that the far sprite never reached the GL, and SpritesDrawn confirms
    // that the renderer left it out of its own tally for this frame.
    EXPECT_EQ(PrimitivesInFrame(), withOne);
    EXPECT_EQ(Graphics()->SpritesDrawn(), 1u);
    SpawnSprite("Near", {300.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 1.0f}, {"Blue"});
    EXPECT_EQ(PrimitivesInFrame(), withOne + 2); // two triangles more
}

TEST_F(RendererGl, CompositeWithWhiteMaskShowsTheSceneUnchanged)
{
    SpawnCamera();
    SpawnSprite("Left", {-200.0f, 0.0f, 0.0f}, {300.0f, 300.0f, 1.0f}, {"Red"});
    SpriteComponent* half = SpawnSprite("Right", {150.0f, 50.0f, 0.0f}, {300.0f, 200.0f, 1.0f}, {"Green"});
    half->m_colour = {255, 255, 255, 128}; // blended, so the scene holds more than the texel colours
    Graphics()->m_directWhenPlain = false; // through the scene target
    Graphics()->Update(0.0);

    std::vector<uint8_t> scene(static_cast<size_t>(kWidth * kHeight * 4));
    glBindTexture(GL_TEXTURE_2D, Graphics()->SceneTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, scene.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::vector<uint8_t> window = ReadWindow();
    const size_t row = static_cast<size_t>(kWidth) * 4;
    size_t differing = 0;
    for (size_t i = 0; i < scene.size(); i += 4)
    {
        // The window's pixel at the scene texel's place on the screen.
        const size_t y = i / row;
        const size_t w = Graphics()->SceneRowsTopFirst() ? (kHeight - 1 - y) * row + i % row : i;
        for (size_t c = 0; c < 3; ++c)
            differing += std::abs(int(scene[i + c]) - int(window[w + c])) > 1 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(ColourNear(PixelAtWorld(150.0f, 50.0f), {0, 128, 0, 255}));
}

TEST_F(RendererGl, ResizeGivesTargetsViewportAndCamerasTheNewSize)
{
    // Two cameras, of which one is made active, so that the size is shown to reach an inactive
    // camera too.
    Camera* active = SpawnCamera();
    Camera* other = SpawnCamera();
    Graphics()->SetActiveCamera(active);
    Graphics()->Resize(800, 600);

    for (GLuint texture : {Graphics()->SceneTexture(), Graphics()->MaskTexture()})
    {
        GLint width = 0;
        GLint height = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, 800);
        EXPECT_EQ(height, 600);
    }
    // GL returns x, y, width and height in this order, hence the indices 2 and 3.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    for (const Camera* camera : {active, other})
    {
        EXPECT_EQ(camera->m_width, 800.0f);
        EXPECT_EQ(camera->m_height, 600.0f);
    }
    // The width of 800 units has to map onto clip space from -1 to 1, a span of 2, so the x scale
    // is 2 / 800 = 0.0025.
    EXPECT_FLOAT_EQ(active->m_projection[0], 2.0f / 800.0f);
}

TEST_F(RendererGl, NamedShadersChangeHowSpritesLook)
{
    SpawnCamera();
    SpriteComponent* sprite = SpawnSprite("Red", {}, {300.0f, 300.0f, 1.0f}, {"Red"});
    // The name alone is not enough: the sprite uses m_shadeName only while m_customShade is on.
    sprite->m_customShade = true;
    sprite->m_shadeName = "Greyscale";
    Graphics()->Update(0.0);
    const Colour grey = PixelAtWorld(0.0f, 0.0f);
    // Pure red weighted with 0.299, the usual share of red in brightness, is 255 × 0.299 ≈ 76 in
    // all three channels.
    EXPECT_TRUE(ColourNear(grey, {76, 76, 76, 255}, 3));

    // Halfway through fading out the sprite is at half brightness.
    EXPECT_FALSE(Graphics()->Fade(1.0f, false));
    // The expected colour is dark red and not dark grey, so the fade takes the place of the
    // Greyscale program set above.
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(0.0f, 0.0f), {128, 0, 0, 255}, 3));
    // The return value turns true once the fade is over. The sprite is then plain red again:
    // neither the darkening nor the earlier Greyscale choice remains.
    EXPECT_TRUE(Graphics()->Fade(2.0f, false));
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(0.0f, 0.0f), kRed));
}

TEST_F(RendererGl, DebugDrawersOutlineThroughTheActiveCamera)
{
    SpawnCamera({100.0f, 0.0f, 0.0f});
    // The drawers are called outside Update here, so the test itself has to select the window as
    // target and clear it. Otherwise the black checks would read whatever was there before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // y = 0.5 runs through the middle of a pixel row. A line at y = 0 would lie on the border of
    // two rows, and either one could be lit.
    Graphics()->DrawDebugLine({100.0f, 0.5f, 0.0f}, {300.5f, 0.5f, 0.0f}, {255, 255, 0, 255}, 0.0f);
    // Centre (100, 100) and size 200 by 100 give edges at x 0 and 200 and y 50 and 150. Of the two
    // black probes below, (100, 200) lies outside the box and (100, 100) in its middle.
    Graphics()->DrawDebugBox({100.0f, 100.0f}, {200.0f, 100.0f}, 0.0f, {0, 201, 87, 255});
    EXPECT_TRUE(ColourNear(PixelAtWorld(200.0f, 0.5f), {255, 255, 0, 255}));
    EXPECT_TRUE(ColourNear(PixelAtWorld(100.0f, 200.0f), kBlack)); // outlines only
    EXPECT_TRUE(ColourNear(PixelAtWorld(100.0f, 100.0f), kBlack));
    // Some pixel of the box's left edge (x = 0) is drawn.
    bool edgeDrawn = false;
    // x = 0 falls between two pixel columns, and which of them is lit is up to the rasteriser, so
    // three neighbouring columns are tried and one hit is enough.
    for (int dx = -1; dx <= 1; ++dx)
        edgeDrawn = edgeDrawn || ColourNear(PixelAtWorld(0.5f + dx, 100.0f), {0, 201, 87, 255});
    EXPECT_TRUE(edgeDrawn);
}

TEST_F(RendererGl, PhysicsDebugDrawingOutlinesCollidersAndVelocitiesEachFrame)
{
    SpawnCamera();
    // Centred on a pixel centre, so that the outline's edges and the lines fall on pixel rows.
    Entity* entity = Spawn("Box", {0.5f, 0.5f, 0.0f});
    entity->AddComponent(AABB::kTypeName);
    AABB* box = entity->GetComponent<AABB>();
    // Relative to the entity at (0.5, 0.5), so the outline runs from x -99.5 to 100.5 and y -49.5
    // to 50.5. The velocity probe at x = 250.5 lies beyond it and can be coloured by the velocity
    // line alone.
    box->minPos = {-100.0f, -50.0f, 0.0f};
    box->maxPos = {100.0f, 50.0f, 0.0f};
    entity->GetComponent<RigidBody>()->velocity = {300.0f, 0.0f, 0.0f}; // static: stays
    PhysicsSys* physics = PhysicsSys::Instance();
    const Colour velocityBrown{165, 42, 42, 255};

    // First a step and a frame with drawing off, so that the colours found later are known to come
    // from the switch.
    physics->Step(1.0 / 144.0);
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(250.5f, 0.5f), kBlack)) << "off: nothing drawn";

    physics->SetDebugDrawing(true);
    // The step has to come before the Update: it puts the lines into the physics system's queue,
    // and the frame then draws the queue and empties it.
    physics->Step(1.0 / 144.0); // records the velocity lines
    Graphics()->Update(0.0);
    bool leftEdge = false;
    // Looks for the left edge at y = 20.5, clear of the velocity line at y = 0.5, and allows one
    // pixel to either side.
    for (int dx = -1; dx <= 1; ++dx)
        leftEdge = leftEdge || ColourNear(PixelAtWorld(-99.5f + dx, 20.5f), kBlue);
    EXPECT_TRUE(leftEdge);
    EXPECT_TRUE(ColourNear(PixelAtWorld(250.5f, 0.5f), velocityBrown));
    EXPECT_TRUE(ColourNear(PixelAtWorld(40.5f, 30.5f), kBlack)) << "outlines only";
    EXPECT_TRUE(physics->m_debugDraw.Empty()) << "the outlines are asked for again every frame";

    // What the editor asks for is drawn once, whether or not the switch is on.
    physics->SetDebugDrawing(false);
    // Goes straight into the queue without a step. At y = -200.5 the line is well away from the
    // box, so a leftover outline cannot be mistaken for it.
    physics->m_debugDraw.AddLine({-300.5f, -200.5f, 0.0f}, {300.5f, -200.5f, 0.0f}, {0, 255, 0, 255}, 0.0f);
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(0.5f, -200.5f), kGreen));
    // Nothing has been queued since the last frame, so the line has to be gone: a request lasts
    // for one frame.
    Graphics()->Update(0.0);
    EXPECT_TRUE(ColourNear(PixelAtWorld(0.5f, -200.5f), kBlack));
}

TEST_F(RendererGl, ScreenTextDrawsOverTheFrame)
{
    SpawnCamera();
    // The position is in window pixels and not in world units; the scan below looks for the glyph
    // without using the camera.
    Graphics()->DrawScreenText({"HI", 100.0f, 100.0f, 1.0f, kWhite});
    Graphics()->Update(0.0);
    // Somewhere in the first glyph's box (from the baseline up) there is white.
    int lit = 0;
    // The baseline at 100 becomes row kHeight - 100, and the 40 rows before it, 40 columns wide,
    // make a box of 1600 pixels around the first glyph.
    for (int y = kHeight - 140; y < kHeight - 100; ++y)
        for (int x = 100; x < 140; ++x)
            lit += WindowPixel(x, y).r > 200 ? 1 : 0;
    // Only bright pixels above 200 were counted, so faint smoothed edges do not help. Fifty of
    // 1600 shows that a glyph is there without tying the test to its exact shape.
    EXPECT_GT(lit, 50);
    EXPECT_TRUE(ColourNear(WindowPixel(600, 100), kBlack));
    EXPECT_TRUE(Graphics()->QueuedText().empty()); // drawn once
}

TEST_F(RendererGl, ShaderCompileFailureKeepsTheProgramName)
{
    const std::string vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    // The missing semicolon after vec4(1.0) makes the fragment stage fail to compile, while the
    // vertex stage is valid.
    const Shader broken(vertex, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0) }\n");
    // A failed build still leaves a nonzero program name, so a nonzero m_program does not prove
    // that the shader can draw. The link status tells the two apart.
    EXPECT_NE(broken.m_program, 0u);
    // Starts as GL_TRUE so that the check below fails if the query writes nothing.
    GLint linked = GL_TRUE;
    glGetProgramiv(broken.m_program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_FALSE);
}

TEST_F(RendererGl, TintBytesBecomeFloatUniforms)
{
    const Shader& shader = Graphics()->DefaultShader();
    ASSERT_FALSE(shader.Empty());
    // Uniforms are set on the program in use, so Use has to come before SetTint.
    shader.Use();
    shader.SetTint(Colour{255, 128, 0, 255});
    const char* names[] = {"r", "g", "b", "a"};
    // Bytes are divided by 255 and not 256: 255 gives exactly 1, and 128 gives about 0.502.
    const float expected[] = {1.0f, 128.0f / 255.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        // -1 is no possible tint, so a uniform that is missing or cannot be read shows up as a
        // mismatch.
        float value = -1.0f;
        glGetUniformfv(shader.m_program, glGetUniformLocation(shader.m_program, names[i]), &value);
        EXPECT_FLOAT_EQ(value, expected[i]) << names[i];
    }
}
} // namespace
} // namespace test

namespace test
{
namespace
{
// Builds one crowded scene and draws it under different settings of the two switches, batching and
// direct drawing, so that whole frames can be compared byte by byte. It also owns the GL objects
// of the particle quad.
class FastPathsGl : public RendererGl
{
protected:
    // Sprites of mixed sheets, layers, flips, tints, custom and unknown programs, hidden and mask
    // sprites and one off screen, a Fading program half way through a fade out, a particle
    // stand-in that blends over layers below 50, and a mask (unweighted, so it casts nothing).
    void BuildMixedScene()
    {
        // Texels of different alpha make the drawing order visible: swapping two overlapping
        // sprites changes the blended colour, which opaque ones side by side would not show.
        WriteImage("Soft", 2, 2,
                   {{255, 255, 255, 128}, {255, 128, 0, 200}, {0, 128, 255, 64}, {20, 200, 90, 255}});
        WriteAnimation("SoftAll", "Soft", {{0, 0, 1, 1}});
        LoadResources();
        SpawnCamera({10.0f, -5.0f, 0.0f}, 1.3f);
        // The fade arms every sprite that exists, so it runs before the sprites below are made.
        Graphics()->Fade(0.0f, false);
        Graphics()->Fade(0.35f, false);

        const char* animations[] = {"Red", "HalvesFirst", "SoftAll", "Blue", "Green"};
        const uint32_t layers[] = {3, 10, 10, 10, 49, 50, 50, 60};
        // Positions and sizes come from i by remainders, so the scene is the same in each run: i =
        // 1 gives x = 97 - 450 = -353, y = 53 - 250 = -197 and size 71. The animation changes
        // after three sprites and the layer after four, which leaves short runs that can share a
        // draw.
        for (int i = 0; i < 120; ++i)
        {
            const float x = static_cast<float>((i * 97) % 900) - 450.0f;
            const float y = static_cast<float>((i * 53) % 500) - 250.0f;
            const float size = 40.0f + static_cast<float>((i * 31) % 160);
            SpriteComponent* sprite =
                SpawnSprite("S" + std::to_string(i), {x, y, 0.0f}, {size, size * 0.7f, 1.0f},
                            {animations[(i / 3) % 5]}, layers[(i / 4) % 8]);
            sprite->m_flipped = i % 7 == 0;
            // With i at most 119, red stays at 136 or above and green at 219 or below, so neither
            // byte wraps round.
            sprite->m_colour = {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(100 + i), 200,
                                static_cast<uint8_t>(i % 5 == 0 ? 120 : 255)};
            sprite->m_onMask = i % 23 == 0;
            sprite->m_customShade = i % 11 == 0 || i % 13 == 0;
            // Multiples of 11 win over multiples of 13, and the block below overrides both for
            // multiples of 17. Sprite 0 is a multiple of all three and so ends up with the unknown
            // name.
            sprite->m_shadeName = i % 11 == 0 ? "Greyscale" : i % 13 == 0 ? "Fading" : "NoSuchShader";
            if (i % 17 == 0)
            {
                sprite->m_customShade = true; // an unknown name draws with the default program
                sprite->m_shadeName = "NoSuchShader";
            }
        }
        SpawnSprite("FarAway", {5000.0f, 0.0f, 0.0f}, {100.0f, 100.0f, 1.0f}, {"Red"}, 10);
        // The callback reads m_particleQuad when a frame is drawn, so the quad has to exist before
        // the first Update. It also keeps `this` and may not be called once the fixture is gone.
        MakeParticleQuad();
        Graphics()->SetParticleDraw(
            [this](double)
            {
                // Half-transparent quads through the default program, as particles blend.
                const Shader& shader = Graphics()->DefaultShader();
                // Has to come before the tint and the matrices, which go to the program in use.
                shader.Use();
                shader.SetTint(0.2f, 1.0f, 0.6f, 0.45f);
                shader.SetMat4("projview", Graphics()->ActiveCamera()->ProjView());
                shader.SetMat4("texMat", mat4::Identity());
                const auto sheet = ResourceManager::Instance()->GetSpriteResource("Soft");
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, sheet ? sheet->Texture() : 0);
                glBindVertexArray(m_particleQuad);
                for (int k = 0; k < 6; ++k)
                {
                    // Six quads from -330 to 320 in steps of 130. Each is 170 wide, so neighbours
                    // overlap and the blending adds up.
                    const float at = static_cast<float>(k * 130 - 330);
                    shader.SetMat4("trans", mat4::Multiply(mat4::Translate(at, at * 0.4f, 0.0f),
                                                           mat4::Scale(170.0f, 90.0f, 1.0f)));
                    // With an element buffer attached to the vertex array, the null pointer means
                    // offset 0 into that buffer.
                    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
                }
                glBindVertexArray(0);
            });
        WriteAnimation("GreyMask", "Solid", {{1, 0, 3, 1}});
        LoadResources();
        // The mask is chosen by its animation's name, so GreyMask has been written and loaded just
        // before.
        Graphics()->SetMask("GreyMask");
    }

    // One frame drawn the way the switches say, read back whole.
    std::vector<uint8_t> Frame(bool batched, bool direct)
    {
        // Both switches are set on each call and stay set afterwards, so a frame does not depend
        // on which one was drawn before it.
        Graphics()->m_batchSprites = batched;
        Graphics()->m_directWhenPlain = direct;
        Graphics()->Update(0.0);
        return ReadWindow();
    }

    static size_t DifferingBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        // An EXPECT, because ASSERT needs a function returning void. The loop stops at the shorter
        // buffer, so a size mismatch is reported without reading past an end.
        EXPECT_EQ(a.size(), b.size());
        size_t differing = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            differing += a[i] != b[i];
        return differing;
    }

    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when the quad was never made; the test for 0
        // then keeps GL calls away. The buffers are made together with the array, so one test
        // covers both.
        if (m_particleQuad != 0)
        {
            glDeleteVertexArrays(1, &m_particleQuad);
            glDeleteBuffers(2, m_particleBuffers);
        }
        // The base comes last, as deleting GL objects needs its context.
        RendererGl::TearDown();
    }

    // A unit quad laid out as the sprite programs read it (position, colour, texture coordinate).
    void MakeParticleQuad()
    {
        // Nine floats a vertex, starting at the top right corner and going round clockwise. The
        // texture's v is 0 at the top and 1 at the bottom.
        const float vertices[] = {0.5f,  0.5f,  0, 1, 1, 1, 1, 1, 0, 0.5f,  -0.5f, 0, 1, 1, 1, 1, 1, 1,
                                  -0.5f, -0.5f, 0, 1, 1, 1, 1, 0, 1, -0.5f, 0.5f,  0, 1, 1, 1, 1, 0, 0};
        const uint32_t indices[] = {0, 1, 3, 1, 2, 3};
        glGenVertexArrays(1, &m_particleQuad);
        glGenBuffers(2, m_particleBuffers);
        glBindVertexArray(m_particleQuad);
        glBindBuffer(GL_ARRAY_BUFFER, m_particleBuffers[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_particleBuffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        // 36 bytes from one vertex to the next; the loop arrives at the offsets 0 for the
        // position, 12 for the colour and 28 for the texture coordinate.
        const GLsizei stride = 9 * sizeof(float);
        const int sizes[] = {3, 4, 2};
        size_t offset = 0;
        for (GLuint location = 0; location < 3; ++location)
        {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += sizes[location] * sizeof(float);
        }
        // The vertex array is released first. It remembers its element buffer, so unbinding that
        // buffer while the array was bound would detach it. GL_ARRAY_BUFFER is no part of that
        // state and can be unbound after.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    uint32_t m_particleQuad = 0;
    uint32_t m_particleBuffers[2] = {};
};

// Batched drawing against one draw per sprite, and the scene drawn straight onto the window
// against the scene target composited: the same frame, pixel for pixel (the later frames also
// reuse the mask the first one drew).
TEST_F(FastPathsGl, BatchedAndDirectFramesGiveThePixelsOfThePlainOne)
{
    BuildMixedScene();
    const std::vector<uint8_t> plain = Frame(false, false);
    const uint32_t plainDraws = Graphics()->SpriteDrawCalls();
    const uint32_t drawn = Graphics()->SpritesDrawn();
    const std::vector<uint8_t> batched = Frame(true, false);
    EXPECT_EQ(Graphics()->SpritesDrawn(), drawn);
    EXPECT_EQ(plainDraws, drawn);
    EXPECT_LT(Graphics()->SpriteDrawCalls(), plainDraws / 2) << "runs of one sheet and program batch";
    EXPECT_EQ(DifferingBytes(plain, batched), 0u) << "batched against plain";
    EXPECT_EQ(DifferingBytes(plain, Frame(true, true)), 0u) << "direct and batched against plain";
    EXPECT_EQ(DifferingBytes(plain, Frame(false, true)), 0u) << "direct and plain against plain";

    // A grade alone changes the picture, so it is composited even without a weighted tint.
    Graphics()->SetScreenGrade(0.5f, 1.0f, 1.0f);
    const std::vector<uint8_t> graded = Frame(true, true);
    EXPECT_EQ(DifferingBytes(graded, Frame(true, false)), 0u) << "graded frame, direct allowed";
    EXPECT_GT(DifferingBytes(graded, plain), 0u);

    // A weighted tint casts the mask's shadow: the composite reads both targets, texel for
    // texel from a four-channel mask or filtered at the pixels' centres from a three-channel one,
    // to the same picture (the mask is drawn again for each).
    WriteImage("Ramp", 4, 2,
               {{255, 255, 255, 255},
                {180, 160, 140, 255},
                {90, 100, 120, 200},
                {10, 20, 30, 255},
                {40, 200, 90, 255},
                {250, 10, 60, 128},
                {0, 0, 0, 255},
                {128, 128, 128, 255}});
    WriteAnimation("RampMask", "Ramp", {{0, 0, 1, 1}});
    LoadResources();
    Graphics()->SetMask("RampMask");
    Graphics()->SetScreenGrade(0.9f, 1.0f, 0.7f);
    Graphics()->SetScreenTint(0.05f, 0.1f, 0.0f, 0.8f);
    const std::vector<uint8_t> nearest = Frame(true, true);
    Graphics()->m_fastComposite = false;
    Graphics()->SetMask("RampMask");
    const std::vector<uint8_t> filtered = Frame(true, true);
    Graphics()->m_fastComposite = true;
    EXPECT_EQ(DifferingBytes(nearest, filtered), 0u) << "targets read nearest against filtered";
    EXPECT_GT(DifferingBytes(nearest, graded), 0u);

    // A clear day's light (or more) in every channel lifts the shadow whatever the weight: the
    // scene itself, drawn straight to the window; a little less light casts some shadow.
    Graphics()->SetScreenGrade(1.0f, 1.0f, 1.0f);
    for (const float light : {GraphicsSys::kDaylight, 0.6f})
    {
        Graphics()->SetScreenTint(light, 0.3f, 1.0f, 1.0f);
        const std::vector<uint8_t> direct = Frame(true, true);
        EXPECT_FALSE(Graphics()->LastFrameComposited()) << light;
        EXPECT_EQ(DifferingBytes(direct, Frame(true, false)), 0u) << "full light, direct against composited";
        EXPECT_TRUE(Graphics()->LastFrameComposited());
        EXPECT_EQ(DifferingBytes(direct, plain), 0u) << "full light shows the scene as it is";
    }
    Graphics()->SetScreenTint(0.29f, 0.3f, 0.3f, 1.0f);
    EXPECT_GT(DifferingBytes(Frame(true, true), plain), 0u) << "less than full light shades";
    EXPECT_TRUE(Graphics()->LastFrameComposited());

    size_t lit = 0;
    for (size_t i = 0; i < plain.size(); i += 4)
        lit += plain[i] + plain[i + 1] + plain[i + 2] > 0;
    EXPECT_GT(lit, plain.size() / 4 / 8) << "the scene covers a good part of the window";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
// A long run of small sprites of one sheet (flipped, tinted, some half transparent) goes out as one
// list of triangles; it draws the pixels of one instance a sprite and of one draw a sprite.
TEST_F(FastPathsGl, ALongRunDrawnAsAListGivesThePixelsOfInstancesAndOfPlainDraws)
{
    LoadResources();
    SpawnCamera({0.0f, 0.0f, 0.0f}, 1.0f);
    for (int i = 0; i < 600; ++i)
    {
        const float x = static_cast<float>((i * 193) % 1240) - 620.0f + 0.37f * static_cast<float>(i % 3);
        const float y = static_cast<float>((i * 71) % 680) - 340.0f;
        const float size = 2.0f + static_cast<float>(i % 5) + 0.25f * static_cast<float>(i % 4);
        SpriteComponent* sprite = SpawnSprite("Dot" + std::to_string(i), {x, y, 0.0f},
                                              {size, size * 1.3f, 1.0f}, {"HalvesFirst"}, 10);
        sprite->m_flipped = i % 3 == 0;
        sprite->m_colour = {static_cast<uint8_t>(255 - i % 200), 200, static_cast<uint8_t>(i % 256),
                            static_cast<uint8_t>(i % 4 == 0 ? 128 : 255)};
    }
    Graphics()->m_listSprites = false;
    const std::vector<uint8_t> instanced = Frame(true, true);
    EXPECT_EQ(Graphics()->SpriteDrawCalls(), 1u);
    Graphics()->m_listSprites = true;
    const std::vector<uint8_t> listed = Frame(true, true);
    EXPECT_EQ(Graphics()->SpriteDrawCalls(), 1u);
    EXPECT_EQ(DifferingBytes(listed, instanced), 0u) << "a list against one instance a sprite";
    EXPECT_EQ(DifferingBytes(listed, Frame(false, true)), 0u) << "a list against one draw a sprite";
    size_t lit = 0;
    for (size_t i = 0; i < listed.size(); i += 4)
        lit += listed[i] + listed[i + 1] + listed[i + 2] > 0;
    EXPECT_GT(lit, 2000u) << "the dots show";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace
} // namespace test

namespace test
{
namespace
{
// A sprite with two animations, one without animations (it shows the "Default" animation's
// sheet) drawn with a named program, one whose sheet comes later, and one on an entity without
// a transform, so that each kind of change has something to show it.
struct LookupScene
{
    // These pointers are borrowed: the fixture's m_entities owns the entities, and through them
    // the sprites, until TearDown. `sprite` sits on `entity`.
    Entity* entity = nullptr;
    SpriteComponent* sprite = nullptr;
    SpriteComponent* fallback = nullptr;
    Entity* bare = nullptr;
};

// One way in which something looked up for the last frame can go stale, written as a row of the
// table below.
struct LookupChange
{
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they change
    // reaches them through the two arguments.
    void (*change)(LookupScene& scene, TempAssets& assets);
    // False for a change after which the picture has to stay the same.
    bool changesPicture = true;
};

void PrintTo(const LookupChange& c, std::ostream* out)
{
    *out << c.name;
}

void ReloadSprites()
{
    ResourceManager::Instance()->ReloadSprites();
}

void DropTransform(Entity& entity)
{
    // Nothing in the engine takes a transform away; the kept lookup must not outlive one anyway.
    entity.m_components.at(TransformComponent::kTypeName)->Unregister();
    // Unregister comes before the erase, which ends the entity's hold on the component and leaves
    // nothing to look up by name.
    entity.m_components.erase(TransformComponent::kTypeName);
}

void GiveTransform(Entity& entity, Vec3 position)
{
    entity.AddComponent(TransformComponent::kTypeName);
    auto* transform = entity.GetComponent<TransformComponent>();
    transform->m_position = position;
    transform->m_scale = {200.0f, 200.0f, 1.0f};
    // The members were set directly, so the matrix still has to be rebuilt from the new position
    // and scale.
    transform->UpdateMatrix();
}

// Each row is applied between two frames and touches one thing that drawing depends on: the sheet,
// animation, transform or program. A new kind of kept lookup needs a row here. ProgramsRebuilt
// expects no visible change, as the same shaders are loaded again.
const LookupChange kLookupChanges[] = {
    {"SheetRenamed", [](LookupScene& s, TempAssets&) { s.sprite->m_animations[0].m_sheetName = "Halves"; }},
    {"AnimationSwitched", [](LookupScene& s, TempAssets&) { s.sprite->m_currAnim = 1; }},
    {"AnimationsReplaced", [](LookupScene& s, TempAssets&)
     { s.sprite->m_animations = {ResourceManager::Instance()->CopyAnimationResource("HalvesFirst")}; }},
    {"SheetReloaded",
     [](LookupScene&, TempAssets& assets)
     {
         // Blue now comes first, so the Red animation, which shows cell 0, turns blue although
         // neither its name nor the sheet's has changed.
         WriteSheet(assets, "Solid", 3, 1, 4, {kBlue, kRed, kGreen});
         ReloadSprites();
     }},
    {"SheetRemoved",
     [](LookupScene&, TempAssets& assets)
     {
         std::filesystem::remove(assets.Root() / "Assets/Sprites/Solid.png");
         ReloadSprites();
     }},
    {"SheetAdded",
     [](LookupScene&, TempAssets& assets)
     {
         // LaterAll has named this sheet from the start without finding it, so a lookup that
         // failed must be tried again after a reload.
         WriteSheet(assets, "Later", 1, 1, 4, {kWhite});
         ReloadSprites();
     }},
    {"FallbackAnimationReloaded",
     [](LookupScene&, TempAssets& assets)
     {
         WriteAnimation(assets, "Default", "Halves", {{0, 0, 1, 1}});
         ResourceManager::Instance()->ReloadAnimations();
     }},
    {"TransformAdded",
     [](LookupScene& s, TempAssets&) {
         // (0, 200) is a spot where no other sprite of the scene stands, so the newly drawn one is
         // plain to see.
         GiveTransform(*s.bare, {0.0f, 200.0f, 0.0f});
     }},
    {"TransformRemoved", [](LookupScene& s, TempAssets&) { DropTransform(*s.entity); }},
    {"TransformReplaced",
     [](LookupScene& s, TempAssets&)
     {
         // Both steps happen between two frames, so at the next one the entity has a transform as
         // before, but a different one. The new place, 200 units lower, shows whether the old one
         // is still used.
         DropTransform(*s.entity);
         GiveTransform(*s.entity, {-300.0f, -200.0f, 0.0f});
     }},
    {"CustomShadeSwitchedOn",
     [](LookupScene& s, TempAssets&)
     {
         s.sprite->m_customShade = true;
         s.sprite->m_shadeName = "Greyscale";
     }},
    {"ShaderRenamed", [](LookupScene& s, TempAssets&) { s.fallback->m_shadeName = "NoSuchShader"; }},
    {"CustomShadeSwitchedOff", [](LookupScene& s, TempAssets&) { s.fallback->m_customShade = false; }},
    {"ProgramsRebuilt", [](LookupScene&, TempAssets&) { GraphicsSys::Instance()->LoadShaders(); }, false},
};

// Draws a small scene, applies one change from the table and compares the next frame with one that
// looks everything up again. Reloading from disk needs a resource configuration, so this fixture
// also sets up an Engine.
class KeptLookups : public GlGraphicsTest, public ::testing::WithParamInterface<LookupChange>
{
protected:
    void SetUp() override
    {
        GlGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        g_playing = true; // no editing grid
        // Reloads scan the folders the engine's resource configuration names, in this test's tree.
        m_assets->Write("Assets/Configurations/ResourceConfig.xml", kResourceConfigXml);
        m_engine = std::make_unique<Engine>();
        m_engine->m_resourceConfigFile = "Assets/Configurations/ResourceConfig.xml";
        g_engine = m_engine.get();
        // Drops the manager made earlier, so that the next Instance() starts anew with g_engine
        // already pointing to this engine.
        ResourceManager::DestroyInstance();
        WriteSheet("Solid", 3, 1, 4, {kRed, kGreen, kBlue});
        WriteImage("Halves", 4, 1, {kRed, kBlue, kGreen, kWhite});
        WriteAnimation("Red", "Solid", {{0, 0, 3, 1}});
        WriteAnimation("HalvesFirst", "Halves", {{0, 0, 2, 1}});
        // No sheet called Later is written here; the SheetAdded change supplies it.
        WriteAnimation("LaterAll", "Later", {{0, 0, 1, 1}});
        WriteAnimation("Default", "Solid", {{0, 0, 1, 1}});
        LoadResources();
        SpawnCamera();
        m_scene.sprite =
            SpawnSprite("Named", {-300.0f, 0.0f, 0.0f}, {200.0f, 200.0f, 1.0f}, {"Red", "HalvesFirst"});
        m_scene.entity = m_scene.sprite->m_owner;
        m_scene.fallback = SpawnSprite("Unnamed", {300.0f, 0.0f, 0.0f}, {200.0f, 200.0f, 1.0f}, {});
        // Greyscale at the start, so that renaming the program or switching it off brings the
        // colours back and shows in the picture.
        m_scene.fallback->m_customShade = true;
        m_scene.fallback->m_shadeName = "Greyscale";
        SpawnSprite("Late", {0.0f, -200.0f, 0.0f}, {200.0f, 200.0f, 1.0f}, {"LaterAll"});
        // Built by hand and not with Spawn, which takes a position and scale, so that this entity
        // has no transform. It is not drawn until a change gives it one.
        m_entities.push_back(std::make_unique<Entity>(true, "Bare"));
        m_scene.bare = m_entities.back().get();
        m_scene.bare->AddComponent("sprite");
        m_scene.bare->GetComponent<SpriteComponent>()->m_animations = {
            ResourceManager::Instance()->CopyAnimationResource("HalvesFirst")};
    }

    std::vector<uint8_t> Frame(bool keepLookups)
    {
        Graphics()->m_keepLookups = keepLookups;
        Graphics()->Update(0.0);
        return ReadWindow();
    }

    void TearDown() override
    {
        // Entities go first, while the resource manager their sprites drew on still exists, then
        // the engine, then the context in the base.
        m_entities.clear();
        m_engine.reset(); // takes the resource manager with it
        GlGraphicsTest::TearDown();
    }

    std::unique_ptr<Engine> m_engine;
    LookupScene m_scene;
};

// The frame after a change, with the lookups kept from the frame before, is the frame that
// looking everything up again gives.
TEST_P(KeptLookups, ChangeShowsInTheNextFrameAsWithLookupsEveryFrame)
{
    // Also fills the lookups; without a frame before the change nothing would be kept that could
    // go stale.
    const std::vector<uint8_t> before = Frame(true);
    GetParam().change(m_scene, *m_assets);
    // Drawn before the reference frame, so that the lookups made afresh for that one cannot help
    // this one.
    const std::vector<uint8_t> kept = Frame(true);
    const std::vector<uint8_t> lookedUp = Frame(false);
    ASSERT_EQ(kept.size(), lookedUp.size());
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing two whole windows of
    // bytes, as EXPECT_EQ would try to.
    EXPECT_TRUE(kept == lookedUp) << "the kept lookups drew another picture";
    if (GetParam().changesPicture)
        EXPECT_FALSE(kept == before) << "the change shows";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfChange, KeptLookups, ::testing::ValuesIn(kLookupChanges),
                         [](const ::testing::TestParamInfo<LookupChange>& info) { return info.param.name; });
} // namespace
} // namespace test
