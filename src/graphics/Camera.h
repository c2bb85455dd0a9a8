#pragma once

#include "entities/GameComponent.h"

// The component that decides what part of the world is shown (type name "camera").
class Camera : public GameComponent
{
public:
    static constexpr const char* kTypeName = "camera";

    Camera() : GameComponent(ComponentKind::Camera, kTypeName) {}
};
