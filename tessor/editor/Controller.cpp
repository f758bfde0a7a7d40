#include "Controller.h"

#include "ContainerBasedWidget.h"
#include "ControllerScriptInterface.h"
#include "DefaultControllerScript.h"
#include "DisplayScale.h"
#include "EditorLimits.h"
#include "GraphicsBridge.h"
#include "IDs.h"
#include "Motherboard.h"
#include "NumberText.h"
#include "SharedLookAndFeel.h"
#include "SharedSettings.h"
#include "UrlLauncher.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr int pollIntervalMilliseconds = 33;

bool isPanelNode(const juce::ValueTree& node)
{
    return node.hasType(IDs::Panel) || node.hasType(IDs::Container);
}

bool isAudioPluginDesign(const juce::ValueTree& node)
{
    return node.hasType(IDs::Design) && node[IDs::Type].toString() == "audio-plugin";
}

bool hasPanels(const juce::ValueTree& design)
{
    for (const auto& child : design)
        if (isPanelNode(child))
            return true;
    return false;
}

juce::ValueTree audioPluginDesignNamed(const juce::ValueTree& section, const juce::String& name)
{
    for (const auto& child : section)
        if (isAudioPluginDesign(child) && child[IDs::Name].toString() == name)
            return child;
    return {};
}

// A root panel's size as the editor's: a damaged side gives the fallback size, and no side
// exceeds the bound that keeps the zoomed window drawable.
juce::Point<int> editorSizeFor(int width, int height)
{
    if (width <= 0 || height <= 0)
        return { EditorLimits::fallbackEditorWidth, EditorLimits::fallbackEditorHeight };
    return { juce::jmin(width, EditorLimits::maxEditorSide), juce::jmin(height, EditorLimits::maxEditorSide) };
}

juce::String textOf(const std::string& bytes)
{
    return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
}
} // namespace

Controller::Controller(Motherboard& owner)
    : Machine(owner), // the very tree of the processor, shared
      juce::AudioProcessorEditor(owner),
      assets(owner.assets),
      motherboard(&owner)
{
    lookAndFeel = SharedLookAndFeel::acquire(assets);
    juce::Desktop::getInstance().setDefaultLookAndFeel(lookAndFeel.get());

    settings = SharedSettings::acquire(owner.manufacturer, owner.productId);

    bridgeToLua(luaState);
    runLuaCode(DefaultControllerScript::text());
    runLuaCode(machine.getChildWithName(IDs::Controller)[IDs::Lua].toString());

    const auto density = hooks.handle<int>("getDefaultDensity");
    if (assets != nullptr)
        assets->density = density;

    hooks.handle("onInit");
    requestedDesign = hooks.handle<juce::String>("getDefaultDesign");
    openDesign(requestedDesign);
}

Controller::~Controller()
{
    *scriptTarget = nullptr;
    // The members go now, in reverse order: the settings store, the bindings (before any widget
    // they refer to), the panels with their widgets and states, the design, the look-and-feel;
    // the editor state closes with the Lua base after them.
}

void Controller::bridgeToLua(LuaState& state)
{
    ControllerScriptInterface::registerIn(state, scriptTarget);
}

juce::ValueTree Controller::findDesign(const juce::String& name) const
{
    // A stale settings file or a script can name a design that does not exist (or has no panel):
    // "default" stands in for it, then the first audio-plugin design that can be shown.
    const auto section = machine.getChildWithName(IDs::Controller);
    for (const auto& candidate : { audioPluginDesignNamed(section, name), audioPluginDesignNamed(section, "default") })
        if (hasPanels(candidate))
            return candidate;
    for (const auto& child : section)
        if (isAudioPluginDesign(child) && hasPanels(child))
            return child;
    return {};
}

ContainerBasedWidget* Controller::rootPanel() const
{
    for (auto* panel : panels)
        if (panel->state[IDs::Name].toString() == "root")
            return panel;
    return panels.getLast();
}

void Controller::deleteBindings()
{
    for (int i = sliderAttachments.size(); --i >= 0;)
        sliderAttachments.remove(i);
    for (int i = buttonAttachments.size(); --i >= 0;)
        buttonAttachments.remove(i);
    for (int i = meterBindings.size(); --i >= 0;)
        meterBindings.remove(i);
}

void Controller::deleteDesignComponents()
{
    panels.clear(false); // the panels are deleted below, as the editor's children
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        const std::unique_ptr<juce::Component> child(getChildComponent(i));
        removeChildComponent(i);
    }
}

