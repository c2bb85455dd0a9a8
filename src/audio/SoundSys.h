#pragma once

#include "audio/SoundBackend.h"
#include "engine/SingleInstance.h"
#include "engine/Systems.h"

#include <memory>

// The sound system on the sound back end.
class SoundSys : public Systems, public SingleInstance<SoundSys>
{
public:
    ~SoundSys() override;
    void Update(double dt) override;
    void Init() override;
    // Stops the channel of every channel record of every registered audio component.
    void StopAll();

    // Creates and initialises the back end's system; false (logged) when there is no
    // output device or it cannot be opened, and the game then runs silently.
    bool InitializeSound();

    // The back end; audio resources create their sounds with it.
    std::unique_ptr<sound::System> m_system;
    int32_t m_maxChannels = 100;
    bool m_ready = false;

private:
    friend class SingleInstance<SoundSys>;
    SoundSys();
};
