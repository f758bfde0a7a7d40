#pragma once

#include "SettingsStore.h"

#include <memory>

// The settings store behind the scripts' Settings table, one per process and product: every
// open editor of a product holds the same store, so a change made in one editor is not
// overwritten by another editor's save. The store writes unsaved changes when the last editor
// lets it go.
class SharedSettings
{
public:
    static std::shared_ptr<SettingsStore> acquire(const juce::String& manufacturer, const juce::String& productId);
};
