/*
 * Times the whole plugin processing one second of a fixed stereo sine and cosine signal, fed block
 * by block through processBlock, for each pairing of host rate and block size.
 */
#include <benchmark/benchmark.h>
#include <cmath>
#include "PluginProcessor.h"

// processBlock per second of stereo audio; compare with the converters-alone floor.
static void ProcessBlock(benchmark::State& state)
{
    const double rate = (double) state.range(0);
    const int block = (int) state.range(1);
    juce::ScopedJuceInitialiser_GUI gui;
    KorvaneAudioProcessor processor;
    processor.prepareToPlay(rate, block);
    processor.parameters.getParameter("dac_prescaler")->setValueNotifyingHost(0.25f);

    const int seconds = (int) rate;
    juce::AudioBuffer<float> signal(2, seconds);
    for (int i = 0; i < seconds; ++i)
        signal.setSample(0, i, 0.5f * (float) std::sin(0.05 * i)), signal.setSample(1, i, 0.5f * (float) std::cos(0.031 * i));
    juce::AudioBuffer<float> work(2, block);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // Only whole blocks run, so the tail is skipped: at 44100 Hz with 4096-sample blocks, ten
        // blocks cover 40960 samples and 3140 are left out.
        for (int start = 0; start + block <= seconds; start += block)
        {
            // The work buffer is refilled from the signal before every call because processBlock
            // writes its output into the same buffer.
            work.copyFrom(0, 0, signal, 0, start, block);
            work.copyFrom(1, 0, signal, 1, start, block);
            processor.processBlock(work, midi);
        }
        benchmark::DoNotOptimize(work.getReadPointer(0));
    }
    state.SetLabel("one second of stereo audio per iteration");
}
BENCHMARK(ProcessBlock)
    ->ArgsProduct({ { 44100, 48000, 96000 }, { 64, 512, 4096, 8192 } })
    ->Unit(benchmark::kMillisecond);
