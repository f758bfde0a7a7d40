/*
 * Builds the store's parameter layout from a document owner's children. Each Number or Boolean
 * child with a non-empty Name not seen before becomes one parameter. A Number without Steps
 * becomes a float in 0..1, a selector Number becomes a choice, and any other Number becomes an
 * integer 0..top. A Boolean becomes an OnOffParameter. The text lambdas capture the node by value
 * and a raw pointer to the owning Motherboard and call back into it after building, so that object
 * must outlive the parameters.
 */
#include "ParameterFactory.h"
#include "IDs.h"
#include "Motherboard.h"
#include "NumberText.h"
#include "OnOffParameter.h"
#include <cmath>

namespace
{
// Collects the Value of each UiText child of the UiType child, in document order; a node without
// UiType yields an empty list.
juce::StringArray choicesOf(const juce::ValueTree& node)
{
    juce::StringArray choices;
    for (const auto& child : node.getChildWithName(IDs::UiType))
        if (child.hasType(IDs::UiText))
            choices.add(child[IDs::Value].toString());
    return choices;
}

// A missing UiType child or Type property gives an empty string, so the node is not a selector.
bool isSelector(const juce::ValueTree& node)
{
    return node.getChildWithName(IDs::UiType)[IDs::Type].toString() == "selector";
}

// getIntValue reads the leading integer of the text; text holding none gives 0.
int integerAttribute(const juce::ValueTree& node, const juce::Identifier& id)
{
    return node[id].toString().getIntValue();
}

// JUCE's parameters keep a default outside their range as it is (a NaN even reaches the
// store's raw value), so the default is held inside the range here.
float floatDefault(const juce::ValueTree& node)
{
    const double value = NumberText::toDouble(node[IDs::Default].toString());
    // "1.5" becomes 1, "-2" becomes 0 and "nan" becomes 0. "1e99999999999" reads as infinity after
    // the exponent is bounded and is then clamped to 1.
    return std::isnan(value) ? 0.0f : (float) juce::jlimit(0.0, 1.0, value);
}
int integerDefault(const juce::ValueTree& node, int top)
{
    // A default of 9 with top 3 becomes 3; a negative default becomes 0.
    return juce::jlimit(0, top, integerAttribute(node, IDs::Default));
}

// The parameter's current value in its own terms, for typed text that holds no number.
float currentValue(Motherboard* owner, const juce::String& id)
{
    // convertFrom0to1 maps the stored normalised value back into the parameter's own range; a
    // store without this ID gives 0.
    if (auto* parameter = owner->parameters.getParameter(id))
        return parameter->convertFrom0to1(parameter->getValue());
    return 0.0f;
}
} // namespace


std::unique_ptr<juce::RangedAudioParameter> ParameterFactory::makeNumber(const juce::ValueTree& node)
{
    const auto id = node[IDs::Name].toString();
    const auto name = node[IDs::UiName].toString();
    // A pointer rather than a reference, so the lambdas can copy it and use it after this call has
    // returned.
    auto* self = &owner;

    // Continuous case: stringToValue gets maximum 1 and isInteger false, so typed text lands in
    // 0..1.
    if (!node.hasProperty(IDs::Steps))
    {
        return std::make_unique<juce::AudioParameterFloat>(
            id, name, juce::NormalisableRange<float>(0.0f, 1.0f), floatDefault(node),
            juce::String(), juce::AudioProcessorParameter::genericParameter,
            [self, node](float v, int length) { return Motherboard::valueToString(self, node, v, length); },
            [self, node, id](const juce::String& text) {
                return Motherboard::stringToValue(self, node, text, currentValue(self, id), 1.0f, false);
            });
    }

    if (isSelector(node))
    {
        // A choice needs two entries for a valid range; missing ones are empty.
        auto choices = choicesOf(node);
        // One UiText child gives {"x", ""}; none gives {"", ""}.
        while (choices.size() < 2)
            choices.add({});
        // The default is an index, clamped to the last choice.
        return std::make_unique<juce::AudioParameterChoice>(id, name, choices,
                                                            integerDefault(node, choices.size() - 1));
    }

    // At least 0..1, since a range of one value has no normalised form; at most what JUCE's
    // single-precision ranges hold exactly.
    constexpr int mostSteps = 1 << 24;
    const int steps = integerAttribute(node, IDs::Steps);
    // Steps 5 give top 4 (values 0..4). Steps of 1, 0 or non-numeric text give top 1, and
    // 20,000,000 steps give top 16,777,215.
    const int top = steps <= 1 ? 1 : std::min(steps, mostSteps) - 1;
    return std::make_unique<juce::AudioParameterInt>(
        id, name, 0, top, integerDefault(node, top), juce::String(),
        [self, node](int v, int length) { return Motherboard::valueToString(self, node, (float) v, length); },
        [self, node, id, top](const juce::String& text) {
            // Passing top as the maximum keeps a typed value inside 0..top.
            return (int) Motherboard::stringToValue(self, node, text, currentValue(self, id), (float) top, true);
        });
}

std::unique_ptr<juce::RangedAudioParameter> ParameterFactory::makeBoolean(const juce::ValueTree& node)
{
    const auto id = node[IDs::Name].toString();
    const auto name = node[IDs::UiName].toString();
    // Only the exact text "true" turns the default on; "1" or "True" leave it off.
    const bool defaultOn = node[IDs::Default].toString() == "true";

    if (isSelector(node))
    {
        const auto choices = choicesOf(node);
        // The first choice is the text for off and the second for on. Parsing returns on only when
        // the typed text matches the second choice exactly; any other text reads as off.
        return std::make_unique<OnOffParameter>(
            id, name, defaultOn,
            juce::AudioParameterBoolAttributes()
                .withStringFromValueFunction([choices](bool on, int) { return choices[on ? 1 : 0]; })
                .withValueFromStringFunction([choices](const juce::String& text) { return text == choices[1]; }));
    }

    auto* self = &owner;
    const auto toText = [self, node](bool on, int length) {
        return Motherboard::valueToString(self, node, on ? 1.0f : 0.0f, length);
    };
    const auto fromText = [self, node, id](const juce::String& text) {
        // The words are matched after trimming, in any letter case, before the text is treated as
        // a number.
        const auto word = text.trim().toLowerCase();
        if (word == "on" || word == "true" || word == "yes")
            return true;
        if (word == "off" || word == "false" || word == "no")
            return false;
        // The number is rounded into 0..1, so on means 0.5 or more. Text holding no number returns
        // the current 0 or 1, which leaves the state as it was.
        return Motherboard::stringToValue(self, node, text, currentValue(self, id), 1.0f, true) >= 0.5f;
    };
    return std::make_unique<OnOffParameter>(
        id, name, defaultOn,
        juce::AudioParameterBoolAttributes().withStringFromValueFunction(toText).withValueFromStringFunction(fromText));
}

juce::AudioProcessorValueTreeState::ParameterLayout ParameterFactory::buildLayout(const juce::ValueTree& documentOwner)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    juce::StringArray seen;
    // Only direct children are visited, so the layout's order follows the document's order.
    for (const auto& node : documentOwner)
    {
        if (!node.hasType(IDs::Number) && !node.hasType(IDs::Boolean))
            continue;

        // The store keys parameters by ID: an empty or repeated name cannot be one.
        const auto id = node[IDs::Name].toString();
        // The first occurrence of an ID wins; a later node with the same name is skipped, even
        // when it is of the other type.
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.add(id);

        layout.add(node.hasType(IDs::Number) ? makeNumber(node) : makeBoolean(node));
    }
    return layout;
}
