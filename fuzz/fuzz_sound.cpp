// Sound files decoded through the sound back end into memory, played and mixed.
#include "FuzzWorld.h"

#include "audio/SoundBackend.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input world;
    const std::string path = world.Write("Assets/Audio/Fuzz.ogg", data, size);
    std::unique_ptr<sound::System> system;
    // None of these steps depends on the input, so a failure here is a broken setup and must not
    // pass as a rejected file.
    if (sound::System_Create(&system) != sound::Result::Ok ||
        system->setOutput(sound::OutputType::Offline) != sound::Result::Ok ||
        system->init(4, sound::kInitNormal) != sound::Result::Ok)
        std::abort();
    sound::Sound* sound = nullptr;
    // A file that the decoder refuses is an ordinary outcome.
    if (system->createSound(path, sound::kCreateSample, &sound) != sound::Result::Ok)
        return 0;
    sound::Channel channel;
    sound->setMode(sound::kLoopNormal);
    sound->setLoopCount(1);
    system->playSound(sound, false, &channel);
    // Two floats for each of the 1024 frames rendered.
    std::array<float, 2 * 1024> mix{};
    system->render(mix.data(), 1024);
    // The finite test is needed beside the range test, because a NaN compares false with 1.0 and
    // would slip through.
    for (float sample : mix)
        if (!std::isfinite(sample) || std::fabs(sample) > 1.0f)
            std::abort();
    return 0;
}
