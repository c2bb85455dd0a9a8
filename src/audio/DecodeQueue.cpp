#include "audio/DecodeQueue.h"

#include "audio/SoundLoad.h"

#include <algorithm>

namespace sound
{
DecodeQueue::DecodeQueue(int threads)
{
    for (int i = 0; i < std::max(threads, 1); ++i)
        m_workers.emplace_back([this] { Work(); });
}

DecodeQueue::~DecodeQueue()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        m_waiting.clear();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

int DecodeQueue::DefaultThreads()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

void DecodeQueue::Push(std::shared_ptr<SoundLoad> load)
{
    {
        std::lock_guard lock(m_lock);
        m_waiting.push_back(std::move(load));
    }
    m_wake.notify_one();
}

void DecodeQueue::Hurry(std::shared_ptr<SoundLoad> load)
{
    {
        std::lock_guard lock(m_lock);
        m_waiting.push_front(std::move(load));
    }
    m_wake.notify_one();
}

void DecodeQueue::Work()
{
    for (;;)
    {
        std::shared_ptr<SoundLoad> load;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping)
                return;
            load = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        if (load->Claim())
            load->Run();
    }
}
} // namespace sound
