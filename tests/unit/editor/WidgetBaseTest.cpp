/*
 * Tests that a widget built from a node turns its attributes into bounds, frame count, insets,
 * visibility, component ID and a film-strip image, and that it keeps doing so as the node changes
 * later. The typed suite runs each shared case once for a plain ComponentBasedWidget and once for
 * each of four ResendingWidget wrappers. The WidgetsOf fixture owns the StripAssets that every
 * widget loads from, and its build() also requires that construction prints nothing. The listener
 * tests then check that destroying a widget leaves no listener on its node.
 */
#include "ComponentBasedWidget.h"
#include "EditorLimits.h"
#include "IDs.h"
#include "WidgetTestSupport.h"

#include <limits>
#include <memory>

using namespace widgettest;
using testsupport::frameColour;

namespace
{
// Gives ComponentBasedWidget the (assets, node) constructor that build() calls, with no undo
// manager and the fixed name "probe" that AttributesBecomeBoundsFramesAndInsets expects from
// getName().
class PlainWidget : public ComponentBasedWidget
{
public:
    PlainWidget(AssetsManager* manager, const juce::ValueTree& node)
        : ComponentBasedWidget(manager, node, nullptr, nullptr, "probe")
    {
    }
};

// Accepts only 32 lowercase hex digits without dashes, with the version digit '4' at index 12 and
// a variant digit of 8, 9, a or b at index 16.
bool isVersion4Uuid(const juce::String& text)
{
    return text.length() == 32 && text.containsOnly("0123456789abcdef") && text[12] == '4'
           && juce::String("89ab").containsChar(text[16]);
}

// A fixture whose widgets are of type W, each built on the fixture's assets.
template <typename W>
class WidgetsOf : public testing::Test
{
protected:
    // Builds the widget and checks that building it reported nothing.
    std::unique_ptr<W> build(const juce::ValueTree& node)
    {
        std::unique_ptr<W> widget;
        // The widget is assigned inside the captured lambda so that any text printed during
        // construction is caught, while the widget outlives the capture.
        EXPECT_EQ(capturedStdout([&] { widget = std::make_unique<W>(&files.assets, node); }), "");
        return widget;
    }

