#pragma once

#include "core/Vec.h"
#include "scripts/Script.h"

class TransformComponent;

// Parallax: moves its entity by a fraction of the camera's movement, and jumps it
// sideways by 2 capx when the camera has gone more than capx away, so that two copies
// of a repeating picture leapfrog each other between cap0 and cap1. Rate 0 pins the
// entity to the camera. Type name "background"; file element "Background".
class Background : public ScriptClass<Background>
{
public:
    static constexpr const char* kTypeName = "background";

    Background();

    void Init() override;
    void Update(double dt) override;
    // Its settings, read and written by ScriptClass after the frame, in its own element.
    static constexpr const char* kFileElement = "Background";
    static const FieldList<Background>& Fields();

    TransformComponent* m_transform = nullptr;       // the owner's, cached by Init
    TransformComponent* m_cameraTransform = nullptr; // the active camera's, cached by Init
    Vec3 m_prevCamPos{};
    Vec3 m_pivot{};
    float m_rate = 0.0f;
    float m_capx = 1920.0f;
    float m_capy = 1080.0f;
    float m_cap0 = -5000.0f;
    float m_cap1 = 15000.0f;
    float m_cap2 = 400.0f;
    float m_cap3 = -50.0f;
};
