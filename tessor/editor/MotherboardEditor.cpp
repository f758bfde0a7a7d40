#include "Controller.h"
#include "Motherboard.h"

// Defined on the editor's side: the core knows nothing of the editor.
juce::AudioProcessorEditor* Motherboard::createEditor()
{
    return new Controller(*this);
}
