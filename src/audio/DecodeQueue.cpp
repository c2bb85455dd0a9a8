#include "audio/DecodeQueue.h"

#include "audio/SoundLoad.h"

#include <algorithm>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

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
        m_hurried.clear();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

int DecodeQueue::DefaultThreads()
{
    // The cores this process may run on, which a pinned process has fewer of than the machine.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                    ? CPU_COUNT(&allowed)
                    : static_cast<int>(std::thread::hardware_concurrency());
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
        m_hurried.push_front(std::move(load));
    }
    m_wake.notify_one();
}

void DecodeQueue::Hold(bool held)
{
    {
        std::lock_guard lock(m_lock);
        m_held = held;
    }
    m_wake.notify_all();
}

void DecodeQueue::Work()
{
    // Below the main thread, so sharing a core with it never delays the next frame; a decode the
    // main thread waits for runs while it sleeps.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    for (;;)
    {
        std::shared_ptr<SoundLoad> load;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this]
                        { return m_stopping || !m_hurried.empty() || (!m_held && !m_waiting.empty()); });
            if (m_stopping)
                return;
            std::deque<std::weak_ptr<SoundLoad>>& from = m_hurried.empty() ? m_waiting : m_hurried;
            load = from.front().lock();
            from.pop_front();
        }
        if (load && load->Claim())
            load->Run();
    }
}
} // namespace sound
