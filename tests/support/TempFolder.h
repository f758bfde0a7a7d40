#pragma once

#include <juce_core/juce_core.h>

namespace testsupport
{
// A fresh folder under the system's temporary directory, removed with its contents.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const juce::File& path() const { return folder; }
    juce::File write(const juce::String& name, const juce::String& text) const;
    juce::File write(const juce::String& name, const juce::MemoryBlock& bytes) const;

private:
    juce::File folder;
};
} // namespace testsupport
