// The whole frame of each playable level, windowed in a 1280 x 720 window, against SDL's own 2D
// renderer drawing the same quads (every sprite and particle the frame draws, in the same order,
// with the same images, tints and texture coordinates) in the same size of window. Each side
// runs in a child process of its own (this program started again), so the two never share a
// window or a context; the sides alternate, five samples each, and the medians are compared.
//
// The engine side plays the level from a temporary copy of Assets/ for a moment (textures in,
// the level settled), records one frame's quads, then times its frames; in the same context it
// then times a full-window blit (one window-sized texture drawn over the whole window), the floor
// of any renderer's frame, so the frame's cost is also given in blits. Levels are found by name.
//
//   bench_frame [level file below Assets/Data/Levels ...]
#include "AssetsCopy.h"
#include "FramesPerSecond.h"
#include "app/Engine.h"
#include "app/LaunchOptions.h"
#include "core/Globals.h"
#include "game/GameScripts.h"
#include "graphics/GraphicsSys.h"
#include "graphics/QuadRecorder.h"
#include "platform/Clock.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteResource.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace
{
namespace fs = std::filesystem;

// The window size both sides work to: quads are scaled to it when written, the SDL window is
// created with it, and the blit's texture and viewport use it. A change here has to reach all of
// them together, since the quad file holds pixels and not proportions.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSamples = 5;
constexpr double kSampleSeconds = 1.0;
// At 1/60 s a frame, 90 frames are 1.5 s of play before a quad is recorded or a frame is timed.
constexpr int kSettleFrames = 90;
constexpr double kFrameSeconds = 1.0 / 60.0;
// The frame's passes as the engine side prints them (three spare figures after them).
constexpr size_t kPasses = 11;
// In the order EngineSide prints its first eight figures, because main pairs name p with figure p.
// A pass added in one place needs the same position in the other.
constexpr std::array<const char*, 8> kPassNames = {"clear", "layers<50", "particles", "layers>=50",
                                                   "mask",  "composite", "text",      "swap"};
const char* const kLevels[] = {"Gold_Level1.xml", "Gold_Level2.xml", "Gold_Level3.xml", "Gold_Level4.xml"};

// One quad as the SDL side draws it: window pixels, y down.
struct Quad
{
    // Stored as an index, not a texture id, because a GL id from the engine's process means
    // nothing in the SDL one.
    int image = 0; // index into the image list
    float x[4], y[4], u[4], v[4];
    float tint[4];
};

// The image files of the sprite resources by their texture names (absolute paths, as the
// copy of Assets/ is gone when the SDL side reads them).
std::map<uint32_t, std::string> ImagesByTexture(const fs::path& sourceAssets)
{
    std::map<uint32_t, std::string> images;
    const ResourceManager* resources = ResourceManager::Instance();
    for (const std::string& name : resources->SpriteNames().m_names)
    {
        // Sprites without a loaded texture are passed over; a quad with such a texture then has no
        // entry and WriteQuads counts it as skipped. When several sprites share a texture, the
        // last name visited sets the path.
        const std::shared_ptr<SpriteResource> sprite = resources->GetSpriteResource(name);
        if (!sprite || sprite->Texture() == 0)
            continue;
        // Needs the temporary copy to be the working directory still, as both sides of the
        // relative path start from there. A sprite at Assets/Sprites/a.png becomes Sprites/a.png,
        // which is then appended to the source tree's Assets folder.
        const fs::path path = fs::relative(fs::absolute(sprite->m_path), fs::current_path() / "Assets");
        images[sprite->Texture()] = (sourceAssets / path).string();
    }
    return images;
}

// Turns one recorded frame into the text file SdlSide reads. Quads keep their recorded order,
// since later ones are drawn over earlier ones; `skipped` returns how many had no image file.
void WriteQuads(const std::string& file, const std::vector<RecordedQuad>& recorded,
                const std::map<uint32_t, std::string>& images, size_t& skipped)
{
    std::ofstream out(file);
    std::map<uint32_t, int> index;
    std::vector<std::string> used;
    std::vector<Quad> quads;
    skipped = 0;
    for (const RecordedQuad& r : recorded)
    {
        const auto image = images.find(r.texture);
        if (image == images.end())
        {
            // Counted so that the report can say how much less the SDL side draws. Leaving a quad
            // out can also join its neighbours: two quads of one image with a skipped quad between
            // them end up in the same run.
            ++skipped;
            continue;
        }
        // Each image gets the next free index when it first appears, so the index equals its
        // position in `used` and an image is listed once however many quads share it.
        if (!index.count(r.texture))
        {
            index[r.texture] = static_cast<int>(used.size());
            used.push_back(image->second);
        }
        Quad q;
        q.image = index[r.texture];
        for (int i = 0; i < 4; ++i)
        {
            // From clip space, -1 to 1 with y up, to pixels with y down: x of -1, 0 and 1 gives 0,
            // 640 and 1280, while y of 1 gives 0 and y of -1 gives 720.
            q.x[i] = (r.corners[i].x + 1.0f) * 0.5f * kWidth;
            q.y[i] = (1.0f - r.corners[i].y) * 0.5f * kHeight;
            q.u[i] = r.uvs[i].x;
            q.v[i] = r.uvs[i].y;
            // The tint shares this loop because it has four channels just as the quad has four
            // corners; here i is a channel, not a corner.
            q.tint[i] = r.tint[i];
        }
        quads.push_back(q);
    }
    // The layout is a contract with SdlSide: the image count, one path a line, the quad count,
    // then 21 numbers a quad, namely the index, x y u v for each of four corners, and four tint
    // channels.
    out << used.size() << "\n";
    for (const std::string& path : used)
        out << path << "\n";
    out << quads.size() << "\n";
    for (const Quad& q : quads)
    {
        out << q.image;
        for (int i = 0; i < 4; ++i)
            out << ' ' << q.x[i] << ' ' << q.y[i] << ' ' << q.u[i] << ' ' << q.v[i];
        for (float t : q.tint)
            out << ' ' << t;
        out << "\n";
    }
}

// Milliseconds one full-window blit takes: a window-sized texture drawn over the whole window,
// blending off, timed to completion over many draws.
double BlitMs()
{
    // The corners are already in clip space, so the shader passes them through and derives the
    // texture coordinate from them: -1 becomes 0 and 1 becomes 1, which stretches the picture
    // exactly over the window.
    const char* vertexSource = R"(#version 330 core
layout (location = 0) in vec2 corner;
out vec2 coord;
void main() { coord = corner * 0.5 + 0.5; gl_Position = vec4(corner, 0.0, 1.0); })";
    const char* fragmentSource = R"(#version 330 core
in vec2 coord;
out vec4 colour;
uniform sampler2D picture;
void main() { colour = texture(picture, coord); })";
    const auto compile = [](GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource),
                 fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    // The cast keeps the low byte, so the values run 0, 7, 14 up to 252 and then wrap to 3. The
    // texture is therefore not one flat colour.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    GLuint texture = 0, vao = 0, vbo = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete, so a filter without them has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao);
    // The core profile needs a vertex array bound before attributes are set up, and the attribute
    // pointer below remembers the buffer bound at the time of its call.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Draws must land in the window itself, whatever framebuffer, viewport and blending the
    // engine's last frame left behind, so all three are set here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    glUseProgram(program);
    const auto blits = [&](int n)
    {
        for (int i = 0; i < n; ++i)
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Draw calls only queue work. Waiting for the GPU makes the clock cover the drawing itself
        // and, after the warm-up batch, keeps that batch's work out of the timed one.
        glFinish();
    };
    // Five untimed blits take the first-use costs of the new program and texture.
    blits(5);
    constexpr int kBlits = 60;
    const auto start = std::chrono::steady_clock::now();
    blits(kBlits);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // A program in use is only marked for deletion, so it is released first. Deleting the program
    // also detaches the two shaders, which lets their own deletion take effect.
    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glEnable(GL_BLEND);
    return ms / kBlits;
}

