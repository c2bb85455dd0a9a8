/*
 * Plays a single camera pan to the boss, steered by two flags: m_triggered starts the hold and
 * m_done ends it for good until Reset clears both. The timer runs only between the two.
 */
#include "scripts/cutscenes/PanToBossDeath.h"

#include "scripts/camera/CameraBehaviour.h"
#include "scripts/cutscenes/CutsceneCues.h"
#include "scripts/player/PlayerController.h"

PanToBossDeath::PanToBossDeath() : ScriptClass(kTypeName, ScriptKind::PanToBossDeath) {}

void PanToBossDeath::Update(double dt)
{
    CameraBehaviour* camera = cutscene::FindCameraBehaviour();
    if (!m_triggered && TouchesName("ChaseBoss"))
    {
        if (camera)
        {
            camera->m_maxSpeed = kPanSpeed;
            camera->m_zoom = kPanZoom;
            camera->PanTo(cutscene::PositionOf(FindEntity("ChaseBoss")));
        }
        else
            ReportMissing("finds no camera with a \"camerabehaviour\": no pan to the boss");
        // Set even without a camera, so the player is still held and released.
        m_triggered = true;
    }
    if (!m_triggered || m_done)
        return;
    Entity* playerEntity = FindEntity("Player");
    auto* player = playerEntity ? playerEntity->GetComponent<PlayerController>() : nullptr;
    if (m_timer <= kPanTime)
    {
        m_timer += dt;
        // Repeated every frame, so a state change made elsewhere does not end the hold early.
        cutscene::HoldPlayer(player);
        return;
    }
    m_timer = 0.0;
    cutscene::ReleasePlayer(player);
    if (camera)
    {
        camera->PanTo(cutscene::PositionOf(camera->m_target));
        camera->FollowTarget();
        // Speed and zoom go to fixed values of 1, not to those in use before the pan.
        camera->m_maxSpeed = 1.0f;
        camera->m_zoom = 1.0f;
    }
    m_done = true;
}

void PanToBossDeath::Reset()
{
    m_triggered = false;
    m_done = false;
    m_timer = 0.0;
}
