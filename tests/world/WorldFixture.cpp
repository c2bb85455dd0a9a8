/*
 * Sets up the small world the tests run in and builds its entities. SetUp starts the engine first,
 * because the Make helpers create entities through FactorySys, and then adds a camera. MakeBox
 * extends Make with a box and a body, and MakeChild and MakeFloor build on those two. The Give
 * helpers add one component each to an entity that already exists.
 */
#include "world/WorldFixture.h"

#include "audio/AudioComponent.h"
#include "audio/TestSounds.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "particles/EmitterComponent.h"
#include "physics/AABB.h"

namespace test
{
void WorldFixture::PrepareAssets(TempAssets& assets)
{
    // The folders named here must match the ones the files are written to below and the level
    // paths the tests use.
    assets.Write("Assets/Configurations/ResourceConfig.xml", R"(<?xml version="1.0"?>
<ResourceConfig>
	<Manager>
		<Archetypes path="Assets/Data/Archetypes" />
		<Audio path="Assets/Audio" />
		<Sprites path="Assets/Sprites" />
		<Animations path="Assets/Animations" />
		<Extra path="Assets/Data/Extra" />
		<Shaders path="Assets/Shaders" />
		<Levels path="Assets/Data/Levels" />
	</Manager>
</ResourceConfig>
)");
    // Any sheet will do: animations only step while their sheet exists.
    std::filesystem::create_directories(assets.Root() / "Assets/Sprites");
    // The copy drops the Props folder and lands directly in Assets/Sprites; GiveSprite refers to
    // this sheet as "Crate".
    std::filesystem::copy_file(std::filesystem::path(TOLVARA_SOURCE_DIR) / "Assets/Sprites/Props/Crate.png",
                               assets.Root() / "Assets/Sprites/Crate.png");
    std::filesystem::create_directories(assets.Root() / "Assets/Audio");
    WriteSoundFile(assets.Root() / "Assets/Audio/Blip.wav", SoundFormat::Wav16, 48000, 1,
                   Sines({440.0}, 48000, 0.1, 0.5f));
    WriteSoundFile(assets.Root() / "Assets/Audio/Hum.wav", SoundFormat::Wav16, 48000, 1,
                   Sines({220.0}, 48000, 20.0, 0.5f));
}

void WorldFixture::SetUp()
{
    EngineFixture::SetUp();
    // A failed start ends SetUp here, and GoogleTest then skips the test body, so no test runs
    // without an engine.
    ASSERT_TRUE(StartEngine());
    SetWeather(Weather::Clear);
    // A camera, so that sprites in view draw and animate as in a level.
    Entity* camera = Make("Camera", {0.0f, 0.0f, 0.0f}, "camera");
    camera->AddComponent("camera");
}

Entity* WorldFixture::Make(const std::string& name, Vec3 position, const std::string& tag)
{
    Entity* entity = FactorySys::Instance()->CreateEntity(name);
    entity->m_tag = tag;
    entity->AddComponent(TransformComponent::kTypeName);
    entity->GetComponent<TransformComponent>()->SetPosition(position.x, position.y, position.z);
    return entity;
}

Entity* WorldFixture::MakeBox(const std::string& name, Vec3 position, Vec2 half, int32_t state,
                              const std::string& tag, bool ghost)
{
    Entity* entity = Make(name, position, tag);
    EXPECT_EQ(entity->AddComponent(AABB::kTypeName), Entity::kAdded);
    auto* box = entity->GetComponent<AABB>();
    // The corners are offsets around the entity's position. MakeFloor relies on this: centre y -50
    // plus half height 50 puts the top at 0.
    box->minPos = {-half.x, -half.y, 0.0f};
    box->maxPos = {half.x, half.y, 0.0f};
    // Body() dereferences the RigidBody without a check, so adding the AABB above has to leave the
    // entity with one.
    RigidBody& body = Body(entity);
    body.state = state;
    body.ghost = ghost;
    return entity;
}

Entity* WorldFixture::MakeChild(Entity* parent, const std::string& name, Vec3 position,
                                const std::string& tag, Vec2 half)
{
    // half.x alone decides whether there is a box, so the default {} gives a bare child. A child
    // with a box is static and a ghost.
    Entity* child = half.x > 0.0f ? MakeBox(name, position, half, RigidBody::Static, tag, true)
                                  : Make(name, position, tag);
    EXPECT_TRUE(parent->AddChild(child));
    child->m_isChild = true;
    return child;
}

void WorldFixture::GiveSprite(Entity* entity, std::initializer_list<uint32_t> frameCounts)
{
    entity->AddComponent(SpriteComponent::kTypeName);
    auto* sprite = entity->GetComponent<SpriteComponent>();
    // Existing animations are dropped so that index 0 is the first count in the list. The names
    // follow the same index: "Test0", "Test1" and so on.
    sprite->m_animations.clear();
    for (uint32_t count : frameCounts)
    {
        Animation animation;
        animation.m_name = "Test" + std::to_string(sprite->m_animations.size());
        animation.m_sheetName = "Crate";
        // The frames start out identical and the loop then gives each its own column: a count of 3
        // gives u values 0, 1 and 2.
        animation.m_frames.assign(count, AnimationFrame{0, 0, count, 1});
        for (uint32_t i = 0; i < count; ++i)
            animation.m_frames[i].u = i;
        animation.m_frameCount = count;
        sprite->m_animations.push_back(animation);
    }
}

void WorldFixture::GiveAudio(Entity* entity, int entries, const std::string& name)
{
    entity->AddComponent(AudioComponent::kTypeName);
    auto* audio = entity->GetComponent<AudioComponent>();
    for (int i = 0; i < entries; ++i)
        audio->AddSound(name);
}

bool WorldFixture::Playing(const Entity* entity, int index)
{
    const auto* audio = entity->GetComponent<AudioComponent>();
    // An entity without audio, or an index past the last channel, counts as not playing instead of
    // failing.
    return audio && index < static_cast<int>(audio->m_channels.size()) &&
           audio->m_channels[index]->IsPlaying();
}

void WorldFixture::GiveEmitter(Entity* entity)
{
    entity->AddComponent(EmitterComponent::kTypeName);
}

Entity* WorldFixture::MakeFloor()
{
    return MakeBox("Floor", {0.0f, -50.0f, 0.0f}, {2000.0f, 50.0f}, RigidBody::Static, "floor");
}

void WorldFixture::Frames(int n) const
{
    // With the fixture's 0.01 s frame, 100 frames advance the world by one second.
    for (int i = 0; i < n; ++i)
        m_engine->RunFrame();
}

Vec3 WorldFixture::Position(const Entity* entity)
{
    return entity->GetComponent<TransformComponent>()->GetPosition();
}
} // namespace test
