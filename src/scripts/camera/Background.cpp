/*
 * Scrolls a background picture in proportion to the camera's movement and shifts it sideways so
 * that it keeps covering the view. Init caches the two transforms and the camera's starting
 * position; Update compares the camera with that position, moves the entity and stores the new one
 * for the next frame. Without either transform Update does nothing.
 */
#include "scripts/camera/Background.h"

#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"

Background::Background() : ScriptClass(kTypeName, ScriptKind::Background) {}

void Background::Init()
{
    m_transform = OwnerTransform();
    // Init overwrites the pivot and previous camera position read from the file whenever the
    // transforms exist; otherwise the first Update would see a false camera movement.
    if (m_transform)
        m_pivot = m_transform->GetPosition();
    else
        ReportMissing("has no transform");
    Camera* camera = GraphicsSys::Instance()->ActiveCamera();
    m_cameraTransform = camera ? camera->Transform() : nullptr;
    if (m_cameraTransform)
        m_prevCamPos = m_cameraTransform->GetPosition();
    else
        ReportMissing("starts without an active camera: it stays where it is");
}

void Background::Update(double)
{
    if (!m_cameraTransform || !m_transform)
        return;
    const Vec3 c = m_cameraTransform->GetPosition();
    const Vec3 b = m_transform->GetPosition();
    // Moving by the whole gap puts the entity exactly on the camera, depth included.
    if (m_rate == 0.0f)
    {
        m_transform->Translate({c.x - b.x, c.y - b.y, c.z - b.z});
        return;
    }
    const Vec3 d{c.x - m_prevCamPos.x, c.y - m_prevCamPos.y, c.z - m_prevCamPos.z};
    const float dx = c.x - b.x;
    // With capx 1920 the jump is 3840. A camera at 2000 and a picture at 0 give dx 2000, so the
    // picture lands at 3840 if that is below cap1. The gap is then -1840, within capx, so it does
    // not jump back.
    const float jump = 2.0f * m_capx;
    // capx > 0 keeps a zero or negative capx from jumping on every frame.
    if (m_capx > 0.0f)
    {
        if (dx > m_capx)
        {
            if (b.x + jump < m_cap1)
                m_transform->Translate({jump, 0.0f, 0.0f});
        }
        else if (dx < -m_capx && b.x - jump > m_cap0)
            m_transform->Translate({-jump, 0.0f, 0.0f});
    }
    // Vertical movement gets half the rate and depth follows in full: at rate 0.5, a camera step
    // of 10 right and 4 up moves the picture 5 right and 1 up.
    m_transform->Translate({m_rate * d.x, 0.5f * m_rate * d.y, d.z});
    m_prevCamPos = c;
}

const FieldList<Background>& Background::Fields()
{
    using B = Background;
    static const FieldList<B> list{
        Saved("prevCamPos", &B::m_prevCamPos).VectorRow("Previous Camera Position", "##backgroundprevcam", 2),
        Saved("pivot", &B::m_pivot).VectorRow("Pivot Position", "##backgroundpivot", 2),
        Saved("rate", &B::m_rate).FloatRow("Rate", "##backgroundrate"),
        Saved("capx", &B::m_capx).FloatRow("CapX", "##backgroundcapx"),
        Saved("capy", &B::m_capy).FloatRow("CapY", "##backgroundcapy"),
        Saved("cap0", &B::m_cap0).VectorRow("Cap Array", "##backgroundcap", 2, 4),
        Saved("cap1", &B::m_cap1),
        Saved("cap2", &B::m_cap2),
        Saved("cap3", &B::m_cap3),
    };
    return list;
}
