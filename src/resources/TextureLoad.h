#pragma once

#include "core/WorkerQueue.h"

#include <cstdint>
#include <string>
#include <vector>

// One image file's decode, run by a worker or by the main thread that needs the texture now.
class TextureLoad : public BackgroundLoad
{
public:
    explicit TextureLoad(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // Once finished: the RGBA pixels, row 0 first, and the size; on failure no pixels, 0 x 0,
    // and the diagnostic in Error().
    std::vector<uint8_t>& Pixels() { return m_pixels; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    void Work() override;

    std::string m_path;
    std::vector<uint8_t> m_pixels;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::string m_error;
};
