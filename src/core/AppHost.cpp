/*
 * Keeps the installed host pointer, with a default host when null.
 */
#include "core/AppHost.h"

namespace
{
AppHost g_absentApp;
AppHost* g_appHost = nullptr;
} // namespace

AppHost& TheApp()
{
    return g_appHost ? *g_appHost : g_absentApp;
}

void SetAppHost(AppHost* host)
{
    g_appHost = host;
}
