#include "TempFolder.h"

namespace testsupport
{
// A name never used before in this process, so that the image cache, which keys files by
// their path, cannot hand out an image of an earlier test's folder.
TempFolder::TempFolder()
    : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                 .getChildFile("korvane-test-" + juce::Uuid().toString()))
{
    folder.createDirectory();
}

TempFolder::~TempFolder()
{
    folder.deleteRecursively();
}

juce::File TempFolder::write(const juce::String& name, const juce::String& text) const
{
    auto file = folder.getChildFile(name);
    file.replaceWithText(text, false, false, "\n");
    return file;
}

juce::File TempFolder::write(const juce::String& name, const juce::MemoryBlock& bytes) const
{
    auto file = folder.getChildFile(name);
    file.replaceWithData(bytes.getData(), bytes.getSize());
    return file;
}
} // namespace testsupport
