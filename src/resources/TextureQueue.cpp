#include "resources/TextureQueue.h"

#include "resources/TextureLoad.h"

#include <algorithm>

#include <sys/resource.h>
#include <unistd.h>

TextureQueue::TextureQueue(int threads)
{
    for (int i = 0; i < std::max(threads, 1); ++i)
        m_workers.emplace_back([this] { Work(); });
}

TextureQueue::~TextureQueue()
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

void TextureQueue::Push(std::shared_ptr<TextureLoad> load)
{
    {
        std::lock_guard lock(m_lock);
        m_waiting.push_back(std::move(load));
    }
    m_wake.notify_one();
}

void TextureQueue::Hold(bool held)
{
    {
        std::lock_guard lock(m_lock);
        m_held = held;
    }
    m_wake.notify_all();
}

void TextureQueue::Work()
{
    // Below the main thread, so that sharing a core with it never delays a frame; a decode the
    // main thread needs at once it runs itself, or waits for while it sleeps.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    for (;;)
    {
        std::shared_ptr<TextureLoad> load;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return m_stopping || (!m_held && !m_waiting.empty()); });
            if (m_stopping)
                return;
            load = m_waiting.front().lock();
            m_waiting.pop_front();
        }
        if (load && load->Claim())
            load->Run();
    }
}
