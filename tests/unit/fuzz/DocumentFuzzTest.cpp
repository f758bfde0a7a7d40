// Panels built by the widget factory from documents of random element kinds and attribute
// values, shown in a top-level component, painted, clicked and dragged, then changed.
#include "CheckedCanvas.h"
#include "ContainerBasedWidget.h"
#include "EditorLimits.h"
#include "FuzzRun.h"
#include "HostileValues.h"
#include "IDs.h"
#include "MouseGestures.h"
#include "SliderBasedWidget.h"
#include "Strips.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
using fuzz::CaseRandom;
namespace hostile = fuzz::hostile;

// Every element kind a generated document picks from. Only panel and container get children.
const char* const elementKinds[] = {
    "analog-knob",        "zero-snap-knob",      "value-display",      "pitch-wheel",         "sequence-fader",
    "up-down-button",     "sequence-meter",      "toggle-button",      "radio-button",        "momentary-button",
    "popup-button",       "step-button",         "text-button",        "label",               "static-decoration",
    "device-name",        "placeholder",         "cv-trim-knob",       "audio-input-socket",  "audio-output-socket",
    "cv-input-socket",    "cv-output-socket",    "patch-browse-group", "sample-browse-group", "panel",
    "container",          "cable-origin",        "custom-display",     "gizmo",
};

// Scripts a document may carry that draw over a widget's whole size.
const char* const documentScripts[] = {
    "function drawComponentBasedWidget(w, h) setColour(0xff203040) fillRect(0, 0, w, h) drawRect(0, 0, w, h, 2) end",
    "function drawButtonBackground(w, h) setColour(0xff804020) fillRoundedRectangle(0, 0, w, h, 4) end",
    "function drawComponentBasedWidget(w, h) setColour(0xffffffff) drawEllipse(0, 0, w, h, 1) "
    "drawText('x', 0, 0, w, h, Justification.centred, false) end",
    "function drawLabel(w, h, editing, enabled, text) drawFittedText(text, 0, 0, w, h, Justification.left, 2, 0.5) end",
};

// Picks a value by attribute name: a source naming one of the fixture's strips, a missing file or
// nothing; small hostile numbers for frames and hidden; short, empty, long or non-ASCII UTF-8
// text; one of the scripts; or a hostile number for anything else.
std::string attribute(CaseRandom& random, const std::string& name)
{
    if (name == "src")
    {
        static const char* const sources[] = { "strip.png", "updown.png", "wide.png", "missing.png", "" };
        return random.pick(sources);
    }
    if (name == "frames" || name == "hidden")
        return hostile::attributeSmall(random);
    if (name == "text" || name == "name")
    {
        static const char* const texts[] = { "Dry/Wet", "", "KORVANE KORVANE KORVANE KORVANE KORVANE", "0", "\xc3\xa9t\xc3\xa9" };
        return random.pick(texts);
    }
    if (name == "lua")
        return random.pick(documentScripts);
    return hostile::attributeNumber(random);
}

void appendElement(CaseRandom& random, std::ostringstream& xml, const std::string& kind, int depth)
{
    static const std::vector<std::string> names = { "x",      "y",      "width", "height", "src", "frames",
                                                    "inset1", "inset2", "hidden", "text", "name", "lua" };
    // A shuffled copy cut to a random length from 0 to all 12 names, so each attribute appears at
    // most once, as XML requires, and in a random order.
    auto chosen = names;
    random.shuffle(chosen);
    chosen.resize(random.below(names.size() + 1));
    xml << "<" << kind;
    for (const auto& name : chosen)
    {
        // A chosen lua attribute is dropped seven times in ten, so most elements carry no script.
        if (name == "lua" && !random.chance(0.3))
            continue;
        juce::String value = juce::String::fromUTF8(attribute(random, name).c_str());
        // Ampersands are escaped first so the entities added by the later replacements are not
        // escaped again. With quotes and < escaped too, any value keeps the document parseable.
        xml << " " << name << "=\"" << value.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;") << "\"";
    }
    // Only panels and containers nest, down to depth 2. The root gets 0 to 6 children and a nested
    // one 0 to 2, which keeps the tree small.
    if (depth < 2 && (kind == "panel" || kind == "container"))
    {
        xml << ">";
        for (auto children = random.below(depth == 0 ? 7 : 3); children > 0; --children)
            appendElement(random, xml, random.pick(elementKinds), depth + 1);
        xml << "</" << kind << ">";
    }
    else
    {
        xml << "/>";
    }
}