void Controller::openDesign(juce::String name)
{
    const juce::ScopedValueSetter<bool> openingNow(opening, true);
    stopTimer();
    deleteBindings();
    deleteDesignComponents();

    auto context = std::make_unique<DesignContext>();
    context->assets = assets;
    context->design = findDesign(name);
    context->controller = this;
    designContext = std::move(context);

    const auto& design = designContext->design;
    if (!design.isValid())
    {
        // Nothing to show: an empty editor, unbound and unpolled, until a script asks for another.
        designArea = { EditorLimits::fallbackEditorWidth, EditorLimits::fallbackEditorHeight };
        setBounds(getX(), getY(), designArea.getWidth(), designArea.getHeight());
        return;
    }

    // By index: a widget's construction may touch the tree.
    for (int i = 0; i < design.getNumChildren(); ++i)
    {
        const auto child = design.getChild(i);
        if (isPanelNode(child))
            panels.add(new ContainerBasedWidget(designContext->assets, child, designContext->undoManager,
                                                designContext->controller, child[IDs::Name].toString()));
    }

    for (auto* panel : panels)
    {
        panel->setVisible(false);
        addChildComponent(panel);
    }

    auto* root = rootPanel();
    root->setVisible(true);
    const auto size = editorSizeFor(root->getWidth(), root->getHeight());
    designArea = { size.x, size.y };
    setBounds(getX(), getY(), size.x, size.y);
    makeAttachments(root);

    hooks.handle("onDesignReady");
    startTimer(pollIntervalMilliseconds);
}

void Controller::makeAttachments(juce::Component* parent)
{
    // The count is read at every step.
    for (int i = 0; i < parent->getNumChildComponents(); ++i)
    {
        auto* child = parent->getChildComponent(i);
        if (auto* widget = dynamic_cast<ValueTreeWidget*>(child))
            bind(*widget, *child);
        makeAttachments(child);
    }
}

void Controller::bind(ValueTreeWidget& widget, juce::Component& component)
{
    const auto id = widget.state[IDs::Value].toString();
    if (id.isEmpty())
        return;

    // Asked of the store, not of its state tree: a restored state may carry children for
    // parameters that do not exist.
    auto& store = motherboard->parameters;
    if (store.getParameter(id) != nullptr)
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(&component))
            sliderAttachments.add(new SliderAttachment(store, id, *slider));
        else if (auto* button = dynamic_cast<juce::Button*>(&component))
            buttonAttachments.add(new ButtonAttachment(store, id, *button));
        return;
    }

    auto* slider = dynamic_cast<juce::Slider*>(&component);
    if (slider != nullptr && motherboard->realtimeProperties.find(id) != nullptr)
    {
        slider->setRange(0.0, 1.0, 0.0);
        meterBindings.add(new MeterBinding { slider, id });
    }
}

void Controller::timerCallback()
{
    for (auto* binding : meterBindings)
    {
        const auto* entry = motherboard->realtimeProperties.find(binding->id);
        if (entry == nullptr)
            continue;
        const double value = entry->load(std::memory_order_relaxed);
        // The slider's limits let NaN through.
        if (std::isfinite(value) && value != binding->slider->getValue())
            binding->slider->setValue(value, juce::sendNotificationAsync);
    }
}

void Controller::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
    callOnPaint(g);
}

void Controller::callOnPaint(juce::Graphics& g)
{
    if (hooks.isStopped("onPaint"))
        return;
    const Bridges::Graphics bridge(g, luaState, assets);
    hooks.draw("onPaint", getWidth(), getHeight());
}

void Controller::resized() {}

// A fixed-size editor: the window it sits in on the desktop (the plug-in's own X window) keeps
// the design's size whoever resizes it. JUCE's XEmbed embed notify hands that window's component
// the window's bounds, already zoomed by the global scale factor, as unzoomed bounds, which JUCE
// then zooms again: opened at a stored zoom z, the window became z^2 times the design and the
// editor z times, so the next zoom click asked the host for z times too much.
void Controller::parentSizeChanged()
{
    auto* parent = getParentComponent();
    if (parent == nullptr || !parent->isOnDesktop() || designArea.isEmpty())
        return;
    const auto wanted = parent->getLocalArea(this, designArea);
    if (parent->getWidth() != wanted.getWidth() || parent->getHeight() != wanted.getHeight())
        parent->setSize(wanted.getWidth(), wanted.getHeight());
}

void Controller::handleAsyncUpdate()
{
    if (designContext == nullptr)
        return;
    // A name that falls back to the open design (a missing one, say) asks for nothing new.
    if (findDesign(requestedDesign) == designContext->design)
        return;
    if (endsSwitchChain())
        return;
    openDesign(requestedDesign);
}

