#include "scripts/AudioPlayer.h"

#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "core/Log.h"
#include "scripts/ScriptKind.h"

namespace
{
std::string QuotedSelectedName(const AudioComponent& audio)
{
    return "\"" + audio.SoundName(static_cast<size_t>(audio.m_curSound)) + "\"";
}
} // namespace

AudioPlayer::AudioPlayer() : ScriptClass(kTypeName, ScriptKind::AudioPlayer) {}

AudioPlayer::~AudioPlayer()
{
    StopSelectedSound();
}

void AudioPlayer::Init()
{
    m_audio = Owner<AudioComponent>();
    if (!m_audio)
    {
        Log("AudioPlayer::Init::No audio component, nothing to loop");
        return;
    }
    SoundSys::Instance()->Play(m_audio, -1);
    const SoundChannel* record = m_audio->SelectedChannel();
    Log(record && record->IsPlaying()
            ? "AudioPlayer::Init::Looping " + QuotedSelectedName(*m_audio)
            : "AudioPlayer::Init::Sound " + QuotedSelectedName(*m_audio) + " is not playing");
}

void AudioPlayer::Update(double) {}

void AudioPlayer::Exit()
{
    StopSelectedSound();
}

void AudioPlayer::StopSelectedSound()
{
    // m_audio is used only while it is still the owner's component: the owner destroys its
    // components before its scripts, and the editor may remove the component on its own.
    if (!m_audio || Owner<AudioComponent>() != m_audio)
        return;
    if (SoundChannel* record = m_audio->SelectedChannel(); record && record->IsPlaying())
    {
        Log("AudioPlayer::Stop::" + QuotedSelectedName(*m_audio) + " was playing, stopped");
        record->Stop();
    }
}