void collect(juce::Component& component, std::vector<juce::Component*>& into)
{
    // Pre-order, with the component itself first. Every descendant is listed, widget or not.
    into.push_back(&component);
    for (auto* child : component.getChildren())
        collect(*child, into);
}

// Mostly inside the component, sometimes on its edges or far outside it.
juce::Point<float> somewhereOn(CaseRandom& random, const juce::Component& component)
{
    // About one draw in seven lands anywhere within ±5000, then about one in seven of the rest on
    // a corner (x 0 or w, y 0 or h), and the others inside. The max(1.0, …) keeps the range
    // non-empty for a zero-sized component.
    const auto w = static_cast<double>(component.getWidth());
    const auto h = static_cast<double>(component.getHeight());
    if (random.chance(0.15))
        return { static_cast<float>(random.uniform(-5000.0, 5000.0)), static_cast<float>(random.uniform(-5000.0, 5000.0)) };
    if (random.chance(0.15))
        return { static_cast<float>(random.chance(0.5) ? 0.0 : w), static_cast<float>(random.chance(0.5) ? 0.0 : h) };
    return { static_cast<float>(random.uniform(0.0, std::max(1.0, w))), static_cast<float>(random.uniform(0.0, std::max(1.0, h))) };
}

void gesture(CaseRandom& random, juce::Component& component)
{
    // Four gestures in ten are a click at the first point; the others drag from it through 1 to 4
    // further points.
    const auto from = somewhereOn(random, component);
    if (random.chance(0.4))
    {
        testsupport::mouse::click(component, from);
        return;
    }
    std::vector<juce::Point<float>> path;
    for (auto steps = 1 + random.below(4); steps > 0; --steps)
        path.push_back(somewhereOn(random, component));
    testsupport::mouse::drag(component, from, path);
}

// A value a controller or an undo step may set on a node later, typed as well as text.
juce::var laterValue(CaseRandom& random, const std::string& name)
{
    // Six equal rolls give NaN, infinity or -1e300, the int64 maximum or int minimum, an int from
    // -100 to 400, or, on the last two rolls, the text an attribute would get.
    switch (random.below(6))
    {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return random.chance(0.5) ? std::numeric_limits<double>::infinity() : -1e300;
        case 2: return static_cast<juce::int64>(random.chance(0.5) ? std::numeric_limits<juce::int64>::max()
                                                                    : std::numeric_limits<int>::min());
        case 3: return static_cast<int>(random.between(-100, 400));
        default: return juce::String::fromUTF8(attribute(random, name).c_str());
    }
}

class DocumentFuzz : public testing::Test
{
protected:
    // The sources the documents name are written as 72-dpi strip files: one with square frames,
    // one with short frames for up-down buttons, and one 300 wide with frames 2 high.
    DocumentFuzz()
    {
        writeStrip("strip_72dpi.png", 16, 16, 4);
        writeStrip("updown_72dpi.png", 12, 8, 6);
        writeStrip("wide_72dpi.png", 300, 2, 2);
    }

    void writeStrip(const char* name, int width, int frameHeight, int frames)
    {
        testsupport::writeStrip(folder, name, width, frameHeight, frames);
    }

