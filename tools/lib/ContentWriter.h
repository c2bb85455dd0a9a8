#pragma once

#include "Canvas.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content
{
// The resource folders below the Assets root that generated files go to.
namespace folders
{
inline constexpr const char* kSprites = "Sprites";
inline constexpr const char* kAnimations = "Animations";
inline constexpr const char* kAudio = "Audio";
} // namespace folders

// One cell of a sheet: column, row and the sheet's grid size.
struct Frame
{
    unsigned u, v, uMax, vMax;
};

// Writes generated files below an Assets root and keeps the list of what it wrote.
// Resources are found by file stem whatever their folder, so a second file with a stem
// already used for the same kind is a mistake in the generator: it is refused with a
// message and reported by Ok().
class ContentWriter
{
public:
    explicit ContentWriter(std::filesystem::path assetsRoot);

    // Sprites/<folder>/<name>.png
    void WriteSprite(const std::string& folder, const std::string& name, const art::Canvas& image);
    // Animations/<folder>/<name>.xml, one frame element per frame in playing order.
    void WriteAnimation(const std::string& folder, const std::string& name, const std::string& sheet,
                        const std::vector<Frame>& frames);
    // Audio/<folder>/<name>.ogg from mono samples in [-1, 1].
    void WriteSound(const std::string& folder, const std::string& name, const std::vector<float>& samples,
                    int sampleRate, double quality);

    // Paths written successfully, relative to the Assets root, in writing order.
    const std::vector<std::string>& Written() const { return m_written; }
    bool Ok() const { return m_ok; }

private:
    bool Claim(const std::string& kind, const std::string& name);
    std::filesystem::path Prepare(const std::string& relative);
    void Store(const std::string& relative, const void* data, size_t size);
    void Fail(const std::string& message);

    std::filesystem::path m_root;
    std::map<std::string, std::map<std::string, bool>> m_stems;
    std::vector<std::string> m_written;
    bool m_ok = true;
};
} // namespace content
