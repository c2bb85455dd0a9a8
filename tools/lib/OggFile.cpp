/*
 * Encodes mono samples to Ogg Vorbis in memory, then patches the result so that it carries the
 * serial number the caller chose. EncodeOgg opens libsndfile on a MemoryFile through five
 * callbacks, feeds it the samples, closes it and passes the collected bytes to SetOggSerial. That
 * function walks the stream page by page, and since a page's checksum covers its header, a new
 * serial also needs a new checksum.
 */
#include "OggFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <sndfile.h>

namespace content
{
namespace
{
// A growable byte buffer that libsndfile writes through its virtual I/O.
struct MemoryFile
{
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user)
{
    return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size());
}

// The position may lie past the end, as only negative results are clamped to 0; Write then grows
// the buffer over the gap.
sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : Length(user);
    file->position = std::max<sf_count_t>(0, base + offset);
    return file->position;
}

sf_count_t Read(void* destination, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, Length(user) - file->position);
    const sf_count_t n = std::min(count, available);
    std::memcpy(destination, file->bytes.data() + file->position, size_t(n));
    file->position += n;
    return n;
}

sf_count_t Write(const void* source, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    if (file->position + count > Length(user))
        file->bytes.resize(size_t(file->position + count));
    std::memcpy(file->bytes.data() + file->position, source, size_t(count));
    file->position += count;
    return count;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}

// Ogg's checksum runs most significant bit first, from zero and without a final inversion, so the
// common zlib CRC-32 gives other values. The table is built once, on the first call.
std::uint32_t OggCrc(const std::uint8_t* data, size_t size)
{
    static const std::array<std::uint32_t, 256> table = []
    {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

void PutLittleEndian(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}
} // namespace

// When a later page turns out broken, the pages before it have already been rewritten.
bool SetOggSerial(std::vector<std::uint8_t>& data, std::uint32_t serial)
{
    size_t offset = 0;
    while (offset < data.size())
    {
        std::uint8_t* page = data.data() + offset;
        const size_t left = data.size() - offset;
        if (left < 27 || std::memcmp(page, "OggS", 4) != 0)
            return false;
        const size_t segments = page[26];
        if (left < 27 + segments)
            return false;
        // The segment table's entries add up to the body size: two segments of 255 and 10 bytes
        // give 27 + 2 + 265 = 294.
        size_t length = 27 + segments;
        for (size_t s = 0; s < segments; ++s)
            length += page[27 + s];
        if (left < length)
            return false;
        PutLittleEndian(page + 14, serial);
        // The checksum is defined with its own field as zero, so the field is cleared before the
        // page is summed, with the new serial already in place.
        PutLittleEndian(page + 22, 0);
        PutLittleEndian(page + 22, OggCrc(page, length));
        offset += length;
    }
    return !data.empty();
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int sampleRate, double quality,
                                    std::uint32_t serial, std::string& error)
{
    MemoryFile file;
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sound)
    {
        error = sf_strerror(nullptr);
        return {};
    }
    sf_command(sound, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In pieces: the encoder crashes on a song of a hundred seconds handed over at once.
    constexpr size_t kPiece = size_t(1) << 20;
    bool written = true;
    for (size_t at = 0; at < samples.size() && written; at += kPiece)
    {
        const sf_count_t frames = sf_count_t(std::min(kPiece, samples.size() - at));
        written = sf_writef_float(sound, samples.data() + at, frames) == frames;
    }
    if (!written)
        error = sf_strerror(sound);
    // Closing flushes the encoder's last pages into `file`, so the bytes are complete only
    // afterwards. The error text is fetched before, while the handle still exists.
    sf_close(sound);
    if (!written)
        return {};
    if (!SetOggSerial(file.bytes, serial))
    {
        error = "the encoder's output is not a sequence of Ogg pages";
        return {};
    }
    return file.bytes;
}
} // namespace content
