// The settings writer with any values the running game could hand it: two flags and two
// volumes taken bit for bit from the input (NaN, infinities, negative, tiny and huge
// numbers included), over an old settings file made of the rest of the input. What must
// hold: the save succeeds, and reading the file back gives the flags and the volumes as
// the reader would make them usable (a value that is not finite as 0, then 0 to 1).
#include "FuzzWorld.h"

#include "app/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
float FloatAt(const uint8_t* data)
{
    float value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

float Usable(float volume)
{
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

bool Same(float a, float b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kValueBytes = 1 + 2 * sizeof(float);
    if (size < kValueBytes)
        return 0;
    const settings::Values values{(data[0] & 1) != 0, (data[0] & 2) != 0, FloatAt(data + 1),
                                  FloatAt(data + 5)};

    fuzz::Input world;
    const std::string path =
        world.Write("config/tolvara/settings.xml", data + kValueBytes, size - kValueBytes);
    if (!settings::Save(values, path))
    {
        std::fprintf(stderr, "fuzz_settings_writer: the save failed\n");
        std::abort();
    }
    const settings::Values read = settings::Load(path);
    if (read.fullscreen != values.fullscreen || read.muted != values.muted ||
        !Same(read.musicVolume, Usable(values.musicVolume)) ||
        !Same(read.effectsVolume, Usable(values.effectsVolume)))
    {
        std::fprintf(stderr, "fuzz_settings_writer: wrote %g and %g, read back %g and %g\n",
                     values.musicVolume, values.effectsVolume, read.musicVolume, read.effectsVolume);
        std::abort();
    }
    return 0;
}
