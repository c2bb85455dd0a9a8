#include "core/BasePath.h"

#include "app/Engine.h"
#include "core/Globals.h"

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
    // No tag file configured means none: not a file named after the base folder.
    return g_engine && !g_engine->m_tagFile.empty() ? g_engine->m_basePath + g_engine->m_tagFile
                                                    : std::string();
}

std::string ResourceConfigPath()
{
    return g_engine ? g_engine->m_basePath + g_engine->m_resourceConfigFile : std::string();
}

std::string WindowConfigPath()
{
    return g_engine ? g_engine->m_basePath + g_engine->m_windowConfigFile : std::string();
}
