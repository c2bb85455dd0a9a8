#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// One image file's decode. Whoever claims it first runs it (a worker, or the main thread that
// needs the texture now); the others wait for it to finish.
class TextureLoad
{
public:
    explicit TextureLoad(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // True for the one caller that is to run the decode; a load nobody may run any more (its
    // sprite is gone) is claimed to keep the workers off it.
    bool Claim() { return !m_claimed.exchange(true); }
    // Decodes; only by the caller whose Claim succeeded.
    void Run();
    // Runs the decode here when nobody has started it, else waits for it to finish.
    void Finish();
    bool Finished() const { return m_finished.load(std::memory_order_acquire); }

    // Once finished: the RGBA pixels, row 0 first, and the size; on failure no pixels, 0 x 0,
    // and the diagnostic in Error().
    std::vector<uint8_t>& Pixels() { return m_pixels; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    std::string m_path;
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::string m_error;
    std::atomic<bool> m_claimed{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_lock;
    std::condition_variable m_done;
};
