#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content
{
class ContentWriter;

// Sound effects and ambience loops; music loops.
void MakeSoundEffects(ContentWriter& writer);
void MakeMusic(ContentWriter& writer);

// Synthesises every sound effect, ambience loop and music loop of the game below
// `assetsRoot`. False when a file could not be written.
bool GenerateSounds(const std::filesystem::path& assetsRoot, std::vector<std::string>* written = nullptr);
} // namespace content
