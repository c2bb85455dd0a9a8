#pragma once

#include "core/Colour.h"
#include "core/Vec.h"
#include "entities/Entity.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"
#include "graphics/SpriteComponent.h"
#include "support/TempAssets.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace test
{
// Colours the drawing tests paint with and read back.
inline const Colour kBlack{0, 0, 0, 255};
inline const Colour kRed{255, 0, 0, 255};
inline const Colour kGreen{0, 255, 0, 255};
inline const Colour kBlue{0, 0, 255, 255};
inline const Colour kWhite{255, 255, 255, 255};

// Files below an Assets tree: a sheet image of `columns` x `rows` cells of `cellSize`
// pixels (cell (c, r) filled with colours[r * columns + c]), the same from raw RGBA
// pixels (row 0 at the top), and an animation file with one frame per cell listed.
void WriteSheet(const TempAssets& assets, const std::string& name, int columns, int rows, int cellSize,
                const std::vector<Colour>& colours);
void WriteImage(const TempAssets& assets, const std::string& name, int width, int height,
                const std::vector<Colour>& pixels);
void WriteAnimation(const TempAssets& assets, const std::string& name, const std::string& sheet,
                    const std::vector<AnimationFrame>& frames);

// A renderer on a fresh process state with entities made by the test, their sprite
// sheets and animations in a temporary Assets tree, and the game's shader sources.
// Headless; GlGraphicsTest runs the same on a real GL context.
class GraphicsWorld : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool WantsGL() const { return false; }

    GraphicsSys* Graphics() const { return GraphicsSys::Instance(); }
    // An attached entity with a transform at `position` of `scale` (world units).
    Entity* Spawn(const std::string& name, Vec3 position = {}, Vec3 scale = {128.0f, 128.0f, 1.0f});
    // Spawn with a sprite showing `animations` (names of animation resources) on `layer`.
    SpriteComponent* SpawnSprite(const std::string& name, Vec3 position, Vec3 scale,
                                 const std::vector<std::string>& animations, uint32_t layer = 10);
    // An entity with a camera at `position` and `scale`, made active.
    Camera* SpawnCamera(Vec3 position = {}, float scale = 1.0f);

    // The writers above, into this test's Assets tree.
    void WriteSheet(const std::string& name, int columns, int rows, int cellSize,
                    const std::vector<Colour>& colours)
    {
        test::WriteSheet(*m_assets, name, columns, rows, cellSize, colours);
    }
    void WriteImage(const std::string& name, int width, int height, const std::vector<Colour>& pixels)
    {
        test::WriteImage(*m_assets, name, width, height, pixels);
    }
    void WriteAnimation(const std::string& name, const std::string& sheet,
                        const std::vector<AnimationFrame>& frames)
    {
        test::WriteAnimation(*m_assets, name, sheet, frames);
    }
    // Registers the shader sources and everything written so far with the resource manager.
    void LoadResources();

    std::unique_ptr<TempAssets> m_assets;
    std::vector<std::unique_ptr<Entity>> m_entities;
};

// GraphicsWorld on a hidden 1280 x 720 window with a GL 3.3 core context; the tests are
// skipped when there is no display.
class GlGraphicsTest : public GraphicsWorld
{
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override;
    void TearDown() override;
    bool WantsGL() const override { return true; }

    // The window pixel at (x, y), counted from the top left as the window shows it.
    Colour WindowPixel(int x, int y) const;
    // A world point's window pixel for the active camera (centre of the window at the camera).
    Colour PixelAtWorld(float x, float y) const;
    // The whole window, bottom row first.
    std::vector<uint8_t> ReadWindow() const;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
};

// Channels within `tolerance` of each other (filtering and blending round).
::testing::AssertionResult ColourNear(const Colour& actual, const Colour& expected, int tolerance = 2);
} // namespace test
