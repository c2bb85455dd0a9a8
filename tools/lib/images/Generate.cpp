/*
 * Runs the picture generators in turn over one shared writer, copies its list out if the caller
 * passed a vector, and returns the writer's overall status.
 */
#include "Images.h"

namespace content
{
bool GenerateImages(const std::filesystem::path& assetsRoot, std::vector<std::string>* written)
{
    ContentWriter writer(assetsRoot);
    images::MakeEngineTextures(writer);
    images::MakePlayer(writer);
    images::MakeCreatures(writer);
    images::MakeTiles(writer);
    images::MakeProps(writer);
    images::MakeEffects(writer);
    images::MakeBackgrounds(writer);
    images::MakeInterface(writer);
    if (written)
        *written = writer.Written();
    return writer.Ok();
}
} // namespace content
