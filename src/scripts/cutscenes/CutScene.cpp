/*
 * Runs one image through four phases in a fixed order, with m_phase choosing the step and m_timer
 * counting down at the end of each Update. Delay and Stay end when the timer runs out, whereas
 * Grow ends when the scale arrives. FadeOut is the last phase and lowers m_alpha to 0. The steps
 * change m_alpha, and ApplyAlpha carries it to the sprite.
 */
#include "scripts/cutscenes/CutScene.h"

#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "platform/Cursor.h"

#include <algorithm>

namespace
{
// Whether `value` has reached `end` coming from `start`; an axis that does not change
// never decides.
bool Reached(float value, float start, float end)
{
    // The comparison follows the direction of change, so shrinking works too: from 200 to 100, a
    // value of 90 has arrived.
    if (end > start)
        return value >= end;
    if (end < start)
        return value <= end;
    return false;
}

} // namespace

CutScene::CutScene() : ScriptClass(kTypeName, ScriptKind::CutScene) {}

void CutScene::Init()
{
    if (auto* transform = OwnerTransform())
        transform->m_scale = m_startScale;
    else
        ReportMissing("has no transform: its image cannot grow");
    if (!OwnerSprite())
        ReportMissing("has no sprite: nothing to show");
    m_phase = Delay;
    m_timer = m_delayTime;
    m_alpha = 0.0f;
    ApplyAlpha();
    platform::ShowCursor(false);
}

void CutScene::Update(double dt)
{
    const float fdt = static_cast<float>(dt);
    switch (m_phase)
    {
    case Delay:
        StepDelay();
        break;
    case Grow:
        StepGrow(fdt);
        break;
    case Stay:
        if (m_timer <= 0.0f)
        {
            m_phase = FadeOut;
            m_timer = m_outTime;
        }
        break;
    case FadeOut:
        StepFadeOut(fdt);
        break;
    default:
        break;
    }
    m_timer -= fdt;
}

void CutScene::StepDelay()
{
    // Stays below 4 of 255 until the timer runs out: a delay of 6 gives 4 - 3 = 1 at half time,
    // and a delay of 10 gives negative values, then 0. The jump to 255 comes with the change to
    // Grow.
    m_alpha = m_delayTime - m_timer < 4.0f ? 4.0f - m_timer : 0.0f;
    ApplyAlpha();
    if (m_timer <= 0.0f)
    {
        m_timer = m_inTime;
        m_phase = Grow;
        m_alpha = 255.0f;
        ApplyAlpha();
    }
}

void CutScene::StepGrow(float dt)
{
    TransformComponent* transform = OwnerTransform();
    if (!transform || m_inTime <= 0.0f)
    {
        FinishGrow();
        return;
    }
    Vec3& scale = transform->m_scale;
    // Adds an equal share per frame: from 128 to 256 over 2 s, a frame of 0.5 s adds 128 * 0.25 =
    // 32, so four frames arrive.
    scale = scale + (m_endScale - m_startScale) * (dt / m_inTime);
    // The first of x and y to arrive ends the growth; z is not asked. Equal sizes need their own
    // test, since Reached is false for an unchanging axis and the phase would never end. Such an
    // image moves on at its first Grow step, whatever m_inTime is.
    const bool grown = Reached(scale.x, m_startScale.x, m_endScale.x) ||
                       Reached(scale.y, m_startScale.y, m_endScale.y) ||
                       (m_startScale.x == m_endScale.x && m_startScale.y == m_endScale.y);
    if (grown)
        FinishGrow();
}

void CutScene::FinishGrow()
{
    // Sets the exact end size, which removes any overshoot of the last step.
    if (auto* transform = OwnerTransform())
        transform->m_scale = m_endScale;
    m_phase = Stay;
    m_timer = m_stayTime;
}

void CutScene::StepFadeOut(float dt)
{
    // With m_outTime 2, a frame of 0.5 s takes off 63.75, so 255 is gone after four frames.
    m_alpha = m_outTime > 0.0f ? std::max(0.0f, m_alpha - 255.0f / m_outTime * dt) : 0.0f;
    ApplyAlpha();
}

void CutScene::ApplyAlpha()
{
    // Clamped so that an early delay value below 0 cannot wrap round to full opacity.
    if (auto* sprite = OwnerSprite())
        sprite->m_colour.a = static_cast<uint8_t>(std::clamp(m_alpha, 0.0f, 255.0f));
}

// The image's two sizes carry the editor's old labels: "Start Position" is the size it grows from.
const FieldList<CutScene>& CutScene::Fields()
{
    using C = CutScene;
    static const FieldList<C> list{
        Saved("delayTime", &C::m_delayTime),
        Saved("startScale", &C::m_startScale)
            .OrDefaultElement()
            .VectorRow("Start Position", "##cinstartpos", 3),
        Saved("endScale", &C::m_endScale).OrDefaultElement().VectorRow("End Position", "##cinendpos", 3),
        Saved("inTime", &C::m_inTime).FloatRow("inTime", "##cinintime"),
        Saved("stayTime", &C::m_stayTime).FloatRow("stayTime", "##cinstaytime"),
        Saved("outTime", &C::m_outTime).FloatRow("outTime", "##cinouttime"),
    };
    return list;
}
