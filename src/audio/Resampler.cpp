#include "audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace sound
{
namespace
{
constexpr int kHalfTapsAtUnity = 16;   // filter reach in output-rate samples on each side
constexpr double kKaiserBeta = 8.6;    // about 90 dB stop-band attenuation
constexpr double kPassFraction = 0.94; // of the lower Nyquist frequency: leaves room for the transition

double BesselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50 && term > sum * 1e-16; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

double Sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// Filter coefficients per phase: row p holds the weights of the taps around an input position whose
// fractional part is p / phases. When the two rates share a large divisor there are few distinct
// phases and each gets its exact row; otherwise rows are interpolated. Rows are normalised so a
// constant signal keeps its level.
class FilterTable
{
public:
    FilterTable(int inRate, int outRate) : m_outRate(outRate), m_divisor(std::gcd(inRate, outRate))
    {
        const int exactPhases = outRate / m_divisor;
        m_exact = exactPhases <= kMaxExactPhases;
        m_phases = m_exact ? exactPhases : kInterpolatedPhases;
        const double scale = std::min(1.0, static_cast<double>(outRate) / inRate);
        m_cutoff = scale * kPassFraction;
        m_reach = kHalfTapsAtUnity / scale;
        m_half = static_cast<int>(std::ceil(m_reach));
        m_taps = 2 * m_half;
        m_rows.resize(static_cast<size_t>(m_phases + 1) * m_taps);
        for (int p = 0; p <= m_phases; ++p)
            FillRow(static_cast<double>(p) / m_phases, &m_rows[static_cast<size_t>(p) * m_taps]);
        m_blended.resize(m_taps);
    }

    int Half() const { return m_half; }
    int Taps() const { return m_taps; }

    // Weights for an input position whose fractional part is remainder / outRate.
    const double* Weights(int64_t remainder)
    {
        if (m_exact)
            return &m_rows[static_cast<size_t>(remainder / m_divisor) * m_taps];
        const double p = static_cast<double>(remainder) / m_outRate * m_phases;
        const int row = std::min(static_cast<int>(p), m_phases - 1);
        const double blend = p - row;
        const double* a = &m_rows[static_cast<size_t>(row) * m_taps];
        const double* b = a + m_taps;
        for (int k = 0; k < m_taps; ++k)
            m_blended[k] = a[k] + (b[k] - a[k]) * blend;
        return m_blended.data();
    }

private:
    static constexpr int kMaxExactPhases = 4096;
    static constexpr int kInterpolatedPhases = 256;

    void FillRow(double fraction, double* row) const
    {
        const double windowNorm = BesselI0(kKaiserBeta);
        double sum = 0.0;
        for (int k = 0; k < m_taps; ++k)
        {
            const double x = fraction + (m_half - 1 - k);
            const double r = x / m_reach;
            const double window =
                std::abs(r) < 1.0 ? BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / windowNorm : 0.0;
            row[k] = m_cutoff * Sinc(m_cutoff * x) * window;
            sum += row[k];
        }
        for (int k = 0; k < m_taps; ++k)
            row[k] /= sum;
    }

    int m_outRate;
    int m_divisor;
    bool m_exact = false;
    int m_phases = 0;
    double m_cutoff = 0.0;
    double m_reach = 0.0;
    int m_half = 0;
    int m_taps = 0;
    std::vector<double> m_rows;
    std::vector<double> m_blended;
};
} // namespace

namespace
{
// Interleaved samples of `Channels` channels; each output sample is summed in double exactly as the
// stereo path sums its left one, so a mono sound resampled alone gives the bits of either side of
// its stereo copy.
template <int Channels> std::vector<float> Resample(const std::vector<float>& in, int inRate, int outRate)
{
    if (inRate == outRate || inRate <= 0 || outRate <= 0)
        return in;
    const int64_t inFrames = static_cast<int64_t>(in.size() / Channels);
    const int64_t outFrames = (inFrames * outRate + inRate - 1) / inRate;
    FilterTable filter(inRate, outRate);
    std::vector<float> out(static_cast<size_t>(outFrames) * Channels);
    for (int64_t j = 0; j < outFrames; ++j)
    {
        // Exact integer stepping keeps long sounds from drifting.
        const int64_t position = j * inRate;
        const int64_t base = position / outRate;
        const double* weights = filter.Weights(position % outRate);
        const int64_t first = base - filter.Half() + 1;
        double sums[Channels] = {};
        const int kStart = static_cast<int>(std::max<int64_t>(0, -first));
        const int kEnd = static_cast<int>(std::min<int64_t>(filter.Taps(), inFrames - first));
        for (int k = kStart; k < kEnd; ++k)
        {
            const size_t n = static_cast<size_t>(first + k) * Channels;
            for (int c = 0; c < Channels; ++c)
                sums[c] += in[n + c] * weights[k];
        }
        for (int c = 0; c < Channels; ++c)
            out[static_cast<size_t>(j) * Channels + c] = static_cast<float>(sums[c]);
    }
    return out;
}
} // namespace

std::vector<float> ResampleStereo(const std::vector<float>& stereo, int inRate, int outRate)
{
    return Resample<2>(stereo, inRate, outRate);
}

std::vector<float> ResampleMono(const std::vector<float>& mono, int inRate, int outRate)
{
    return Resample<1>(mono, inRate, outRate);
}
} // namespace sound
