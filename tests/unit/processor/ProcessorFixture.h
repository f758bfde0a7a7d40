/*
 * Gives each processor test a freshly built processor, with JUCE's GUI system initialised for its
 * whole lifetime. Helpers set parameters by normalised value, prepare the processor, and feed a
 * stereo signal through processBlock in blocks of chosen sizes. Another helper builds sine inputs.
 */
#pragma once

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>
#include "PluginProcessor.h"

// A prepared processor and helpers to drive it block by block, as a host would.
class ProcessorFixture : public ::testing::Test
{
protected:
    // Declared before processor, so it is constructed first and destroyed last.
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<KorvaneAudioProcessor> processor = std::make_unique<KorvaneAudioProcessor>();

    void set(const char* id, float normalised)
    {
        // An unknown id fails the test here instead of dereferencing null.
        auto* parameter = processor->parameters.getParameter(id);
        ASSERT_NE(parameter, nullptr) << id;
        parameter->setValueNotifyingHost(normalised);
    }

    void prepare(double rate, int blockSize) { processor->prepareToPlay(rate, blockSize); }

    // Runs a stereo signal through the processor in blocks whose sizes come from `nextBlock`.
    std::vector<std::vector<float>> run(const std::vector<float>& left, const std::vector<float>& right,
                                        const std::function<int()>& nextBlock)
    {
        // The output starts as a copy of the input, because processBlock works in place on these
        // vectors.
        std::vector<std::vector<float>> out { left, right };
        juce::MidiBuffer midi;
        const int total = (int) left.size();
        for (int start = 0; start < total;)
        {
            // The last block is cut to whatever is left; 1000 samples in blocks of 300 run as 300,
            // 300, 300 and 100.
            const int n = std::min(nextBlock(), total - start);
            // The AudioBuffer refers to the vectors' memory without owning it, so processing
            // writes straight into out.
            float* channels[] = { out[0].data() + start, out[1].data() + start };
            juce::AudioBuffer<float> block(channels, 2, n);
            processor->processBlock(block, midi);
            start += n;
        }
        return out;
    }

    std::vector<std::vector<float>> run(const std::vector<float>& left, const std::vector<float>& right, int block)
    {
        return run(left, right, [block] { return block; });
    }

    static std::vector<float> sine(double frequency, double rate, int length, float amplitude = 0.5f)
    {
        std::vector<float> s((size_t) length);
        for (int i = 0; i < length; ++i)
            s[(size_t) i] = amplitude * (float) std::sin(2.0 * juce::MathConstants<double>::pi * frequency * i / rate);
        return s;
    }
};
