#pragma once

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

// Widgets of every kind built from small documents, with generated strips (frame k in
// testsupport::frameColour(k)) in a temporary assets folder.
class KindsFixture : public testing::Test
{
protected:
    // A strip of `frames` frames, then `spareRows` rows in the colour frame `frames` would
    // have, stored as the 72 dpi variant of `name`.
    void addStrip(const juce::String& name, int width, int frameHeight, int frames, int spareRows = 0)
    {
        strips.addStrip(AssetsManager::densityVariantName(name, 72), width, frameHeight, frames, spareRows);
    }

    static juce::ValueTree node(const char* xml) { return juce::ValueTree::fromXml(xml); }

    // Lets posted messages (clicks, asynchronous value notifications) arrive.
    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil(30); }

    widgettest::StripAssets strips;
    AssetsManager& assets = strips.assets;
};
