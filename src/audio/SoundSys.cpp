#include "audio/SoundSys.h"

#include "engine/Log.h"

SoundSys::SoundSys() : Systems("SoundSys")
{
    m_ready = InitializeSound();
    if (!m_ready)
        Log("Failed to initialize Sound System");
}

SoundSys::~SoundSys()
{
    if (m_system)
        m_system->release();
}

bool SoundSys::InitializeSound()
{
    if (sound::System_Create(&m_system) != sound::Result::Ok)
    {
        Log("Sound System creation failed");
        return false;
    }
    int drivers = 0;
    m_system->getNumDrivers(&drivers);
    if (drivers == 0)
    {
        Log("Sound card not found");
        return false;
    }
    if (m_system->init(m_maxChannels, sound::kInitNormal) != sound::Result::Ok)
    {
        Log("Sound System init failed");
        return false;
    }
    return true;
}

void SoundSys::Update(double) {}

void SoundSys::Init() {}

void SoundSys::StopAll() {}
