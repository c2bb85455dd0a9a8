#pragma once

#include "audio/SoundBackend.h"

#include <cstdint>
#include <pugixml.hpp>
#include <string>

template <class T> struct FieldList;

// The playback settings of one sound of an audio component, and the channel of its last play.
// A plain copy shares the channel; AudioComponent::Clone gives its copy fresh channels.
struct SoundChannel
{
    static constexpr int32_t kNoFade = 0;
    static constexpr int32_t kFadeRising = 1; // any other non-zero value falls

    // Reads every setting from the sound element; a missing attribute reads 0 (false), not the default.
    void Deserialize(pugi::xml_node element);
    // Writes every setting as attributes of the sound element (after its "soundName").
    void Serialize(pugi::xml_node element) const;
    // Every saved or edited field, in file order.
    static const FieldList<SoundChannel>& Fields();

    // One frame of the fade: the volume moves by `rate` and the fade ends once it passes its bound,
    // which it then takes.
    void StepFade();
    // The volume at `distance` from the camera: volumeMax up to distanceMin, volumeMin from
    // distanceMax on, on the straight line between them otherwise.
    float VolumeAtDistance(float distance) const;

    bool IsPlaying() const;
    bool IsPaused() const;
    // Stores `v` as the volume and applies it to the channel.
    void SetVolume(float v);
    void Stop() { channel.stop(); }

    int32_t fadeState = kNoFade;
    sound::Channel channel;  // stale until the first play; kept after the play ends
    float volumeInit = 1.0f; // saved only
    float volume = 1.0f;     // applied when the sound starts and by distance updates
    float volumeMin = 0.0f;  // lower fade bound; the volume at or beyond distanceMax
    float volumeMax = 1.0f;  // upper fade bound; the volume at or within distanceMin
    float rate = 0.0f;       // volume change per frame while fading
    int32_t loopNum = 0;     // saved only
    bool affectByDistance = false;
    float distanceMin = 0.0f;
    float distanceMax = 100.0f;
    // The name the sound was read or added with, written back when the sound itself was not found,
    // so saving a level whose sound file is missing keeps the level's reference to it.
    std::string soundName;
};
