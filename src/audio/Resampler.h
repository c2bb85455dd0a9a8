#pragma once

#include <vector>

namespace sound
{
// Converts interleaved stereo samples from `inRate` to `outRate` with a Kaiser-windowed sinc filter
// whose cut-off follows the lower of the two rates, so downsampling does not alias. The result has
// ceil(frames * outRate / inRate) frames; equal rates return the input unchanged.
std::vector<float> ResampleStereo(const std::vector<float>& stereo, int inRate, int outRate);
// The same for one channel: half the work of resampling its stereo copy, and the same samples.
std::vector<float> ResampleMono(const std::vector<float>& mono, int inRate, int outRate);
} // namespace sound
