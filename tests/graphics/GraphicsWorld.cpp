/*
 * Builds the worlds the graphics tests run in. The writers put images and animation files into a
 * temporary Assets tree, LoadResources registers them, and the spawn helpers make entities that
 * refer to them by name, so a test writes, loads and then spawns. The GL fixture wraps the same
 * set-up in a hidden SDL window and context, which must exist before the renderer and outlive it,
 * and reads pixels back for ColourNear to compare.
 */
#include "graphics/GraphicsWorld.h"

#include <cmath>

#include "core/Globals.h"
#include "entities/ComponentRegistry.h"
#include "entities/TransformComponent.h"
#include "resources/ResourceManager.h"

#include <GL/glew.h>
#include <SDL.h>
#include <cstdlib>
#include <sstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace test
{
namespace
{
const std::string kSprites = "Assets/Sprites/";
const std::string kAnimations = "Assets/Animations/";

bool DisplayAvailable()
{
    const char* display = std::getenv("DISPLAY");
    // A variable that is set but empty counts as no display.
    return display && *display;
}

bool StartVideo()
{
    // Without X, SDL would fall back to its off-screen EGL driver, which GLEW's GLX loader
    // cannot use.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Reopening the X display right after the previous test closed it fails now and then;
    // the next attempt succeeds.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
    // SDL_GetError still holds the reason of the last attempt, which SetUp prints when it skips.
    return false;
}
} // namespace

void GraphicsWorld::SetUp()
{
    ResetEngineState();
    m_assets = std::make_unique<TempAssets>();
    // WantsGL is virtual, so the GL fixture clears the flag here. This comes before the first
    // Graphics() call, which creates the renderer.
    g_headless = !WantsGL();
    RegisterAllComponents();
}

void GraphicsWorld::TearDown()
{
    m_entities.clear(); // components leave the renderer's tables first
    ResetEngineState();
    m_assets.reset();
}

Entity* GraphicsWorld::Spawn(const std::string& name, Vec3 position, Vec3 scale)
{
    // Entities are held by pointer, so the addresses handed to tests stay valid while the vector
    // grows, until TearDown clears it.
    m_entities.push_back(std::make_unique<Entity>(true, name));
    Entity* entity = m_entities.back().get();
    entity->AddComponent("transform");
    auto* transform = entity->GetComponent<TransformComponent>("transform");
    transform->m_position = position;
    transform->m_scale = scale;
    // The fields above are written directly, so the matrix has to be rebuilt by hand.
    transform->UpdateMatrix();
    return entity;
}

// Animations are looked up by name, so LoadResources has to run before a sprite with animations is
// spawned.
SpriteComponent* GraphicsWorld::SpawnSprite(const std::string& name, Vec3 position, Vec3 scale,
                                            const std::vector<std::string>& animations, uint32_t layer)
{
    Entity* entity = Spawn(name, position, scale);
    entity->AddComponent("sprite");
    auto* sprite = entity->GetComponent<SpriteComponent>("sprite");
    for (const std::string& animation : animations)
        sprite->m_animations.push_back(ResourceManager::Instance()->CopyAnimationResource(animation));
    Graphics()->ChangeLayer(sprite, layer);
    return sprite;
}

Camera* GraphicsWorld::SpawnCamera(Vec3 position, float scale)
{
    Entity* entity = Spawn("Camera", position);
    entity->AddComponent("camera");
    auto* camera = entity->GetComponent<Camera>("camera");
    camera->m_Scale = scale;
    Graphics()->SetActiveCamera(camera);
    // Comes last so that the projection is computed with the scale just written into the field.
    Graphics()->Resize();
    return camera;
}

void WriteImage(const TempAssets& assets, const std::string& name, int width, int height,
                const std::vector<Colour>& pixels)
{
    int size = 0;
    // The stride is width * 4 bytes, so a Colour must be exactly four bytes in RGBA order. The
    // buffer returned belongs to the caller and is freed once its bytes are written.
    unsigned char* png = stbi_write_png_to_mem(reinterpret_cast<const unsigned char*>(pixels.data()),
                                               width * 4, width, height, 4, &size);
    assets.Write(kSprites + name + ".png", std::string(reinterpret_cast<const char*>(png), size));
    STBIW_FREE(png);
}

void WriteSheet(const TempAssets& assets, const std::string& name, int columns, int rows, int cellSize,
                const std::vector<Colour>& colours)
{
    const int width = columns * cellSize;
    const int height = rows * cellSize;
    std::vector<Colour> pixels(static_cast<size_t>(width * height));
    // Integer division finds the cell: with 2 columns of 4-pixel cells, pixel (5, 2) is in row 0,
    // column 1 and takes colours[1]. The list needs columns * rows entries.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y * width + x)] =
                colours[static_cast<size_t>((y / cellSize) * columns + x / cellSize)];
    WriteImage(assets, name, width, height, pixels);
}

void WriteAnimation(const TempAssets& assets, const std::string& name, const std::string& sheet,
                    const std::vector<AnimationFrame>& frames)
{
    std::ostringstream xml;
    xml << "<Animation animName=\"" << name << "\" sheetName=\"" << sheet << "\">\n";
    // The index is part of the element name: sprite0, sprite1 and so on, in frame order.
    for (size_t i = 0; i < frames.size(); ++i)
        xml << "\t<sprite" << i << " u=\"" << frames[i].u << "\" v=\"" << frames[i].v << "\" uMax=\""
            << frames[i].uMax << "\" vMax=\"" << frames[i].vMax << "\" />\n";
    xml << "</Animation>\n";
    assets.Write(kAnimations + name + ".xml", xml.str());
}

void GraphicsWorld::LoadResources()
{
    ResourceManager* resources = ResourceManager::Instance();
    resources->LoadDirectory(ResourceKind::Shader, std::string(TOLVARA_SOURCE_DIR) + "/Assets/Shaders");
    // Textures go to the renderer's context, so it must exist first.
    Graphics();
    resources->LoadDirectory(ResourceKind::Sprite, (m_assets->Root() / kSprites).string());
    resources->LoadDirectory(ResourceKind::Animation, (m_assets->Root() / kAnimations).string());
    Graphics()->LoadShaders();
}

void GlGraphicsTest::SetUp()
{
    if (!DisplayAvailable())
        GTEST_SKIP() << "No display: the GL tests need one (run the suite under xvfb-run).";
    if (!StartVideo())
        GTEST_SKIP() << "No display: SDL video could not start (" << SDL_GetError() << ").";
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_window = SDL_CreateWindow("graphics test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
    m_context = SDL_GL_CreateContext(m_window);
    ASSERT_NE(m_context, nullptr) << SDL_GetError();
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), GLEW_OK);
    // glewInit can leave an error behind on a core profile. Reading it here keeps it from being
    // taken for one of the renderer's.
    glGetError();
    GraphicsWorld::SetUp();
    ASSERT_TRUE(Graphics()->HasGL());
    Graphics()->Resize(kWidth, kHeight);
}