// The engine side: prints frames a second, the renderer's milliseconds a frame, a blit's
// milliseconds and the quads recorded; writes the quads to `quadFile`.
int EngineSide(const std::string& level, const std::string& quadFile)
{
    const fs::path sourceAssets = fs::path(TOLVARA_SOURCE_DIR) / "Assets";
    // Changes the working directory, so the relative level path below resolves inside the copy. It
    // is declared before the engine and so destroyed after it, which keeps the folder in place
    // while the engine shuts down.
    AssetsCopy assets(sourceAssets, "ravelin-frame-");
    // Has to be set before the engine starts, since SDL reads the variable when it opens audio;
    // the dummy driver needs no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_launchOptions = LaunchOptions{};
    g_launchOptions.level = "Assets/Data/Levels/" + level;
    g_launchOptions.noRecord = true;
    g_headless = false;
    platform::UseVirtualClock(kFrameSeconds);
    InstallGameScripts();
    Engine engine;
    engine.Initialize();
    if (engine.StartupFailed())
    {
        // The message goes to stderr because the parent parses stdout. The exit code of 1 makes
        // RunChild fail, and main then leaves this sample out.
        std::fprintf(stderr, "%s\n", engine.StartupError().c_str());
        return 1;
    }
    GraphicsSys* graphics = GraphicsSys::Instance();
    for (int f = 0; f < kSettleFrames; ++f)
    {
        // Cleared before each frame because a window that loses the focus can pause the game, and
        // a paused level would neither settle nor give a fair time.
        g_paused = false;
        engine.RunFrame();
    }
    std::vector<RecordedQuad> recorded;
    // The recorder holds a reference to `recorded` and is installed for a single frame. Taking it
    // off again keeps later frames out of the list and the cost of recording out of the timings.
    graphics->SetQuadRecorder([&recorded](const RecordedQuad& quad) { recorded.push_back(quad); });
    engine.RunFrame();
    graphics->SetQuadRecorder(nullptr);
    size_t skipped = 0;
    WriteQuads(quadFile, recorded, ImagesByTexture(sourceAssets), skipped);

    // Measured on the real steady clock, independent of the fixed step the game is given. Passes
    // are not timed in this loop, as waiting for each one would slow the frames being counted.
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    double elapsed = 0.0, drawMs = 0.0;
    while (elapsed < kSampleSeconds)
    {
        g_paused = false;
        engine.RunFrame();
        drawMs += engine.SystemTimes().at("Graphics");
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Where the frame's time goes: each pass waited for, over as many frames again.
    graphics->m_timePasses = true;
    GraphicsSys::PassTimes passes;
    // Each frame adds its share of the mean, so no division is needed afterwards: over 4 frames of
    // 2 ms, a pass gathers 0.5 four times and ends at 2 ms.
    for (int f = 0; f < frames; ++f)
    {
        g_paused = false;
        engine.RunFrame();
        const GraphicsSys::PassTimes& last = graphics->LastPassTimes();
        passes.clear += last.clear / frames;
        passes.lowLayers += last.lowLayers / frames;
        passes.particles += last.particles / frames;
        passes.highLayers += last.highLayers / frames;
        passes.mask += last.mask / frames;
        passes.composite += last.composite / frames;
        passes.text += last.text / frames;
        passes.swap += last.swap / frames;
    }
    graphics->m_timePasses = false;
    const double blit = BlitMs();
    // Eight passes and three zeros fill the kPasses figures; five more follow, making the 16 that
    // main asks RunChild for. They are matched by position alone, so nothing else may be printed
    // to stdout ahead of them.
    std::printf("%f %f %f %f %f %f %f %f %f %f %f ", passes.clear, passes.lowLayers, passes.particles,
                passes.highLayers, passes.mask, passes.composite, passes.text, passes.swap, 0.0, 0.0, 0.0);
    std::printf("%f %f %f %zu %zu\n", frames / elapsed, drawMs / frames, blit, recorded.size() - skipped,
                skipped);
    return 0;
}

// The SDL side: frames a second drawing the quads of `quadFile`, runs of one image in one call.
int SdlSide(const std::string& quadFile)
{
    std::ifstream in(quadFile);
    size_t imageCount = 0, quadCount = 0;
    in >> imageCount;
    std::vector<std::string> paths(imageCount);
    // Reading the count with >> leaves the rest of its line unread. This call consumes that
    // remainder, and the loop then overwrites the element with the first real path.
    std::getline(in, paths[0]);
    for (std::string& path : paths)
        std::getline(in, path);
    in >> quadCount;
    std::vector<Quad> quads(quadCount);
    for (Quad& q : quads)
    {
        in >> q.image;
        for (int i = 0; i < 4; ++i)
            in >> q.x[i] >> q.y[i] >> q.u[i] >> q.v[i];
        for (float& t : q.tint)
            in >> t;
    }
    // One check after all the reads is enough, since a stream that fails stays failed: a file that
    // is missing or cut short ends here with exit code 1.
    if (!in || SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("SDL frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    // Falls back to whichever renderer SDL can offer when no accelerated one is available. Neither
    // call asks for vsync, which would cap the rate being measured.
    if (!renderer)
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        return 1;
    std::vector<SDL_Texture*> textures;
    for (const std::string& path : paths)
    {
        int width = 0, height = 0, channels = 0;
        // Four channels are forced whatever the file holds, so a row is always width * 4 bytes. On
        // a little-endian machine ABGR8888 means the bytes lie in the order red, green, blue,
        // alpha, as stb_image delivers them.
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        SDL_Texture* texture = pixels ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                                          SDL_TEXTUREACCESS_STATIC, width, height)
                                      : nullptr;
        if (texture)
        {
            SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        }
        stbi_image_free(pixels);
        // Pushed even when null, so that positions in `textures` keep matching the image indices
        // in the quads.
        textures.push_back(texture);
    }
    // Runs of quads sharing an image, each one geometry call.
    struct Run
    {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Run> runs;
    for (const Quad& q : quads)
    {
        // Only neighbouring quads are joined, which preserves the drawing order: images A A B A
        // make three runs, not two.
        if (runs.empty() || runs.back().texture != textures[q.image])
            runs.push_back({textures[q.image], {}, {}});
        Run& run = runs.back();
        // Indices count from the start of the run, so the second quad has base 4 and its triangles
        // are 4 5 6 and 4 6 7.
        const int base = static_cast<int>(run.vertices.size());
        // Clamped before the cast because a value beyond 255 does not fit in a Uint8. The fraction
        // is dropped: 0.5 gives 127 and 1.5 gives 255.
        const auto channel = [&](int i)
        { return static_cast<Uint8>(std::clamp(q.tint[i], 0.0f, 1.0f) * 255.0f); };
        const SDL_Color colour{channel(0), channel(1), channel(2), channel(3)};
        for (int i = 0; i < 4; ++i)
            run.vertices.push_back({{q.x[i], q.y[i]}, colour, {q.u[i], q.v[i]}});
        run.indices.insert(run.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The runs were built beforehand, so a timed frame pays for clearing, submitting and
    // presenting, not for sorting quads into batches.
    const auto frame = [&]
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Run& run : runs)
            SDL_RenderGeometry(renderer, run.texture, run.vertices.data(),
                               static_cast<int>(run.vertices.size()), run.indices.data(),
                               static_cast<int>(run.indices.size()));
        SDL_RenderPresent(renderer);
    };
    const double fps = FramesPerSecond(frame, kSampleSeconds, 5);
    std::printf("%f %zu\n", fps, runs.size());
    for (SDL_Texture* texture : textures)
        if (texture)
            SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Runs this program again with `arguments` and reads what it prints into `values`.
bool RunChild(const std::string& self, const std::string& arguments, std::vector<double>& values,
              size_t count)
{
    const std::string command = "'" + self + "' " + arguments;
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return false;
    values.assign(count, 0.0);
    bool read = true;
    // After the first value that cannot be read, the rest are not attempted and stay at 0.
    for (double& value : values)
        read = read && std::fscanf(child, "%lf", &value) == 1;
    // pclose comes first in the condition so that the child is waited for even when reading
    // failed. A nonzero exit rejects the figures although all of them were read.
    return pclose(child) == 0 && read;
}

struct Spread
{
    double median, low, high;
};

// Takes a copy because it sorts. Five samples give the third smallest as the median; an even count
// gives the upper of the middle two. With no samples the result is zeros, which main prints for a
// side that never succeeded.
Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {0.0, 0.0, 0.0};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}
} // namespace

int main(int argc, char** argv)
{
    // The child modes are recognised before the display check and before arguments are taken as
    // level names, and only with the exact argument count that RunChild's callers pass.
    if (argc == 4 && std::string(argv[1]) == "--engine-side")
        return EngineSide(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "--sdl-side")
        return SdlSide(argv[2]);
    if (std::getenv("DISPLAY") == nullptr)
    {
        std::fprintf(stderr, "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"\n");
        return 1;
    }
    std::vector<std::string> levels(kLevels, kLevels + std::size(kLevels));
    if (argc > 1)
        levels.assign(argv + 1, argv + argc);
    // Resolved through /proc, so the children are this same executable however it was started.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The process id keeps two benchmarks running at once from sharing a quad file. The engine
    // child writes it, the SDL child reads it, and it is removed after the last level.
    const fs::path quadFile = fs::temp_directory_path() / ("ravelin-frame-quads-" + std::to_string(getpid()));
    std::printf(
        "frame: each level windowed (%d x %d) after %d frames at 1/60 s, against SDL_Renderer drawing the "
        "frame's quads in order with the same images; median of %d samples of %.0f s, the sides "
        "alternating\n",
        kWidth, kHeight, kSettleFrames, kSamples, kSampleSeconds);
    std::printf("%-18s %7s %24s %24s %6s %16s %20s\n", "level", "quads", "Ravelin fps (min..max)",
                "SDL fps (min..max)", "ratio", "renderer ms", "frame in blits");
    for (const std::string& level : levels)
    {
        if (!fs::exists(fs::path(TOLVARA_SOURCE_DIR) / "Assets/Data/Levels" / level))
        {
            std::printf("%-18s not in Assets/Data/Levels\n", level.c_str());
            continue;
        }
        std::vector<double> ours, theirs, draw, blits, blitMs, engine, sdl;
        std::vector<double> passes[kPasses];
        double quads = 0.0, skipped = 0.0, sdlRuns = 0.0;
        for (int s = 0; s < kSamples; ++s)
        {
            // The engine side goes first in each pair because it writes the quad file that the SDL
            // side then draws.
            if (RunChild(self, "--engine-side '" + level + "' '" + quadFile.string() + "'", engine,
                         kPasses + 5))
            {
                for (size_t p = 0; p < kPasses; ++p)
                    passes[p].push_back(engine[p]);
                // The five figures after the passes: frames a second, renderer ms, blit ms, quads,
                // skipped. For the cost in blits, 500 frames a second is 2 ms a frame, and with a
                // blit of 0.5 ms that makes 4.
                const double* figures = engine.data() + kPasses;
                ours.push_back(figures[0]);
                draw.push_back(figures[1]);
                // The frame's wall time over one blit's.
                blits.push_back((1000.0 / figures[0]) / figures[2]);
                blitMs.push_back(figures[2]);
                quads = figures[3];
                skipped = figures[4];
            }
            if (RunChild(self, "--sdl-side '" + quadFile.string() + "'", sdl, 2))
            {
                theirs.push_back(sdl[0]);
                sdlRuns = sdl[1];
            }
        }
        const Spread a = SpreadOf(ours), b = SpreadOf(theirs), d = SpreadOf(draw), k = SpreadOf(blits);
        std::printf(
            "%-18s %7.0f %8.1f (%6.1f..%6.1f) %8.1f (%6.1f..%6.1f) %6.2f %16.2f %7.2f (%5.2f..%5.2f)\n",
            level.c_str(), quads, a.median, a.low, a.high, b.median, b.low, b.high,
            b.median > 0 ? a.median / b.median : 0.0, d.median, k.median, k.low, k.high);
        if (skipped > 0)
            std::printf("%-18s %.0f quads of images not from files (text) left out of the SDL side\n", "",
                        skipped);
        std::printf("%-18s SDL side: %.0f geometry calls a frame\n", "", sdlRuns);
        std::printf("%-18s passes waited for, ms:", "");
        // Runs over the eight names rather than kPasses, which leaves the three spare figures out
        // of the report.
        for (size_t p = 0; p < kPassNames.size(); ++p)
            std::printf(" %s %.2f", kPassNames[p], SpreadOf(passes[p]).median);
        std::printf("; a blit %.2f\n", SpreadOf(blitMs).median);
    }
    std::error_code error;
    fs::remove(quadFile, error);
    std::printf("ratio = Ravelin fps / SDL fps (medians); frame in blits = Ravelin's frame time over one "
                "full-window blit\n");
    return 0;
}
