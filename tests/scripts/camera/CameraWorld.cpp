/*
 * Starts the engine for the camera tests and builds their entities: each gets a transform, and the
 * camera also a view that is made the active one.
 */
#include "scripts/camera/CameraWorld.h"

#include "entities/Entity.h"
#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"

namespace test
{
void CameraWorld::SetUp()
{
    EngineFixture::SetUp();
    // A failed start ends the set-up as a fatal failure, and GoogleTest then skips the test body.
    ASSERT_TRUE(StartEngine());
}

Entity* CameraWorld::Make(const std::string& name, const Vec3& at, const Vec2& scale)
{
    Entity* entity = FactorySys::Instance()->CreateEntity(name);
    // Adds a transform only if the new entity does not have one yet.
    if (!entity->GetComponent<TransformComponent>())
        entity->AddComponent(TransformComponent::kTypeName);
    auto* transform = entity->GetComponent<TransformComponent>();
    transform->SetPosition(at.x, at.y, at.z);
    transform->m_scale = {scale.x, scale.y, 0.0f};
    return entity;
}

Entity* CameraWorld::MakeCamera(const std::string& script, const Vec3& at)
{
    Entity* entity = Make("Camera", at);
    entity->AddComponent(Camera::kTypeName);
    if (!script.empty())
        entity->AddComponent(script);
    GraphicsSys::Instance()->SetActiveCamera(entity->GetComponent<Camera>());
    return entity;
}

Vec3 CameraWorld::At(const Entity* entity)
{
    // The entity must have a transform, as the result is not checked.
    return entity->GetComponent<TransformComponent>()->GetPosition();
}
} // namespace test
