#pragma once

#include "engine/SingleInstance.h"
#include "engine/Systems.h"

// The sound system on the sound back end.
class SoundSys : public Systems, public SingleInstance<SoundSys>
{
public:
    ~SoundSys() override;
    void Update(double dt) override;
    void Init() override;
    // Stops the channel of every channel record of every registered audio component.
    void StopAll();

private:
    friend class SingleInstance<SoundSys>;
    SoundSys();
};
