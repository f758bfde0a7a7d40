/*
 * Tests the processor as a whole through the fixture. Cases cover the prescaler mapping, the
 * cutoff glide, the chip-sample count per block, the meters, mono, latency and bypass. Others
 * cover robustness against odd block sizes, non-finite input, unusable sample rates and a mono
 * input. Latency checks compare the output with the input delayed by the resamplers' round-trip
 * delay, interpolated between samples, so a lost or repeated sample shows as a large error. Many
 * cases build a new processor and set parameters before prepare, so each one starts from fresh
 * state.
 */
#include "ProcessorFixture.h"
#include <atomic>
#include <random>

namespace
{
using SmoothedLowPass = KORVANE::WetFilter;

std::vector<float> silence(int length) { return std::vector<float>((size_t) length, 0.0f); }

bool allFinite(const std::vector<std::vector<float>>& channels)
{
    for (const auto& channel : channels)
        for (float x : channel)
            if (!std::isfinite(x))
                return false;
    return true;
}

// Largest difference between output and input delayed by `delay` samples (interpolated),
// after start-up. A lost or inserted sample shows as a phase jump far above the converters' error.
float delayedError(const std::vector<float>& in, const std::vector<float>& out, double delay, int skip)
{
    float worst = 0.0f;
    // The loop starts past the skipped start-up and far enough in that j is never negative; with
    // delay 10.3 and skip 100 it starts at 100 + 11 + 1 = 112.
    for (size_t i = (size_t) skip + (size_t) std::ceil(delay) + 1; i < out.size(); ++i)
    {
        const double t = (double) i - delay;
        const auto j = (size_t) std::floor(t);
        const float frac = (float) (t - (double) j);
        // Linear interpolation between the two input samples on either side of the fractional
        // delay.
        const float expected = in[j] + frac * (in[j + 1] - in[j]);
        worst = std::max(worst, std::abs(out[i] - expected));
    }
    return worst;
}

// The delay of converting to the chip rate and back again.
double exactDelay(double rate) { return Resampler::roundTripDelay(rate, 53267.0); }

TEST_F(ProcessorFixture, PrescalerFollowsTheRawValue)
{
    prepare(44100.0, 512);
    // Every case matches floor(raw * 31) + 1; for 0.29, 0.29 * 31 = 8.99, which gives 9.
    const std::pair<float, int> cases[] = { { 0.0f, 1 }, { 0.5f, 16 }, { 1.0f, 32 }, { 0.29f, 9 }, { 15.0f / 31.0f, 16 } };
    for (const auto& [raw, expected] : cases)
    {
        set("dac_prescaler", raw);
        // The prescaler is read back only after a block has run with the new setting.
        run(silence(64), silence(64), 64);
        EXPECT_EQ(processor->prescaler, expected) << "raw " << raw;
    }
}

TEST_F(ProcessorFixture, OutputFilteringGlidesBetweenCutoffs)
{
    prepare(53267.0, 512);
    // A null result means the engine's filter is of some other type.
    auto* filter = dynamic_cast<SmoothedLowPass*>(processor->engine.filter.get());
    ASSERT_NE(filter, nullptr);
    EXPECT_DOUBLE_EQ(filter->getGlideParams()[2], 3900.0) << "a new filter starts at Legacy, without glide";

    set("output_filtering", 1.0f);
    std::vector<double> cutoffs;
    for (int block = 0; block < 40; ++block)
    {
        run(silence(512), silence(512), 512);
        // Slot 2 of the glide parameters is the current cutoff in Hz.
        cutoffs.push_back(filter->getGlideParams()[2]);
    }
    EXPECT_GT(cutoffs.front(), 3900.0);
    EXPECT_LT(cutoffs.front(), 20000.0) << "a switch glides instead of stepping";
    for (size_t i = 1; i < cutoffs.size(); ++i)
        EXPECT_GE(cutoffs[i], cutoffs[i - 1]);
    EXPECT_NEAR(cutoffs.back(), 20000.0, 1.0);

    set("output_filtering", 0.0f);
    run(silence(512), silence(512), 512);
    EXPECT_LT(filter->getGlideParams()[2], cutoffs.back()) << "back towards Legacy";
}

TEST_F(ProcessorFixture, ChipSampleCountsNeverFallBehind)
{
    prepare(44100.0, 512);
    // About 618.43 chip samples belong to each 512-sample block at 44100 Hz.
    const double exact = 512.0 * 53267.0 / 44100.0;
    double taken = 0.0, previousSurplus = 0.0;
    for (int block = 1; block <= 2000; ++block)
    {
        run(silence(512), silence(512), 512);
        const double surplus = processor->engine.chipSampleSurplus;
        // The count taken is the exact share plus the change in surplus, so the surplus is how far
        // the total taken runs ahead of the exact total.
        const double n = exact + surplus - previousSurplus;
        EXPECT_TRUE(std::abs(n - 619.0) < 1e-6 || std::abs(n - 618.0) < 1e-6) << "block " << block << " took " << n;
        taken += n;
        EXPECT_GE(taken + 1e-6, exact * block);
        EXPECT_GE(surplus, 0.0);
        EXPECT_LT(surplus, 2.0);
        previousSurplus = surplus;
    }
}

TEST_F(ProcessorFixture, AtTheChipRateEveryBlockTakesItsOwnLength)
{
    // At the chip rate the ratio is exactly 1, so no fraction ever builds up.
    prepare(53267.0, 300);
    for (int block = 0; block < 50; ++block)
    {
        run(silence(300), silence(300), 300);
        EXPECT_EQ(processor->engine.chipSampleSurplus, 0.0);
    }
}

TEST_F(ProcessorFixture, MetersHoldPeaksAndFallAtThreeQuartersPerSecond)
{
    prepare(48000.0, 480);
    auto& meters = processor->realtimeProperties;
    std::vector<float> loud(480, 0.0f);
    // A negative peak registers by its magnitude.
    loud[10] = -0.8f;
    run(loud, silence(480), 480);
    EXPECT_FLOAT_EQ(meters.find("left_meter")->load(), 0.8f);
    EXPECT_FLOAT_EQ(meters.find("right_meter")->load(), 0.0f);

    run(silence(480), silence(480), 480);
    // One silent 480-sample block at 48000 Hz lowers the meter by 480 * 0.75 / 48000 = 0.0075.
    EXPECT_NEAR(meters.find("left_meter")->load(), 0.8f - 480.0f * 0.75f / 48000.0f, 1e-6f);

    std::vector<float> beyond(480, 3.0f);
    run(beyond, beyond, 480);
    EXPECT_EQ(meters.find("left_meter")->load(), 1.0f) << "meters stop at 1";
    // Falling from 1 at 0.0075 per block takes ceil(133.3) = 134 blocks: after 133 blocks a little
    // is left, and the 134th reaches 0.
    const int blocksToZero = (int) std::ceil(1.0 / (480.0 * 0.75 / 48000.0)); // 1.33 s of audio
    for (int i = 0; i < blocksToZero - 1; ++i)
        run(silence(480), silence(480), 480);
    EXPECT_GT(meters.find("left_meter")->load(), 0.0f);
    run(silence(480), silence(480), 480);
    EXPECT_EQ(meters.find("left_meter")->load(), 0.0f);
}

TEST_F(ProcessorFixture, MonoMakesTheWetPartMonoAndKeepsTheDryShareStereo)
{
    prepare(44100.0, 256);
    set("mono", 1.0f);
    const auto left = sine(440.0, 44100.0, 8192);
    const auto right = sine(660.0, 44100.0, 8192, 0.25f);

    auto wetOnly = run(left, right, 256);
    // With mono on and the mix fully wet, both channels come from one shared wet signal, so they
    // match sample for sample.
    EXPECT_EQ(wetOnly[0], wetOnly[1]) << "fully wet mono output is identical on both sides";
    EXPECT_EQ(processor->realtimeProperties.find("left_meter")->load(),
              processor->realtimeProperties.find("right_meter")->load());

    set("dry_wet", 0.5f);
    auto mixed = run(left, right, 256);
    float difference = 0.0f;
    // Only the second half is compared, after start-up and latency have passed.
    for (size_t i = 4096; i < mixed[0].size(); ++i)
        difference = std::max(difference, std::abs(mixed[0][i] - mixed[1][i]));
    EXPECT_GT(difference, 0.1f) << "the dry half keeps its stereo image";
}

TEST_F(ProcessorFixture, FullyDryOutputIsTheInputDelayedByTheReportedLatency)
{
    for (const double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // A fresh processor for each rate, with dry_wet set before prepare so that the first block
        // is already fully dry.
        processor = std::make_unique<KorvaneAudioProcessor>();
        set("dry_wet", 0.0f);
        prepare(rate, 512);
        const int latency = processor->getLatencySamples();
        EXPECT_NEAR(latency, exactDelay(rate), 0.5) << rate;

        // A quarter second of input with the impulse at sample 1000, so the delayed impulse still
        // falls inside the buffer.
        std::vector<float> impulse((size_t) rate / 4, 0.0f);
        impulse[1000] = 1.0f;
        const auto response = run(impulse, impulse, 512)[0];
        // The peak's position minus 1000 is the actual delay, which must match the reported
        // latency within one sample.
        const auto peak = std::max_element(response.begin(), response.end()) - response.begin();
        EXPECT_NEAR((double) peak - 1000.0, latency, 1.0) << "an impulse comes out where the host is told";

        processor = std::make_unique<KorvaneAudioProcessor>();
        set("dry_wet", 0.0f);
        prepare(rate, 512);
        // A sine at a fiftieth of the rate, 882 Hz at 44100, compared after skipping the first
        // tenth of a second.
        const auto in = sine(rate / 50.0, rate, (int) rate); // well inside every band
        const auto out = run(in, in, 512);
        EXPECT_LT(delayedError(in, out[0], exactDelay(rate), (int) (rate / 10)), 0.005f) << "rate " << rate;
    }
}

TEST_F(ProcessorFixture, BypassPassesTheInputWithTheSameLatency)
{
    auto* bypass = processor->getBypassParameter();
    ASSERT_NE(bypass, nullptr);
    bypass->setValueNotifyingHost(1.0f);
    set("dac_prescaler", 1.0f); // the wet signal would be far from the input
    prepare(44100.0, 512);
    const auto in = sine(882.0, 44100.0, 44100);
    // Blocks of 300 differ from the 512 announced at prepare.
    const auto out = run(in, sine(5000.0, 44100.0, 44100), [] { return 300; });
    const int latency = processor->getLatencySamples();
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[0][i], i < (size_t) latency ? 0.0f : in[i - (size_t) latency]) << "sample " << i;
    EXPECT_EQ(processor->dryWet, 1.0f) << "bypass leaves the mix setting alone";
}

