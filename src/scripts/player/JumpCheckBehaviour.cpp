#include "scripts/player/JumpCheckBehaviour.h"

#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"

JumpCheckBehaviour::JumpCheckBehaviour() : ScriptClass(kTypeName, ScriptKind::JumpCheckBehaviour) {}

void JumpCheckBehaviour::Init()
{
    m_player = FindPlayer();
}

void JumpCheckBehaviour::Update(double)
{
    if (!m_player)
        m_player = FindPlayer();
    if (!m_player)
    {
        ReportMissing("finds no player to follow");
        return;
    }
    auto* feet = m_player->GetComponent<TransformComponent>();
    auto* body = m_player->GetComponent<RigidBody>();
    if (!feet || !body)
    {
        ReportMissing("follows a player without a transform or a rigidbody");
        return;
    }
    const Vec3 p = feet->GetPosition();
    MoveEntityTo(m_owner, {p.x, p.y - kFeetOffset, 0.0f});
    body->grounded = SensesGround();
}

bool JumpCheckBehaviour::IsGround(const std::string& tag, uint8_t weather)
{
    // A frozen boar can be stood on.
    return tag == "floor" || tag == "underwaterCol" || tag == "FloorTiles" ||
           (weather == Weather::Snow && tag == "Fireboar");
}

bool JumpCheckBehaviour::SensesGround() const
{
    const uint8_t weather = GameLogic::Instance()->GetWeather();
    for (Entity* e : TouchingEntities())
        if (IsGround(e->m_tag, weather))
            return true;
    return false;
}

bool JumpCheckBehaviour::LevelHasSensor()
{
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (entity->GetComponent<JumpCheckBehaviour>())
            return true;
    return false;
}
