// Frames per second of N textured, animated sprites drawn by the renderer, against the
// same N quads drawn by SDL's own 2D renderer, both in a 1280 x 720 window: sprites of 32 to 96
// pixels, and small ones of 2 to 6. Run it under
// a display (xvfb-run for a virtual one); it prints the figures and asserts nothing. Each side
// is measured several times, alternating, and the medians are compared.
#include "FramesPerSecond.h"
#include "core/Globals.h"
#include "entities/ComponentRegistry.h"
#include "entities/Entity.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kSecondsPerRun = 0.6;
// An odd count gives Summarise a true middle: with 5 sorted samples it takes index 2, with two
// below and two above.
constexpr int kSamples = 5;
// Simulated time per drawn frame, whatever the real frame rate. Both sides step their animations
// by it, so a faster side does not change cells less often per frame than a slower one.
constexpr float kFrameSeconds = 1.0f / 60.0f;
const char* const kAnimation = "PlayerWalk";

// Prefers an Assets folder in the working directory, recognised by its Shaders subfolder, and
// otherwise falls back to the source tree path fixed at build time.
std::string AssetsRoot()
{
    if (std::filesystem::exists("Assets/Shaders"))
        return "Assets";
    return std::string(TOLVARA_SOURCE_DIR) + "/Assets";
}

// One sprite's place and animation state, the same for both renderers.
struct Placement
{
    float x, y, size;
    bool flipped;
};

// Places sprite centres in a space with its origin mid-window and y upwards. The seed is fixed, so
// the same arguments give the same list on every call, and every second sprite, starting with the
// second, is flipped.
std::vector<Placement> Scatter(int count, float smallest, float largest)
{
    std::mt19937 random(5489u);
    std::uniform_real_distribution<float> x(-kWidth / 2.0f, kWidth / 2.0f);
    std::uniform_real_distribution<float> y(-kHeight / 2.0f, kHeight / 2.0f);
    std::uniform_real_distribution<float> size(smallest, largest);
    std::vector<Placement> placements;
    for (int i = 0; i < count; ++i)
        placements.push_back({x(random), y(random), size(random), i % 2 == 1});
    return placements;
}

// Runs `frame` for kSecondsPerRun, after a warm-up of caches and driver state.
template <class Frame> double MeasureFps(Frame frame)
{
    return FramesPerSecond(frame, kSecondsPerRun, 10);
}

