#include "scripts/player/JumpCheckBehaviour.h"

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

bool JumpCheckBehaviour::SensesGround() const
{
    const bool snow = GameLogic::Instance()->GetWeather() == Weather::Snow;
    for (Entity* e : TouchingEntities())
    {
        const std::string& tag = e->m_tag;
        // A frozen boar can be stood on.
        if (tag == "floor" || tag == "underwaterCol" || tag == "FloorTiles" || (snow && tag == "Fireboar"))
            return true;
    }
    return false;
}

void JumpCheckBehaviour::Serialize(pugi::xml_node parent) const
{
    AppendComponentElement(parent).append_child("JumpCheckBehaviour");
}
