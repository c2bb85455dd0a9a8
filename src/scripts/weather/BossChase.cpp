#include "scripts/weather/BossChase.h"

#include "entities/Entity.h"

// The boss script comes with the cutscenes; a build without them has no boss that chases.
#if __has_include("scripts/cutscenes/ChaseBossBehaviour.h")
#include "scripts/cutscenes/ChaseBossBehaviour.h"

bool ChaseBossIsChasing(const Entity& boss)
{
    const auto* script = boss.GetComponent<ChaseBossBehaviour>();
    return script && script->m_chasing;
}
#else
bool ChaseBossIsChasing(const Entity&)
{
    return false;
}
#endif
