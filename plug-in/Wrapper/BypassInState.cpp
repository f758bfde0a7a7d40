/*
 * Saves and restores a component's state through JUCE's wrapper and carries the processor's bypass
 * switch in the section after the blob. save asks the component for its state, swaps the trailing
 * section for one that holds the switch, and writes the result to the host. restore reads the
 * host's whole stream and checks its section. It then hands JUCE only the blob and an empty
 * section, with the switch armed on the processor for the length of that one setState call.
 */
#include "BypassInState.h"
#include "StateStream.h"
#include <Motherboard.h>
#include <StateTrailer.h>

namespace Vst3Wrapper
{
using namespace Steinberg;

namespace
{
// Far beyond any state of this processor; a host stream that goes on past it is refused.
constexpr size_t largestState = 16 * 1024 * 1024;

// The processor is reached through its own query id, so a component that does not answer gives
// null.
Motherboard* processorOf(Vst::IComponent& component)
{
    void* found = nullptr;
    if (component.queryInterface(Motherboard::processorQueryId, &found) != kResultOk)
        return nullptr;
    return static_cast<Motherboard*>(found);
}
} // namespace

tresult BypassInState::save(Vst::IComponent& component, IBStream* host)
{
    if (host == nullptr)
        return kInvalidArgument;
    StateStream written;
    const auto result = component.getState(&written);
    if (result != kResultOk)
        return result;

    auto bytes = written.contents();
    const auto contents = StateTrailer::read(bytes.data(), bytes.size());
    // Without a processor or an intact section, JUCE's bytes reach the host unchanged.
    if (auto* processor = processorOf(component); processor != nullptr && contents.intact)
    {
        // Cutting back to blobSize drops JUCE's empty section before the one holding the switch is
        // appended.
        bytes.resize(contents.blobSize);
        const auto section = StateTrailer::make(processor->isBypassed());
        bytes.insert(bytes.end(), section.begin(), section.end());
    }
    int32 count = 0;
    return host->write(bytes.data(), (int32) bytes.size(), &count);
}

tresult BypassInState::restore(Vst::IComponent& component, IBStream* host)
{
    if (host == nullptr)
        return kInvalidArgument;
    auto* processor = processorOf(component);
    const auto bytes = StateStream::readAll(*host, largestState);
    if (processor == nullptr || !bytes.has_value())
        return kResultFalse;

    const auto contents = StateTrailer::read(bytes->data(), bytes->size());
    if (!contents.intact)
        return kResultFalse;

    // Only the blob is copied from the host's bytes; anything after it is left out.
    std::vector<char> forJuce(bytes->begin(), bytes->begin() + (std::ptrdiff_t) contents.blobSize);
    const auto emptySection = StateTrailer::make(std::nullopt);
    forJuce.insert(forJuce.end(), emptySection.begin(), emptySection.end());
    StateStream stream(std::move(forJuce));

    // The switch is armed just before setState and cleared just after, whatever setState returns,
    // so no later restore inherits it.
    processor->restoreBypassWithNextState(contents.bypass);
    const auto result = component.setState(&stream);
    processor->restoreBypassWithNextState(std::nullopt);
    return result;
}
} // namespace Vst3Wrapper
