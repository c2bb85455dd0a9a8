#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TextureLoad;

// Worker threads that decode images in the background, in the order asked. A load that someone
// else claimed in the meantime, or that nobody holds any more, is skipped.
class TextureQueue
{
public:
    explicit TextureQueue(int threads);
    // Drops what no worker has started and waits for the decodes under way.
    ~TextureQueue();
    TextureQueue(const TextureQueue&) = delete;
    TextureQueue& operator=(const TextureQueue&) = delete;

    void Push(std::shared_ptr<TextureLoad> load);
    // While held, the workers start nothing (a texture needed meanwhile is decoded by whoever
    // needs it).
    void Hold(bool held);

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::weak_ptr<TextureLoad>> m_waiting; // not owned: a sprite gone is not decoded
    bool m_held = false;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};
