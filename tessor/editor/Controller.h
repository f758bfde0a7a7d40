#pragma once

#include "AssetsManager.h"
#include "ControllerLookAndFeel.h"
#include "DesignContext.h"
#include "Lua.h"
#include "Machine.h"
#include "MeterBinding.h"
#include "ScriptHooks.h"
#include "SettingsStore.h"
#include "SliderParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

class ContainerBasedWidget;
class Motherboard;
class ValueTreeWidget;

// The editor of one processor: runs the controller scripts in its own state, opens one design of
// the machine document at a time, binds the root panel's widgets to host parameters and meters,
// polls the meters, paints its background through the script and switches designs on request.
class Controller : public Machine,
                   public juce::AudioProcessorEditor,
                   public juce::Timer,
                   public Lua,
                   public juce::AsyncUpdater
{
public:
    using ControllerLookAndFeel = ::ControllerLookAndFeel;
    // JUCE's slider attachment, except that it never hands the slider a non-finite value.
    using SliderAttachment = SliderParameterBinding;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    // Switches that scripts ask for while a design opens (in onDesignReady, or a widget's
    // script) chain into one another without the host ever getting control back: JUCE's Linux
    // message queue runs a message posted inside a callback in that same callback. Such a chain
    // ends after this many switches with one error line; a switch asked for at any other time
    // (a click) starts afresh.
    static constexpr int maxChainedSwitches = 8;

    explicit Controller(Motherboard& owner);
    ~Controller() override;

    // Replaces the open design by the audio-plugin design of that name; a name that names no
    // design with panels opens "default", else the first audio-plugin design with panels, else
    // leaves an empty editor of the fallback size.
    void openDesign(juce::String name);

    // Binds the widgets below `parent` (not `parent` itself), depth first in document order.
    void makeAttachments(juce::Component* parent);

    // The component at a dotted path of component names below `parent`, or null.
    static juce::Component* findChildWithPath(juce::Component* parent, juce::String path);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    // Gives a state the controller functions and the Settings table, bound to this editor.
    void bridgeToLua(LuaState& state);

    // What the script functions do. Strings are UTF-8.
    void openUrl(std::string url);
    std::string toBase64(std::string text);
    std::string getSystemStats();
    std::string getOperatingSystemName();
    void showPanel(std::string name);
    void hidePanel(std::string name);
    int getDPI();
    double getScaling();
    void setScaling(float factor);
    void switchDesign(std::string name);
    void setToggled(std::string path, bool on);
    void setRadio(std::string path, int groupId);
    void setToggable(std::string path, bool toggable);
    double getDoubleValue(std::string key, double defaultValue);
    void setDoubleValue(std::string key, double value);
    int getIntValue(std::string key, int defaultValue);
    void setIntValue(std::string key, int value);
    std::string getStringValue(std::string key, std::string defaultValue);
    void setStringValue(std::string key, std::string value);
    void saveIfNeeded();

    AssetsManager* assets;                              // the process-wide one; not owned
    std::shared_ptr<ControllerLookAndFeel> lookAndFeel; // shared by the open editors
    Motherboard* motherboard;                           // not owned
    std::unique_ptr<DesignContext> designContext;       // null until a design was opened
    juce::String requestedDesign { "default" };
    juce::Rectangle<int> designArea; // the open design's size, kept whatever resizes the editor's window
    juce::OwnedArray<ContainerBasedWidget> panels; // the open design's panels, in document order
    juce::OwnedArray<SliderAttachment> sliderAttachments;
    juce::OwnedArray<ButtonAttachment> buttonAttachments;
    juce::OwnedArray<MeterBinding> meterBindings;
    std::shared_ptr<SettingsStore> settings; // shared by the open editors

private:
    juce::ValueTree findDesign(const juce::String& name) const;
    ContainerBasedWidget* rootPanel() const;
    // Counts a switch about to open; true (with the error line) when it would go past the bound.
    bool endsSwitchChain();
    void bind(ValueTreeWidget& widget, juce::Component& component);
    void deleteBindings();
    void deleteDesignComponents();
    void setPanelVisible(const std::string& name, bool visible);
    ValueTreeWidget* widgetAt(const std::string& path);
    juce::PropertiesFile& userSettings();
    void callOnPaint(juce::Graphics& g);

    // Every call into the editor state runs under the editor's script budget; onPaint, called on
    // every repaint, reports its first failure only and is not called again once stopped.
    ScriptHooks hooks { luaState };

    bool opening = false;               // openDesign runs
    bool requestedWhileOpening = false; // the pending switch was asked for while a design opened
    int chainedSwitches = 0;            // switches opened in a row, each asked for while opening

    // Every script function holds this; cleared first on destruction, so a function called while
    // the states close (a finaliser, a kept function) reaches nothing that is gone.
    const std::shared_ptr<Controller*> scriptTarget = std::make_shared<Controller*>(this);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Controller)
};
