#include "graphics/GraphicsSys.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "graphics/PngCheck.h"

#include <GL/glew.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#define STB_IMAGE_STATIC
// Textures are PNG files. The other decoders of this stb_image (2.27) only widen what a
// damaged file can reach: its JPEG decoder writes and reads outside its Huffman tables.
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace
{
// Larger images are refused before any pixel memory is taken: a corrupt or hostile
// header could otherwise ask for gigabytes.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 8192LL * 8192LL;
constexpr std::streamoff kMaxFileBytes = 256LL * 1024 * 1024;

struct FreePixels
{
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};
using Pixels = std::unique_ptr<stbi_uc, FreePixels>;

bool ReadFileBytes(const std::string& path, std::vector<stbi_uc>& bytes)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxFileBytes || size > INT32_MAX)
        return false;
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Decodes to 8-bit RGBA; null (with the diagnostic in `error`) when the file cannot be read, is
// not a PNG image, is one the decoder must not be given (IsUnsafePng), or is larger than the
// limits above. Safe on any thread: it touches no GL and logs nothing.
Pixels DecodeRgba(const std::string& path, int& width, int& height, std::string& error)
{
    std::vector<stbi_uc> bytes;
    int channels = 0;
    if (!ReadFileBytes(path, bytes) || IsUnsafePng(bytes) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
    {
        error = "Main::Error, failed to load texture : path = " + path;
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels)
    {
        error = "Main::Error, failed to load texture : path = " + path + " (" + std::to_string(width) +
                " x " + std::to_string(height) + " pixels is too large)";
        return nullptr;
    }
    Pixels pixels(stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                        &channels, STBI_rgb_alpha));
    if (!pixels)
        error = "Main::Error, failed to load texture : path = " + path + " (" + stbi_failure_reason() + ")";
    return pixels;
}

// GL entry points exist only once a context is current and GLEW is loaded; resources can
// be made before that (tools, tests), and must then not touch GL.
bool GlContextReady()
{
    return !g_headless && glGenerateMipmap != nullptr && glGetString(GL_VERSION) != nullptr;
}

size_t s_liveSpritesheets = 0; // textures of the GL context, which outlive engine resets
} // namespace

void GraphicsSys::InitSpritesheet(const std::string& path, uint32_t& texture, int32_t& width, int32_t& height)
{
    texture = CreateSpritesheet();
    width = 0;
    height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (DecodeSpritesheet(path, rgba, width, height, error))
        UploadSpritesheet(texture, rgba.data(), width, height);
    else
        Log(error);
    Log("GraphicsSys::InitSpritesheet::Success");
}

uint32_t GraphicsSys::CreateSpritesheet()
{
    if (!GlContextReady())
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    ++s_liveSpritesheets;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Nearest minification reads only the base level, so mipmaps would never be sampled: none
    // are built (a large share of start-up with many textures).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return name;
}

bool GraphicsSys::DecodeSpritesheet(const std::string& path, std::vector<uint8_t>& rgba, int32_t& width,
                                    int32_t& height, std::string& error)
{
    int decodedWidth = 0;
    int decodedHeight = 0;
    const Pixels pixels = DecodeRgba(path, decodedWidth, decodedHeight, error);
    if (!pixels)
        return false;
    width = decodedWidth;
    height = decodedHeight;
    rgba.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    return true;
}

void GraphicsSys::UploadSpritesheet(uint32_t texture, const uint8_t* rgba, int32_t width, int32_t height)
{
    if (texture == 0 || !GlContextReady())
        return;
    // An upload may come in the middle of a frame (a texture first needed there): the binding
    // of the active unit is put back as it was.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (HasInstance())
        Instance()->ForgetSheetCover(texture);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void GraphicsSys::DeleteSpritesheet(uint32_t texture)
{
    if (texture == 0 || !GlContextReady())
        return;
    const GLuint name = texture;
    glDeleteTextures(1, &name);
    if (HasInstance())
        Instance()->ForgetSheetCover(texture);
    s_liveSpritesheets -= std::min<size_t>(s_liveSpritesheets, 1);
}

size_t GraphicsSys::LiveSpritesheets()
{
    return s_liveSpritesheets;
}
