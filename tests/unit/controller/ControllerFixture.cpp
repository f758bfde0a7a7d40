/*
 * Test fixtures for controller tests. They build the machine document text, with its parameters,
 * real-time values and a standard controller section, and they guard the process-wide state an
 * editor changes. `Product` writes a machine document into a temporary assets folder with one
 * `AssetsManager`. Each `Device` builds a `Motherboard` from that product and opens or closes its
 * editor the way a plug-in host does. `pump` runs the message loop, and `luaText`/`luaInt` read
 * values from a Lua state through a probe function.
 */
#include "ControllerFixture.h"

#include "Strips.h"

#include <BinaryData.h>

#include <cstdlib>

namespace controllertest
{
juce::String xmlAttribute(const juce::String& text)
{
    // Ampersands are escaped first so the ampersands added by later escapes are not doubled: `a<b`
    // becomes `a&lt;b`. Line feeds become character references because an XML parser turns raw
    // line breaks in an attribute into spaces, which would join a multi-line script into one line.
    return text.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;").replace("\n", "&#10;");
}

juce::String machineDocument(const juce::String& controllerSections, const juce::String& productId,
                             const juce::String& manufacturer)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<machine long-name="Fixture Device" product-id=")" + productId + R"(" manufacturer=")" + manufacturer
           + R"(" version="2.0">)" + controllerSections + R"(
  <motherboard>
    <custom-properties>
      <document-owner>
        <number name="dac_prescaler" default="0"><ui-type type="linear" min="1" max="32"/></number>
        <boolean name="mono" default="false">
          <ui-type type="selector"><ui-text value="Off"/><ui-text value="On"/></ui-type>
        </boolean>
        <number name="dry_wet" default="1"><ui-type type="percent" min="0" max="100"/></number>
      </document-owner>
      <rt-owner>
        <number name="left_meter" default="0"/>
        <number name="right_meter" default="0"/>
        <number name="dry_wet" default="0"/>
      </rt-owner>
    </custom-properties>
  </motherboard>
</machine>)";
}

juce::String fixtureControllerSection(const juce::String& extraControllerLua)
{
    // The extra Lua comes after the fixture's two functions, so a test's script can redefine
    // getDefaultDensity or onDesignReady, since a later global function definition replaces an
    // earlier one.
    const juce::String script = "function getDefaultDensity() return 72 end\n"
                                "function onDesignReady() designsOpened = (designsOpened or 0) + 1 end\n"
                                + extraControllerLua;
    // The rack-extension "default" comes first so tests can check that the audio-plugin design of
    // the same name is the one chosen.
    return R"(
  <controller lua=")" + xmlAttribute(script) + R"(">
    <design name="default" type="rack-extension">
      <panel name="root" width="33" height="44"/>
    </design>
    <design name="default" type="audio-plugin">
      <panel name="root" width="250" height="438.5">
        <analog-knob name="prescaler" value="dac_prescaler" x="10" y="10" width="40" height="40"/>
        <toggle-button name="mono" value="mono" x="60" y="10" width="30" height="20"/>
        <sequence-meter name="left" value="left_meter" x="10" y="60" width="10" height="100"/>
        <sequence-meter name="right" value="right_meter" x="30" y="60" width="10" height="100"/>
        <analog-knob name="mix" value="dry_wet" x="60" y="60" width="40" height="40"/>
        <label name="caption" value="dry_wet" text="Mix" x="60" y="110" width="40" height="20"/>
        <toggle-button name="meterButton" value="left_meter" x="110" y="10" width="30" height="20"/>
        <analog-knob name="loose" x="110" y="60" width="40" height="40"/>
        <text-button name="open" text="Settings" x="150" y="10" width="60" height="20"/>
      </panel>
      <container name="settings" width="250" height="200">
        <analog-knob name="100" value="dry_wet" width="40" height="40"/>
        <toggle-button name="box" width="30" height="20"/>
        <label name="scaling_label" text="Zoom" width="40" height="20"/>
      </container>
    </design>
    <design name="rack" type="audio-plugin">
      <panel name="root" width="754" height="300">
        <analog-knob name="prescaler" value="dac_prescaler" width="40" height="40"/>
      </panel>
    </design>
  </controller>)";
}

