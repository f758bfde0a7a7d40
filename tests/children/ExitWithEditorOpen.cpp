// korvane_exit_with_editor: opens the shipped editor headless, keeps it in a static object of
// its own as some hosts do, and ends with exit(0) while it is open. The editor then closes from
// exit's handlers, after the statics this library made later than that object are gone (as in a
// host that loaded the module after it started). The exit status is exit's, 0, unless closing
// the editor fails.
#include "PluginProcessor.h"

#include <cstdlib>
#include <memory>

namespace
{
struct HostStatics
{
    ~HostStatics()
    {
        if (editor != nullptr)
            processor->editorBeingDeleted(editor.get());
        editor.reset();
        processor.reset();
    }

    std::unique_ptr<KorvaneAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

int main()
{
    // Not destroyed: exit() does not unwind, and a host that exits does not shut JUCE down.
    const juce::ScopedJuceInitialiser_GUI juce;

    static HostStatics host; // made before the first editor, so destroyed after its statics
    host.processor = std::make_unique<KorvaneAudioProcessor>();
    host.editor.reset(host.processor->createEditorIfNeeded());
    if (host.editor == nullptr)
        return 3;
    std::exit(0);
}
