#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sound
{
class SoundLoad;

// Worker threads that decode sounds in the background, oldest request first. A load that someone
// else claimed in the meantime is skipped.
class DecodeQueue
{
public:
    explicit DecodeQueue(int threads);
    // Drops what no worker has started and waits for the decodes under way.
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    void Push(std::shared_ptr<SoundLoad> load);
    // Puts `load` ahead of every waiting request: it is about to be heard.
    void Hurry(std::shared_ptr<SoundLoad> load);

    // Worker count for this machine: the cores but one for the main thread, at most four.
    static int DefaultThreads();

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<SoundLoad>> m_waiting;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
} // namespace sound
