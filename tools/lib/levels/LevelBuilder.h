#pragma once

#include "core/Vec.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class Entity;
class EmitterComponent;

namespace content::levels
{
// How a surface the player can stand on or swim in behaves, for the reach check.
enum class SurfaceKind
{
    Solid,  // ground, platforms, bridges at the end they are driven to
    Water,  // the player swims up to its top and strokes out of it
    Ice,    // frozen water: solid only while it snows
    Bounce, // a boar's patrol: in the rain it throws the player high into the air
};

// The top edge of something the player moves along.
struct Surface
{
    float left, right, top;
    SurfaceKind kind;
    float bottom = -1.0e9f; // the underside, for what the player walks beneath
};

// What a playable level asks of the player: where it starts, what it can stand on, where
// it has to get to, and whether snow can be called.
struct Course
{
    std::string level;
    Vec3 start{};
    std::vector<Surface> surfaces;
    Vec3 exitCentre{};
    Vec3 exitHalfSize{};
    bool snowAllowed = false;
};

struct Look
{
    std::vector<std::string> animations;
    uint32_t layer = 10;
    float timePerFrame = 0.0f; // 0: a still picture
    bool flipped = false;
};

// One sound entry of an audio component.
struct Sound
{
    std::string name;
    float volume = 1.0f;
};

// Builds detached entities into the factory's list through the engine's own classes (no
// system runs) and remembers the resources they name. Scripts are added by their registered
// name and read their settings from the same XML the level reader would give them; a script
// this build does not register is skipped and listed in MissingScripts().
class LevelBuilder
{
public:
    Entity* Add(const std::string& name, Vec3 position, Vec3 scale = {1.0f, 1.0f, 1.0f},
                Entity* parent = nullptr, const std::string& tag = "");
    Entity* AddSprite(const std::string& name, Vec3 position, Vec3 scale, const Look& look,
                      Entity* parent = nullptr, const std::string& tag = "");
    void SetLook(Entity* entity, const Look& look);

    // A box collider of half size `half` centred on the transform, with its rigid body.
    // Ghost boxes are triggers: they report contacts and push nothing.
    void AddBox(Entity* entity, int32_t state, Vec2 half, bool ghost = false, Vec2 offset = {});
    void AddSounds(Entity* entity, const std::vector<Sound>& sounds);
    EmitterComponent& AddEmitter(Entity* entity, const std::string& animation, uint32_t maxParticles);

    // `settings` is the component element's content after the "comp_type" attribute, for
    // example `<enabled comp_enabled="true"/><Button type="3"/>`; empty gives the enabled frame.
    void AddScript(Entity* entity, const std::string& typeName, const std::string& settings = "");

    void NameAnimation(const std::string& name) { m_animations.insert(name); }
    const std::set<std::string>& Animations() const { return m_animations; }
    const std::set<std::string>& SoundsUsed() const { return m_sounds; }
    const std::set<std::string>& MissingScripts() const { return m_missingScripts; }
    std::set<std::string>& Tags() { return m_tags; }

private:
    std::set<std::string> m_animations;
    std::set<std::string> m_sounds;
    std::set<std::string> m_missingScripts;
    std::set<std::string> m_tags;
};
} // namespace content::levels
