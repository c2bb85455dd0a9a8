#include "scripts/creatures/AI_Behaviour.h"

#include "scripts/GameLogic.h"

#include <cstdlib>

AI_Behaviour::AI_Behaviour(std::string typeName, int32_t scriptKind) : Script(std::move(typeName), scriptKind)
{
    // Each creature draws once from the shared C generator when it is made, which
    // moves on the sequence every later random decision of the level sees.
    std::rand();
}

AI_Behaviour::AI_Behaviour() : AI_Behaviour("", ScriptKind::AI_Behaviour) {}

void AI_Behaviour::ChangeState(State state)
{
    m_aiPrevState = m_aiState;
    m_aiState = state;
}

uint8_t AI_Behaviour::Weather()
{
    return GameLogic::Instance()->GetWeather();
}
