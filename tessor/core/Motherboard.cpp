/*
 * Turns the loaded machine document into the processor. The document is loaded while the
 * AudioProcessor base is being built, so the buses, parameter layout and identity strings all read
 * one tree. State saving and restoring go through StateBlob and the parameter store. A pending
 * bypass value is applied only when its blob is accepted. Parameter display text may run the
 * document's data_to_gui chunk in the Lua state under scriptLock.
 */
#include "Motherboard.h"
#include "IDs.h"
#include "ParameterFactory.h"
#include "ParameterText.h"
#include "StateBlob.h"
#include "SystemReport.h"
#include <cstring>
#include <utility>

Motherboard::BusesProperties Motherboard::loadAndDeclareBuses(Machine& self, AssetsManager* assetsManager,
                                                              const juce::String& name)
{
    self.loadMachineDocument(assetsManager, name);

    BusesProperties buses;
    const auto section = self.machine.getChildWithName(IDs::Motherboard).getChildWithName(IDs::Buses);
    // Only "mono" and "stereo" buses count; any other channel text skips the element. An element
    // that is neither Input nor Output is also dropped.
    for (const auto& bus : section)
    {
        const auto channels = bus[IDs::Channels].toString();
        juce::AudioChannelSet set;
        if (channels == "mono")
            set = juce::AudioChannelSet::mono();
        else if (channels == "stereo")
            set = juce::AudioChannelSet::stereo();
        else
            continue;

        const auto busName = bus[IDs::UiName].toString();
        if (bus.hasType(IDs::Input))
            buses = buses.withInput(busName, set, true);
        else if (bus.hasType(IDs::Output))
            buses = buses.withOutput(busName, set, true);
    }
    return buses;
}

Motherboard::Motherboard(AssetsManager* assetsManagerToUse, juce::String machineAssetName)
    : juce::AudioProcessor(loadAndDeclareBuses(*this, assetsManagerToUse, machineAssetName)),
      Lua(),
      parameters(*this, nullptr, juce::Identifier(machine[IDs::ProductID].toString()), getParameterLayout()),
      assets(assetsManagerToUse),
      manufacturer(machine[IDs::Manufacturer].toString()),
      version(machine[IDs::Version].toString()),
      productName(machine[IDs::LongName].toString()),
      productId(machine[IDs::ProductID].toString())
{
    for (const auto& child : customPropertiesSection(IDs::RtOwner))
        realtimeProperties.try_emplace(child[IDs::Name].toString(), 0.0f);
}

Motherboard::~Motherboard() = default;

const juce::String Motherboard::getName() const
{
    return machine[IDs::LongName].toString();
}

juce::StringArray Motherboard::getAlternateDisplayNames() const
{
    return { machine[IDs::MediumName].toString(), machine[IDs::ShortName].toString() };
}

juce::AudioProcessorValueTreeState::ParameterLayout Motherboard::getParameterLayout()
{
    return ParameterFactory(*this).buildLayout(customPropertiesSection(IDs::DocumentOwner));
}

juce::String Motherboard::getSystemStats() const
{
    SystemReport report;
    report.productId = productId;
    report.productName = productName;
    report.manufacturer = manufacturer;
    report.version = version;
    report.isAudioPluginClient = isAudioPluginClient;
    report.wrapperType = wrapperType;
    report.hostDescription = juce::PluginHostType().getHostDescription();
    return report.format(juce::Desktop::getInstance().getDisplays().displays);
}

juce::String Motherboard::stateRootName() const
{
    // Saving writes this name and restoring compares with it ignoring case, so a blob saved under
    // another product id is rejected.
    return juce::XmlElement::isValidXmlName(productId) ? productId : juce::String("machine");
}

void Motherboard::getStateInformation(juce::MemoryBlock& destData)
{
    // copyState flushes the parameter values into the tree and copies it under the store's lock.
    auto state = parameters.copyState();
    // The store writes a value only once it has changed: an entry that a restore recreated
    // for a parameter at its default has none. Every entry carries its value.
    for (auto entry : state)
        if (!entry.hasProperty("value"))
            if (auto* value = parameters.getRawParameterValue(entry["id"].toString()))
                entry.setProperty("value", value->load(), nullptr);
    StateBlob::write(StateBlob::toXml(state, stateRootName()), destData);
}

void Motherboard::setStateInformation(const void* data, int sizeInBytes)
{
    // Taking the pending value before any early return means a rejected blob also discards it, so
    // a later state cannot apply it.
    const auto bypassWithState = std::exchange(bypassToRestore, std::nullopt);
    auto xml = StateBlob::read(data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(stateRootName()))
        return;

    // Non-finite values are removed before replaceState, so they never reach the parameter store.
    StateBlob::dropNonFiniteValues(*xml);
    parameters.replaceState(juce::ValueTree::fromXml(*xml)); // takes the store's lock
    if (bypassWithState.has_value())
        bypass->setValueNotifyingHost(*bypassWithState ? 1.0f : 0.0f);
}

const char Motherboard::processorQueryId[16] = { 'K', 'o', 'r', 'v', 'a', 'n', 'e', 'P',
                                                 'r', 'o', 'c', 'e', 's', 's', 'o', 'r' };

std::int32_t Motherboard::queryIAudioProcessor(const Steinberg::TUID queried, void** object)
{
    constexpr std::int32_t found = 0, notFound = -1; // the SDK's kResultOk and kNoInterface
    // All 16 bytes must match. On a mismatch *object is set to null along with the failure code.
    const bool matches = std::memcmp(queried, processorQueryId, sizeof(processorQueryId)) == 0;
    *object = matches ? this : nullptr;
    return matches ? found : notFound;
}

namespace
{
ParameterText::NonlinearMap scriptMapOf(Motherboard* owner)
{
    // For example, a data_to_gui property of "function(v) return v * 100 end" maps 0.5 to 50.
    return [owner](const juce::ValueTree& node, float value) {
        // With no owner there is no state to run the script in, so every value maps to 0.
        if (owner == nullptr)
            return 0.0f;
        const juce::ScopedLock lock(owner->scriptLock);
        // A chunk that fails must not leave another property's function to answer for this one.
        owner->luaState.runProtected([](lua_State* L) {
            // If the chunk then fails, call finds nil, reports an error and gives 0 instead of
            // reusing a stale function.
            lua_pushnil(L);
            lua_setglobal(L, "data_to_gui");
        });
        // The property text is appended after "data_to_gui = ", so it has to be a Lua expression
        // that evaluates to something callable.
        owner->runLuaCode("data_to_gui = " + node.getChildWithName(IDs::UiType)[IDs::DataToGui].toString());
        return owner->luaState.call<float>("data_to_gui", value);
    };
}
} // namespace

juce::String Motherboard::valueToString(Motherboard* owner, juce::ValueTree node, float value, int)
{
    return ParameterText::toString(node, value, scriptMapOf(owner));
}

float Motherboard::stringToValue(Motherboard* owner, juce::ValueTree node, const juce::String& text, float current,
                                 float maximum, bool isInteger)
{
    return ParameterText::fromString(node, text, current, maximum, isInteger, scriptMapOf(owner));
}