    // Tests add strips and files here before building; every widget receives files.assets as its
    // assets manager.
    StripAssets files;
};

template <typename W>
class EveryWidgetType : public WidgetsOf<W>
{
};

using WidgetTypes = testing::Types<PlainWidget, ResendingWidget<juce::TextButton>, ResendingWidget<juce::Label>,
                                   ResendingWidget<juce::ImageButton>, ResendingWidget<juce::Slider>>;
// Each TYPED_TEST below runs once for every type in WidgetTypes.
TYPED_TEST_SUITE(EveryWidgetType, WidgetTypes);

TYPED_TEST(EveryWidgetType, AttributesBecomeBoundsFramesAndInsets)
{
    // The cases mix plain numbers that fit and values that the widget must clamp to this limit.
    constexpr int bound = EditorLimits::maxWidgetCoordinate;
    struct Case
    {
        Attributes attributes;
        juce::Rectangle<int> bounds;
        int frames;
        int inset1;
        int inset2;
    };
    // Texts are read by their leading number and truncated: "140.5" gives 140, " 7px" gives 7,
    // "1e9" gives 1, and "abc", "nan" and "inf" give 0. A frames value below 1, or one that is not
    // a number, gives 1, and "3.9" gives 3. Out-of-range numbers clamp and never wrap, so
    // "4294967296" gives bound, not 0.
    const Case cases[] = {
        { { { "x", "12" }, { "y", "-3" }, { "width", "140.5" }, { "height", "20" } }, { 12, -3, 140, 20 }, 1, 0, 0 },
        { { { "x", "abc" }, { "y", " 7px" }, { "width", "30" } }, { 0, 7, 30, 0 }, 1, 0, 0 },
        { { { "height", "9" }, { "x", "4" } }, { 4, 0, 0, 9 }, 1, 0, 0 },
        { { { "frames", "0" } }, {}, 1, 0, 0 },
        { { { "frames", "-2" } }, {}, 1, 0, 0 },
        { { { "frames", "many" } }, {}, 1, 0, 0 },
        { { { "frames", "3.9" } }, {}, 3, 0, 0 },
        { { { "frames", "63" } }, {}, 63, 0, 0 },
        { { { "inset1", "4" }, { "inset2", "9.7" } }, {}, 1, 4, 9 },
        { { { "inset2", "5" } }, {}, 1, 0, 5 },
        // Geometry past the editor's bounds is held to them: positions to +-bound, sizes and
        // insets to 0..bound; texts that are no number still read as 0.
        { { { "x", "8192" }, { "y", "-8192" }, { "width", "8192" }, { "height", "0" } }, { 8192, -8192, 8192, 0 }, 1, 0, 0 },
        { { { "x", "2147483647" }, { "y", "-2147483648" }, { "width", "9000000" }, { "height", "-5" } },
          { bound, -bound, bound, 0 }, 1, 0, 0 },
        { { { "x", "-99999999999999999999999" }, { "y", "4294967296" }, { "width", "8193" }, { "height", "4294967297" } },
          { -bound, bound, bound, bound }, 1, 0, 0 },
        { { { "x", "nan" }, { "y", "inf" }, { "width", "-inf" }, { "height", "1e9" } }, { 0, 0, 0, 1 }, 1, 0, 0 },
        { { { "inset1", "-2147483648" }, { "inset2", "2147483647" } }, {}, 1, 0, bound },
        { { { "inset1", "-6" }, { "inset2", "8193" } }, {}, 1, 0, bound },
    };
    for (const auto& c : cases)
    {
        const auto node = makeNode(IDs::StaticDecoration, c.attributes);
        // On failure, gtest prints the node's XML so that the failing case can be told apart.
        SCOPED_TRACE(node.toXmlString().toStdString());
        const auto widget = this->build(node);
        EXPECT_EQ(widget->getBounds(), c.bounds);
        EXPECT_EQ(widget->frames, c.frames);
        EXPECT_EQ(widget->inset1, c.inset1);
        EXPECT_EQ(widget->inset2, c.inset2);
        EXPECT_EQ(widget->getName(), "probe");
    }
}

TYPED_TEST(EveryWidgetType, HiddenHidesForNonZeroTrueOrYes)
{
    // Any non-zero integer (such as "2" or "-1") and "true" or "yes" in any case, even with
    // surrounding spaces, hide the widget. "0", "no", "false" and the empty text leave it visible.
    const std::pair<const char*, bool> cases[] = {
        { "1", false },    { "true", false }, { "Yes", false },  { " TRUE ", false }, { "2", false },
        { "-1", false },   { "0", true },     { "no", true },    { "false", true },   { "", true },
    };
    for (const auto& [hidden, visible] : cases)
    {
        SCOPED_TRACE(hidden);
        const auto widget = this->build(makeNode(IDs::Panel, { { "hidden", hidden } }));
        EXPECT_EQ(widget->isVisible(), visible);
    }
}

// Each later change goes through the same handler, with the current values of its partners.
TYPED_TEST(EveryWidgetType, LaterChangesApplyWithTheCurrentValuesOfTheirPartners)
{
    // The node starts hidden so that removing `hidden` later can be seen to show the widget.
    auto node = makeNode(IDs::StaticDecoration, { { "x", "5" }, { "y", "6" }, { "width", "70" }, { "height", "80" },
                                                  { "inset1", "4" }, { "inset2", "9" }, { "hidden", "1" } });
    const auto widget = this->build(node);

    // Setting only inset2 must keep inset1 at its current 4, so the handler reads both insets from
    // the node.
    node.setProperty("inset2", "11", nullptr);
    EXPECT_EQ(widget->inset1, 4);
    EXPECT_EQ(widget->inset2, 11);
    node.setProperty("inset1", "2", nullptr);
    EXPECT_EQ(widget->inset1, 2);
    EXPECT_EQ(widget->inset2, 11);

    // Each geometry change keeps the other three values. Removing x afterwards reads as 0, just as
    // a missing attribute does at build time.
    node.setProperty("y", "60", nullptr);
    EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(5, 60, 70, 80));
    node.setProperty("width", "71", nullptr);
    EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(5, 60, 71, 80));
    node.removeProperty("x", nullptr);
    EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(0, 60, 71, 80));

    EXPECT_FALSE(widget->isVisible());
    node.removeProperty("hidden", nullptr); // a missing attribute means visible
    EXPECT_TRUE(widget->isVisible());
    node.setProperty("hidden", "yes", nullptr);
    EXPECT_FALSE(widget->isVisible());

    node.setProperty("frames", "12", nullptr);
    EXPECT_EQ(widget->frames, 12);
    // A later non-number falls back to 1, as it does at build time.
    node.setProperty("frames", "none", nullptr);
    EXPECT_EQ(widget->frames, 1);

    // The uuid attribute drives the component ID.
    node.setProperty("uuid", "renamed", nullptr);
    EXPECT_EQ(widget->getComponentID(), "renamed");

    // Held to the editor's bounds later as at build time, whatever the value's type.
    constexpr int bound = EditorLimits::maxWidgetCoordinate;
    // String values clamp as they do at build time. The numeric var types set below are clamped
    // too: -1e300 gives -bound, NaN and infinity give 0, 2^40 gives bound, 140.5 gives 140 and -7
    // gives 0.
    node.setProperty("x", "2147483647", nullptr);
    node.setProperty("height", "-2147483648", nullptr);
    EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(bound, 60, 71, 0));
    node.setProperty("y", -1.0e300, nullptr);
    node.setProperty("width", std::numeric_limits<double>::quiet_NaN(), nullptr);
    EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(bound, -bound, 0, 0));
    node.setProperty("x", juce::int64 { 1 } << 40, nullptr);
    node.setProperty("y", 140.5, nullptr);
    node.setProperty("width", std::numeric_limits<double>::infinity(), nullptr);
    node.setProperty("height", -7, nullptr);
    EXPECT_EQ(widget->getBounds(), juce::Rectangle<int>(bound, 140, 0, 0));
    node.setProperty("inset1", "-2147483648", nullptr);
    node.setProperty("inset2", 1.0e12, nullptr);
    EXPECT_EQ(widget->inset1, 0);
    EXPECT_EQ(widget->inset2, bound);
}

