/*
 * Raises and lowers a gate as its plate is pressed and left. Update asks IsPressed every frame and
 * runs Press or Release, which move gate and plate in opposite directions and set both exactly in
 * place at the end of the travel. The ends are derived from the positions Init records, so Init
 * must run with the gate down and the plate up. The flag m_soundPlayed passes between Press and
 * Release so that each change of direction clicks once.
 */
#include "scripts/mechanisms/PressurePlateBehaviour.h"

#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "core/Log.h"
#include "entities/TransformComponent.h"

namespace
{
TransformComponent* TransformOf(Entity* entity)
{
    return entity ? entity->GetComponent<TransformComponent>() : nullptr;
}
} // namespace

PressurePlateBehaviour::PressurePlateBehaviour() : ScriptClass(kTypeName, ScriptKind::PressurePlateBehaviour)
{
}

Entity* PressurePlateBehaviour::Gate() const
{
    if (!m_owner || m_owner->m_children.empty())
        return nullptr;
    // The gate is found by its place in the list, so putting another child in front of it makes
    // that child the gate.
    return m_owner->m_children.front();
}

void PressurePlateBehaviour::Init()
{
    if (const TransformComponent* plate = OwnerTransform())
        m_plateStart = plate->GetPosition();
    if (const TransformComponent* gate = TransformOf(Gate()))
        m_gateStart = gate->GetPosition();
    else
        ReportMissing("has no gate (a first child with a transform)");
}

void PressurePlateBehaviour::Update(double dt)
{
    m_pressed = IsPressed();
    if (m_pressed)
        Press(dt);
    else
        Release(dt);
}

bool PressurePlateBehaviour::IsPressed() const
{
    for (const Entity* other : TouchingEntities())
        if (other->m_tag == "Fireboar" || other->m_name == "Player")
            return true;
    return false;
}

void PressurePlateBehaviour::Press(double dt)
{
    TransformComponent* gate = TransformOf(Gate());
    TransformComponent* plate = OwnerTransform();
    if (!gate || !plate)
        return;
    const float top = m_gateStart.y + kGateRise;
    if (gate->GetPosition().y < top)
    {
        // If the plate carries the gate with it, as the landing order below assumes, the gate
        // gains 900 - 300 = 600 units per second. Its 128 units then take about 0.21 s, in which
        // the plate sinks 300 * 0.21, or about 64.
        gate->Translate2D({0.0f, static_cast<float>(kGateSpeed * dt)});
        plate->Translate2D({0.0f, static_cast<float>(-kPlateSpeed * dt)});
    }
    // Tested again after the step, so an overshoot is corrected within the same frame. With the
    // gate's start at 100 the top is 228, and a gate carried to 232 is set back to 228.
    if (gate->GetPosition().y >= top)
    {
        // The plate is a parent of the gate: it moves first, then the gate lands exactly.
        plate->Translate(Vec3{m_plateStart.x, m_plateStart.y - kPlateSink, 0.0f} - plate->GetPosition());
        gate->Translate(Vec3{m_gateStart.x, top, 0.0f} - gate->GetPosition());
    }
    // The click marks the start of the rise, not the arrival at the top.
    if (!m_soundPlayed)
    {
        Log("PressurePlateBehaviour::Press::" + m_owner->m_name + " raises its gate");
        PlayClick();
        m_soundPlayed = true;
    }
}

void PressurePlateBehaviour::Release(double dt)
{
    TransformComponent* gate = TransformOf(Gate());
    TransformComponent* plate = OwnerTransform();
    if (!gate || !plate)
        return;
    if (gate->GetPosition().y > m_gateStart.y)
    {
        gate->Translate2D({0.0f, static_cast<float>(-kGateSpeed * dt)});
        plate->Translate2D({0.0f, static_cast<float>(kPlateSpeed * dt)});
    }
    // This also holds on every idle frame, which keeps gate and plate pinned to their recorded
    // starts while nobody stands on the plate.
    if (gate->GetPosition().y <= m_gateStart.y)
    {
        plate->Translate(m_plateStart - plate->GetPosition());
        gate->Translate(m_gateStart - gate->GetPosition());
    }
    // Only a release that follows a press clicks; a plate never stepped on stays silent.
    if (m_soundPlayed)
    {
        Log("PressurePlateBehaviour::Release::" + m_owner->m_name + " lowers its gate");
        PlayClick();
        m_soundPlayed = false;
    }
}

void PressurePlateBehaviour::PlayClick() const
{
    AudioComponent* audio = OwnerAudio();
    if (!audio)
    {
        ReportMissing("has no audio component");
        return;
    }
    // Every click is heard: silencing the entry after its first play left the plate mute.
    SoundSys::Instance()->Play(audio, 0);
}
