/*
 * Moves water between two heights that Init derives from the owner's starting y. Each Update steps
 * towards the lower one in Clear and the upper one in Rain, and otherwise leaves the water alone.
 */
#include "scripts/mechanisms/WaterBehaviour.h"

#include "core/Log.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "scripts/GameLogic.h"

WaterBehaviour::WaterBehaviour() : ScriptClass(kTypeName, ScriptKind::WaterBehaviour) {}

void WaterBehaviour::Init()
{
    if (const TransformComponent* transform = OwnerTransform())
        m_topY = transform->GetPosition().y;
    else
        ReportMissing("has no transform");
    // A start at 300 with a displacement of 120 gives a low mark of 180; later changes to the
    // displacement count only after another Init.
    m_lowY = m_topY - m_displacement;
}

void WaterBehaviour::Update(double dt)
{
    TransformComponent* transform = OwnerTransform();
    if (!transform)
        return;
    const float y = transform->GetPosition().y;
    const float step = static_cast<float>(kSpeed * dt);
    // A step may pass the bound; the next frame puts the water back onto it.
    switch (GameLogic::Instance()->GetWeather())
    {
    case Weather::Clear:
        if (y <= m_lowY && y != m_lowY)
            Log("WaterBehaviour::Update::" + m_owner->m_name + " down at " + LogUnits(m_lowY));
        // With the low mark at 180, a step of 2 from 181 ends at 179, and the next frame adds 1.
        // From then on the difference is 0 and the water rests.
        transform->Translate2D({0.0f, y > m_lowY ? -step : m_lowY - y});
        break;
    case Weather::Rain:
        transform->Translate2D({0.0f, y < m_topY ? step : m_topY - y});
        break;
    default:
        break;
    }
}

const FieldList<WaterBehaviour>& WaterBehaviour::Fields()
{
    // The depth sits beside the "Active" flag, on the frame's "enabled" element.
    static const FieldList<WaterBehaviour> list{
        Saved("displacement", &WaterBehaviour::m_displacement)
            .In("enabled")
            .FloatRow("Displacement", "##displacement"),
    };
    return list;
}
