/*
 * Checks the shipped machine document's controller and audio-plugin designs against the shape the
 * editor relies on. The anonymous-namespace helpers turn a ValueTree into its child types, its
 * child names or its integer bounds, so one assertion can compare a whole list in order. Each test
 * reads the document through the shippedtest helpers, which load it once from embedded data. The
 * tests check the order of designs and panels, that every panel fills the root's area and holds
 * its widgets, that root widgets bind each parameter and meter exactly once, and that the real
 * overlay containers paint translucent black at their corners.
 */
#include "ContainerBasedWidget.h"
#include "EditorLimits.h"
#include "IDs.h"
#include "Machine.h"
#include "ShippedDocument.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <set>

using namespace shippedtest;

namespace
{
// Keeps document order, so a comparison against an expected vector also fails when children are
// reordered or an extra child appears.
std::vector<juce::Identifier> typesOf(const juce::ValueTree& node)
{
    std::vector<juce::Identifier> types;
    for (const auto& child : node)
        types.push_back(child.getType());
    return types;
}

// A child without a name attribute contributes an empty string, because a void var converts to an
// empty String.
juce::StringArray namesOf(const juce::ValueTree& node)
{
    juce::StringArray names;
    for (const auto& child : node)
        names.add(child[IDs::Name].toString());
    return names;
}

// A missing attribute is a void var, which converts to 0.
int whole(const juce::var& attribute)
{
    return static_cast<int>(attribute);
}

// A node lacking any of the four attributes gets a zero there, so a node with none of them yields
// an empty rectangle at the origin.
juce::Rectangle<int> boundsOf(const juce::ValueTree& node)
{
    return { whole(node[IDs::X]), whole(node[IDs::Y]), whole(node[IDs::Width]), whole(node[IDs::Height]) };
}
} // namespace

// The editor opens a design by name and type: the rack-extension "default" ahead of the
// audio-plugin one must not be what it finds, and the first panel must be the root.
TEST(ShippedDesigns, ControllerHoldsItsScriptThenTheDesignsInTheirOrder)
{
    const auto controller = controllerNode();
    ASSERT_TRUE(controller.isValid());
    EXPECT_TRUE(controller[IDs::Lua].toString().contains("function onDesignReady"));
    // This is an ASSERT so that the getChild(0..2) calls below are known to reach real children.
    ASSERT_EQ(typesOf(controller), std::vector<juce::Identifier>(3, IDs::Design));
    EXPECT_EQ(namesOf(controller), juce::StringArray({ "default", "default", "rack" }));
    // The first "default" is the rack-extension design; audioPluginDesigns must skip it, which is
    // why designs[0] is child 1 and not child 0.
    EXPECT_EQ(controller.getChild(0)[IDs::Type].toString(), "rack-extension");

    const auto designs = audioPluginDesigns();
    ASSERT_EQ(designs.size(), 2u);
    // ValueTree equality compares the shared underlying node, so this proves the helper returns
    // the document's own children in order.
    EXPECT_EQ(designs[0], controller.getChild(1));
    EXPECT_EQ(designs[1], controller.getChild(2));
    for (const auto& design : designs)
    {
        SCOPED_TRACE(design[IDs::Name].toString());
        // The extra parentheses keep the commas of the brace list from being split into separate
        // macro arguments.
        EXPECT_EQ(typesOf(design), (std::vector<juce::Identifier> { IDs::Panel, IDs::Container, IDs::Container }));
        EXPECT_EQ(namesOf(design), juce::StringArray({ "root", "settings", "settings_ios" }));
    }
}

// An overlay that left part of the root uncovered would let clicks through to the knobs.
TEST(ShippedDesigns, OverlaysCoverTheWholeRootAndEveryWidgetLiesInsideItsPanel)
{
    for (const auto& design : audioPluginDesigns())
    {
        const auto root = childNamed(design, "root");
        // The rectangle starts at 0,0, so comparing whole bounds below also requires every panel,
        // the root included, to sit at the origin.
        const auto editor = juce::Rectangle<int>(whole(root[IDs::Width]), whole(root[IDs::Height]));
        ASSERT_FALSE(editor.isEmpty());
        // Each side of the editor is capped separately by EditorLimits::maxEditorSide.
        EXPECT_LE(editor.getWidth(), EditorLimits::maxEditorSide);
        EXPECT_LE(editor.getHeight(), EditorLimits::maxEditorSide);
        for (const auto& panel : design)
        {
            SCOPED_TRACE(design[IDs::Name].toString() + ", " + panel[IDs::Name].toString());
            // Iterating the design also visits the root, so the root is checked against its own
            // size and must have x and y of zero.
            EXPECT_EQ(boundsOf(panel), editor);
            EXPECT_GT(panel.getNumChildren(), 0);
            for (const auto& widget : panel)
            {
                const auto bounds = boundsOf(widget);
                EXPECT_FALSE(bounds.isEmpty()) << widget[IDs::Name].toString();
                // Because the editor rectangle starts at the origin, a widget that starts at a
                // negative coordinate or runs past the right or bottom edge fails here.
                EXPECT_TRUE(editor.contains(bounds)) << widget[IDs::Name].toString() << " " << bounds.toString();
            }
        }
    }
}

