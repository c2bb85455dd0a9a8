#pragma once

#include "../ContentWriter.h"

#include <filesystem>

// The picture generators, one per theme; each writes its sheets and their animations.
namespace content::images
{
void MakeEngineTextures(ContentWriter& writer);
void MakePlayer(ContentWriter& writer);
void MakeCreatures(ContentWriter& writer);
void MakeTiles(ContentWriter& writer);
void MakeProps(ContentWriter& writer);
void MakeEffects(ContentWriter& writer);
void MakeBackgrounds(ContentWriter& writer);
void MakeInterface(ContentWriter& writer);

// Pictures other generators reuse: a frame of the burning boar (facing left) and the
// daytime landscape with all its parallax layers stacked.
art::Canvas FireBoarFrame(int frame);
art::Canvas Landscape();
} // namespace content::images

namespace content
{
// Draws every picture of the game below `assetsRoot`. False when a file could not be written.
bool GenerateImages(const std::filesystem::path& assetsRoot, std::vector<std::string>* written = nullptr);
} // namespace content
