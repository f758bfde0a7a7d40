/*
 * Synthesises tone buffers and measures what a hosted instance returns: least-squares fits of
 * sines plus DC, the delay implied by a fitted phase, Hann-windowed averaged spectra, the largest
 * sample difference and RMS. fitTones builds normal equations from sine and cosine columns and
 * hands them to the local Gaussian solver; signalToNoiseDb then reads the fitted tones and
 * residual. powerSpectrum runs the local radix-2 transform over half-overlapping segments. Every
 * range is half-open, [from, to), on one channel.
 */
#include "SignalPathAnalysis.h"
#include <cmath>
#include <complex>

namespace signalpath
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Solves a * x = b in place by Gaussian elimination with partial pivoting.
std::vector<double> solve(std::vector<std::vector<double>> a, std::vector<double> b)
{
    // Both arguments are taken by value, so pivoting and elimination leave the caller's system
    // untouched; n comes from b, so a must be at least n by n.
    const size_t n = b.size();
    for (size_t col = 0; col < n; ++col)
    {
        size_t pivot = col;
        for (size_t row = col + 1; row < n; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (size_t row = col + 1; row < n; ++row)
        {
            const double factor = a[row][col] / a[col][col];
            for (size_t k = col; k < n; ++k)
                a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    std::vector<double> x(n);
    // Counts i down from n - 1 to 0; the post-decrement test ends the loop before the unsigned
    // index could wrap.
    for (size_t i = n; i-- > 0;)
    {
        double sum = b[i];
        for (size_t k = i + 1; k < n; ++k)
            sum -= a[i][k] * x[k];
        x[i] = sum / a[i][i];
    }
    return x;
}

// In-place radix-2 transform; the size is a power of two.
void fft(std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    // Bit-reversal permutation: j is i with its bits reversed, advanced by carrying from the top
    // bit, e.g. for n = 8, i = 1 gives j = 4 and i = 3 gives j = 6.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each reversed pair once instead of twice.
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        // Twiddle factor e^(-2 pi i / length); w steps by it once per butterfly.
        const auto step = std::polar(1.0, -twoPi / (double) length);
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto even = x[start + k];
                const auto odd = w * x[start + k + length / 2];
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}
} // namespace

juce::AudioBuffer<float> makeTones(int channels, int samples, double sampleRate, const std::vector<Tone>& tones,
                                   double delay)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        double value = 0.0;
        for (const auto& tone : tones)
            value += tone.amplitude * std::sin(twoPi * tone.frequency * ((double) i - delay) / sampleRate + tone.phase);
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample(ch, i, (float) value);
    }
    return buffer;
}

ToneFit fitTones(const juce::AudioBuffer<float>& buffer, int channel, int from, int to,
                 const std::vector<double>& frequencies, double sampleRate)
{
    // A sine and a cosine column per frequency plus one constant column, e.g. one frequency gives
    // three unknowns.
    const size_t unknowns = 2 * frequencies.size() + 1;
    std::vector<std::vector<double>> normal(unknowns, std::vector<double>(unknowns, 0.0));
    std::vector<double> right(unknowns, 0.0);
    std::vector<double> basis(unknowns);

    auto fillBasis = [&](int n) {
        for (size_t t = 0; t < frequencies.size(); ++t)
        {
            const double angle = twoPi * frequencies[t] * n / sampleRate;
            basis[2 * t] = std::sin(angle);
            basis[2 * t + 1] = std::cos(angle);
        }
        basis[unknowns - 1] = 1.0;
    };

    for (int n = from; n < to; ++n)
    {
        fillBasis(n);
        const double y = buffer.getSample(channel, n);
        // Accumulates the normal equations (B^T B) x = B^T y over every sample in the range.
        for (size_t r = 0; r < unknowns; ++r)
        {
            right[r] += basis[r] * y;
            for (size_t c = 0; c < unknowns; ++c)
                normal[r][c] += basis[r] * basis[c];
        }
    }
    const auto x = solve(normal, right);

    ToneFit fit;
    for (size_t t = 0; t < frequencies.size(); ++t)
    {
        // a sin + b cos = A sin(angle + phase) with A cos(phase) = a, A sin(phase) = b.
        const double a = x[2 * t], b = x[2 * t + 1];
        // For example a = 0, b = 0.5 gives amplitude 0.5 and phase pi / 2.
        fit.tones.push_back({ frequencies[t], std::hypot(a, b), std::atan2(b, a) });
    }
    fit.dc = x[unknowns - 1];

    double residual = 0.0;
    for (int n = from; n < to; ++n)
    {
        fillBasis(n);
        double model = 0.0;
        for (size_t r = 0; r < unknowns; ++r)
            model += x[r] * basis[r];
        const double e = buffer.getSample(channel, n) - model;
        residual += e * e;
    }
    // The max(1, ...) keeps an empty range from dividing by zero; residualRms is then 0.
    fit.residualRms = std::sqrt(residual / std::max(1, to - from));
    return fit;
}

