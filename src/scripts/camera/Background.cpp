/*
 * Scrolls a picture by a share of each camera step. Init caches both transforms and the camera's
 * starting point; Update measures the step from m_prevCamPos, moves the entity and stores the new
 * point for the next frame. The active camera is looked up in Init alone, so a later switch is not
 * followed.
 */
#include "scripts/camera/Background.h"

#include "entities/TransformComponent.h"
#include "entities/XmlValues.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSys.h"

Background::Background() : ScriptClass(kTypeName, ScriptKind::Background) {}

void Background::Init()
{
    m_transform = OwnerTransform();
    if (m_transform)
        m_pivot = m_transform->GetPosition();
    else
        ReportMissing("has no transform");
    Camera* camera = GraphicsSys::Instance()->ActiveCamera();
    m_cameraTransform = camera ? camera->Transform() : nullptr;
    // Replaces the point read from the file; otherwise the first Update would take the distance
    // from it as a camera step.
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
    if (m_rate == 0.0f)
    {
        m_transform->Translate({c.x - b.x, c.y - b.y, c.z - b.z});
        return;
    }
    const Vec3 d{c.x - m_prevCamPos.x, c.y - m_prevCamPos.y, c.z - m_prevCamPos.z};
    const float dx = c.x - b.x;
    const float jump = 2.0f * m_capx;
    // capx > 0 keeps a zero or negative capx from jumping on every frame.
    if (m_capx > 0.0f)
    {
        // With capx 1920, the entity at 0 and the camera at 2000, the jump of 3840 leaves the
        // camera 1840 behind, inside capx, so it does not jump straight back.
        if (dx > m_capx)
        {
            if (b.x + jump < m_cap1)
                m_transform->Translate({jump, 0.0f, 0.0f});
        }
        else if (dx < -m_capx && b.x - jump > m_cap0)
            m_transform->Translate({-jump, 0.0f, 0.0f});
    }
    // At rate 0.5 a camera step of 10 right and 10 up moves the entity 5 right and 2.5 up. Depth
    // follows in full, keeping the distance to the camera.
    m_transform->Translate({m_rate * d.x, 0.5f * m_rate * d.y, d.z});
    m_prevCamPos = c;
}

void Background::Deserialize(pugi::xml_node component)
{
    Script::Deserialize(component);
    // A missing element gives an empty pugixml node, so the reads still run and overwrite the
    // defaults with what the helpers return.
    const pugi::xml_node element = component.child("Background");
    m_rate = ReadFloat(element.attribute("rate"));
    m_capx = ReadFloat(element.attribute("capx"));
    m_capy = ReadFloat(element.attribute("capy"));
    m_cap0 = ReadFloat(element.attribute("cap0"));
    m_cap1 = ReadFloat(element.attribute("cap1"));
    m_cap2 = ReadFloat(element.attribute("cap2"));
    m_cap3 = ReadFloat(element.attribute("cap3"));
    m_prevCamPos = ReadVec3(element.child("prevCamPos"));
    m_pivot = ReadVec3(element.child("pivot"));
}

void Background::Serialize(pugi::xml_node parent) const
{
    pugi::xml_node element = AppendComponentElement(parent).append_child("Background");
    WriteFloat(element.append_attribute("rate"), m_rate);
    WriteFloat(element.append_attribute("capx"), m_capx);
    WriteFloat(element.append_attribute("capy"), m_capy);
    WriteFloat(element.append_attribute("cap0"), m_cap0);
    WriteFloat(element.append_attribute("cap1"), m_cap1);
    WriteFloat(element.append_attribute("cap2"), m_cap2);
    WriteFloat(element.append_attribute("cap3"), m_cap3);
    WriteVec3(element.append_child("prevCamPos"), m_prevCamPos);
    WriteVec3(element.append_child("pivot"), m_pivot);
}
