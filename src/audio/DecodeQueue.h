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
// else claimed in the meantime, or that nobody holds any more, is skipped.
class DecodeQueue
{
public:
    explicit DecodeQueue(int threads);
    // Drops what no worker has started and waits for the decodes under way.
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    void Push(std::shared_ptr<SoundLoad> load);
    // Puts `load` ahead of every waiting request: it is about to be heard. Hurried loads are
    // decoded even while the queue is held.
    void Hurry(std::shared_ptr<SoundLoad> load);
    // While held, the workers take only hurried loads: the rest waits, so that the work before
    // the first frame has the cores to itself.
    void Hold(bool held);

    // Worker count for this machine: the cores but one for the main thread, at most four.
    static int DefaultThreads();

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    // Not owned: a sound released before its decode started is not decoded, and its load (and
    // whatever the main thread decoded into it) goes with it.
    std::deque<std::weak_ptr<SoundLoad>> m_waiting;
    std::deque<std::weak_ptr<SoundLoad>> m_hurried;
    bool m_held = false;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
} // namespace sound
