/*
 * Moves a bridge between a home and a target position according to the weather, once a key has
 * activated it. Update deals with pausing first, then activation, then the cached transform, and
 * only then lets the weather choose between Move towards the target, Move back home, or standing
 * still. Move asks UpdateMoving whether there is way left and uses m_soundStarted to tell the
 * first frame of a run from the later ones. That flag also decides whether there is a moving sound
 * to pause or resume.
 */
#include "scripts/mechanisms/VineBridgeBehaviour.h"

#include "audio/AudioComponent.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "entities/FieldList.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "scripts/GameLogic.h"

namespace
{
float Sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// h is the home and t the target coordinate: whether p is still short of the end the
// bridge is heading for.
bool ShortOfEnd(float p, float h, float t, bool back)
{
    // With home 0 and target -200 the second return applies: growing goes on while p > -200 and
    // retracting while p < 0. Equal coordinates take this branch and give false at home in both
    // directions.
    if (h <= t)
        return back ? p > h : p < t;
    return back ? p < h : p > t;
}
} // namespace

VineBridgeBehaviour::VineBridgeBehaviour() : ScriptClass(kTypeName, ScriptKind::VineBridgeBehaviour) {}

void VineBridgeBehaviour::Init()
{
    m_transform = OwnerTransform();
    if (m_transform)
    {
        m_homePosition = m_transform->GetPosition();
        // The target is fixed here, so a distance changed later does not shift it until Init runs
        // again.
        m_targetPosition = m_homePosition + Vec3{m_x_move_distance, m_y_move_distance, 0.0f};
    }
    m_audio = OwnerAudio();
    m_soundStarted = false;
    m_sprite = OwnerSprite();
    if (!m_sprite)
        ReportMissing("has no sprite");
}

bool VineBridgeBehaviour::Cached() const
{
    return m_transform && m_transform == OwnerTransform();
}

void VineBridgeBehaviour::Update(double dt)
{
    // '1' only counts while the bridge is still waiting; '2' and '3' always do.
    if ((KeyDown('1') && !m_activated) || KeyDown('2') || KeyDown('3'))
        m_activated = true;
    if (g_paused)
    {
        // The pause is handled before the return because the frame's other work is skipped, and
        // the loop would otherwise sound on through the pause.
        if (m_soundStarted)
            PauseMovingSound(true);
        return;
    }
    if (m_soundStarted)
        PauseMovingSound(false);
    if (!m_activated)
        return;
    if (!Cached())
    {
        // Play started without an Init for this owner (or the transform was replaced).
        if (!OwnerTransform())
        {
            ReportMissing("has no transform");
            return;
        }
        // Init takes the bridge's present position as home, so this must happen before the first
        // movement.
        Init();
    }
    m_sprite = OwnerSprite(); // the editor may have removed it since Init
    switch (GameLogic::Instance()->GetWeather())
    {
    case Weather::Clear:
        Move(dt, true);
        break;
    case Weather::Rain:
        Move(dt, false);
        break;
    default:
        StopSound(kSoundMoving);
        // Dropping the flag ends the run, so when Snow passes the bridge begins a new one with its
        // start sound and animation.
        m_soundStarted = false;
        if (m_sprite && m_sprite->m_animating)
            SetAnimating(false);
        break;
    }
}

void VineBridgeBehaviour::UpdateMoving(bool back)
{
    const Vec3 p = m_transform->GetPosition();
    // A non-zero x distance decides alone, and y is consulted only when x is 0. If both are 0,
    // m_moving stays as it was.
    if (m_x_move_distance != 0.0f)
        m_moving = ShortOfEnd(p.x, m_homePosition.x, m_targetPosition.x, back);
    else if (m_y_move_distance != 0.0f)
        m_moving = ShortOfEnd(p.y, m_homePosition.y, m_targetPosition.y, back);
}

void VineBridgeBehaviour::Move(double dt, bool back)
{
    UpdateMoving(back);
    if (m_moving)
    {
        if (!m_soundStarted)
        {
            Log("VineBridgeBehaviour::Move::" + m_owner->m_name + (back ? " retracts" : " grows"));
            PlaySound(kSoundStart);
            m_soundStarted = true;
            // Sprites are switched on only at the start of a run; every later frame just asks for
            // the moving sound.
            SetAnimating(true);
        }
        else
            PlaySound(kSoundMoving, -1);
        // At movespeed 0.5 and dt 0.02 the step is 100 * 0.5 * 0.02 = 1 unit, or -1 when
        // retracting. Sign then points it: an x distance of -200 turns growth into a step of -1 in
        // x.
        const float step = static_cast<float>(kSpeedUnit * m_movespeed * dt) * (back ? -1.0f : 1.0f);
        // There is no snap at either end: the bridge stops on the first frame past it.
        m_transform->Translate2D({step * Sign(m_x_move_distance), step * Sign(m_y_move_distance)});
        return;
    }
    // A bridge already at rest at its end leaves here each frame, so the stop sound and the log
    // line come once per run.
    if (!m_soundStarted)
        return;
    const Vec3 p = m_transform->GetPosition();
    Log("VineBridgeBehaviour::Move::" + m_owner->m_name + " stops at x " + LogUnits(p.x) + " y " +
        LogUnits(p.y));
    StopSound(kSoundMoving);
    PlaySound(kSoundStop);
    m_soundStarted = false;
    if (m_sprite && m_sprite->m_animating)
        SetAnimating(false);
}

void VineBridgeBehaviour::SetAnimating(bool animating) const
{
    if (m_sprite)
        m_sprite->m_animating = animating;
    // The animation state is passed on to the direct children as well, except those tagged
    // "FloorTiles".
    for (Entity* child : m_owner->m_children)
        if (child->m_tag != "FloorTiles")
            if (auto* sprite = child->GetComponent<SpriteComponent>())
                sprite->m_animating = animating;
}

void VineBridgeBehaviour::PauseMovingSound(bool paused) const
{
    // The size test guards the index: the moving sound is entry 1, so an audio component with
    // fewer than two channels is passed over.
    if (AudioComponent* audio = OwnerAudio();
        audio && kSoundMoving < static_cast<int32_t>(audio->m_channels.size()))
        audio->m_channels[kSoundMoving]->channel.setPaused(paused);
}

void VineBridgeBehaviour::Exit()
{
    // Leaving in the middle of a run would otherwise let the moving loop play on.
    for (int32_t i : {kSoundStart, kSoundMoving, kSoundStop})
        if (SoundPlaying(i))
            StopSound(i);
}

const FieldList<VineBridgeBehaviour>& VineBridgeBehaviour::Fields()
{
    using V = VineBridgeBehaviour;
    // The first three settings do not steer the bridge; its direction comes from the signs of the
    // two distances.
    static const FieldList<V> list{
        Saved("isvertical", &V::m_isvertical).CheckRow("Vertical?", "##vorh"),
        Saved("verticalDirection", &V::m_verticalDirection).IntRow("Up(0) or Down(1):", "##Updown"),
        Saved("horizontalDirection", &V::m_horizontalDirection).IntRow("Right(0) or Left(1):", "##LeftRight"),
        Saved("x_move_distance", &V::m_x_move_distance).FloatRow("Move X by:", "##xdistance"),
        Saved("y_move_distance", &V::m_y_move_distance).FloatRow("Move Y by:", "##ydistance"),
        Saved("movespeed", &V::m_movespeed).FloatRow("Move Speed:", "##movespeed"),
    };
    return list;
}
