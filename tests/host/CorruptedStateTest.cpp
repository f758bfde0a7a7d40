// A project whose saved state was damaged in the VST3 wrapper's own tail: JUCE's wrapper
// trusts the 64-bit size in front of "JUCEPrivateData" and subtracts it from the state's
// size unchecked. Each restore runs in a child process, so a crash fails the test instead of
// ending the test binary.
#include "HostState.h"
#include "SignalRunner.h"
#include "StateTestSupport.h"

namespace
{
enum Outcome
{
    survivedSane = 0,
    valuesOutOfRange = 3,
    valuesMixed = 4,
    audioNotFinite = 5,
    noInstance = 6
};

// Restores `state` into a fresh instance and ends the process with the outcome's code.
[[noreturn]] void restoreAndExit(const juce::MemoryBlock& state)
{
    auto instance = makeKorvane();
    if (instance == nullptr)
        std::_Exit(noInstance);

    instance->setStateInformation(state.getData(), (int) state.getSize());
    const auto values = readValues(*instance);
    std::fprintf(stderr, "values after restore: %s\n", describe(values).c_str());

    for (const auto& [name, value] : values)
        if (!std::isfinite(value) || value < 0.0f || value > 1.0f)
            std::_Exit(valuesOutOfRange);
    // The processor's blob is intact: the whole state lands, or nothing changes.
    if (!sameValues(values, savedValues()) && !sameValues(values, defaultValues()))
        std::_Exit(valuesMixed);

    const auto output = testhost::runSignal(*instance, testhost::makeNoise(2, 2048, 0.5f, 5), 256);
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            if (!std::isfinite(output.getSample(ch, i)))
                std::_Exit(audioNotFinite);

    std::fflush(stderr);
    std::_Exit(survivedSane);
}

struct Corruption
{
    const char* what;
    std::function<juce::uint64(juce::uint64 intact, juce::uint64 componentSize)> privateSize;
};

// The size that the wrapper, after its unchecked subtraction, hands the processor as an int.
juce::uint64 sizeMakingTheProcessorSee(juce::int64 processorSize, juce::uint64 componentSize)
{
    return componentSize - 15 - 8 - 8 - (juce::uint64) (juce::uint32) processorSize;
}
} // namespace

TEST(CorruptedState, ADamagedPrivateSizeNeverCrashesAndLeavesSaneValues)
{
    const auto state = stateHolding(savedValues());
    const auto component = testhost::componentStateOf(state);
    ASSERT_TRUE(testhost::WrapperBlob::hasPrivateTag(component));
    const auto intact = testhost::WrapperBlob::privateSize(component);

    const std::vector<Corruption> corruptions {
        { "huge", [](auto, auto) { return juce::uint64 { 1 } << 40; } },
        { "beyond the state", [](auto, auto size) { return size + 1; } },
        { "one more", [](auto good, auto) { return good + 1; } },
        { "one less", [](auto good, auto) { return good - 1; } },
        { "all bytes 0xFF", [](auto, auto) { return ~juce::uint64 { 0 }; } },
        { "top byte 0x80", [](auto good, auto) { return good | (juce::uint64 { 0x80 } << 56); } },
        { "processor told 2 GiB", [](auto, auto size) { return sizeMakingTheProcessorSee(0x7FFFFFFF, size); } },
        { "processor told a negative size", [](auto, auto size) { return sizeMakingTheProcessorSee(-100, size); } },
        { "processor told 9 bytes", [](auto, auto size) { return sizeMakingTheProcessorSee(9, size); } },
    };

    for (const auto& corruption : corruptions)
    {
        SCOPED_TRACE(corruption.what);
        auto damaged = component;
        testhost::WrapperBlob::setPrivateSize(damaged, corruption.privateSize(intact, component.getSize()));
        ASSERT_NE(testhost::WrapperBlob::privateSize(damaged), intact);
        const auto damagedState = testhost::withComponentState(state, damaged);

        EXPECT_EXIT(restoreAndExit(damagedState), ::testing::ExitedWithCode(survivedSane), "");
    }
}

TEST(CorruptedState, TheIntactStateRestoresInTheSameChildSetup)
{
    // Control for the test above: the same child, given the undamaged state, restores it.
    const auto state = stateHolding(savedValues());
    EXPECT_EXIT(restoreAndExit(state), ::testing::ExitedWithCode(survivedSane), "Dry/Wet=0\\.2900");
}
