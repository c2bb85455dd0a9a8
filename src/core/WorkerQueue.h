#pragma once

// Base header: any folder may include it.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Worker count for this machine: the cores this process may run on but one for the main
// thread, at least one and at most four; TOLVARA_WORKER_THREADS (1 to 4) sets it instead.
int DefaultWorkerThreads();
// Puts the calling thread below the main thread, so that sharing a core with it never
// delays a frame; work the main thread waits for runs while it sleeps.
void LowerThreadPriority();

// One piece of work run once in the background: whoever claims it first runs it (a worker, or
// the thread that needs its result now); anyone may ask without blocking whether it has
// finished (the audio thread does), or wait for it.
class BackgroundLoad
{
public:
    virtual ~BackgroundLoad() = default;

    // True for the one caller that is to run the work; a load nobody may run any more is
    // claimed to keep the workers off it.
    bool Claim() { return !m_claimed.exchange(true); }
    // Does the work; only by the caller whose Claim succeeded.
    void Run()
    {
        Work();
        {
            std::lock_guard lock(m_lock);
            m_finished.store(true, std::memory_order_release);
        }
        m_done.notify_all();
    }
    // Runs the work here when nobody has started it, else waits for it to finish.
    void Finish()
    {
        if (Claim())
            return Run();
        std::unique_lock lock(m_lock);
        m_done.wait(lock, [this] { return Finished(); });
    }
    bool Finished() const { return m_finished.load(std::memory_order_acquire); }

protected:
    virtual void Work() = 0;

private:
    std::atomic<bool> m_claimed{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_lock;
    std::condition_variable m_done;
};

// Worker threads that run loads in the background, hurried ones first, the others oldest
// first. The queue does not own its loads: a load nobody holds any more is skipped, and so
// is one that someone else claimed in the meantime. `Load` is a BackgroundLoad.
template <class Load> class WorkerQueue
{
public:
    // The workers start with the first load: a queue that is never given one (a level
    // without sounds, a headless run without images) costs no threads.
    explicit WorkerQueue(int threads) : m_threads(std::max(threads, 1)) {}
    // Drops what no worker has started and waits for the loads under way.
    ~WorkerQueue()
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
    WorkerQueue(const WorkerQueue&) = delete;
    WorkerQueue& operator=(const WorkerQueue&) = delete;

    void Push(std::shared_ptr<Load> load) { Enter(m_waiting, std::move(load)); }
    // Puts `load` ahead of every waiting one: it is needed soon. Hurried loads run even
    // while the queue is held.
    void Hurry(std::shared_ptr<Load> load) { Enter(m_hurried, std::move(load), true); }
    // While held, the workers take only hurried loads: the rest waits, so that the work
    // before the first frame has the cores to itself.
    void Hold(bool held)
    {
        {
            std::lock_guard lock(m_lock);
            m_held = held;
        }
        m_wake.notify_all();
    }

private:
    using Waiting = std::deque<std::weak_ptr<Load>>;

    void Enter(Waiting& into, std::shared_ptr<Load> load, bool first = false)
    {
        {
            std::lock_guard lock(m_lock);
            if (first)
                into.push_front(std::move(load));
            else
                into.push_back(std::move(load));
            while (m_workers.size() < size_t(m_threads))
                m_workers.emplace_back([this] { Work(); });
        }
        m_wake.notify_one();
    }

    void Work()
    {
        LowerThreadPriority();
        for (;;)
        {
            std::shared_ptr<Load> load;
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [this]
                            { return m_stopping || !m_hurried.empty() || (!m_held && !m_waiting.empty()); });
                if (m_stopping)
                    return;
                Waiting& from = m_hurried.empty() ? m_waiting : m_hurried;
                load = from.front().lock();
                from.pop_front();
            }
            if (load && load->Claim())
                load->Run();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    Waiting m_waiting;
    Waiting m_hurried;
    bool m_held = false;
    bool m_stopping = false;
    int m_threads;
    std::vector<std::thread> m_workers; // under m_lock until the destructor joins them
};
