// A project whose saved state was damaged: JUCE's VST3 wrapper trusts the 64-bit size in
// front of "JUCEPrivateData" at the end of the state and subtracts it from the state's size
// unchecked, so a damaged size or a cut state would reach its parser and the processor's with
// nonsense sizes. The module checks the section first and restores everything or nothing:
// the values and the bypass switch saved, or none of them. Each restore runs in a child
// process, so a crash fails the test instead of ending the test binary.
#include "HostState.h"
#include "HostedParameters.h"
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

// Restores each state into a fresh instance and ends the process with the first bad
// outcome's code, or with survivedSane.
[[noreturn]] void restoreAndExit(const std::vector<juce::MemoryBlock>& states)
{
    for (const auto& state : states)
    {
        auto instance = makeKorvane();
        if (instance == nullptr)
            std::_Exit(noInstance);

        instance->setStateInformation(state.getData(), (int) state.getSize());
        const auto values = readValues(*instance);
        const auto bypass = instance->getBypassParameter()->getValue();
        std::fprintf(stderr, "values after restore: %s Bypass=%.4f\n", describe(values).c_str(), bypass);

        for (const auto& [name, value] : values)
            if (!std::isfinite(value) || value < 0.0f || value > 1.0f)
                std::_Exit(valuesOutOfRange);
        // The whole saved state lands (values and switch), or nothing changes.
        if (!(sameValues(values, savedValues()) && bypass == 1.0f)
            && !(sameValues(values, defaultValues()) && bypass == 0.0f))
            std::_Exit(valuesMixed);

        const auto output = testhost::runSignal(*instance, testhost::makeNoise(2, 2048, 0.5f, 5), 256);
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                if (!std::isfinite(output.getSample(ch, i)))
                    std::_Exit(audioNotFinite);
    }
    std::fflush(stderr);
    std::_Exit(survivedSane);
}

// The saved state of an instance holding the saved values with its bypass switch on.
juce::MemoryBlock savedStateBypassed()
{
    juce::MemoryBlock state;
    if (auto instance = makeKorvane())
    {
        applyValues(*instance, savedValues());
        testhost::setParameter(*instance, *instance->getBypassParameter(), 1.0f);
        instance->getStateInformation(state);
    }
    return state;
}

// The size that the wrapper, after its unchecked subtraction, hands the processor as an int.
juce::uint64 sizeMakingTheProcessorSee(juce::int64 processorSize, juce::uint64 componentSize)
{
    return componentSize - 15 - 8 - 8 - (juce::uint64) (juce::uint32) processorSize;
}

// One kind of damage: the damaged component states it makes of an intact one.
struct Damage
{
    const char* what;
    std::function<std::vector<juce::MemoryBlock>(const juce::MemoryBlock& component)> apply;
};

Damage privateSize(const char* what, std::function<juce::uint64(juce::uint64 intact, juce::uint64 size)> corrupt)
{
    return { what, [corrupt](const juce::MemoryBlock& component) {
                auto damaged = component;
                const auto intact = testhost::WrapperBlob::privateSize(component);
                testhost::WrapperBlob::setPrivateSize(damaged, corrupt(intact, component.getSize()));
                return std::vector<juce::MemoryBlock> { damaged };
            } };
}

// The bytes [start, end) of the component state, for every range `ranges` gives.
Damage keepBytes(const char* what, std::function<std::vector<std::pair<size_t, size_t>>(size_t size)> ranges)
{
    return { what, [ranges](const juce::MemoryBlock& component) {
                std::vector<juce::MemoryBlock> damaged;
                for (const auto& [start, end] : ranges(component.getSize()))
                    damaged.emplace_back(static_cast<const char*>(component.getData()) + start, end - start);
                return damaged;
            } };
}

Damage keepBytes(const char* what, std::function<std::pair<size_t, size_t>(size_t size)> range)
{
    return keepBytes(what, std::function<std::vector<std::pair<size_t, size_t>>(size_t)>(
                               [range](size_t size) { return std::vector<std::pair<size_t, size_t>> { range(size) }; }));
}

// The wrapper's section: what follows the processor's blob.
size_t sectionSizeOf(const juce::MemoryBlock& component)
{
    return component.getSize() - testhost::ProcessorBlob::frameSize(component);
}

void expectEveryDamageSurvived(const std::vector<Damage>& damages)
{
    const auto state = savedStateBypassed();
    const auto component = testhost::componentStateOf(state);
    ASSERT_TRUE(testhost::WrapperBlob::hasPrivateTag(component));

    for (const auto& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        std::vector<juce::MemoryBlock> damagedStates;
        for (const auto& damaged : damage.apply(component))
        {
            ASSERT_FALSE(damaged.matches(component.getData(), component.getSize()));
            damagedStates.push_back(testhost::withComponentState(state, damaged));
        }
        ASSERT_FALSE(damagedStates.empty());
        EXPECT_EXIT(restoreAndExit(damagedStates), ::testing::ExitedWithCode(survivedSane), "");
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

TEST(CorruptedState, ADamagedSectionAfterTheBlobNeverCrashesAndRestoresAllOrNothing)
{
    const auto component = testhost::componentStateOf(savedStateBypassed());
    const auto section = sectionSizeOf(component);
    ASSERT_GT(section, 31u) << "the saved section holds the switch";

    expectEveryDamageSurvived({
        keepBytes("cut at every byte of the section",
                  [section](size_t size) {
                      std::vector<std::pair<size_t, size_t>> cuts;
                      for (size_t cut = 1; cut <= section; ++cut)
                          cuts.emplace_back(0, size - cut);
                      return cuts;
                  }),
        keepBytes("the section without a blob", [section](size_t size) { return std::pair { size - section, size }; }),
        { "every byte of the tree changed", [section](const juce::MemoryBlock& intact) {
             // Byte by byte through the tree between the padding and the size field, except the
             // switch's marker, which turns one valid section into the other.
             std::vector<juce::MemoryBlock> damaged;
             const auto treeStart = intact.getSize() - section + 8;
             const auto treeEnd = intact.getSize() - 15 - 8;
             for (size_t at = treeStart; at < treeEnd; ++at)
                 if (at != treeEnd - 2)
                 {
                     auto changed = intact;
                     changed[at] = (char) (changed[at] ^ 0x41);
                     damaged.push_back(changed);
                 }
             return damaged;
         } },
        { "the padding not zero", [section](const juce::MemoryBlock& intact) {
             auto changed = intact;
             changed[intact.getSize() - section] = 1;
             return std::vector<juce::MemoryBlock> { changed };
         } },
    });
}

TEST(CorruptedState, TheIntactStateRestoresInTheSameChildSetup)
{
    // Control for the tests above: the same child, given the undamaged state, restores it all.
    EXPECT_EXIT(restoreAndExit({ savedStateBypassed() }), ::testing::ExitedWithCode(survivedSane),
                "Dry/Wet=0\\.2900.*Bypass=1\\.0000");
}