TYPED_TEST(EveryWidgetType, TheWidgetIsItsOwnLookAndFeelWithTheDefaultPopupColours)
{
    const auto widget = this->build(makeNode(IDs::AnalogKnob, {}));
    // The widget serves as its own LookAndFeel, so any colour it asks for comes from the widget
    // itself.
    EXPECT_EQ(&widget->getLookAndFeel(), static_cast<juce::LookAndFeel*>(widget.get()));
    // A slider's value pop-up takes its colours from the slider's look-and-feel.
    EXPECT_EQ(colourOf(*widget, juce::BubbleComponent::backgroundColourId), 0xa0000000u);
    // The expected values are the ARGB values of the pop-up's outline and background colours.
    EXPECT_EQ(colourOf(*widget, juce::BubbleComponent::outlineColourId), 0xa0ffffffu);
    // Lua's tostring of a function begins with "function: ", so this shows that onClick is defined
    // as a global function in the widget's Lua state.
    EXPECT_TRUE(globalText(widget->luaState, "onClick").startsWith("function: ")) << "every widget has a click hook";
}

// Nothing may hear the node once its widget is gone; AddressSanitizer sees any stale listener.
TYPED_TEST(EveryWidgetType, AWidgetDestroyedBeforeItsNodeIsEditedLeavesNothingBehind)
{
    // addStrip takes a width, a frame height and a frame count; in the density test, (10, 8, 4)
    // yields a 10 x 32 image.
    this->files.addStrip("knob_72dpi.png", 10, 8, 4);
    auto parent = makeNode(IDs::Panel, {});
    auto node = makeNode(IDs::AnalogKnob, { { "x", "3" }, { "src", "knob.png" }, { "lua", "n = 1" } });
    parent.appendChild(node, nullptr);
    // Because the widget is added to holder, destroying it must also detach it from its parent,
    // which the test checks next.
    juce::Component holder;
    {
        const auto widget = this->build(node);
        holder.addAndMakeVisible(*widget);
    }
    EXPECT_EQ(holder.getNumChildComponents(), 0);
    // The uuid that the widget wrote during construction stays on the node after the widget is
    // gone.
    EXPECT_TRUE(isVersion4Uuid(node["uuid"].toString())); // the node keeps what the widget gave it

    // The edits cover every attribute, a script that would print an error, re-sent change
    // messages, removal of all properties and removal from the parent. A listener that survived
    // would either print something or be caught reading freed memory.
    const auto output = capturedStdout([&] {
        for (const auto* name : { "x", "y", "width", "src", "frames", "hidden", "inset1", "uuid", "text" })
            node.setProperty(name, "2", nullptr);
        node.setProperty("lua", "error('a widget that is gone ran this')", nullptr);
        for (int i = 0; i < node.getNumProperties(); ++i)
            node.sendPropertyChangeMessage(node.getPropertyName(i));
        node.removeAllProperties(nullptr);
        parent.removeChild(node, nullptr);
    });
    EXPECT_EQ(output, "");
}

