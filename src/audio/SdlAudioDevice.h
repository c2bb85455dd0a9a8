#pragma once

#include <cstdint>
#include <string>

namespace sound
{
class Mixer;

// SDL's audio subsystem and one output device fed from a mixer. The subsystem is started when the
// object is made (the SDL_AUDIODRIVER environment variable picks the driver, "dummy" included) and
// stopped when it goes.
class SdlAudioDevice
{
public:
    SdlAudioDevice();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Output devices the driver offers; 0 when no driver could start.
    int OutputDeviceCount() const;

    // Opens the default device as stereo float at `rate` and starts pulling from `mixer` on SDL's
    // audio thread. On failure returns false with SDL's reason in `error`.
    bool Open(Mixer& mixer, int rate, std::string* error);
    // Stops the callback; after it returns the mixer is no longer touched.
    void Close();

    const std::string& DriverError() const { return m_driverError; }

private:
    bool m_subsystemStarted = false;
    std::string m_driverError;
    uint32_t m_device = 0;
};
} // namespace sound
