#include "audio/SoundLoad.h"

namespace sound
{
void SoundLoad::Run()
{
    std::optional<SoundData> data = DecodeSoundFile(m_path, m_outputRate, &m_error);
    if (data)
        m_data = std::make_shared<const SoundData>(std::move(*data));
    {
        std::lock_guard lock(m_lock);
        m_finished.store(true, std::memory_order_release);
    }
    m_done.notify_all();
}

void SoundLoad::Finish()
{
    if (Claim())
    {
        Run();
        return;
    }
    std::unique_lock lock(m_lock);
    m_done.wait(lock, [this] { return Finished(); });
}
} // namespace sound
