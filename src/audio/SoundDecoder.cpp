/*
 * Decodes a sound file or a byte span through libsndfile into interleaved stereo floats at the
 * requested rate. Both entry points check the Vorbis headers first, open their source and then
 * share DecodeOpened, which reads in chunks, folds the channels down and resamples. Failures come
 * back as an empty optional, with the reason in the error string when the caller gave one.
 */
#include "audio/SoundDecoder.h"

#include "audio/Resampler.h"
#include "audio/VorbisHeaders.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace sound
{
namespace
{
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;
constexpr sf_count_t kChunkFrames = 4096;
// Enough of a file for the Vorbis headers of any sound the game ships or makes.
constexpr size_t kHeadBytes = 1 << 20;
constexpr const char* kBrokenVorbis = "the Ogg Vorbis headers are malformed";

std::vector<std::byte> FileHead(const std::string& path)
{
    // Sized by the file: a short sound does not pay for a mebibyte of zeros.
    std::error_code error;
    const uintmax_t fileSize = std::filesystem::file_size(path, error);
    // When the size cannot be read, the buffer takes the full limit and the resize below trims it
    // to what was read.
    std::vector<std::byte> head(error ? kHeadBytes
                                      : static_cast<size_t>(std::min<uintmax_t>(fileSize, kHeadBytes)));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A short read is normal here and leaves just the bytes that arrived; a file that did not open
    // leaves none.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

struct FileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;

// libsndfile's virtual I/O over a read-only byte span.
struct MemoryReader
{
    // A view, not a copy: the caller's bytes must stay in place while the file is open.
    std::span<const std::byte> bytes;
    sf_count_t offset = 0;

    static MemoryReader& Of(void* user) { return *static_cast<MemoryReader*>(user); }

    static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }

    static sf_count_t Seek(sf_count_t offset, int whence, void* user)
    {
        MemoryReader& reader = Of(user);
        const sf_count_t size = static_cast<sf_count_t>(reader.bytes.size());
        // SEEK_SET falls through to an origin of 0.
        const sf_count_t origin = whence == SEEK_CUR ? reader.offset : whence == SEEK_END ? size : 0;
        // Keeps the offset within 0 to size, which Read relies on. In a 100-byte span, moving 20
        // on from 90 stops at 100.
        reader.offset = std::clamp<sf_count_t>(origin + offset, 0, size);
        return reader.offset;
    }

    static sf_count_t Read(void* destination, sf_count_t count, void* user)
    {
        MemoryReader& reader = Of(user);
        const sf_count_t left = static_cast<sf_count_t>(reader.bytes.size()) - reader.offset;
        // The remaining count is never negative, because Seek and Read keep the offset inside the
        // span. At the end this gives 0, which libsndfile takes as end of file.
        const sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
        // Skips the copy for an empty span, whose data pointer may be null.
        if (n > 0)
            std::memcpy(destination, reader.bytes.data() + reader.offset, static_cast<size_t>(n));
        reader.offset += n;
        return n;
    }

    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

    static sf_count_t Tell(void* user) { return Of(user).offset; }
};

// Front left and right stay apart; every further channel is spread evenly over both sides.
void AppendAsStereo(const float* frames, sf_count_t count, int channels, std::vector<float>& out)
{
    for (sf_count_t f = 0; f < count; ++f)
    {
        const float* frame = frames + f * channels;
        float left = frame[0];
        float right = channels > 1 ? frame[1] : frame[0];
        if (channels > 2)
        {
            float rest = 0.0f;
            for (int c = 2; c < channels; ++c)
                rest += frame[c];
            // Averaging keeps the share of the further channels the same however many there are. A
            // frame of 0.8, 0.4, 0.2, 0.6 has a rest of 0.4 and becomes left 0.6, right 0.4.
            rest /= static_cast<float>(channels - 2);
            left = 0.5f * (left + rest);
            right = 0.5f * (right + rest);
        }
        // A NaN or infinity has to go before resampling, where the filter would spread it over the
        // neighbouring output frames.
        out.push_back(std::isfinite(left) ? left : 0.0f);
        out.push_back(std::isfinite(right) ? right : 0.0f);
    }
}

void AppendMono(const float* frames, sf_count_t count, std::vector<float>& out)
{
    for (sf_count_t f = 0; f < count; ++f)
        out.push_back(std::isfinite(frames[f]) ? frames[f] : 0.0f);
}

std::vector<float> MonoAsStereo(const std::vector<float>& mono)
{
    std::vector<float> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return stereo;
}

std::optional<SoundData> Fail(std::string* error, std::string reason)
{
    // Callers may pass a null error; the reason is then dropped.
    if (error)
        *error = std::move(reason);
    return std::nullopt;
}

std::optional<SoundData> DecodeOpened(SNDFILE* file, const SF_INFO& info, int outputRate, std::string* error)
{
    if (info.channels < 1)
        return Fail(error, "no audio channels");
    if (info.samplerate < kMinRate || info.samplerate > kMaxRate)
        return Fail(error, "unsupported sample rate " + std::to_string(info.samplerate));
    // Counted in frames at the file's own rate, since the limit is applied before resampling.
    const sf_count_t maxFrames = static_cast<sf_count_t>(kMaxSoundSeconds * info.samplerate);
    SoundData data;
    data.rate = info.samplerate;
    // Sized in floats, not frames: a stereo file needs 4096 * 2 = 8192.
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
    sf_count_t total = 0;
    for (;;)
    {
        // Reads and returns whole frames, so the result must be multiplied by the channel count to
        // get samples.
        const sf_count_t read = sf_readf_float(file, chunk.data(), kChunkFrames);
        if (read <= 0)
            break;
        total += read;
        // Tested before the chunk is appended, so an overlong file stops the loop without growing
        // the samples past the limit.
        if (total > maxFrames)
            return Fail(error, "longer than " + std::to_string(static_cast<int>(kMaxSoundSeconds)) + " s");
        if (info.channels == 1)
            AppendMono(chunk.data(), read, data.samples);
        else
            AppendAsStereo(chunk.data(), read, info.channels, data.samples);
    }
    // The loop ends the same way at the end of the file and on a read error; only the file's error
    // state tells them apart.
    if (sf_error(file) != SF_ERR_NO_ERROR)
        return Fail(error, sf_strerror(file));
    if (data.samples.empty())
        return Fail(error, "no audio data");
    // Mono is resampled before it is doubled: the same samples for half the filter work.
    if (info.channels == 1)
        data.samples = MonoAsStereo(ResampleMono(data.samples, data.rate, outputRate));
    else
        data.samples = ResampleStereo(data.samples, data.rate, outputRate);
    // Set after the resampling, which needs the source rate as its input.
    data.rate = outputRate;
    return data;
}
} // namespace

std::optional<SoundData> DecodeSoundFile(const std::string& path, int outputRate, std::string* error)
{
    const std::vector<std::byte> head = FileHead(path);
    // The second argument is true when fewer bytes than the limit were read; a file of exactly
    // kHeadBytes counts as cut off.
    if (!VorbisHeadersReadable(head, head.size() < kHeadBytes))
        return Fail(error, kBrokenVorbis);
    SF_INFO info{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    // There is no handle to ask after a failed open, so libsndfile is asked with null for its last
    // open error.
    if (!file)
        return Fail(error, sf_strerror(nullptr));
    return DecodeOpened(file.get(), info, outputRate, error);
}

std::optional<SoundData> DecodeSoundMemory(std::span<const std::byte> bytes, int outputRate,
                                           std::string* error)
{
    SF_VIRTUAL_IO io{&MemoryReader::Length, &MemoryReader::Seek, &MemoryReader::Read, &MemoryReader::Write,
                     &MemoryReader::Tell};
    if (!VorbisHeadersReadable(bytes))
        return Fail(error, kBrokenVorbis);
    // Declared before the file so that it is destroyed after it: libsndfile holds its address and
    // may call back until sf_close is done.
    MemoryReader reader{bytes};
    SF_INFO info{};
    SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &reader));
    if (!file)
        return Fail(error, sf_strerror(nullptr));
    return DecodeOpened(file.get(), info, outputRate, error);
}
} // namespace sound
