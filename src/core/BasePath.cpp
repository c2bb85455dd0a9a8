#include "core/BasePath.h"

#include "core/AppHost.h"

bool EngineConfigured()
{
    return TheApp().HasEngine();
}

std::string BasePath()
{
    return TheApp().BaseFolder();
}

std::string TagFilePath()
{
    // No tag file configured means none: not a file named after the base folder.
    const AppHost& app = TheApp();
    return app.HasEngine() && !app.TagFile().empty() ? app.BaseFolder() + app.TagFile() : std::string();
}

std::string ResourceConfigPath()
{
    const AppHost& app = TheApp();
    return app.HasEngine() ? app.BaseFolder() + app.ResourceConfigFile() : std::string();
}

std::string WindowConfigPath()
{
    const AppHost& app = TheApp();
    return app.HasEngine() ? app.BaseFolder() + app.WindowConfigFile() : std::string();
}
