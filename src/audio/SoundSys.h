#pragma once

#include "audio/SoundBackend.h"
#include "core/SingleInstance.h"
#include "core/Systems.h"
#include "entities/ComponentTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AudioComponent;
struct SoundChannel;

// The sound system on the sound back end: plays the selected sound of an audio component and, every
// frame, runs the volume fades, the attenuation by distance to the camera and the global mute of
// every registered component. Without a sound device it stays off and the game runs silently.
class SoundSys : public Systems, public SingleInstance<SoundSys>
{
public:
    static constexpr int32_t kDefaultMaxChannels = 100;
    static constexpr float kDuckFactor = 0.25f; // ScaleVolumes(true) multiplies by it, (false) divides
    // The sounds of an entity with a component of this type name (the script AudioPlayer)
    // are music and ambience and take the music volume; all others the effects volume.
    static constexpr const char* kMusicPlayerTypeName = "audioplayer";

    ~SoundSys() override;

    // While ready: fades, distance attenuation (not while g_paused), mute from g_muted, back-end update.
    // The fades step once per frame whatever `dt` is.
    void Update(double dt) override;
    // Retries the back end when construction could not start it; a ready system stays as it is, so
    // there is only ever one back-end system and the sounds it made stay valid.
    void Init() override;
    // Creates and initialises the back end's system; false (logged) when there is no output device
    // or it cannot be opened, and the game then runs silently. True at once on a ready system.
    bool InitializeSound();

    // Plays `audio`'s selected sound (m_curSound): `loopCount` 0 once, -1 looping forever, n > 0
    // n extra times. Does nothing while that sound's channel is playing, when the selected entry or
    // its sound is missing, or while the system is not ready.
    void Play(AudioComponent* audio, int loopCount);
    // Stops the channel of every sound of every registered component.
    void StopAll();
    // Back to what a new sound system holds, its sounds kept: nothing playing or registered,
    // the default gains (app/EngineState.h, for an engine started after another).
    void ResetPlay();
    // Multiplies every sound's volume by kDuckFactor (`down`) or by its inverse, and applies it.
    void ScaleVolumes(bool down);
    // Pauses every channel that is playing and not paused (the pause menu); ResumeAll resumes
    // exactly those, so a sound paused for another reason stays paused. Sounds started in
    // between (the menu's own) are not touched.
    // Returns how many it paused.
    int PauseAll();
    void ResumeAll();

    // Gains of the two kinds of sound, 0 to 1 (out-of-range values are clamped): music and
    // ambience (components played by an "audioplayer") and effects (everything else). A channel
    // plays at its record's volume times the gain of its kind from its start, and whenever the
    // system sets its volume (distance, ducking, a change of the gains).
    void SetVolumes(float musicVolume, float effectsVolume);
    float MusicVolume() const { return m_musicVolume; }
    float EffectsVolume() const { return m_effectsVolume; }

    // The back end; audio resources create their sounds with it.
    std::unique_ptr<sound::System> m_system;
    // Owner id -> audio component of an attached entity (not owned).
    ComponentTable<AudioComponent> m_audioComponents;
    int32_t m_maxChannels = kDefaultMaxChannels;
    bool m_ready = false; // nothing plays or updates while false

private:
    friend class SingleInstance<SoundSys>;
    SoundSys();

    void RunFades();
    void AttenuateByDistance();
    void ApplyMute();
    // Stores `volume` in the record and gives its channel that volume times its kind's gain.
    void SetRecordVolume(const AudioComponent& audio, SoundChannel& record, float volume) const;
    float GainOf(const AudioComponent& audio) const;

    std::vector<sound::Channel> m_pausedByPauseAll;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};