double signalToNoiseDb(const ToneFit& fit)
{
    double power = 0.0;
    for (const auto& tone : fit.tones)
        power += 0.5 * tone.amplitude * tone.amplitude;
    // The floor keeps an exact fit with zero residual from producing an infinite ratio.
    return decibels(power / std::max(fit.residualRms * fit.residualRms, 1.0e-300));
}

double delayOf(const Tone& input, const Tone& fitted, double sampleRate, double near)
{
    // fitted.phase = input.phase - omega * delay (mod 2 pi)
    const double omega = twoPi * input.frequency / sampleRate;
    const double delay = (input.phase - fitted.phase) / omega;
    const double period = twoPi / omega;
    // The phase fixes the delay only modulo one period, so this picks the branch nearest near: 1
    // kHz at 48 kHz has a 48-sample period, so a raw delay of 2 with near = 50 gives 2 + 48 *
    // round(1) = 50.
    return delay + period * std::round((near - delay) / period);
}

std::vector<double> powerSpectrum(const juce::AudioBuffer<float>& buffer, int channel, int from, int to,
                                  int segment)
{
    jassert(juce::isPowerOfTwo(segment));
    std::vector<double> window((size_t) segment);
    for (int i = 0; i < segment; ++i)
        window[(size_t) i] = 0.5 - 0.5 * std::cos(twoPi * i / segment);

    std::vector<double> power((size_t) segment / 2 + 1, 0.0);
    std::vector<std::complex<double>> x((size_t) segment);
    int segments = 0;
    // Segments hop by half their length; a range shorter than one segment processes none and
    // returns all zeros.
    for (int start = from; start + segment <= to; start += segment / 2, ++segments)
    {
        for (int i = 0; i < segment; ++i)
            x[(size_t) i] = window[(size_t) i] * buffer.getSample(channel, start + i);
        fft(x);
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(x[k]);
    }
    for (auto& p : power)
        p /= std::max(1, segments);
    return power;
}

Difference largestDifference(const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b,
                             int channelB, int from, int to)
{
    Difference result;
    for (int i = from; i < to; ++i)
    {
        // largest starts at 0 and at at -1, so at stays -1 when no sample differs.
        const float d = std::abs(a.getSample(channelA, i) - b.getSample(channelB, i));
        // A NaN fails every comparison, so d > largest alone would skip it; the first NaN is
        // recorded as infinity at its index, and later NaNs cannot replace an infinite largest.
        if (std::isnan(d) && !std::isinf(result.largest)) // a NaN counts as the largest difference
            result = { std::numeric_limits<float>::infinity(), i };
        else if (d > result.largest)
            result = { d, i };
    }
    return result;
}

double rms(const juce::AudioBuffer<float>& buffer, int channel, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) buffer.getSample(channel, i) * buffer.getSample(channel, i);
    return std::sqrt(sum / std::max(1, to - from));
}
} // namespace signalpath
