#include "scripts/player/JumpCheckBehaviour.h"

#include "entities/FactorySys.h"
#include "entities/TransformComponent.h"
#include "physics/AABB.h"
#include "physics/RigidBody.h"
#include "scripts/GameLogic.h"

JumpCheckBehaviour::JumpCheckBehaviour() : ScriptClass(kTypeName, ScriptKind::JumpCheckBehaviour) {}

void JumpCheckBehaviour::Init()
{
    m_player = FindPlayer();
}

void JumpCheckBehaviour::Update(double)
{
    // Init may have found no player, so the search is repeated until one turns up.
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
    // A player at (100, 200) puts the sensor at (100, 160).
    MoveEntityTo(m_owner, {p.x, p.y - kFeetOffset, 0.0f});
    // Written as true or false alike, so walking off an edge clears the flag.
    body->grounded = SensesGround();
}

bool JumpCheckBehaviour::IsGround(const std::string& tag, uint8_t weather)
{
    // A frozen boar can be stood on, and so can a standing vine plant (a boar's throw can
    // land the player on it; a cut plant lets everyone through).
    return tag == "floor" || tag == "underwaterCol" || tag == "FloorTiles" || tag == "Dvine" ||
           (weather == Weather::Snow && tag == "Fireboar");
}

namespace
{
// The lowest and highest y of an entity's box, where it has one.
bool BoxSpan(const Entity& entity, float& bottom, float& top)
{
    const auto* box = entity.GetComponent<AABB>();
    const auto* transform = entity.GetComponent<TransformComponent>();
    if (!box || !transform)
        return false;
    const auto* body = entity.GetComponent<RigidBody>();
    const float centre = transform->GetPosition().y + (body ? body->offset.y : 0.0f);
    bottom = centre + box->minPos.y;
    top = centre + box->maxPos.y;
    return true;
}
} // namespace

bool JumpCheckBehaviour::SensesGround() const
{
    const uint8_t weather = GameLogic::Instance()->GetWeather();
    // Ground is what lies under the sensor, its top in the sensor's lower part: the sensor
    // may be as wide as the player and touch a wall beside it, which is not ground.
    float ownBottom = 0.0f, ownTop = 0.0f;
    const bool sized = m_owner && BoxSpan(*m_owner, ownBottom, ownTop);
    const float highestTop = ownBottom + (ownTop - ownBottom) * kGroundReach;
    for (Entity* e : TouchingEntities())
    {
        if (!IsGround(e->m_tag, weather))
            continue;
        float bottom = 0.0f, top = 0.0f;
        if (!sized || !BoxSpan(*e, bottom, top) || top <= highestTop)
            return true;
    }
    return false;
}

bool JumpCheckBehaviour::LevelHasSensor()
{
    for (const auto& entity : FactorySys::Instance()->m_entities)
        if (entity->GetComponent<JumpCheckBehaviour>())
            return true;
    return false;
}
