#pragma once

#include "audio/SoundSys.h"
#include "scripts/Script.h"

class AudioComponent;

// Plays its entity's selected sound in an endless loop from the start of the level until play
// stops: ambient sound and music. Type name "audioplayer"; file element "AudioPlayer" (empty).
class AudioPlayer : public ScriptClass<AudioPlayer>
{
public:
    static constexpr const char* kTypeName = SoundSys::kMusicPlayerTypeName;

    AudioPlayer();
    // Stops the sound it started, as Exit does.
    ~AudioPlayer() override;

    // Takes the owner's audio component and loops its selected sound forever (a sound already
    // playing is left as it is).
    void Init() override;
    void Update(double dt) override;
    // Stops the selected sound if it is playing.
    void Exit() override;
    static constexpr const char* kFileElement = "AudioPlayer"; // empty, after the frame

    AudioComponent* m_audio = nullptr; // the owner's, set by Init; not owned

private:
    void StopSelectedSound();
};
