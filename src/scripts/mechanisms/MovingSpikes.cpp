/*
 * Drives spikes through a cycle of waiting, extending, waiting and retracting along y. Update
 * counts m_timer down, and once it has run out calls Extend or Retract each frame until that phase
 * reports its end; then it restarts the wait and flips m_retracting. Distances are measured from
 * the position Init stores, so Init has to run while the spikes are at rest.
 */
#include "scripts/mechanisms/MovingSpikes.h"

#include "core/Log.h"
#include "entities/TransformComponent.h"

MovingSpikes::MovingSpikes() : ScriptClass(kTypeName, ScriptKind::MovingSpikes) {}

std::unique_ptr<GameComponent> MovingSpikes::Clone(Entity* owner, bool registerWithLogic) const
{
    // Only the enabled flag is carried over; the copy has no transform or start position of its
    // own until Init runs for its new owner.
    auto copy = std::make_unique<MovingSpikes>();
    copy->m_enabled = m_enabled;
    return Adopt(std::move(copy), owner, registerWithLogic);
}

void MovingSpikes::Init()
{
    m_timer = m_interval;
    m_retracting = false;
    m_transform = OwnerTransform();
    if (m_transform)
        m_startPosition = m_transform->GetPosition();
    else
        ReportMissing("has no transform");
    m_audio = OwnerAudio();
    m_soundPlayed = false;
}

void MovingSpikes::Update(double dt)
{
    m_timer -= static_cast<float>(dt);
    if (m_timer > 0.0f)
        return;
    if (!m_transform || m_transform != OwnerTransform())
    {
        if (!OwnerTransform())
            return;
        // A missing or replaced transform restarts the whole cycle: the owner's present position
        // becomes the start and a full interval passes before the first move.
        Init();
        return;
    }
    const float y = m_transform->GetPosition().y;
    // A phase reports its end only on a frame that begins at or past it, so the flip comes one
    // frame after the last movement.
    const bool stillMoving =
        m_retracting ? Retract(y, static_cast<float>(dt)) : Extend(y, static_cast<float>(dt));
    if (stillMoving)
        return;
    m_timer = m_interval;
    m_soundPlayed = false;
    m_retracting = !m_retracting;
    // The flag has already been flipped, so true here means that the way out has just finished.
    if (m_owner->m_tag == "MovingSpike_Top" || m_owner->m_tag == "MovingSpike_Bot")
        Log("MovingSpikes::Update::" + m_owner->m_name + (m_retracting ? " out" : " in") + " at y " +
            std::to_string(m_transform->GetPosition().y - m_startPosition.y));
}

bool MovingSpikes::Extend(float y, float dt)
{
    const float start = m_startPosition.y;
    if (m_owner->m_tag == "MovingSpike_Top")
    {
        if (y <= start - kReach)
            return false;
        m_transform->Translate2D({0.0f, -kOutSpeed * dt});
        const float now = m_transform->GetPosition().y;
        // Pulls an overshoot back onto the end. With start 500 the end is 420: from 424 a frame of
        // 1/60 s moves 6.4 down to 417.6, and this adds 2.4.
        if (now <= start - kReach)
            m_transform->Translate2D({0.0f, (start - kReach) - now});
    }
    else if (m_owner->m_tag == "MovingSpike_Bot")
    {
        if (y >= start + kReach)
            return false;
        m_transform->Translate2D({0.0f, kOutSpeed * dt});
    }
    else
        return false;
    PlayOnce(kSoundOut);
    return true;
}

bool MovingSpikes::Retract(float y, float dt)
{
    const float start = m_startPosition.y;
    if (m_owner->m_tag == "MovingSpike_Top")
    {
        if (y >= start)
            return false;
        m_transform->Translate2D({0.0f, kInSpeed * dt});
        const float now = m_transform->GetPosition().y;
        if (now >= start)
            m_transform->Translate2D({0.0f, start - now});
    }
    else if (m_owner->m_tag == "MovingSpike_Bot")
    {
        if (y <= start)
            return false;
        m_transform->Translate2D({0.0f, -kInSpeed * dt});
    }
    else
        return false;
    PlayOnce(kSoundIn);
    return true;
}

// Called on every moving frame; the flag limits it to one sound per phase, and Update clears it
// when the phase ends.
void MovingSpikes::PlayOnce(int32_t index)
{
    if (m_soundPlayed)
        return;
    PlaySound(index);
    m_soundPlayed = true;
}
