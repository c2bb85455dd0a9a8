#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

// The window, the message pump and the mouse state.
class WinSys : public Systems, public SingleInstance<WinSys>
{
public:
    ~WinSys() override;
    void Update(double dt) override;
    void OnStartupComplete();

private:
    friend class SingleInstance<WinSys>;
    WinSys();
};
