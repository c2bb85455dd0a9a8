/*
 * Drives sound playback frame by frame for the registered audio components. Update steps the
 * fades, then the distance volumes, then the mute, and last updates the back end; it does nothing
 * while m_ready is false. Wherever this code sets a channel's volume, it is the record's own
 * volume times the music or effects gain from GainOf, so changing a gain leaves the stored volumes
 * alone. PauseAll and ResumeAll work together through a shared list of channel handles.
 */
#include "audio/SoundSys.h"

#include "audio/AudioComponent.h"
#include "audio/SoundBackend.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "entities/Entity.h"
#include "graphics/GraphicsSys.h"
#include "resources/AudioResource.h"

#include <algorithm>
#include <cmath>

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
    // Qualified because a virtual call from a constructor cannot reach a derived override anyway.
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
    // InitializeSound only returns its result; the flag that lets Update and Play run is set here.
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
    // From here on a failure leaves m_system set but not ready, and a later Init replaces it.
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
    // Distance volumes hold still during a pause, while fades, mute and the back end go on.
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
        // Components without an attenuated record skip the camera distance lookup.
        if (std::none_of(audio->m_channels.begin(), audio->m_channels.end(), attenuated))
            continue;
        // One distance serves all the component's records, since they share its owner.
        const float distance = GraphicsSys::DistanceToActiveCamera(audio->m_owner);
        for (const std::unique_ptr<SoundChannel>& record : audio->m_channels)
            if (record->affectByDistance)
                SetRecordVolume(*audio, *record, record->VolumeAtDistance(distance));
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
    // Set on both branches, so a single play also clears the looping an earlier play left on the
    // sound.
    if (loopCount != 0)
    {
        sound->setMode(sound::kLoopNormal);
        // Counts below -1 mean nothing to the back end; they loop forever like -1.
        sound->setLoopCount(std::max(loopCount, -1));
    }
    else
        sound->setMode(sound::kLoopOff);
    // The volume and mute below need the handle this call stores in the record, so they must
    // follow it.
    m_system->playSound(sound, false, &record->channel);
    record->channel.setVolume(record->volume * GainOf(*audio));
    // Muted at once rather than at the next update, so a muted game never lets a frame through.
    record->channel.setMute(g_muted);
}

void SoundSys::StopAll()
{
    ForEachRecord(m_audioComponents, [](SoundChannel& record) { record.Stop(); });
}

void SoundSys::ResetPlay()
{
    m_audioComponents.Clear();
    // Dropped with the registry, so a later ResumeAll has no handles from before the reset.
    m_pausedByPauseAll.clear();
    m_musicVolume = 1.0f;
    m_effectsVolume = 1.0f;
    if (m_system)
        m_system->restartChannels();
}

void SoundSys::ScaleVolumes(bool down)
{
    // Down turns 0.8 into 0.2 and up turns 0.2 back into 0.8. Nothing records the current state,
    // so each call down needs one call up.
    const float factor = down ? kDuckFactor : 1.0f / kDuckFactor;
    for (const auto& [uid, audio] : m_audioComponents)
        for (const std::unique_ptr<SoundChannel>& record : audio->m_channels)
            SetRecordVolume(*audio, *record, record->volume * factor);
}

void SoundSys::SetRecordVolume(const AudioComponent& audio, SoundChannel& record, float volume) const
{
    record.volume = volume;
    record.channel.setVolume(volume * GainOf(audio));
}

int SoundSys::PauseAll()
{
    int paused = 0;
    ForEachRecord(m_audioComponents,
                  [this, &paused](SoundChannel& record)
                  {
                      // Calling PauseAll again before ResumeAll adds only channels started or
                      // resumed since; those already paused are neither listed twice nor counted.
                      if (record.IsPlaying() && !record.IsPaused())
                      {
                          record.channel.setPaused(true);
                          m_pausedByPauseAll.push_back(record.channel);
                          ++paused;
                      }
                  });
    return paused;
}

void SoundSys::ResumeAll()
{
    // Stale handles (sounds stopped or unloaded meanwhile) ignore the call.
    for (sound::Channel& channel : m_pausedByPauseAll)
        channel.setPaused(false);
    // Emptied so that a second call cannot resume a channel paused later for another reason.
    m_pausedByPauseAll.clear();
}

void SoundSys::SetVolumes(float musicVolume, float effectsVolume)
{
    // 1.5 becomes 1 and -0.2 becomes 0. NaN and infinities give full gain; they are tested first
    // because clamp would pass NaN through.
    const auto gain = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
    m_musicVolume = gain(musicVolume);
    m_effectsVolume = gain(effectsVolume);
    // Sounds already playing take the new gain at once.
    for (const auto& [uid, audio] : m_audioComponents)
        for (const std::unique_ptr<SoundChannel>& record : audio->m_channels)
            record->channel.setVolume(record->volume * GainOf(*audio));
}

float SoundSys::GainOf(const AudioComponent& audio) const
{
    // A component without an owner counts as an effect.
    const bool music = audio.m_owner && audio.m_owner->GetComponent(kMusicPlayerTypeName);
    return music ? m_musicVolume : m_effectsVolume;
}
