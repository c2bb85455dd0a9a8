/*
 * Holds one sound's volume settings and applies them to its channel. A single field list drives
 * loading, saving and the editor rows, while the fade and distance functions work out volumes that
 * reach the channel only through SetVolume.
 */
#include "audio/SoundChannel.h"

#include "entities/FieldList.h"

const FieldList<SoundChannel>& SoundChannel::Fields()
{
    using S = SoundChannel;
    // Built on the first call and shared by all sounds. Deserialize and Serialize walk the same
    // list, so a field added here is both read and written.
    static const FieldList<S> list{
        Saved("volumeInit", &S::volumeInit),
        Saved("volume", &S::volume)
            .DragRow("Volume", "##channelvolume", 1.0f, 0.0f, 0.0f, "%.3f")
            .OnChange([](S& sound) { sound.SetVolume(sound.volume); }),
        Saved("volumeMin", &S::volumeMin)
            .DragRow("Min Volume", "##channelminvolume", 1.0f, 0.0f, 0.0f, "%.3f"),
        Saved("volumeMax", &S::volumeMax)
            .DragRow("Max Volume", "##channelmaxvolume", 1.0f, 0.0f, 0.0f, "%.3f"),
        Saved("rate", &S::rate).DragRow("Rate", "##channelrate", 1.0f, 0.0f, 0.0f, "%.3f"),
        Saved("loopNum", &S::loopNum).DragRow("Loop Number", "##audioloopnum", 1.0f, 0.0f, 0.0f, "%.0f"),
        Saved("affectByDistance", &S::affectByDistance).CheckRow("Affected by distance", "##soundaffected"),
        Saved("distanceMin", &S::distanceMin)
            .DragRow("Min Distance", "##channelmindistance", 1.0f, 0.0f, 0.0f, "%.3f"),
        Saved("distanceMax", &S::distanceMax)
            .DragRow("Max Distance", "##channelmaxdistance", 1.0f, 0.0f, 0.0f, "%.3f"),
    };
    return list;
}

void SoundChannel::Deserialize(pugi::xml_node element)
{
    ReadFields(Fields(), *this, element);
}

void SoundChannel::Serialize(pugi::xml_node element) const
{
    WriteFields(Fields(), *this, element);
}

// Changes only the stored volume; the caller has to pass it to SetVolume for the channel to
// follow.
void SoundChannel::StepFade()
{
    if (fadeState == kNoFade)
        return;
    // The rate is added in both directions, so a falling fade needs a negative one to reach
    // volumeMin.
    volume += rate;
    if (fadeState == kFadeRising)
    {
        // With volume 0.9, rate 0.25 and volumeMax 1, the sum 1.15 is cut to 1 and the fade ends.
        // Landing exactly on the bound leaves the fade on for one more step.
        if (volume > volumeMax)
        {
            volume = volumeMax;
            fadeState = kNoFade;
        }
    }
    else if (volume < volumeMin)
    {
        volume = volumeMin;
        fadeState = kNoFade;
    }
}

float SoundChannel::VolumeAtDistance(float distance) const
{
    // The order of the tests keeps the division for distanceMin < distance < distanceMax, so
    // equal or swapped bounds never divide by zero.
    if (distanceMin >= distance)
        return volumeMax;
    if (distance >= distanceMax)
        return volumeMin;
    // With volumes 0 to 1 and distances 10 to 30, a distance of 15 gives 1 - 1/20 * 5 = 0.75.
    return volumeMax - (volumeMax - volumeMin) / (distanceMax - distanceMin) * (distance - distanceMin);
}

bool SoundChannel::IsPlaying() const
{
    bool playing = false;
    // The result can be ignored: a stale channel writes false.
    channel.isPlaying(&playing);
    return playing;
}

bool SoundChannel::IsPaused() const
{
    bool paused = false;
    channel.getPaused(&paused);
    return paused;
}

void SoundChannel::SetVolume(float v)
{
    volume = v;
    channel.setVolume(v);
}