    // Widgets keep their geometry inside the shared editor bounds, whatever the document says.
    static void expectSaneGeometry(juce::Component& panel)
    {
        // Sizes must lie in 0 to limit, every edge within ±2 × limit, and both insets in 0 to
        // limit. Components that are not a ValueTreeWidget are skipped.
        constexpr int limit = EditorLimits::maxWidgetCoordinate;
        std::vector<juce::Component*> all;
        collect(panel, all);
        for (auto* component : all)
        {
            auto* widget = dynamic_cast<ValueTreeWidget*>(component);
            if (widget == nullptr)
                continue;
            const auto b = component->getBounds().toDouble();
            const auto type = widget->state.getType().toString();
            EXPECT_TRUE(b.getWidth() >= 0 && b.getWidth() <= limit && b.getHeight() >= 0 && b.getHeight() <= limit)
                << type << " is " << b.getWidth() << " x " << b.getHeight();
            EXPECT_TRUE(std::abs(b.getX()) <= 2 * limit && std::abs(b.getY()) <= 2 * limit
                        && std::abs(b.getRight()) <= 2 * limit && std::abs(b.getBottom()) <= 2 * limit)
                << type << " lies at " << b.getX() << ", " << b.getY();
            EXPECT_TRUE(widget->inset1 >= 0 && widget->inset1 <= limit && widget->inset2 >= 0 && widget->inset2 <= limit)
                << type << " has insets " << widget->inset1 << ", " << widget->inset2;
        }
    }

    static void expectFiniteSliders(juce::Component& panel)
    {
        std::vector<juce::Component*> all;
        collect(panel, all);
        for (auto* component : all)
        {
            // Only juce::Slider descendants are checked. A NaN or infinite value left by gestures
            // or property changes fails with the slider's name.
            if (auto* slider = dynamic_cast<juce::Slider*>(component))
            {
                EXPECT_TRUE(std::isfinite(slider->getValue())) << slider->getName() << " holds " << slider->getValue();
            }
        }
    }

    testsupport::TempFolder folder;
    // Declared after folder, so the folder exists when the manager is given its path.
    AssetsManager assets { folder.path(), nullptr };
};
} // namespace

TEST_F(DocumentFuzz, RandomDocumentsBuildPaintAndTakeMouseGesturesWithinBounds)
{
    fuzz::FuzzRun run(400);
    run.run([&](CaseRandom& random, const fuzz::CaseId&) {
        std::ostringstream xml;
        // The root is always a panel, so generated children have a container to go into.
        appendElement(random, xml, "panel", 0);
        static const float zooms[] = { 1.0f, 1.5f, 2.0f };
        const float zoom = random.pick(zooms);
        run.describe("zoom " + std::to_string(zoom) + "\n" + xml.str());

        auto tree = juce::ValueTree::fromXml(xml.str());
        // The escaped generator output is expected to parse every time; the XML is printed if it
        // does not.
        ASSERT_TRUE(tree.isValid()) << xml.str();

        {
            // The top-level component first, so that it outlives the popups shown in it.
            juce::Component top;
            top.setSize(320, 240);
            top.setVisible(true);
            // Created after top and reset before the scope ends, so the panel is destroyed while
            // the top-level component it sits in still exists.
            auto panel = std::make_unique<ContainerBasedWidget>(&assets, tree, nullptr, nullptr, "root");
            top.addAndMakeVisible(*panel);

            std::vector<juce::Component*> all;
            collect(*panel, all);
            testsupport::mouse::keepPopupsIn(*panel, top);

            auto paint = [&] {
                // The canvas covers the zoomed 320 x 240 area, for example 480 x 360 at zoom 1.5,
                // and the transform scales painting to match.
                testsupport::Canvas canvas(static_cast<int>(320 * zoom), static_cast<int>(240 * zoom));
                canvas.graphics().addTransform(juce::AffineTransform::scale(zoom));
                top.paintEntireComponent(canvas.graphics(), true);
                EXPECT_FALSE(canvas.nonFiniteReached()) << "a coordinate that is not finite reached the renderer";
            };

            // Checked once after the build and again after the later property changes.
            expectSaneGeometry(*panel);
            paint();

            // 0 to 7 gestures, each on a random component from the list collected before any
            // change.
            for (auto gestures = random.below(8); gestures > 0; --gestures)
                gesture(random, *random.pick(all));
            expectFiniteSliders(*panel);
            paint();

            // Attributes changed after the build, on any node.
            std::vector<juce::ValueTree> nodes { tree };
            // Gathers every node of the tree breadth-first, appending each node's children as the
            // index reaches it.
            for (std::size_t i = 0; i < nodes.size(); ++i)
                for (const auto& child : nodes[i])
                    nodes.push_back(child);
            static const char* const changeable[] = { "x", "y", "width", "height", "inset1", "inset2", "frames", "src" };
            // 0 to 3 changes. Each picked node is a ValueTree handle sharing the built tree's
            // data, so setProperty reaches the live widgets.
            for (auto changes = random.below(4); changes > 0; --changes)
            {
                const std::string name = random.pick(changeable);
                auto node = random.pick(nodes);
                node.setProperty(juce::Identifier(name.c_str()), laterValue(random, name), nullptr);
            }
            expectSaneGeometry(*panel);
            // A new strip rebuilds an up-down button's buttons.
            all.clear();
            // Collected again after the changes, since rebuilt children would leave pointers from
            // the earlier list dangling.
            collect(*panel, all);
            for (auto gestures = random.below(4); gestures > 0; --gestures)
                gesture(random, *random.pick(all));
            expectFiniteSliders(*panel);
            paint();

            panel.reset();
        }
    });
}