TEST_F(ProcessorFixture, BlocksOfAnySizeNeitherOverflowNorLoseSamples)
{
    // Blocks larger than announced and larger than the chip buffers, fixed and varying.
    struct Case { double rate; int prepared; std::vector<int> blocks; };
    const Case cases[] = {
        { 8000.0, 512, { 8192 } },
        { 8000.0, 8192, { 8192, 1, 7, 8192, 3000 } },
        { 44100.0, 64, { 1, 2, 3, 4096, 5, 8192 } },
        { 192000.0, 128, { 8192, 127, 129 } },
    };
    for (const auto& c : cases)
    {
        processor = std::make_unique<KorvaneAudioProcessor>();
        set("dry_wet", 0.0f);
        prepare(c.rate, c.prepared);
        size_t next = 0;
        const auto in = sine(c.rate / 40.0, c.rate, (int) c.rate * 2);
        // next counts calls, so block sizes cycle through each case's list in order until the two
        // seconds of input run out.
        const auto out = run(in, in, [&] { return c.blocks[next++ % c.blocks.size()]; });
        EXPECT_TRUE(allFinite(out));
        EXPECT_LT(delayedError(in, out[0], exactDelay(c.rate), (int) (c.rate / 4)), 0.005f)
            << "rate " << c.rate << " prepared " << c.prepared;
    }
}

