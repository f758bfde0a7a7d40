/*
 * Builds the real processor under a GUI initialiser and checks its name.
 */
#include <gtest/gtest.h>
#include "PluginProcessor.h"

TEST(Smoke, ProcessorBuilds)
{
    juce::ScopedJuceInitialiser_GUI gui;
    KorvaneAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "KORVANE 8-bit DAC Decimator");
}
