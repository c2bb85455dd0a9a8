#include "audio/AudioPlayer.h"

#include "audio/AudioComponent.h"
#include "audio/SoundSys.h"
#include "scripts/ScriptKind.h"

AudioPlayer::AudioPlayer() : ScriptClass(kTypeName, ScriptKind::AudioPlayer) {}

AudioPlayer::~AudioPlayer()
{
    StopSelectedSound();
}

void AudioPlayer::Init()
{
    m_audio = OwnerComponent<AudioComponent>(AudioComponent::kTypeName);
    if (m_audio)
        SoundSys::Instance()->Play(m_audio, -1);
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
    if (!m_audio || OwnerComponent<AudioComponent>(AudioComponent::kTypeName) != m_audio)
        return;
    if (SoundChannel* record = m_audio->SelectedChannel(); record && record->IsPlaying())
        record->Stop();
}

void AudioPlayer::Serialize(pugi::xml_node parent) const
{
    AppendComponentElement(parent).append_child("AudioPlayer");
}
