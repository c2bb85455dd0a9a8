#pragma once

#include "core/Vec.h"
#include "support/EngineFixture.h"

#include <string>

class Camera;
class Entity;

namespace test
{
// A headless engine on an empty level, where tests make entities by hand.
class CameraWorld : public EngineFixture
{
protected:
    void SetUp() override;

    // A live entity with a transform at `at`.
    static Entity* Make(const std::string& name, const Vec3& at, const Vec2& scale = {1.0f, 1.0f});
    // A live entity with a camera and the script `script`, made the active camera.
    static Entity* MakeCamera(const std::string& script, const Vec3& at);
    static Vec3 At(const Entity* entity);
};
} // namespace test
