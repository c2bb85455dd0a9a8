#include "audio/VorbisHeaders.h"

#include <cstring>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

namespace sound
{
namespace
{
constexpr int kHeaderPackets = 3;

// The Ogg and Vorbis states of one check, freed together.
struct HeaderCheck
{
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    bool streamOpen = false;
    vorbis_info info{};
    vorbis_comment comment{};

    HeaderCheck()
    {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~HeaderCheck()
    {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (streamOpen)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    HeaderCheck(const HeaderCheck&) = delete;
    HeaderCheck& operator=(const HeaderCheck&) = delete;
};

bool StartsWith(std::span<const std::byte> bytes, const char* text)
{
    const size_t length = std::strlen(text);
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}
} // namespace

bool VorbisHeadersReadable(std::span<const std::byte> bytes, bool whole)
{
    if (!StartsWith(bytes, "OggS"))
        return true;
    HeaderCheck check;
    char* buffer = ogg_sync_buffer(&check.sync, static_cast<long>(bytes.size()));
    if (!buffer)
        return true;
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&check.sync, static_cast<long>(bytes.size()));

    int headers = 0;
    ogg_page page;
    while (headers < kHeaderPackets)
    {
        const int paged = ogg_sync_pageout(&check.sync, &page);
        if (paged == 0)
            return headers == 0 || !whole; // the bytes end before the headers do
        if (paged < 0)
            continue; // bytes skipped to the next page
        if (!check.streamOpen)
        {
            ogg_stream_init(&check.stream, ogg_page_serialno(&page));
            check.streamOpen = true;
        }
        if (ogg_stream_pagein(&check.stream, &page) != 0)
            continue; // a page of another stream
        ogg_packet packet;
        int out = 0;
        while (headers < kHeaderPackets && (out = ogg_stream_packetout(&check.stream, &packet)) != 0)
        {
            if (out < 0)
                return headers == 0; // a gap before the first packet: not ours to judge
            // The first packet says whether the stream is Vorbis at all.
            if (headers == 0 && vorbis_synthesis_idheader(&packet) == 0)
                return true;
            if (vorbis_synthesis_headerin(&check.info, &check.comment, &packet) != 0)
                return false;
            ++headers;
        }
    }
    return true;
}
} // namespace sound
