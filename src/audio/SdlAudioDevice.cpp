/*
 * Starts SDL's audio subsystem, opens the default output as stereo float and has a mixer fill
 * every callback buffer. SDL keeps the mixer only as a raw pointer, so the mixer must outlive the
 * open device; Close ends that use.
 */
#include "audio/SdlAudioDevice.h"

#include "audio/SoundMixer.h"

#include <SDL.h>

#include <algorithm>

namespace sound
{
namespace
{
constexpr Uint16 kCallbackFrames = 1024; // about 21 ms at 48 kHz

void SDLCALL FillBuffer(void* user, Uint8* stream, int bytes)
{
    // A stereo float frame takes 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream), frames);
}
} // namespace

SdlAudioDevice::SdlAudioDevice()
{
    m_subsystemStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!m_subsystemStarted)
        m_driverError = SDL_GetError();
}

SdlAudioDevice::~SdlAudioDevice()
{
    Close();
    // SDL counts subsystem starts, so only a start that succeeded is undone.
    if (m_subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::OutputDeviceCount() const
{
    if (!m_subsystemStarted)
        return 0;
    // SDL gives -1 when it cannot list the devices, which is reported as none.
    return std::max(SDL_GetNumAudioDevices(0), 0);
}

bool SdlAudioDevice::Open(Mixer& mixer, int rate, std::string* error)
{
    if (!m_subsystemStarted)
    {
        *error = m_driverError;
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kCallbackFrames;
    wanted.callback = &FillBuffer;
    wanted.userdata = &mixer;
    // No format changes allowed: SDL converts to whatever the hardware takes, the mixer always
    // delivers stereo float at `rate`.
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0)
    {
        *error = SDL_GetError();
        return false;
    }
    // SDL opens a device paused; no callback comes before this call.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioDevice::Close()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
}
} // namespace sound