// Builds the window, GL context, resources and entities anew and tears them all down again, so
// each sample starts from the same state and SdlRendererFps can load its own ResourceManager
// afterwards. Returns 0.0 when no context can be made, which then counts as a sample.
double RavelinFps(const std::vector<Placement>& placements)
{
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Ravelin sprites", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // Has to be set before glewInit, which itself needs the context just made current. The test
    // below short-circuits, so glewInit is not called without one.
    glewExperimental = GL_TRUE;
    if (!context || glewInit() != GLEW_OK)
    {
        std::fprintf(stderr, "no GL 3.3 core context: %s\n", SDL_GetError());
        return 0.0;
    }
    // Turns off waiting for the vertical refresh; with it on, the display's rate would cap the
    // figure.
    SDL_GL_SetSwapInterval(0);
    g_playing = true;
    // Comes before the first spawn, since entities add their components by registered name.
    // ClearComponentRegistry undoes it at the end of the run.
    RegisterAllComponents();
    const std::string assets = AssetsRoot();
    ResourceManager* resources = ResourceManager::Instance();
    resources->LoadDirectory(ResourceKind::Shader, assets + "/Shaders");
    GraphicsSys* graphics = GraphicsSys::Instance();
    resources->LoadDirectory(ResourceKind::Sprite, assets + "/Sprites");
    resources->LoadDirectory(ResourceKind::Animation, assets + "/Animations");
    graphics->LoadShaders();
    graphics->Resize(kWidth, kHeight);

    std::vector<std::unique_ptr<Entity>> entities;
    // The vector may reallocate as it grows, but each Entity lives on the heap behind its
    // unique_ptr, so the returned pointer stays valid until entities is cleared. UpdateMatrix
    // comes after both fields are written, because they are assigned directly.
    const auto spawn = [&entities](const char* name, float x, float y, float size)
    {
        entities.push_back(std::make_unique<Entity>(true, name));
        Entity* entity = entities.back().get();
        entity->AddComponent("transform");
        auto* transform = entity->GetComponent<TransformComponent>("transform");
        transform->m_position = {x, y, 0.0f};
        transform->m_scale = {size, size, 1.0f};
        transform->UpdateMatrix();
        return entity;
    };
    Entity* cameraEntity = spawn("Camera", 0.0f, 0.0f, 1.0f);
    cameraEntity->AddComponent("camera");
    graphics->SetActiveCamera(cameraEntity->GetComponent<Camera>("camera"));
    graphics->Resize(kWidth, kHeight);
    const Animation walk = resources->CopyAnimationResource(kAnimation);
    for (const Placement& placement : placements)
    {
        Entity* entity = spawn("Sprite", placement.x, placement.y, placement.size);
        entity->AddComponent("sprite");
        auto* sprite = entity->GetComponent<SpriteComponent>("sprite");
        sprite->m_animations = {walk};
        sprite->m_animating = true;
        sprite->m_flipped = placement.flipped;
        // Matches the 0.1 s used in SdlRendererFps. At 1/60 s a step, the cell changes about every
        // six frames; the two values must be altered together or the sides animate differently.
        sprite->m_timePerFrame = 0.1f;
    }

    const double fps = MeasureFps(
        [&]
        {
            graphics->Update(kFrameSeconds);
            SDL_GL_SwapWindow(window);
        });
    // Waits for the queued GL work to finish before anything it uses is torn down. It runs after
    // the measurement, so its wait is not in the figure.
    glFinish();
    const uint32_t drawn = graphics->SpritesDrawn();
    // The context goes after the entities and both singletons, since freeing GL objects needs it
    // current. The sprite count is read beforehand, while GraphicsSys still exists.
    entities.clear();
    GraphicsSys::DestroyInstance();
    ResourceManager::DestroyInstance();
    ClearComponentRegistry();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    // The camera entity has no sprite, so a full draw equals the number of placements. A mismatch
    // only warns; the figure is still returned.
    if (drawn != placements.size())
        std::fprintf(stderr, "only %u of %zu sprites were drawn\n", drawn, placements.size());
    return fps;
}

// Draws the same placements through SDL_Renderer and returns 0.0 if the renderer or the sheet is
// unavailable. `driver` is written only once a renderer exists, so after a failure it keeps its
// earlier value.
double SdlRendererFps(const std::vector<Placement>& placements, std::string& driver)
{
    SDL_Window* window = SDL_CreateWindow("SDL_Renderer sprites", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_SHOWN);
    // Asks for an accelerated renderer first, then lets SDL pick any, software included. Neither
    // call requests vsync.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer)
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
    {
        std::fprintf(stderr, "no SDL renderer: %s\n", SDL_GetError());
        return 0.0;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    driver = info.name;

    // The same sheet and cells as the renderer's run.
    const std::string assets = AssetsRoot();
    ResourceManager* resources = ResourceManager::Instance();
    resources->LoadDirectory(ResourceKind::Sprite, assets + "/Sprites");
    resources->LoadDirectory(ResourceKind::Animation, assets + "/Animations");
    const Animation walk = resources->CopyAnimationResource(kAnimation);
    const auto sheet = resources->GetSpriteResource(walk.m_sheetName);
    int width = 0, height = 0, channels = 0;
    // Forces four channels whatever the file holds, so a row is width * 4 bytes. On a
    // little-endian machine ABGR8888 is laid out in memory as R, G, B, A, the order stb_image
    // writes.
    stbi_uc* pixels = sheet ? stbi_load(sheet->m_path.c_str(), &width, &height, &channels, 4) : nullptr;
    SDL_Texture* texture = pixels ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                                      SDL_TEXTUREACCESS_STATIC, width, height)
                                  : nullptr;
    // Also rejects an animation without frames, because the draw loop indexes m_frames without
    // checking.
    if (!texture || walk.m_frames.empty())
    {
        std::fprintf(stderr, "no sprite sheet for %s\n", kAnimation);
        stbi_image_free(pixels);
        ResourceManager::DestroyInstance();
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return 0.0;
    }
    // The pixels are copied into the texture here, so they can be freed before the first frame.
    SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    stbi_image_free(pixels);

    struct State
    {
        uint32_t frame = 0;
        float timer = 0.0f;
    };
    // Every sprite starts at cell 0 with a zero timer, so they all change cells on the same frame.
    std::vector<State> states(placements.size());
    const double fps = MeasureFps(
        [&]
        {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            for (size_t i = 0; i < placements.size(); ++i)
            {
                State& state = states[i];
                state.timer += kFrameSeconds;
                // One step is shorter than 0.1 s, so a single `if` is enough. Subtracting rather
                // than zeroing keeps the remainder, so the average rate holds.
                if (state.timer >= 0.1f)
                {
                    state.timer -= 0.1f;
                    // Wraps to the first cell. The index below relies on m_frameCount being above
                    // zero and no larger than m_frames.
                    state.frame = (state.frame + 1) % walk.m_frameCount;
                }
                const AnimationFrame& cell = walk.m_frames[state.frame];
                // uMax and vMax act as the sheet's column and row counts, u and v as the cell's
                // place in that grid. A 256-pixel-wide sheet with uMax 4 has 64-pixel cells, and u
                // = 2 starts at x = 128.
                const int cellWidth = width / static_cast<int>(cell.uMax);
                const int cellHeight = height / static_cast<int>(cell.vMax);
                const SDL_Rect source{static_cast<int>(cell.u) * cellWidth,
                                      static_cast<int>(cell.v) * cellHeight, cellWidth, cellHeight};
                const Placement& p = placements[i];
                // Converts a centre with y upwards to SDL's top-left corner with y downwards. For
                // x 100, y 50 and size 40 the corner is 100 - 20 + 640 = 720 and 360 - 50 - 20 =
                // 290.
                const SDL_FRect target{p.x - p.size / 2 + kWidth / 2.0f, kHeight / 2.0f - p.y - p.size / 2,
                                       p.size, p.size};
                // The Ex variant is needed for the flip; the angle stays 0.
                SDL_RenderCopyExF(renderer, texture, &source, &target, 0.0, nullptr,
                                  p.flipped ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            }
            SDL_RenderPresent(renderer);
        });
    SDL_DestroyTexture(texture);
    ResourceManager::DestroyInstance();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return fps;
}

struct Spread
{
    double median, low, high;
};

// Takes its own copy to sort and needs at least one sample. A run that failed with 0.0 sorts to
// the front and shows up as the low figure.
Spread Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}
} // namespace

