/*
 * Hands its name to Systems; its update and startup hooks do nothing.
 */
#include "engine/WinSys.h"

WinSys::WinSys() : Systems("WinSys") {}

WinSys::~WinSys() = default;

void WinSys::Update(double) {}

void WinSys::OnStartupComplete() {}
