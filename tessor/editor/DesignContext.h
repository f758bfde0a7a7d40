#pragma once

#include "AssetsManager.h"

#include <juce_data_structures/juce_data_structures.h>

class Controller;

// The open design: what its panels are built from.
struct DesignContext
{
    juce::UndoManager* undoManager = nullptr; // always null: editing is not undoable
    AssetsManager* assets = nullptr;
    juce::ValueTree design; // invalid when no design could be opened
    Controller* controller = nullptr;
};