void GlGraphicsTest::TearDown()
{
    // GoogleTest calls TearDown after a skipped or failed SetUp too, so the window and the context
    // may still be null below.
    GraphicsWorld::TearDown(); // the renderer lets go of its GL objects while the context lives
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Colour GlGraphicsTest::WindowPixel(int x, int y) const
{
    Colour colour;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL counts rows from the bottom: y = 0, the top row of the window, is GL row 719.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &colour);
    return colour;
}

Colour GlGraphicsTest::PixelAtWorld(float x, float y) const
{
    const Camera* camera = Graphics()->ActiveCamera();
    const Vec3 centre = camera->Position();
    const float s = camera->m_Scale;
    // With the camera at (100, 0) and scale 2, the point (300, 200) lands at x = 200 / 2 + 640 =
    // 740 and y = 360 - 200 / 2 = 260. Rounding down instead of towards zero keeps a point just
    // left of the window at -1, not 0.
    const int px = static_cast<int>(std::floor((x - centre.x) / s + kWidth * 0.5f));
    const int py = static_cast<int>(std::floor(kHeight * 0.5f - (y - centre.y) / s));
    return WindowPixel(px, py);
}

std::vector<uint8_t> GlGraphicsTest::ReadWindow() const
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth * kHeight * 4));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Four bytes a pixel leave no padding between rows, so the pixel at (x, y) from the top left
    // starts at byte ((719 - y) * 1280 + x) * 4.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

::testing::AssertionResult ColourNear(const Colour& actual, const Colour& expected, int tolerance)
{
    // The limit itself still passes: with a tolerance of 2, 253 matches 255 and 252 does not.
    const auto near = [tolerance](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    // The channels are cast to int because a uint8_t would be printed as a character.
    return ::testing::AssertionFailure()
           << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ")";
}
} // namespace test
