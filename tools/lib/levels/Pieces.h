#pragma once

#include "LevelBuilder.h"

namespace content::levels
{
// Sizes shared by every level, in world units (a 1280 x 720 window shows 1280 x 720 units).
inline constexpr float kTile = 64.0f;
inline constexpr float kViewWidth = 1280.0f;
inline constexpr float kViewHeight = 720.0f;
// The player's box: feet 54 below the transform (where the figure's boots are in its
// 144-unit picture), 26 to either side.
inline constexpr float kPlayerHalfWidth = 26.0f;
inline constexpr float kPlayerFeet = 54.0f;

// Draw order: the backdrop far behind, the stage below the particles (which draw between
// layers 49 and 50), the player and the foreground over them, the interface on top.
namespace layers
{
inline constexpr uint32_t kSky = 0;
inline constexpr uint32_t kFar = 2;
inline constexpr uint32_t kBack = 20;
inline constexpr uint32_t kMechanism = 28;
inline constexpr uint32_t kWater = 32;
inline constexpr uint32_t kGround = 40;
inline constexpr uint32_t kCreature = 45;
inline constexpr uint32_t kPlayer = 55;
inline constexpr uint32_t kFront = 60;
inline constexpr uint32_t kInterface = 80;
inline constexpr uint32_t kMenu = 90;
} // namespace layers

// The recurring pieces of the levels. Each builds the entities the scripts expect (names,
// tags, children, components, sound entries in the order the scripts index them) and, for
// what the player walks on, records the surface in `course` when one is given.
// Hides an entity's picture (its sprite stays, switched off).
void Hide(Entity* entity);
// A menu button under `parent`: its picture (normal and hover frames) on `layer`, its hover box,
// its hover and click sounds and the "button" script of `type`.
Entity* AddButton(LevelBuilder& b, Entity* parent, const std::string& tag, int type,
                  const std::string& animation, Vec3 at, uint32_t layer, bool shown);

class Pieces
{
public:
    Pieces(LevelBuilder& builder, Course* course) : m_b(builder), m_course(course) {}

    // The camera with its limits and its framing of play, carrying rain, snow (when `snow`), the weather
    // indicator and the pause menu so that they stay in view.
    Entity* Camera(Vec3 at, float left, float bottom, float right, float top, bool snow);
    void PauseMenu(Entity* camera);
    // Parallax layers around the camera's start `view`: a sky pinned to the camera,
    // mountains, hills and a forest behind.
    void Backdrop(float left, float right, Vec3 view, float groundTop, const std::string& sky,
                  bool cave = false);
    // The level's ambient sounds: music, day, rain, the clear and rain one-shots, wind, chase music.
    Entity* Weather(const std::string& music);
    Entity* Player(Vec3 feet);
    // Unseen walls just outside the level's two ends, higher than any throw: nothing walks
    // or is thrown out of the level.
    void EdgeWalls(float left, float right);
    // A dark earth wall behind every gap between grounds from `left` to `right`, down to
    // `bottom`: pools and pits are holes in the ground, not windows onto the sky.
    void Underground(float left, float right, float bottom);
    // A hint in the world, centred at (x, y): lines split at '\n', glyphs `size` units high.
    void Sign(float x, float y, const std::string& text, float size = 26.0f);

    // Ground whose body is tagged `tag`: "floor", or "FloorTiles" where the boss is to glide
    // on it. Its tiles are floor tiles either way, which the weather animates.
    void Ground(float left, float right, float top, float depth = 448.0f, const std::string& tag = "floor");
    void Platform(float left, float width, float top);
    void Spikes(float left, float right, float top);
    void Water(float left, float right, float top, float bottom, float displacement);
    void FrozenWater(float left, float right, float top, float bottom);
    // A bridge whose right end starts at `left` and grows by `reach` in the rain.
    void VineBridge(float left, float reach, float top);
    // A vine bridge over a pit of spikes two tiles below it, as wide as the bridge grows.
    void VineBridgeOverSpikes(float left, float reach, float top);
    void Plant(float x, float groundTop);
    void Boar(float x, float groundTop, float patrolLeft, float patrolRight);
    void Bird(float fromX, float toX, float y);
    void Checkpoint(float x, float groundTop);
    void MovingSpike(float x, float ceilingBottom);
    // A plate at `plateX` that raises the gate at `gateX` while someone stands on it.
    void PressurePlate(float plateX, float gateX, float groundTop);
    void Totem(float x, float groundTop);
    void Exit(float x, float groundTop, const std::string& script, bool sound);
    // The boss waits at `x`; it falls at the vine over the pit at `pitLeft`.
    void ChaseBoss(float x, float groundTop, float pitLeft, float pitRight);

private:
    void Record(float left, float right, float top, SurfaceKind kind, float bottom = -1.0e9f);

    struct Span
    {
        float left, right, top;
    };

    LevelBuilder& m_b;
    Course* m_course;
    std::vector<Span> m_grounds;
};
} // namespace content::levels
