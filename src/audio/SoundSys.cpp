#include "audio/SoundSys.h"

#include "audio/AudioComponent.h"
#include "audio/SoundBackend.h"
#include "engine/Globals.h"
#include "engine/Log.h"
#include "resources/AudioResource.h"
#include "scripts/GameLogic.h"

#include <algorithm>

namespace
{
// Calls `visit` on every sound record of every registered component.
template <class Visit> void ForEachRecord(const ComponentTable<AudioComponent>& components, Visit visit)
{
    for (const auto& entry : components)
        for (const std::unique_ptr<SoundChannel>& record : entry.second->m_channels)
            visit(*record);
}
} // namespace

SoundSys::SoundSys() : Systems("SoundSys")
{
    SoundSys::Init();
}

SoundSys::~SoundSys()
{
    if (m_system)
        m_system->release();
    m_system.reset();
    m_audioComponents.Clear();
}

void SoundSys::Init()
{
    m_ready = InitializeSound();
    if (!m_ready)
        Log("Failed to initialize Sound System");
}

bool SoundSys::InitializeSound()
{
    // A second back-end system would orphan every sound made with the first.
    if (m_ready)
        return true;
    // Replacing a system that never initialised loses nothing: it could not create any sound.
    if (sound::System_Create(&m_system) != sound::Result::Ok)
    {
        Log("Sound System creation failed");
        return false;
    }
    int drivers = 0;
    if (m_system->getNumDrivers(&drivers) != sound::Result::Ok || drivers == 0)
    {
        Log("Sound card not found");
        return false;
    }
    if (m_system->init(m_maxChannels, sound::kInitDecodeInBackground) != sound::Result::Ok)
    {
        Log("Sound System init failed");
        return false;
    }
    // The registry is kept: components registered before a late start must still be faded.
    return true;
}

void SoundSys::Update(double)
{
    if (!m_ready)
        return;
    RunFades();
    if (!g_paused)
        AttenuateByDistance();
    ApplyMute();
    m_system->update();
}

void SoundSys::RunFades()
{
    ForEachRecord(m_audioComponents, [](SoundChannel& record) { record.StepFade(); });
}

void SoundSys::AttenuateByDistance()
{
    for (const auto& [uid, audio] : m_audioComponents)
    {
        const auto attenuated = [](const std::unique_ptr<SoundChannel>& record)
        { return record->affectByDistance; };
        if (std::none_of(audio->m_channels.begin(), audio->m_channels.end(), attenuated))
            continue;
        const float distance = GameLogic::Instance()->GetDistanceToCamera(audio->m_owner);
        for (const std::unique_ptr<SoundChannel>& record : audio->m_channels)
            if (record->affectByDistance)
                record->SetVolume(record->VolumeAtDistance(distance));
    }
}

void SoundSys::ApplyMute()
{
    ForEachRecord(m_audioComponents, [](SoundChannel& record) { record.channel.setMute(g_muted); });
}

void SoundSys::Play(AudioComponent* audio, int loopCount)
{
    if (!m_ready || !audio)
        return;
    SoundChannel* record = audio->SelectedChannel();
    sound::Sound* sound = audio->SelectedSound();
    if (!record || !sound || record->IsPlaying())
        return;
    if (loopCount != 0)
    {
        sound->setMode(sound::kLoopNormal);
        // Counts below -1 mean nothing to the back end; they loop forever like -1.
        sound->setLoopCount(std::max(loopCount, -1));
    }
    else
        sound->setMode(sound::kLoopOff);
    m_system->playSound(sound, false, &record->channel);
    record->channel.setVolume(record->volume);
    // Muted at once rather than at the next update, so a muted game never lets a frame through.
    record->channel.setMute(g_muted);
}

void SoundSys::StopAll()
{
    ForEachRecord(m_audioComponents, [](SoundChannel& record) { record.Stop(); });
}

void SoundSys::ScaleVolumes(bool down)
{
    const float factor = down ? kDuckFactor : 1.0f / kDuckFactor;
    ForEachRecord(m_audioComponents,
                  [factor](SoundChannel& record) { record.SetVolume(record.volume * factor); });
}