TEST_F(ProcessorFixture, EveryOutputSampleStaysFiniteWhateverComesIn)
{
    prepare(48000.0, 256);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<float> hostile = sine(1000.0, 48000.0, 48000);
    // Every 97th sample is replaced in turn by NaN, +inf, -inf and 1e30.
    for (size_t i = 0; i < hostile.size(); i += 97)
        hostile[i] = (i / 97) % 4 == 0 ? nan : (i / 97) % 4 == 1 ? inf : (i / 97) % 4 == 2 ? -inf : 1.0e30f;
    for (const float dryWet : { 1.0f, 0.5f, 0.0f })
    {
        set("dry_wet", dryWet);
        const auto out = run(hostile, hostile, 256);
        EXPECT_TRUE(allFinite(out)) << "dry/wet " << dryWet;
    }
    // Clean input after the hostile runs shows that no non-finite value stays behind in the
    // processor's state.
    const auto after = run(sine(1000.0, 48000.0, 4800), silence(4800), 256);
    EXPECT_TRUE(allFinite(after));
}

TEST_F(ProcessorFixture, EmptyAndUnpreparedBlocksLeaveTheInputAlone)
{
    juce::MidiBuffer midi;
    auto in = sine(440.0, 44100.0, 256);
    auto copy = in;
    // Both channels point at the same vector; an unprepared processor must leave it unchanged.
    float* channels[] = { copy.data(), copy.data() };
    juce::AudioBuffer<float> block(channels, 2, 256);
    processor->processBlock(block, midi); // never prepared
    EXPECT_EQ(copy, in);

    prepare(44100.0, 256);
    // A zero-length buffer must neither crash nor write anything; reaching SUCCEED is the check.
    juce::AudioBuffer<float> empty(2, 0);
    processor->processBlock(empty, midi);
    SUCCEED();
}

