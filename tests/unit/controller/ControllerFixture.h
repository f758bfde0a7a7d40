#pragma once

#include "AssetsManager.h"
#include "Controller.h"
#include "Motherboard.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace controllertest
{
// Text as an XML attribute value (quotes, ampersands, angle brackets and line feeds escaped).
juce::String xmlAttribute(const juce::String& text);

// A machine document with the fixture device's parameters (dac_prescaler, mono, dry_wet), its
// real-time values (left_meter, right_meter, and a dry_wet of the same name as the parameter)
// and the given controller sections.
juce::String machineDocument(const juce::String& controllerSections, const juce::String& productId = "fixture",
                             const juce::String& manufacturer = "Fixture Maker");

// The usual editor: a controller script that answers 72 for the density and counts the designs
// opened (designsOpened), a rack-extension "default" first, the audio-plugin "default" with a
// bound root panel and a "settings" container, and a "rack" design.
juce::String fixtureControllerSection(const juce::String& extraControllerLua = {});

// What a controller changes for the whole process, put back when the test ends: HOME (pointed at
// a fresh folder for the test), the desktop scale and the desktop's default look-and-feel.
class EditorEnvironment
{
public:
    EditorEnvironment();
    ~EditorEnvironment();
    EditorEnvironment(const EditorEnvironment&) = delete;
    EditorEnvironment& operator=(const EditorEnvironment&) = delete;

    const juce::File& home() const { return homeFolder.path(); }

private:
    testsupport::TempFolder homeFolder;
    juce::String savedHome;
    bool hadHome;
    float savedScale;
    juce::LookAndFeel* savedLookAndFeel;
};

// A product: its machine document in an assets folder of its own, and the one assets manager
// its instances share (fonts come from the embedded resources).
struct Product
{
    explicit Product(const juce::String& machineXml);

    testsupport::TempFolder folder;
    AssetsManager assets;
};

// One instance of a product (a processor), and its editor opened and closed as a host's plug-in
// wrapper does.
class Device
{
public:
    explicit Device(const juce::String& machineXml);
    explicit Device(std::shared_ptr<Product> sameProduct);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    Controller& open();
    void close();

    // A strip of `frames` transparent frames, `width` by `frameHeight` each, as the file `name`.
    void addStrip(const juce::String& name, int width, int frameHeight, int frames) const;

    const std::shared_ptr<Product> product;
    AssetsManager& assets;
    std::unique_ptr<Motherboard> board;
    Controller* editor = nullptr;
};

// Lets posted messages, timers and asynchronous updates run.
void pump(int milliseconds = 60);

// The value of a Lua expression in a state, through a function defined for the purpose.
juce::String luaText(Lua& owner, const juce::String& expression);
int luaInt(Lua& owner, const juce::String& expression);

// The widget at a dotted path of the editor, as its class.
template <typename W>
W* widgetAt(Controller& editor, const juce::String& path)
{
    return dynamic_cast<W*>(Controller::findChildWithPath(&editor, path));
}

class ControllerTest : public testing::Test
{
protected:
    EditorEnvironment environment;
};
} // namespace controllertest