int main()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "no display (%s): run under xvfb-run -a -s \"-screen 0 1280x720x24\"\n",
                     SDL_GetError());
        return 1;
    }
    g_headless = false;
    std::printf("sprites: %d x %d window, textured animated sprites (\"%s\"), median of %d runs of %.1f s "
                "each, the two sides alternating\n",
                kWidth, kHeight, kAnimation, kSamples, kSecondsPerRun);
    std::printf("%8s %10s %26s %26s %8s\n", "N", "pixels", "Ravelin fps (min..max)", "SDL fps (min..max)",
                "ratio");
    std::string driver;
    struct Row
    {
        int count;
        float smallest, largest;
    };
    // Sprites of 32 to 96 pixels, then small ones of 2 to 6, where the cost is all per sprite.
    for (const Row& row : {Row{1000, 32.0f, 96.0f}, Row{10000, 32.0f, 96.0f}, Row{1000, 2.0f, 6.0f},
                           Row{10000, 2.0f, 6.0f}, Row{50000, 2.0f, 6.0f}})
    {
        // Made once per row, so all samples of both sides draw the identical list.
        const std::vector<Placement> placements = Scatter(row.count, row.smallest, row.largest);
        std::vector<double> ours, theirs;
        for (int s = 0; s < kSamples; ++s)
        {
            // Taking one sample of each side in turn spreads a slow drift in machine load over
            // both, instead of charging it to one.
            ours.push_back(RavelinFps(placements));
            theirs.push_back(SdlRendererFps(placements, driver));
        }
        const Spread a = Summarise(ours);
        const Spread b = Summarise(theirs);
        const std::string pixels = std::to_string(static_cast<int>(row.smallest)) + ".." +
                                   std::to_string(static_cast<int>(row.largest));
        // The ratio prints as 0.00 when SDL's median is zero, which avoids dividing by it.
        std::printf("%8d %10s %10.1f (%6.1f..%6.1f) %10.1f (%6.1f..%6.1f) %8.2f\n", row.count, pixels.c_str(),
                    a.median, a.low, a.high, b.median, b.low, b.high,
                    b.median > 0.0 ? a.median / b.median : 0.0);
    }
    std::printf("SDL_Renderer driver: %s; ratio = Ravelin fps / SDL fps (medians)\n", driver.c_str());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
