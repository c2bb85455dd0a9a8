#pragma once

#include "core/Vec.h"
#include "entities/Entity.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"
#include "support/EngineFixture.h"

#include <string>

namespace test
{
// A headless engine at 0.01 s a frame on an empty level, with helpers that build the
// pieces of a small test level through the engine's own classes and then start it.
class WorldFixture : public EngineFixture
{
protected:
    static constexpr double kFrame = 0.01;
    double FrameSeconds() const override { return kFrame; }
    void SetUp() override;
    // A resource configuration and two sounds: "Blip" (0.1 s) and "Hum" (20 s).
    void PrepareAssets(TempAssets& assets) override;

    // A live entity at `position` with a transform only.
    Entity* Make(const std::string& name, Vec3 position, const std::string& tag = "None");
    // A live entity with a box of half size `half` and a body in `state`.
    Entity* MakeBox(const std::string& name, Vec3 position, Vec2 half, int32_t state = RigidBody::Static,
                    const std::string& tag = "None", bool ghost = false);
    // A child of `parent`, placed at `position` (world units), with a box when `half` is set.
    Entity* MakeChild(Entity* parent, const std::string& name, Vec3 position, const std::string& tag,
                      Vec2 half = {});
    // A sprite whose animations have the given frame counts (cells of an empty sheet).
    static void GiveSprite(Entity* entity, std::initializer_list<uint32_t> frameCounts);
    // An audio component with `entries` entries, each a play of the sound `name`.
    static void GiveAudio(Entity* entity, int entries, const std::string& name = "Hum");
    // Whether the owner's sound entry `index` is playing.
    static bool Playing(const Entity* entity, int index);
    static void GiveEmitter(Entity* entity);
    // A floor under x in [-2000, 2000] whose top is at y = 0.
    Entity* MakeFloor();

    template <class T> T* AddScript(Entity* entity)
    {
        EXPECT_EQ(entity->AddComponent(T::kTypeName), Entity::kAdded) << T::kTypeName;
        return entity->GetComponent<T>();
    }

    // The level start: every script's Init, as a level load gives it.
    void StartLevel() const { Logic()->Init(); }
    void Frames(int n) const;
    // Sets the weather as the weather keys do.
    static void SetWeather(uint8_t weather) { Logic()->SetWeather(weather); }

    static GameLogic* Logic() { return GameLogic::Instance(); }
    static Vec3 Position(const Entity* entity);
    static RigidBody& Body(const Entity* entity) { return *entity->GetComponent<RigidBody>(); }
};
} // namespace test
