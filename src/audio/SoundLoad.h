#pragma once

#include "audio/SoundDecoder.h"
#include "core/WorkerQueue.h"

#include <memory>
#include <string>

namespace sound
{
// One sound file's decode, run by a worker or by the main thread that needs the sound now; the
// audio thread asks whether it has finished.
class SoundLoad : public BackgroundLoad
{
public:
    SoundLoad(std::string path, int outputRate) : m_path(std::move(path)), m_outputRate(outputRate) {}

    const std::string& Path() const { return m_path; }

    // Once finished: the samples, or null with the reason in Error().
    const std::shared_ptr<const SoundData>& Data() const { return m_data; }
    const std::string& Error() const { return m_error; }

private:
    void Work() override;

    std::string m_path;
    int m_outputRate;
    std::shared_ptr<const SoundData> m_data;
    std::string m_error;
};
} // namespace sound
