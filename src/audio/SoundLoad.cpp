/*
 * Runs the whole-file decode and publishes its samples as one immutable shared buffer.
 */
#include "audio/SoundLoad.h"

namespace sound
{
void SoundLoad::Work()
{
    std::optional<SoundData> data = DecodeSoundFile(m_path, m_outputRate, &m_error);
    if (data)
        m_data = std::make_shared<const SoundData>(std::move(*data));
}
} // namespace sound