// A misspelt `value` leaves a knob dead without a word; every control must reach the processor.
TEST(ShippedDesigns, EveryRootBindsEachHostParameterAndMeterOnceAndOverlaysBindNothing)
{
    std::set<juce::String> parameters, meters;
    Machine machine;
    machine.machine = shippedMachine();
    // Names under the DocumentOwner section are collected as host parameters, and names under the
    // RtOwner section as meters.
    for (const auto& property : machine.customPropertiesSection(IDs::DocumentOwner))
        parameters.insert(property[IDs::Name].toString());
    for (const auto& property : machine.customPropertiesSection(IDs::RtOwner))
        meters.insert(property[IDs::Name].toString());
    // Sets drop duplicate names, so these are counts of distinct names.
    ASSERT_EQ(parameters.size(), 4u);
    ASSERT_EQ(meters.size(), 2u);

    for (const auto& design : audioPluginDesigns())
    {
        SCOPED_TRACE(design[IDs::Name].toString());
        std::multiset<juce::String> bound;
        for (const auto& widget : childNamed(design, "root"))
        {
            const auto value = widget[IDs::Value].toString();
            // Widgets with no value, or an empty one, bind nothing and are left out of the tally.
            if (value.isEmpty())
                continue;
            bound.insert(value);
            // A name that belongs to a meter must be bound by a SequenceMeter; every other value
            // must name a parameter.
            if (meters.count(value) != 0)
                EXPECT_TRUE(widget.hasType(IDs::SequenceMeter)) << value;
            else
                EXPECT_EQ(parameters.count(value), 1u) << value << " names nothing";
        }
        std::multiset<juce::String> everything(parameters.begin(), parameters.end());
        everything.insert(meters.begin(), meters.end());
        // Multiset equality requires each name exactly once: binding a parameter twice adds a
        // second entry and fails, and so does leaving one unbound.
        EXPECT_EQ(bound, everything);

        // Overlays must not carry the value attribute at all, not even an empty one.
        for (const auto* overlay : { "settings", "settings_ios" })
            for (const auto& widget : childNamed(design, overlay))
                EXPECT_FALSE(widget.hasProperty(IDs::Value)) << overlay << "." << widget[IDs::Name].toString();
    }
}

// The real widgets and drawing bridge, without an editor: the overlay's script draws the
// dimming black over the whole container.
TEST(ShippedDesigns, OverlayContainerPaintsTranslucentBlackWhereNoButtonIs)
{
    // An empty folder with embeddedOnly set makes every asset come from the compiled-in resources.
    AssetsManager assets(juce::File(), BinaryData::getNamedResource);
    assets.embeddedOnly = true;
    for (const auto& design : audioPluginDesigns())
        for (const auto* overlay : { "settings", "settings_ios" })
        {
            SCOPED_TRACE(design[IDs::Name].toString() + ", " + overlay);
            // The copy is detached from the cached shipped tree, so nothing the widget does to its
            // node reaches the other tests.
            const auto node = childNamed(design, overlay).createCopy();
            ContainerBasedWidget container(&assets, node, nullptr, nullptr, overlay);
            // The widget takes its bounds from the node's x, y, width and height.
            ASSERT_EQ(container.getBounds(), boundsOf(node));

            // The image starts fully transparent, so any corner the script leaves unpainted reads
            // as zero alpha and fails the comparison.
            juce::Image image(juce::Image::ARGB, container.getWidth(), container.getHeight(), true);
            juce::Graphics g(image);
            container.paintEntireComponent(g, false);
            // The points lie one pixel inside the top-left, top-right and bottom-left corners.
            for (const auto& corner : { juce::Point<int>(1, 1), juce::Point<int>(container.getWidth() - 2, 1),
                                        juce::Point<int>(1, container.getHeight() - 2) })
                EXPECT_EQ(image.getPixelAt(corner.x, corner.y), juce::Colour(0xd0000000)) << corner.toString();
        }
}
