#include "scripts/creatures/BirdBehaviour.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "entities/TransformComponent.h"
#include "graphics/SpriteComponent.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"

#include <algorithm>

float g_birdSpeed = BirdBehaviour::kDefaultSpeed;

BirdBehaviour::BirdBehaviour() : ScriptClass(kTypeName, ScriptKind::BirdBehaviour) {}

void BirdBehaviour::Init()
{
    m_aiState = m_aiPrevState = Move;
    m_birdSpawn = m_birdEnd = nullptr;
    if (m_owner)
        for (Entity* child : m_owner->m_children)
        {
            if (child->m_tag == "bird_spawn")
                m_birdSpawn = child;
            else if (child->m_tag == "bird_end")
                m_birdEnd = child;
        }
    if (m_direction == Right)
        std::swap(m_birdSpawn, m_birdEnd);
    // A bird flies: a trigger body neither falls nor pushes or blocks anyone, so the
    // script moves it along its velocity itself.
    if (RigidBody* body = OwnerBody())
        body->ghost = true;
    if (!m_birdSpawn)
        ReportMissing("has no child tagged \"bird_spawn\"");
    if (!m_birdEnd)
        ReportMissing("has no child tagged \"bird_end\"");
}

void BirdBehaviour::Update(double dt)
{
    // Flying on first with last frame's velocity, as the physics step moves other bodies
    // before the scripts run.
    Fly(dt);
    Steer();
}

void BirdBehaviour::Steer()
{
    const bool atEnd = TouchesEnd();
    RigidBody* body = OwnerBody();
    if (!body)
        ReportMissing("has no rigidbody");
    SpriteComponent* sprite = OwnerSprite();
    if (Weather() == Weather::Clear)
    {
        if (sprite)
            sprite->m_enabled = true;
        if (atEnd)
            ReturnToSpawn();
        if (m_direction == Right)
        {
            if (sprite)
                sprite->m_flipped = true;
            if (body)
                body->velocity.x = g_birdSpeed;
        }
        else if (body)
            body->velocity.x = -g_birdSpeed;
        return;
    }
    if (body)
        body->velocity.x = std::clamp(static_cast<float>(body->velocity.x * kStormSpeedUp),
                                      -RigidBody::kMaxSideSpeed, RigidBody::kMaxSideSpeed);
    if (!atEnd)
        return;
    ReturnToSpawn();
    if (sprite && sprite->m_enabled)
        Log("BirdBehaviour::Storm::" + m_owner->m_name + " hides at its start");
    if (sprite)
        sprite->m_enabled = false;
    if (body)
        body->velocity.x = 0.0f;
}

void BirdBehaviour::Fly(double dt) const
{
    RigidBody* body = OwnerBody();
    TransformComponent* transform = OwnerTransform();
    if (!body || !transform || g_paused)
        return;
    body->velocity.y = 0.0f;
    body->acceleration = {};
    body->force = {};
    // The markers stay where they are: only the bird and its movable children fly.
    transform->TranslateMovable({static_cast<float>(body->velocity.x * dt), 0.0f, 0.0f});
}

// Compares addresses without reading through marker, so it can be asked about a child that no
// longer exists.
bool BirdBehaviour::IsChild(const Entity* marker) const
{
    // The markers are taken at Init; one deleted since (the editor) is no longer a child.
    return marker && m_owner &&
           std::find(m_owner->m_children.begin(), m_owner->m_children.end(), marker) !=
               m_owner->m_children.end();
}

bool BirdBehaviour::TouchesEnd() const
{
    if (!IsChild(m_birdEnd))
        return false;
    const auto touching = TouchingEntities();
    return std::find(touching.begin(), touching.end(), m_birdEnd) != touching.end();
}

void BirdBehaviour::ReturnToSpawn() const
{
    TransformComponent* transform = OwnerTransform();
    const TransformComponent* spawn =
        IsChild(m_birdSpawn) ? m_birdSpawn->GetComponent<TransformComponent>() : nullptr;
    if (!transform || !spawn)
        return;
    // Only the bird and its movable children move: the immovable markers stay where they are.
    transform->TranslateMovable(spawn->GetPosition() - transform->GetPosition());
}
