#pragma once

// Top floor (app): included by main, the app folder and tests, never by the folders below.

// Installs the app's answers to what the floors below ask of it (core/AppHost.h): the window
// system's window and pointer while WinSys exists, the engine's timing and paths while
// g_engine is set, the player's settings. WinSys and Engine install it when they are
// created; installing again changes nothing.
void InstallAppServices();
