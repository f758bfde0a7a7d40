#pragma once

#include <pluginterfaces/vst/ivstcomponent.h>

namespace Vst3Wrapper
{
// Keeps the bypass switch in the component state, where hosts expect it, as JUCE's standard
// wrapper does: in the private section after the processor's blob. JUCE's wrapper writes that
// section empty, because the processor owns the switch, and reads a section's size unchecked.
//
// Saving replaces JUCE's empty section by one holding the switch. Restoring checks the host's
// state first: only a non-empty blob followed by JUCE's exact section reaches JUCE's wrapper,
// and always followed by the empty section, so the wrapper strips exactly that and hands the
// processor exactly the blob. Anything else restores nothing. The switch is restored with
// the blob and only if the processor accepts the blob.
class BypassInState
{
public:
    static Steinberg::tresult save(Steinberg::Vst::IComponent& component, Steinberg::IBStream* host);
    static Steinberg::tresult restore(Steinberg::Vst::IComponent& component, Steinberg::IBStream* host);
};
} // namespace Vst3Wrapper
