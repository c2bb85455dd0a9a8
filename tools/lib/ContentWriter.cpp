/*
 * Writes generated sprites, animations and sounds as files under an assets root. Each Write method
 * first claims its name, then encodes into memory and hands the bytes to Store, which creates the
 * folder, writes the file and records its relative path. Problems do not throw: they go through
 * Fail, which prints a message and clears m_ok, and later writes still go ahead.
 */
#include "ContentWriter.h"

#include "OggFile.h"

#include <fstream>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>

// The engine may carry its own copy of the writer; keeping this one private to the file
// avoids clashing symbols.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace content
{
namespace
{
// Callback for the PNG encoder, with the target vector as its context. It appends, so the result
// is right however many pieces the data arrives in.
void AppendBytes(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

bool WriteFile(const std::filesystem::path& path, const void* data, size_t size)
{
    // If the file cannot be opened, the stream is already in a failed state, the write does
    // nothing and the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

std::uint32_t Fnv1a(const std::string& text)
{
    // FNV-1a in 32 bits, where the multiplication wraps by design. The same text gives the same
    // number on every run, so a sound's name fixes the value handed to EncodeOgg.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}
} // namespace

ContentWriter::ContentWriter(std::filesystem::path assetsRoot) : m_root(std::move(assetsRoot)) {}

void ContentWriter::Store(const std::string& relative, const void* data, size_t size)
{
    if (WriteFile(Prepare(relative), data, size))
        m_written.push_back(relative);
    else
        Fail("could not write " + relative);
}

void ContentWriter::Fail(const std::string& message)
{
    std::cerr << "content: " << message << "\n";
    m_ok = false;
}

bool ContentWriter::Claim(const std::string& kind, const std::string& name)
{
    // Indexing creates a missing entry as false, so a first claim finds it free. Names are unique
    // per kind whatever the folder: two sprites named "Crate" in different folders collide, while
    // a sprite and an animation may share the name. A claim is kept even if encoding or writing
    // fails afterwards.
    bool& taken = m_stems[kind][name];
    if (taken)
    {
        Fail("a second " + kind + " named \"" + name + "\" was refused");
        return false;
    }
    taken = true;
    return true;
}

std::filesystem::path ContentWriter::Prepare(const std::string& relative)
{
    const std::filesystem::path path = m_root / relative;
    std::error_code error;
    // The error_code overload keeps this from throwing. A folder that could not be created shows
    // up as a failed write in Store.
    std::filesystem::create_directories(path.parent_path(), error);
    return path;
}

void ContentWriter::WriteSprite(const std::string& folder, const std::string& name, const art::Canvas& image)
{
    if (!Claim("sprite", name))
        return;
    const std::string relative = std::string(folders::kSprites) + "/" + folder + "/" + name + ".png";
    std::vector<std::uint8_t> png;
    // An empty image is ruled out before the encoder is called. The 4 channels and the row stride
    // of width * 4 bytes rely on Rgba being exactly four bytes in r, g, b, a order.
    const bool encoded = image.Width() > 0 && image.Height() > 0 &&
                         stbi_write_png_to_func(AppendBytes, &png, image.Width(), image.Height(), 4,
                                                image.Pixels().data(), image.Width() * 4) != 0;
    if (encoded)
        Store(relative, png.data(), png.size());
    else
        Fail("could not encode " + relative);
}

void ContentWriter::WriteAnimation(const std::string& folder, const std::string& name,
                                   const std::string& sheet, const std::vector<Frame>& frames)
{
    if (!Claim("animation", name))
        return;
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Animation");
    root.append_attribute("animName") = name.c_str();
    root.append_attribute("sheetName") = sheet.c_str();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // The cells are numbered in frame order, sprite0, sprite1 and so on. An empty frame list
        // still writes a file holding just the root element and its two names.
        pugi::xml_node cell = root.append_child(("sprite" + std::to_string(i)).c_str());
        cell.append_attribute("u") = frames[i].u;
        cell.append_attribute("v") = frames[i].v;
        cell.append_attribute("uMax") = frames[i].uMax;
        cell.append_attribute("vMax") = frames[i].vMax;
    }
    // The engine saves animations with the XML library's default settings; so do we, so a
    // file saved again from the editor comes out unchanged.
    std::ostringstream text;
    document.save(text);
    const std::string relative = std::string(folders::kAnimations) + "/" + folder + "/" + name + ".xml";
    const std::string bytes = text.str();
    Store(relative, bytes.data(), bytes.size());
}

void ContentWriter::WriteSound(const std::string& folder, const std::string& name,
                               const std::vector<float>& samples, int sampleRate, double quality)
{
    if (!Claim("sound", name))
        return;
    const std::string relative = std::string(folders::kAudio) + "/" + folder + "/" + name + ".ogg";
    std::string error;
    const std::vector<std::uint8_t> ogg = EncodeOgg(samples, sampleRate, quality, Fnv1a(name), error);
    // An empty result is the sign of failure, and `error` then supplies the reason for the
    // message.
    if (ogg.empty())
        Fail("could not encode " + relative + ": " + error);
    else
        Store(relative, ogg.data(), ogg.size());
}
} // namespace content
