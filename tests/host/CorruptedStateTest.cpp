// A project whose saved state was damaged: JUCE's VST3 wrapper trusts the 64-bit size in
// front of "JUCEPrivateData" at the end of the state and subtracts it from the state's size
// unchecked, so a damaged size or a cut state reaches its parser and the processor's with
// nonsense sizes. Each restore runs in a child process, so a crash fails the test instead of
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

// The size that the wrapper, after its unchecked subtraction, hands the processor as an int.
juce::uint64 sizeMakingTheProcessorSee(juce::int64 processorSize, juce::uint64 componentSize)
{
    return componentSize - 15 - 8 - 8 - (juce::uint64) (juce::uint32) processorSize;
}

struct Damage
{
    const char* what;
    std::function<juce::MemoryBlock(const juce::MemoryBlock& component)> apply;
};

Damage privateSize(const char* what, std::function<juce::uint64(juce::uint64 intact, juce::uint64 size)> corrupt)
{
    return { what, [corrupt](const juce::MemoryBlock& component) {
                auto damaged = component;
                const auto intact = testhost::WrapperBlob::privateSize(component);
                testhost::WrapperBlob::setPrivateSize(damaged, corrupt(intact, component.getSize()));
                return damaged;
            } };
}

Damage keepBytes(const char* what, std::function<std::pair<size_t, size_t>(size_t size)> range)
{
    return { what, [range](const juce::MemoryBlock& component) {
                const auto [start, end] = range(component.getSize());
                return juce::MemoryBlock(static_cast<const char*>(component.getData()) + start, end - start);
            } };
}

void expectEveryDamageSurvived(const std::vector<Damage>& damages)
{
    const auto state = stateHolding(savedValues());
    const auto component = testhost::componentStateOf(state);
    ASSERT_TRUE(testhost::WrapperBlob::hasPrivateTag(component));

    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        const auto damaged = damage.apply(component);
        ASSERT_FALSE(damaged.matches(component.getData(), component.getSize()));
        const auto damagedState = testhost::withComponentState(state, damaged);

        EXPECT_EXIT(restoreAndExit(damagedState), ::testing::ExitedWithCode(survivedSane), "");
    }
}
} // namespace

TEST(CorruptedState, ADamagedPrivateSizeNeverCrashesAndLeavesSaneValues)
{
    expectEveryDamageSurvived({
        privateSize("huge", [](auto, auto) { return juce::uint64 { 1 } << 40; }),
        privateSize("beyond the state", [](auto, auto size) { return size + 1; }),
        privateSize("one more", [](auto intact, auto) { return intact + 1; }),
        privateSize("one less", [](auto intact, auto) { return intact - 1; }),
        privateSize("all bytes 0xFF", [](auto, auto) { return ~juce::uint64 { 0 }; }),
        privateSize("top byte 0x80", [](auto intact, auto) { return intact | (juce::uint64 { 0x80 } << 56); }),
        privateSize("processor told 2 GiB", [](auto, auto size) { return sizeMakingTheProcessorSee(0x7FFFFFFF, size); }),
        privateSize("processor told a negative size", [](auto, auto size) { return sizeMakingTheProcessorSee(-100, size); }),
        privateSize("processor told 9 bytes", [](auto, auto size) { return sizeMakingTheProcessorSee(9, size); }),
    });
}

TEST(CorruptedState, ATruncatedStateNeverCrashesAndLeavesSaneValues)
{
    expectEveryDamageSurvived({
        keepBytes("only the wrapper's tail", [](size_t size) { return std::pair { size - 23, size }; }),
        keepBytes("the tail and one byte more", [](size_t size) { return std::pair { size - 24, size }; }),
        keepBytes("cut inside the text", [](size_t size) { return std::pair { size_t { 0 }, size / 2 }; }),
        keepBytes("cut before the tag", [](size_t size) { return std::pair { size_t { 0 }, size - 15 }; }),
        keepBytes("the header missing", [](size_t size) { return std::pair { size_t { 8 }, size }; }),
    });
}

TEST(CorruptedState, TheIntactStateRestoresInTheSameChildSetup)
{
    // Control for the test above: the same child, given the undamaged state, restores it.
    const auto state = stateHolding(savedValues());
    EXPECT_EXIT(restoreAndExit(state), ::testing::ExitedWithCode(survivedSane), "Dry/Wet=0\\.2900");
}
