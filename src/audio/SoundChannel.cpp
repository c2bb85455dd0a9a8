/*
 * Moves a sound's playback settings between XML attributes and fields, steps volume fades, maps
 * distance to volume and passes queries on to the channel handle. StepFade and VolumeAtDistance do
 * not touch the channel; a new volume reaches it through SetVolume.
 */
#include "audio/SoundChannel.h"

#include "entities/XmlValues.h"

void SoundChannel::Deserialize(pugi::xml_node element)
{
    volumeInit = ReadFloat(element.attribute("volumeInit"));
    volume = ReadFloat(element.attribute("volume"));
    volumeMin = ReadFloat(element.attribute("volumeMin"));
    volumeMax = ReadFloat(element.attribute("volumeMax"));
    rate = ReadFloat(element.attribute("rate"));
    loopNum = element.attribute("loopNum").as_int();
    affectByDistance = ReadBool(element.attribute("affectByDistance"));
    distanceMin = ReadFloat(element.attribute("distanceMin"));
    distanceMax = ReadFloat(element.attribute("distanceMax"));
}

void SoundChannel::Serialize(pugi::xml_node element) const
{
    // append_attribute adds an attribute even when one of that name exists, so the element must
    // not carry these yet.
    WriteFloat(element.append_attribute("volumeInit"), volumeInit);
    WriteFloat(element.append_attribute("volume"), volume);
    WriteFloat(element.append_attribute("volumeMin"), volumeMin);
    WriteFloat(element.append_attribute("volumeMax"), volumeMax);
    WriteFloat(element.append_attribute("rate"), rate);
    element.append_attribute("loopNum").set_value(loopNum);
    WriteBool(element.append_attribute("affectByDistance"), affectByDistance);
    WriteFloat(element.append_attribute("distanceMin"), distanceMin);
    WriteFloat(element.append_attribute("distanceMax"), distanceMax);
}

void SoundChannel::StepFade()
{
    if (fadeState == kNoFade)
        return;
    // The rate is added in both directions, so a falling fade needs a negative one. Rising from
    // 0.9 by 0.2 gives 1.1, which is cut to a volumeMax of 1.0 and ends the fade; landing exactly
    // on the bound does not end it yet.
    volume += rate;
    if (fadeState == kFadeRising)
    {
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
    // With distances 10 to 110 and volumes 1 to 0, a distance of 35 gives 1 - 1 / 100 * 25 = 0.75.
    return volumeMax - (volumeMax - volumeMin) / (distanceMax - distanceMin) * (distance - distanceMin);
}

bool SoundChannel::IsPlaying() const
{
    bool playing = false;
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
    // Stored even when the channel is stale and refuses the call.
    volume = v;
    channel.setVolume(v);
}