TEST_F(ProcessorFixture, UnusableSampleRatesLeaveTheProcessorUnprepared)
{
    // A rate that is no positive number would make the chip-sample count of a block
    // undefined (and negative counts overrun the chip buffers), absurd ones would size the
    // converters in gigabytes or overflow their sizes; such a preparation is refused.
    const double rates[] = { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1.0e-3, 999.0, 1.0e12 };
    // After a refused preparation, a block must pass the input through untouched and report no
    // latency.
    for (const double rate : rates)
    {
        processor = std::make_unique<KorvaneAudioProcessor>();
        prepare(rate, 512);
        const auto in = sine(440.0, 44100.0, 2048);
        const auto out = run(in, in, 512);
        EXPECT_EQ(out[0], in) << "rate " << rate;
        EXPECT_EQ(processor->getLatencySamples(), 0) << "rate " << rate;

        // The same processor must then prepare again normally at a usable rate.
        prepare(44100.0, 512);
        EXPECT_GT(processor->getLatencySamples(), 0) << "a usable rate prepares again";
        EXPECT_TRUE(allFinite(run(in, in, 512)));
    }
}

TEST_F(ProcessorFixture, ExtremeButUsableSettingsStillProcess)
{
    struct Case { double rate; int announced; int block; };
    // 1000 Hz with blocks above the announced size, 1.536 MHz with very large blocks, and 44100 Hz
    // with an announced size of 2^30 that no block reaches.
    const Case cases[] = { { 1000.0, 512, 700 }, { 1536000.0, 1 << 20, 70000 }, { 44100.0, 1 << 30, 8192 } };
    for (const auto& c : cases)
    {
        processor = std::make_unique<KorvaneAudioProcessor>();
        set("dry_wet", 0.0f);
        prepare(c.rate, c.announced);
        EXPECT_GT(processor->getLatencySamples(), 0) << c.rate;
        // The tone is a fiftieth of the rate, capped at 2000 Hz: 20 Hz at 1000 Hz, and 2000 Hz at
        // 1.536 MHz.
        const auto in = sine(std::min(c.rate / 50.0, 2000.0), c.rate, c.block * 3);
        const auto out = run(in, in, c.block);
        EXPECT_TRUE(allFinite(out));
        // The first block counts as start-up, and the tolerance is twice that of the other latency
        // checks.
        EXPECT_LT(delayedError(in, out[0], exactDelay(c.rate), c.block), 0.01f) << "rate " << c.rate;
    }
}

TEST_F(ProcessorFixture, OneInputChannelFeedsBothChainsAndClearsTheSecondOutput)
{
    auto layout = processor->getBusesLayout();
    // Only the input bus is switched to mono.
    layout.inputBuses.getReference(0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE(processor->setBusesLayout(layout));
    ASSERT_EQ(processor->getTotalNumInputChannels(), 1);
    prepare(44100.0, 256);
    const auto in = sine(440.0, 44100.0, 4096);
    auto out = run(in, sine(3000.0, 44100.0, 4096), 256);
    // The helper still passes two channels; the second holds a 3000 Hz sine on entry and must come
    // out all zero.
    for (float x : out[1])
        ASSERT_EQ(x, 0.0f) << "channel 1 carries no input of its own";
    float energy = 0.0f;
    for (float x : out[0])
        energy += x * x;
    // The first channel must carry processed signal, not silence.
    EXPECT_GT(energy, 1.0f);
}

TEST_F(ProcessorFixture, ReopeningPlaybackRestartsTheConvertersButKeepsTheHold)
{
    prepare(44100.0, 512);
    set("dac_prescaler", 1.0f);
    // With prescaler 32 and a sine on the left, the hold stage is left with some held value and
    // counter to compare after preparing again.
    run(sine(440.0, 44100.0, 1000), silence(1000), 500);
    const auto held = processor->engine.heldLeft;
    const auto counter = processor->engine.holdCounter;
    // Preparing again at another rate and block size resets the surplus, but keeps the held
    // sample, the counter and the prescaler setting.
    prepare(48000.0, 256);
    EXPECT_EQ(processor->engine.chipSampleSurplus, 0.0);
    EXPECT_EQ(processor->engine.heldLeft, held);
    EXPECT_EQ(processor->engine.holdCounter, counter);
    EXPECT_EQ(processor->prescaler, 32);
}
} // namespace
