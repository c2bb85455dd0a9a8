#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content
{
// Where the showcase level goes, relative to the Assets root.
inline constexpr const char* kShowcaseLevel = "Data/Levels/Showcase.xml";

// Builds the engine's showcase level (backdrop, animated sprites on several layers, crates
// falling onto static ground, a particle fountain, an ambience loop and a camera) out of
// engine entities and saves it with the level writer below `assetsRoot`. Every animation
// and sound it names must exist below `assetsRoot`, or nothing is written. Uses the
// factory and the shared XML document and destroys them again: call it where no engine runs.
bool GenerateShowcase(const std::filesystem::path& assetsRoot, std::vector<std::string>* written = nullptr);
} // namespace content
