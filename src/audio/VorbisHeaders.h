#pragma once

#include <cstddef>
#include <span>

namespace sound
{
// False only for an Ogg Vorbis stream (its first packet a Vorbis identification header) whose
// three header packets cannot be read: the Vorbis library rejects one, or the stream ends
// before them. libsndfile keeps a few kilobytes of Vorbis state from every such stream it fails
// to open and never frees them, so these are refused before it sees them. Anything else
// (another format, headers that go on past `bytes` when it is only the head of the file) is
// true: libsndfile decides.
bool VorbisHeadersReadable(std::span<const std::byte> bytes, bool whole = true);
} // namespace sound
