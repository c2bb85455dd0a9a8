#include "Showcase.h"

#include "levels/LevelBuilder.h"

#include "core/Serializer.h"
#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "particles/EmitterComponent.h"
#include "physics/RigidBody.h"
#include "resources/ResourceManager.h"

#include <iostream>
#include <set>

namespace content
{
namespace
{
namespace fs = std::filesystem;

// The camera sits at the origin: a 1280 x 720 window shows x from -640 to 640 and y from
// -360 to 360. The backdrop pictures fill that view; tiles, props and figures are drawn
// at whole multiples of their cells (mostly twice or three times) so that they stay crisp.
constexpr float kViewWidth = 1280.0f;
constexpr float kViewHeight = 720.0f;
constexpr float kTile = 64.0f; // a 32-pixel tile drawn twice its size
constexpr float kGroundTop = -232.0f;
constexpr int kGroundColumns = 20;

// Layers: the backdrop far behind, the stage below the particles, the foreground over them.
constexpr uint32_t kSkyLayer = 0;
constexpr uint32_t kFarLayer = 2;
constexpr uint32_t kCreatureLayer = 20;
constexpr uint32_t kStageLayer = 30;
constexpr uint32_t kGroundLayer = 40;
constexpr uint32_t kCrateLayer = 45;
constexpr uint32_t kHeroLayer = 55;
constexpr uint32_t kForegroundLayer = 60;

using levels::Look;
using SceneBuilder = levels::LevelBuilder;

// A box collider of `halfSize` with its rigid body, bouncing by `restitution`.
void AddBox(SceneBuilder& scene, Entity* entity, int32_t state, Vec3 halfSize, float restitution)
{
    scene.AddBox(entity, state, {halfSize.x, halfSize.y});
    entity->GetComponent<RigidBody>()->restitution = restitution;
}

// An audio component with one sound, played by an "audioplayer" from the level start.
void AddLoop(SceneBuilder& scene, Entity* entity, const std::string& sound, float volume)
{
    scene.AddSounds(entity, {{sound, volume}});
    entity->AddComponent("audioplayer");
}

void BuildBackdrop(SceneBuilder& scene)
{
    const Vec3 fullView{kViewWidth, kViewHeight, 1.0f};
    scene.AddSprite("Sky", {}, fullView, {{"SkyDay"}, kSkyLayer});
    scene.AddSprite("Sun", {430.0f, 200.0f, 0.0f}, {96.0f, 96.0f, 1.0f}, {{"Sun"}, kSkyLayer + 1, 0.25f});
    scene.AddSprite("Mountains", {0.0f, 40.0f, 0.0f}, fullView, {{"MountainsFar"}, kFarLayer});
    scene.AddSprite("Hills", {0.0f, -40.0f, 0.0f}, fullView, {{"HillsNear"}, kFarLayer + 1});
    scene.AddSprite("Forest", {0.0f, -80.0f, 0.0f}, fullView, {{"ForestFront"}, kFarLayer + 2});
    scene.AddSprite("Bird", {-380.0f, 190.0f, 0.0f}, {64.0f, 64.0f, 1.0f},
                    {{"BirdFly"}, kCreatureLayer, 0.12f});
    scene.AddSprite("Bird", {-250.0f, 240.0f, 0.0f}, {48.0f, 48.0f, 1.0f},
                    {{"BirdFly"}, kCreatureLayer, 0.15f, true});
}

// One static body under the whole floor; the tiles are its children, so the floor moves
// as one piece in the editor.
void BuildGround(SceneBuilder& scene)
{
    const float depth = kGroundTop + kViewHeight * 0.5f;
    Entity* ground = scene.Add("Ground", {0.0f, kGroundTop - depth * 0.5f, 0.0f});
    AddBox(scene, ground, RigidBody::Static, {kViewWidth * 0.5f, depth * 0.5f, 0.0f}, 0.0f);
    const float left = -kViewWidth * 0.5f + kTile * 0.5f;
    for (int column = 0; column < kGroundColumns; ++column)
    {
        const float x = left + kTile * static_cast<float>(column);
        scene.AddSprite("GroundTile", {x, kGroundTop - kTile * 0.5f, 0.0f}, {kTile, kTile, 1.0f},
                        {{"GroundTopClearToRain"}, kGroundLayer}, ground);
        scene.AddSprite("GroundTile", {x, kGroundTop - kTile * 1.5f, 0.0f}, {kTile, kTile, 1.0f},
                        {{"GroundFill"}, kGroundLayer}, ground);
    }
}

// Two little pyramids of crates: each pair lands side by side and a third crate lands
// across them. The drops are short so that the scene settles within a second of play.
void BuildCrates(SceneBuilder& scene)
{
    const Vec3 drops[] = {
        {-480.0f, -90.0f, 0.0f}, {-410.0f, -30.0f, 0.0f}, {-445.0f, 50.0f, 0.0f},
        {380.0f, -60.0f, 0.0f},  {470.0f, 0.0f, 0.0f},    {425.0f, 90.0f, 0.0f},
    };
    for (const Vec3& drop : drops)
    {
        Entity* crate = scene.AddSprite("Crate", drop, {kTile, kTile, 1.0f}, {{"Crate"}, kCrateLayer});
        AddBox(scene, crate, RigidBody::Dynamic, {kTile * 0.5f, kTile * 0.5f, 0.0f}, 0.1f);
    }
}

// A fountain of glowing motes rising from the totem in a widening cone. Particles draw
// between layers 49 and 50: over the totem, under the floating tiki.
void BuildFountain(SceneBuilder& scene, Vec3 source)
{
    Entity* fountain = scene.Add("Fountain", source);
    EmitterComponent& emitter = scene.AddEmitter(fountain, "ParticleGlow", 400);
    emitter.m_rate = 140.0f;
    emitter.m_life = 1.5f;
    emitter.m_modLife = 1.2f;
    emitter.m_scale = 14.0f;
    emitter.m_modScale = 10.0f;
    emitter.m_defVel = {0.0f, 200.0f, 0.0f};
    emitter.m_modVel = {300.0f, 100.0f, 0.0f};
    emitter.m_modPos = {24.0f, 8.0f, 0.0f};
    // Base plus half the spread stays within 255: channels wrap rather than clamp.
    emitter.m_colour = {240, 200, 110, 220};
    emitter.m_modColour = {30, 60, 60, 40};
}

void BuildStage(SceneBuilder& scene)
{
    // The lit totem stands behind the fountain; the hero, the flowers and the tiki stand
    // in front of it.
    const float totemHeight = 144.0f;
    scene.AddSprite("Totem", {0.0f, kGroundTop + totemHeight * 0.5f, 0.0f}, {96.0f, totemHeight, 1.0f},
                    {{"TotemLit"}, kStageLayer, 0.2f});
    BuildFountain(scene, {0.0f, kGroundTop + totemHeight - 16.0f, 0.0f});
    scene.AddSprite("Torch", {-120.0f, kGroundTop + 32.0f, 0.0f}, {64.0f, 64.0f, 1.0f},
                    {{"Torch"}, kStageLayer, 0.15f});
    scene.AddSprite("Torch", {120.0f, kGroundTop + 32.0f, 0.0f}, {64.0f, 64.0f, 1.0f},
                    {{"Torch"}, kStageLayer, 0.17f});
    scene.AddSprite("Hero", {-220.0f, kGroundTop + 72.0f, 0.0f}, {144.0f, 144.0f, 1.0f},
                    {{"PlayerIdle"}, kHeroLayer, 0.2f});
    for (float x : {-60.0f, 60.0f})
        scene.AddSprite("Flowers", {x, kGroundTop + 32.0f, 0.0f}, {64.0f, 64.0f, 1.0f},
                        {{"Flowers"}, kForegroundLayer, 0.3f});
    scene.AddSprite("Tiki", {80.0f, 50.0f, 0.0f}, {64.0f, 96.0f, 1.0f},
                    {{"TikiFloat"}, kForegroundLayer, 0.18f});
}

void BuildAmbience(SceneBuilder& scene)
{
    Entity* ambience = scene.Add("Ambience", {});
    AddLoop(scene, ambience, "DayLoop", 0.8f);
}

// File stems below `folder` whose extension is one of `extensions`.
std::set<std::string> StemsBelow(const fs::path& folder, const std::set<std::string>& extensions)
{
    std::set<std::string> stems;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && extensions.count(it->path().extension().string()))
            stems.insert(it->path().stem().string());
    return stems;
}

bool AllPresent(const std::set<std::string>& wanted, const std::set<std::string>& present, const char* kind)
{
    bool ok = true;
    for (const std::string& name : wanted)
        if (!present.count(name))
        {
            std::cerr << "showcase: the " << kind << " \"" << name << "\" is missing\n";
            ok = false;
        }
    return ok;
}

// The singletons and name counters this generator uses, fresh at the start (as for a
// level being read) and gone again afterwards, whatever happens.
struct BuilderSystems
{
    BuilderSystems() { ResetEntityGlobals(); }
    ~BuilderSystems()
    {
        FactorySys::DestroyInstance();
        ResourceManager::DestroyInstance();
        Serializer::DestroyInstance();
        ResetEntityGlobals();
    }
};
} // namespace

bool GenerateShowcase(const fs::path& assetsRoot, std::vector<std::string>* written)
{
    BuilderSystems systems;
    SceneBuilder scene;
    Entity* camera = scene.Add("Camera", {});
    camera->AddComponent("camera");
    BuildBackdrop(scene);
    BuildGround(scene);
    BuildStage(scene);
    BuildCrates(scene);
    BuildAmbience(scene);

    const bool present =
        AllPresent(scene.Animations(), StemsBelow(assetsRoot / "Animations", {".xml"}), "animation") &&
        AllPresent(scene.SoundsUsed(), StemsBelow(assetsRoot / "Audio", {".ogg", ".wav", ".mp3", ".flac"}),
                   "sound");
    if (!present)
        return false;
    const fs::path level = assetsRoot / kShowcaseLevel;
    std::error_code error;
    fs::create_directories(level.parent_path(), error);
    if (!FactorySys::Instance()->SaveLevel(level.string()))
        return false;
    if (written)
        *written = {kShowcaseLevel};
    return true;
}
} // namespace content
