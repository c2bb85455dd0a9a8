#pragma once

#include "audio/SoundDecoder.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace sound
{
// One sound file's decode. Whoever claims it first runs it (a worker, or the main thread that needs
// the sound now); anyone may ask whether it has finished without blocking, which the audio thread
// relies on, or wait for it.
class SoundLoad
{
public:
    SoundLoad(std::string path, int outputRate) : m_path(std::move(path)), m_outputRate(outputRate) {}

    const std::string& Path() const { return m_path; }

    // True for the one caller that is to run the decode.
    bool Claim() { return !m_claimed.exchange(true); }
    // Decodes; only by the caller whose Claim succeeded.
    void Run();
    // Runs the decode here when nobody has started it, else waits for it to finish.
    void Finish();

    bool Finished() const { return m_finished.load(std::memory_order_acquire); }
    // Once finished: the samples, or null with the reason in Error().
    const std::shared_ptr<const SoundData>& Data() const { return m_data; }
    const std::string& Error() const { return m_error; }

private:
    std::string m_path;
    int m_outputRate;
    std::shared_ptr<const SoundData> m_data;
    std::string m_error;
    std::atomic<bool> m_claimed{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_lock;
    std::condition_variable m_done;
};
} // namespace sound
