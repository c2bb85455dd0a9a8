/*
 * Builds the configured file paths from the engine's settings, or gives empty strings while there
 * is no engine.
 */
#include "engine/BasePath.h"

#include "engine/Engine.h"
#include "engine/Globals.h"

bool EngineConfigured()
{
    return g_engine != nullptr;
}

std::string BasePath()
{
    return g_engine ? g_engine->m_basePath : std::string();
}

std::string TagFilePath()
{
    // Joined without a separator, so the base path must bring its own.
    return g_engine ? g_engine->m_basePath + g_engine->m_tagFile : std::string();
}

std::string ResourceConfigPath()
{
    return g_engine ? g_engine->m_basePath + g_engine->m_resourceConfigFile : std::string();
}

std::string WindowConfigPath()
{
    return g_engine ? g_engine->m_basePath + g_engine->m_windowConfigFile : std::string();
}