bool Controller::endsSwitchChain()
{
    if (!requestedWhileOpening)
    {
        chainedSwitches = 0;
        return false;
    }
    if (++chainedSwitches <= maxChainedSwitches)
        return false;
    chainedSwitches = 0;
    LuaState::reportError("switchDesign('" + requestedDesign.toStdString() + "') ignored: the scripts asked for "
                          + std::to_string(maxChainedSwitches)
                          + " switches in a row while designs opened; the open design stays");
    return true;
}

juce::Component* Controller::findChildWithPath(juce::Component* parent, juce::String path)
{
    if (parent == nullptr)
        return nullptr;

    const auto first = path.upToFirstOccurrenceOf(".", false, false);
    const auto rest = path.fromFirstOccurrenceOf(".", false, false);
    juce::Component* found = nullptr;
    for (int i = 0; i < parent->getNumChildComponents(); ++i)
    {
        auto* child = parent->getChildComponent(i);
        if (child->getName() != first)
            continue;
        if (rest.isEmpty())
            return child;
        // Among same-named siblings the last descent decides.
        found = findChildWithPath(child, rest);
    }
    return found;
}

// The script functions.

void Controller::openUrl(std::string url)
{
    UrlLauncher::open(textOf(url));
}

std::string Controller::toBase64(std::string text)
{
    return juce::Base64::toBase64(text.c_str(), std::strlen(text.c_str())).toStdString();
}

std::string Controller::getSystemStats()
{
    return motherboard->getSystemStats().toStdString();
}

std::string Controller::getOperatingSystemName()
{
    return juce::SystemStats::getOperatingSystemName().toStdString();
}

void Controller::setPanelVisible(const std::string& name, bool visible)
{
    const auto wanted = textOf(name);
    for (auto* panel : panels)
    {
        if (panel->state[IDs::Name].toString() == wanted)
        {
            panel->setVisible(visible);
            return;
        }
    }
}

void Controller::showPanel(std::string name)
{
    setPanelVisible(name, true);
}

void Controller::hidePanel(std::string name)
{
    setPanelVisible(name, false);
}

int Controller::getDPI()
{
    return DisplayScale::dotsPerInch(juce::Desktop::getInstance().getDisplays().displays);
}

double Controller::getScaling()
{
    return DisplayScale::scalingFor(getDPI());
}

void Controller::setScaling(float factor)
{
    auto& desktop = juce::Desktop::getInstance();
    if (DisplayScale::isUsableZoom(factor) && factor != desktop.getGlobalScaleFactor())
        desktop.setGlobalScaleFactor(factor);
}

void Controller::switchDesign(std::string name)
{
    requestedDesign = textOf(name);
    requestedWhileOpening = opening;
    triggerAsyncUpdate();
}

ValueTreeWidget* Controller::widgetAt(const std::string& path)
{
    return dynamic_cast<ValueTreeWidget*>(findChildWithPath(this, textOf(path)));
}

void Controller::setToggled(std::string path, bool on)
{
    if (auto* widget = widgetAt(path))
        widget->setToggled(on);
}

void Controller::setRadio(std::string path, int groupId)
{
    if (auto* widget = widgetAt(path))
        widget->setRadio(groupId);
}

void Controller::setToggable(std::string path, bool toggable)
{
    if (auto* widget = widgetAt(path))
        widget->setToggable(toggable);
}

juce::PropertiesFile& Controller::userSettings()
{
    return settings->user(); // opened on first use
}

double Controller::getDoubleValue(std::string key, double defaultValue)
{
    // Scripts and whoever edits the file may store any text under a number's key.
    auto& store = userSettings();
    const auto name = textOf(key);
    return store.containsKey(name) ? NumberText::toDouble(store.getValue(name)) : defaultValue;
}

void Controller::setDoubleValue(std::string key, double value)
{
    userSettings().setValue(textOf(key), juce::var(value));
}

int Controller::getIntValue(std::string key, int defaultValue)
{
    return userSettings().getIntValue(textOf(key), defaultValue);
}

void Controller::setIntValue(std::string key, int value)
{
    userSettings().setValue(textOf(key), juce::var(value));
}

std::string Controller::getStringValue(std::string key, std::string defaultValue)
{
    return userSettings().getValue(textOf(key), textOf(defaultValue)).toStdString();
}

void Controller::setStringValue(std::string key, std::string value)
{
    userSettings().setValue(textOf(key), juce::var(textOf(value)));
}

void Controller::saveIfNeeded()
{
    userSettings().saveIfNeeded();
}