EditorEnvironment::EditorEnvironment()
    : hadHome(std::getenv("HOME") != nullptr),
      savedScale(juce::Desktop::getInstance().getGlobalScaleFactor()),
      savedLookAndFeel(&juce::Desktop::getInstance().getDefaultLookAndFeel())
{
    // HOME is read only when it exists; `hadHome` tells the destructor whether to restore it or
    // remove it.
    if (hadHome)
        savedHome = std::getenv("HOME");
    // HOME points at the fresh folder so anything the editor stores under the home folder lands
    // there, where `home()` lets a test find it.
    setenv("HOME", homeFolder.path().getFullPathName().toRawUTF8(), 1);
}

EditorEnvironment::~EditorEnvironment()
{
    // Removes HOME rather than setting it empty when it was unset before the test.
    if (hadHome)
        setenv("HOME", savedHome.toRawUTF8(), 1);
    else
        unsetenv("HOME");
    // The scale and the default look-and-feel are restored after HOME, so whatever the editor set
    // is replaced by the values captured at construction.
    juce::Desktop::getInstance().setGlobalScaleFactor(savedScale);
    juce::Desktop::getInstance().setDefaultLookAndFeel(savedLookAndFeel);
}

// `folder` is declared before `assets`, so the folder exists when the assets manager is given its
// path; the machine document is written only after that.
Product::Product(const juce::String& machineXml) : assets(folder.path(), BinaryData::getNamedResource)
{
    folder.write("machine.xml", machineXml);
}

Device::Device(const juce::String& machineXml) : Device(std::make_shared<Product>(machineXml)) {}

// `product` is declared before `assets` and `board`, so the reference and the motherboard are set
// up after the shared product is in place. Several devices passed the same product share its
// assets manager.
Device::Device(std::shared_ptr<Product> sameProduct)
    : product(std::move(sameProduct)), assets(product->assets),
      board(std::make_unique<Motherboard>(&assets, "machine.xml"))
{
}

Device::~Device()
{
    // Closes the editor first so it is deleted while the motherboard it belongs to still exists.
    close();
}

Controller& Device::open()
{
    // Repeated calls return the editor already open instead of building another.
    if (editor == nullptr)
        editor = dynamic_cast<Controller*>(board->createEditorIfNeeded());
    if (editor == nullptr)
        throw std::runtime_error("the processor built no controller");
    return *editor;
}

void Device::close()
{
    if (editor == nullptr)
        return;
    // The board is told first, as a host's wrapper does, and `std::exchange` clears the pointer so
    // a second close, or the destructor after one, does nothing.
    board->editorBeingDeleted(editor);
    delete std::exchange(editor, nullptr);
}

void Device::addStrip(const juce::String& name, int width, int frameHeight, int frames) const
{
    testsupport::writeStrip(product->folder, name, width, frameHeight, frames);
}

void pump(int milliseconds)
{
    // Runs the message loop for the given milliseconds, so posted messages, timers and
    // asynchronous updates queued meanwhile can run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

juce::String luaText(Lua& owner, const juce::String& expression)
{
    // Defines the global probe__ again on each call, replacing the last one. The expression is
    // pasted into the source, so it must be valid Lua.
    owner.runLuaCode("function probe__() return " + expression + " end");
    return owner.luaState.call<juce::String>("probe__");
}

int luaInt(Lua& owner, const juce::String& expression)
{
    owner.runLuaCode("function probe__() return " + expression + " end");
    return owner.luaState.call<int>("probe__");
}
} // namespace controllertest
