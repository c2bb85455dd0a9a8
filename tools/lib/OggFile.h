#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
// Encodes mono float samples as Ogg Vorbis in memory. libsndfile gives every stream a
// random serial number, so the bytes differ from run to run; the pages are rewritten with
// `serial` and their checksums recomputed, which makes the output reproducible.
// Returns an empty vector and sets `error` when encoding fails.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int sampleRate, double quality,
                                    std::uint32_t serial, std::string& error);

// Sets the serial number of every page of an Ogg stream and recomputes the page
// checksums. False when the data is not a sequence of whole Ogg pages.
bool SetOggSerial(std::vector<std::uint8_t>& data, std::uint32_t serial);
} // namespace content
