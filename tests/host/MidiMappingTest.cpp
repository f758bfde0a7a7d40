// The module reads no MIDI, though it declares an event input: its controller maps no MIDI
// controller to a parameter, and a host asking about any channel and controller number gets
// an answer without the module reading outside a table (JUCE's mapping indexed one with the
// host's numbers unchecked).
#include "SdkHost.h"
#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

using namespace Steinberg;

TEST(MidiMapping, NoControllerOfAnyChannelOrNumberIsMapped)
{
    sdkhost::SdkHost host;
    ASSERT_TRUE(host.isReady());
    // It still takes MIDI, as a processor base that accepts MIDI declares.
    EXPECT_EQ(host.busCount(Vst::kEvent, Vst::kInput), 1);

    auto* mapping = sdkhost::query<Vst::IMidiMapping>(host.controller);
    if (mapping == nullptr)
        return; // no mapping offered at all: nothing for a host to ask

    const int16 channels[] = { 0, 1, 15, 16, -1, 1000, 32767, -32768 };
    std::vector<Vst::CtrlNumber> controllers;
    for (Vst::CtrlNumber cc = 0; cc < Vst::kCountCtrlNumber + 2; ++cc)
        controllers.push_back(cc);
    for (const Vst::CtrlNumber cc : { -1, 1000, 32767, -32768 })
        controllers.push_back(cc);
    for (const auto bus : { 0, 1, -1 })
        for (const auto channel : channels)
            for (const auto cc : controllers)
            {
                Vst::ParamID id = 12345;
                EXPECT_NE(mapping->getMidiControllerAssignment(bus, channel, cc, id), kResultTrue)
                    << "bus " << bus << " channel " << channel << " controller " << cc << " mapped to " << id;
            }
    mapping->release();
}