// The track of a linear slider follows both its size and its insets, whichever the document
// gives first: the same drag gives the same value.
TEST_F(DocumentFuzz, AFadersLayoutDoesNotDependOnAttributeOrder)
{
    fuzz::FuzzRun run(300);
    run.run([&](CaseRandom& random, const fuzz::CaseId&) {
        using Attributes = std::vector<std::pair<const char*, std::string>>;
        // Both sizes and both insets are drawn once from the hostile number values, so the two
        // builds get the same text.
        const Attributes size { { "width", hostile::attributeNumber(random) }, { "height", hostile::attributeNumber(random) } };
        const Attributes insets { { "inset1", hostile::attributeNumber(random) },
                                  { "inset2", hostile::attributeNumber(random) } };
        std::vector<juce::Point<float>> path;
        // The drag runs down x = 4 from a y between -20 and 300 through 1 to 3 more points, so it
        // may start or end outside the fader.
        const auto from = juce::Point<float>(4.0f, static_cast<float>(random.uniform(-20.0, 300.0)));
        for (auto steps = 1 + random.below(3); steps > 0; --steps)
            path.emplace_back(4.0f, static_cast<float>(random.uniform(-20.0, 300.0)));

        // Builds a sequence-fader node with either the size or the insets set first. The values
        // are the same; only the property order differs.
        auto node = [&](bool sizeFirst) {
            juce::ValueTree fader(IDs::SequenceFader);
            for (const auto* group : { sizeFirst ? &size : &insets, sizeFirst ? &insets : &size })
                for (const auto& [name, value] : *group)
                    fader.setProperty(name, juce::String(value), nullptr);
            return fader;
        };
        std::ostringstream text;
        // Only the size-first node is described, since the other differs only in order.
        text << node(true).toXmlString() << "drag from " << from.y;
        for (const auto& p : path)
            text << " to " << p.y;
        run.describe(text.str());

        juce::Component top;
        top.setSize(100, 100);
        auto valueAfterDrag = [&](bool sizeFirst) {
            // A fresh fader for each order, built straight from the node. The popup display is
            // parented to top, so the drag runs with the value popup enabled.
            SliderBasedWidget fader(&assets, node(sizeFirst), nullptr, nullptr, "fader");
            fader.setPopupDisplayEnabled(true, true, &top, 2000);
            testsupport::mouse::drag(fader, from, path);
            return fader.getValue();
        };
        const auto sizeFirst = valueAfterDrag(true);
        const auto insetsFirst = valueAfterDrag(false);
        // Both values must be finite and exactly equal, not just close.
        EXPECT_TRUE(std::isfinite(sizeFirst) && std::isfinite(insetsFirst)) << sizeFirst << ", " << insetsFirst;
        EXPECT_EQ(sizeFirst, insetsFirst) << "size first gives " << sizeFirst << ", insets first " << insetsFirst;
    });
}
