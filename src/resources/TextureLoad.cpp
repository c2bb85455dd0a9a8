#include "resources/TextureLoad.h"

#include "graphics/GraphicsSys.h"

void TextureLoad::Run()
{
    if (!GraphicsSys::DecodeSpritesheet(m_path, m_pixels, m_width, m_height, m_error))
    {
        m_pixels.clear();
        m_width = 0;
        m_height = 0;
    }
    {
        std::lock_guard lock(m_lock);
        m_finished.store(true, std::memory_order_release);
    }
    m_done.notify_all();
}

void TextureLoad::Finish()
{
    if (Claim())
    {
        Run();
        return;
    }
    std::unique_lock lock(m_lock);
    m_done.wait(lock, [this] { return Finished(); });
}