using WidgetNode = WidgetsOf<PlainWidget>;

// ComponentBasedWidget is built directly here so that an UndoManager can be passed in.
TEST_F(WidgetNode, ANodeWithoutUuidGainsAVersion4UuidAsItsLastAttributeWithoutUndo)
{
    juce::UndoManager undo;
    const auto first = makeNode(IDs::Panel, { { "x", "1" } });
    const auto second = makeNode(IDs::Panel, {});
    std::unique_ptr<ComponentBasedWidget> widget, other;
    EXPECT_EQ(capturedStdout([&] {
                  widget = std::make_unique<ComponentBasedWidget>(&files.assets, first, &undo, nullptr, "a");
                  other = std::make_unique<ComponentBasedWidget>(&files.assets, second, &undo, nullptr, "b");
              }),
              "");

    const auto uuid = first["uuid"].toString();
    EXPECT_TRUE(isVersion4Uuid(uuid)) << uuid;
    EXPECT_TRUE(isVersion4Uuid(second["uuid"].toString())) << second["uuid"].toString();
    EXPECT_NE(uuid, second["uuid"].toString());
    EXPECT_EQ(widget->getComponentID(), uuid);
    EXPECT_EQ(other->getComponentID(), second["uuid"].toString());
    // "x" sits at index 0, so index 1 shows that the uuid was appended after the existing
    // attributes.
    EXPECT_EQ(first.getPropertyName(1), IDs::Uuid);
    // Even with an UndoManager supplied, adding the uuid records no undo step.
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(WidgetNode, ANodeWithAUuidKeepsItAndANewWidgetReusesIt)
{
    // An existing uuid is kept as it is, even one that is not in UUID form.
    const auto node = makeNode(IDs::Panel, { { "uuid", "Not-A-Uuid" } });
    EXPECT_EQ(build(node)->getComponentID(), "Not-A-Uuid");

    const auto fresh = makeNode(IDs::Panel, {});
    const auto given = build(fresh)->getComponentID();
    // The first temporary widget is destroyed, but the uuid it wrote stays on the node, so the
    // next widget reuses that uuid.
    EXPECT_EQ(build(fresh)->getComponentID(), given); // the node outlives its widgets
    EXPECT_EQ(fresh["uuid"].toString(), given);
}

// The strip follows the asset density at the moment `src` is applied.
TEST_F(WidgetNode, TheImageIsTheDensityVariantOfSrc)
{
    files.addStrip("knob_72dpi.png", 10, 8, 4);
    files.addStrip("knob_144dpi.png", 20, 16, 4);
    files.addFile("broken_72dpi.png", "not an image");
    files.addStrip("plain.png", 10, 8, 4);

    struct Case
    {
        const char* type;
        const char* src;
        int density;
        juce::Rectangle<int> bounds; // empty: no image
        bool invalid;
    };
    // "knob.png" at density 72 loads "knob_72dpi.png". Only the "_<density>dpi" variant is tried,
    // so a plain file or a missing density fails. A panel marks a failed load as invalid, while a
    // container never loads a strip.
    const Case cases[] = {
        { "static-decoration", "knob.png", 72, { 10, 32 }, false },
        { "static-decoration", "knob.png", 144, { 20, 64 }, false },
        { "static-decoration", "knob.png", 96, {}, true },  // no such variant, and no fallback
        { "static-decoration", "plain.png", 72, {}, true }, // only variants are looked up
        { "static-decoration", "broken.png", 72, {}, true },
        { "static-decoration", "", 72, {}, true },
        { "panel", "knob.png", 96, {}, true },
        { "container", "knob.png", 96, {}, false }, // a container draws no strip
        { "container", "broken.png", 72, {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.type) + " " + c.src + " at " + juce::String(c.density));
        // ScopedDensity sets the assets density for this case only.
        ScopedDensity density(files.assets, c.density);
        const auto widget = build(makeNode(c.type, { { "src", c.src } }));
        EXPECT_EQ(widget->image.getBounds(), c.bounds);
        EXPECT_EQ(widget->image.isNull(), c.bounds.isEmpty());
        EXPECT_EQ(widget->hasInvalidImage(), c.invalid);
        if (!c.bounds.isEmpty())
        {
            // The strip holds 4 frames. For the 10 x 32 image, frameHeight is 8, so the test
            // samples pixel (5, 20), which lies in the middle of frame 2.
            const int frameHeight = c.bounds.getHeight() / 4;
            EXPECT_EQ(widget->image.getPixelAt(c.bounds.getWidth() / 2, 2 * frameHeight + frameHeight / 2),
                      frameColour(2));
        }
    }

    // A node with no src at all is not invalid, unlike one with an empty src.
    EXPECT_FALSE(build(makeNode(IDs::StaticDecoration, {}))->hasInvalidImage());
}

TEST_F(WidgetNode, ChangingSrcReplacesTheImageAtTheDensityOfThatMoment)
{
    // (6, 5, 10) gives 6 x 50 at density 72; the 144 variant, (12, 10, 10), gives 12 x 100.
    files.addStrip("meter_72dpi.png", 6, 5, 10);
    files.addStrip("meter_144dpi.png", 12, 10, 10);
    auto node = makeNode(IDs::StaticDecoration, { { "src", "missing.png" } });
    const auto widget = build(node);
    EXPECT_TRUE(widget->hasInvalidImage());

    node.setProperty("src", "meter.png", nullptr);
    EXPECT_EQ(widget->image.getBounds(), juce::Rectangle<int>(0, 0, 6, 50));
    EXPECT_FALSE(widget->hasInvalidImage());

    {
        ScopedDensity density(files.assets, 144);
        EXPECT_EQ(widget->image.getWidth(), 6); // a density change alone reloads nothing
        // Re-sending the src change makes the widget load src again, this time at density 144.
        node.sendPropertyChangeMessage("src");
        EXPECT_EQ(widget->image.getBounds(), juce::Rectangle<int>(0, 0, 12, 100));
    }

    // Removing src clears both the image and the invalid flag.
    node.removeProperty("src", nullptr);
    EXPECT_TRUE(widget->image.isNull());
    EXPECT_FALSE(widget->hasInvalidImage());
}

TEST_F(WidgetNode, WithoutAnAssetsManagerAnImageNeverLoads)
{
    // The strip exists, but with a null assets manager the image is marked invalid, and still
    // nothing is printed.
    files.addStrip("knob_72dpi.png", 10, 8, 4);
    std::unique_ptr<ComponentBasedWidget> widget;
    EXPECT_EQ(capturedStdout([&] {
                  widget = std::make_unique<ComponentBasedWidget>(
                      nullptr, makeNode(IDs::StaticDecoration, { { "src", "knob.png" } }), nullptr, nullptr, "");
              }),
              "");
    EXPECT_TRUE(widget->hasInvalidImage());
}
} // namespace
