#pragma once

#include "AssetsManager.h"
#include "StdoutCapture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// Widgets of every kind built from small documents, with their image strips in a temporary
// assets folder: strips are solid bands of colour, so a pixel tells which band was shown.
class KindsFixture : public testing::Test
{
protected:
    KindsFixture() { assets.cacheFileImages = false; }

    // A strip `width` wide of bands `bandHeight` high, one per colour, top to bottom, then
    // `extraRows` rows of `extraColour`, stored under the 72 dpi variant of `name`.
    void addStrip(const juce::String& name, int width, int bandHeight, std::initializer_list<juce::Colour> bands,
                  int extraRows = 0, juce::Colour extraColour = {})
    {
        const int height = bandHeight * static_cast<int>(bands.size()) + extraRows;
        juce::Image strip(juce::Image::ARGB, width, height, true);
        juce::Graphics g(strip);
        int top = 0;
        for (auto colour : bands)
        {
            g.setColour(colour);
            g.fillRect(0, top, width, bandHeight);
            top += bandHeight;
        }
        g.setColour(extraColour);
        g.fillRect(0, top, width, extraRows);
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream(strip, png);
        folder.write(AssetsManager::densityVariantName(name, 72), png.getMemoryBlock());
    }

    static juce::ValueTree node(const char* xml) { return juce::ValueTree::fromXml(xml); }

    // Lets posted messages (clicks, asynchronous value notifications) arrive.
    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil(30); }

    testsupport::TempFolder folder;
    AssetsManager assets { folder.path(), nullptr };
};
