/*
 * Tests how ContainerBasedWidget turns a panel node's children into widgets: one widget of the
 * expected class per known element, in document order and z-order, with each slider kind's
 * settings, with scripts run around the children, and with a child's script error reported. The
 * everyElement table drives everything: everyElementPanel() makes one child per entry, named after
 * its table index, and widgetFor() finds that child's widget again by the same name. Further tests
 * check names and placement, that destruction removes then deletes the widgets and leaves no
 * listeners, and that out-of-range geometry is clamped while the hierarchy still paints.
 */
#include "KindsFixture.h"

#include "CableOrigin.h"
#include "ContainerBasedWidget.h"
#include "EditorLimits.h"
#include "IDs.h"
#include "ImageButtonBasedWidget.h"
#include "LabelBasedWidget.h"
#include "SliderBasedWidget.h"
#include "TextButtonBasedWidget.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace
{
// Pairs an element name with the exact dynamic type that a panel is expected to build for it.
struct Element
{
    const char* name;
    std::type_index built; // typeid(void) for an element that builds nothing
};

// The table order is the order of the children in everyElementPanel(). Unknown names such as
// "gizmo" and "Label" build nothing, and neither do a few known ones.
const Element everyElement[] = {
    { "analog-knob", typeid(SliderBasedWidget) },
    { "custom-display", typeid(void) },
    { "zero-snap-knob", typeid(SliderBasedWidget) },
    { "value-display", typeid(SliderBasedWidget) },
    { "pitch-wheel", typeid(SliderBasedWidget) },
    { "sequence-fader", typeid(SliderBasedWidget) },
    { "up-down-button", typeid(SliderBasedWidget) },
    { "sequence-meter", typeid(SliderBasedWidget) },
    { "patch-name", typeid(void) },
    { "toggle-button", typeid(ImageButtonBasedWidget) },
    { "radio-button", typeid(ImageButtonBasedWidget) },
    { "momentary-button", typeid(ImageButtonBasedWidget) },
    { "popup-button", typeid(ImageButtonBasedWidget) },
    { "step-button", typeid(ImageButtonBasedWidget) },
    { "text-button", typeid(TextButtonBasedWidget) },
    { "label", typeid(LabelBasedWidget) },
    { "sample-drop-zone", typeid(void) },
    { "static-decoration", typeid(ComponentBasedWidget) },
    { "device-name", typeid(ComponentBasedWidget) },
    { "placeholder", typeid(ComponentBasedWidget) },
    { "cv-trim-knob", typeid(ComponentBasedWidget) },
    { "audio-input-socket", typeid(ComponentBasedWidget) },
    { "audio-output-socket", typeid(ComponentBasedWidget) },
    { "cv-input-socket", typeid(ComponentBasedWidget) },
    { "cv-output-socket", typeid(ComponentBasedWidget) },
    { "Label", typeid(void) }, // names are compared exactly
    { "patch-browse-group", typeid(ComponentBasedWidget) },
    { "sample-browse-group", typeid(ComponentBasedWidget) },
    { "panel", typeid(ComponentBasedWidget) },
    { "container", typeid(ComponentBasedWidget) },
    { "cable-origin", typeid(CableOrigin) },
    { "gizmo", typeid(void) },
};

// One child of every element, named after its position and hidden; the nested panel and
// container hold children of their own.
juce::ValueTree everyElementPanel()
{
    juce::ValueTree panel(IDs::Panel);
    panel.setProperty(IDs::Name, "root", nullptr);
    int index = 0;
    for (const auto& element : everyElement)
    {
        // index advances for every entry, including those that build nothing, so the built names
        // have gaps: custom-display takes w1, and the second built widget is w2.
        juce::ValueTree child { juce::Identifier(element.name) };
        child.setProperty(IDs::Name, "w" + juce::String(index++), nullptr);
        // Every child is marked hidden, yet the first test expects each built widget to be
        // visible; only a later change of hidden hides one.
        child.setProperty(IDs::Hidden, "1", nullptr);
        // This gives the nested panel and container a child of their own, so the test can check
        // that nested children are not built.
        if (child.hasType(IDs::Panel) || child.hasType(IDs::Container))
            child.appendChild(juce::ValueTree(IDs::AnalogKnob).setProperty(IDs::Name, "deep", nullptr), nullptr);
        panel.appendChild(child, nullptr);
    }
    return panel;
}

std::unique_ptr<ContainerBasedWidget> build(AssetsManager& assets, const juce::ValueTree& node)
{
    // The container takes its component name from the node's name attribute.
    return std::make_unique<ContainerBasedWidget>(&assets, node, nullptr, nullptr, node[IDs::Name].toString());
}

// The widget built for the child of everyElementPanel() of that element.
juce::Component* widgetFor(const ContainerBasedWidget& panel, const char* element)
{
    // Finds the element's table index, then the widget named "w<index>"; returns null for an
    // element that built nothing or is not in the table.
    for (size_t i = 0; i < std::size(everyElement); ++i)
        if (juce::String(everyElement[i].name) == element)
            for (auto* widget : panel.widgets)
                if (widget->getName() == "w" + juce::String(static_cast<int>(i)))
                    return widget;
    return nullptr;
}

using WidgetFactory = KindsFixture;
} // namespace

TEST_F(WidgetFactory, APanelBuildsOneVisibleWidgetOfTheRightClassPerKnownElementInDocumentOrder)
{
    auto node = everyElementPanel();
    auto panel = build(assets, node);

    // These are the table indices of the elements that build something, in document order.
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(std::size(everyElement)); ++i)
        if (everyElement[i].built != typeid(void))
            expected.push_back(i);

    ASSERT_EQ(panel->widgets.size(), static_cast<int>(expected.size()));
    ASSERT_EQ(panel->getNumChildComponents(), panel->widgets.size());
    for (int i = 0; i < panel->widgets.size(); ++i)
    {
        const auto& element = everyElement[expected[static_cast<size_t>(i)]];
        SCOPED_TRACE(element.name);
        auto* widget = panel->widgets[i];
        // The exact dynamic type must match, so a subclass would fail the check.
        EXPECT_EQ(std::type_index(typeid(*widget)), element.built);
        EXPECT_EQ(widget->getName(), "w" + juce::String(expected[static_cast<size_t>(i)]));
        // Child component order matches the order in widgets, and a later child is painted in
        // front.
        EXPECT_EQ(panel->getChildComponent(i), widget); // later ones in front
        EXPECT_TRUE(widget->isVisible());
        // ValueTree equality means the widget holds the same shared node as the panel's child, not
        // a copy.
        EXPECT_EQ(dynamic_cast<ValueTreeWidget&>(*widget).state, node.getChild(expected[static_cast<size_t>(i)]));
    }

    // Nested panels and containers are plain components: their children are not built.
    for (const auto* nested : { "panel", "container" })
    {
        auto* widget = widgetFor(*panel, nested);
        ASSERT_EQ(dynamic_cast<ValueTreeWidget&>(*widget).state.getNumChildren(), 1) << nested;
        EXPECT_EQ(widget->getNumChildComponents(), 0) << nested;
    }

    // A later change of `hidden` still hides.
    node.getChild(0).setProperty(IDs::Hidden, "true", nullptr);
    EXPECT_FALSE(panel->widgets[0]->isVisible());
}

TEST_F(WidgetFactory, EachSliderKindGetsItsSettings)
{
    using S = juce::Slider;
    const struct
    {
        const char* element;
        S::SliderStyle style;
        bool enabled;
    } cases[] = {
        { "analog-knob", S::RotaryVerticalDrag, true },   { "zero-snap-knob", S::RotaryVerticalDrag, true },
        { "value-display", S::RotaryVerticalDrag, true }, { "pitch-wheel", S::RotaryVerticalDrag, true },
        { "sequence-fader", S::LinearVertical, true },    { "up-down-button", S::IncDecButtons, true },
        { "sequence-meter", S::LinearHorizontal, false },
    };

    auto node = everyElementPanel();
    auto panel = build(assets, node);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        auto* slider = dynamic_cast<SliderBasedWidget*>(widgetFor(*panel, c.element));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getSliderStyle(), c.style);
        EXPECT_EQ(slider->isEnabled(), c.enabled);
        EXPECT_EQ(slider->getTextBoxPosition(), S::NoTextBox);
        EXPECT_FALSE(slider->isTextBoxEditable());
        // The text box size is set even though every slider kind shows no text box.
        EXPECT_EQ(slider->getTextBoxWidth(), 64);
        EXPECT_EQ(slider->getTextBoxHeight(), 32);
        const bool wheel = juce::String(c.element) == "pitch-wheel";
        // pitch-wheel alone ranges up to 1 and starts centred at 0.5; the other kinds range up to
        // 10 and start at 0.
        EXPECT_EQ(slider->getMaximum(), wheel ? 1.0 : 10.0);
        EXPECT_EQ(slider->getValue(), wheel ? 0.5 : 0.0);
        EXPECT_EQ(slider->getDoubleClickReturnValue(), wheel ? 0.5 : 0.0);
        EXPECT_FALSE(slider->isDoubleClickReturnEnabled());
    }
}

TEST_F(WidgetFactory, APanelOrContainerScriptRunsBeforeAndAgainAfterItsChildren)
{
    const struct
    {
        const char* xml;
        const char* printed;
        int widgets;
    } cases[] = {
        { "<panel lua=\"print('panel')\"><label lua=\"print('child')\"/><gizmo/><label/></panel>",
          "panel\nchild\npanel\n", 2 },
        { "<container lua=\"print('container')\"><text-button lua=\"print('child')\"/></container>",
          "container\nchild\ncontainer\n", 1 },
        { "<panel lua=\"print('empty')\"/>", "empty\nempty\n", 0 },
        // Any other top-level node is re-sent twice as well, and builds nothing.
        { "<static-decoration lua=\"print('other')\"><label/></static-decoration>", "other\nother\n", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        std::unique_ptr<ContainerBasedWidget> widget;
        // The widget is assigned inside the capture so that everything printed during construction
        // is compared.
        EXPECT_EQ(capturedStdout([&] { widget = build(assets, node(c.xml)); }), c.printed);
        EXPECT_EQ(widget->widgets.size(), c.widgets);
        EXPECT_EQ(widget->getNumChildComponents(), c.widgets);
    }
}

TEST_F(WidgetFactory, AFailingChildScriptIsReportedAndTheRestIsStillBuilt)
{
    std::unique_ptr<ContainerBasedWidget> panel;
    const auto printed = capturedStdout([&] {
        panel = build(assets, node("<panel><label lua=\"error('broken')\"/><label lua=\"print('after')\"/></panel>"));
    });

    // rfind(prefix, 0) == 0 means the output starts with the prefix, and a find from index 1
    // returning npos means the prefix occurs only once.
    EXPECT_EQ(printed.rfind("Orva: ERROR: ", 0), 0u) << printed;
    EXPECT_EQ(printed.find("Orva: ERROR: ", 1), std::string::npos) << printed;
    EXPECT_NE(printed.find("broken"), std::string::npos);
    // The output ends with the second label's output, so building continued after the first
    // label's script failed.
    EXPECT_EQ(printed.substr(printed.size() - 6), "after\n");
    EXPECT_EQ(panel->widgets.size(), 2);
}

TEST_F(WidgetFactory, ChildrenGetTheirNamesAndKindSpecificPlacement)
{
    auto panel = build(assets, node("<panel>"
                                    "<text-button name=\"rack\"/>"
                                    "<label/>"
                                    "<cable-origin name=\"out\" x=\"100\" y=\"77\"/>"
                                    "</panel>"));
    ASSERT_EQ(panel->widgets.size(), 3);

    auto& textButton = dynamic_cast<TextButtonBasedWidget&>(*panel->widgets[0]);
    EXPECT_EQ(textButton.getName(), "rack");
    // With no text attribute, the button shows its name.
    EXPECT_EQ(textButton.getButtonText(), "rack"); // no `text`: it shows its name
    EXPECT_EQ(panel->widgets[1]->getName(), "");
    // Placed by its corner first, as a plain component, then centred as a cable origin.
    EXPECT_EQ(panel->widgets[2]->getBounds(), juce::Rectangle<int>(52, 29, 96, 96));
}

TEST_F(WidgetFactory, DestructionRemovesThenDeletesTheChildrenLastFirstAndLeavesTheNodesFree)
{
    struct Watch : juce::ComponentListener
    {
        void componentParentHierarchyChanged(juce::Component& c) override { log.add("removed " + c.getName()); }
        void componentBeingDeleted(juce::Component& c) override { log.add("deleted " + c.getName()); }
        juce::StringArray log;
    } watch;

    auto node = everyElementPanel();
    auto panel = build(assets, node);
    juce::StringArray expected;
    // Every removal, last widget first, must come before any deletion, again last widget first.
    for (int i = panel->widgets.size(); --i >= 0;)
        expected.add("removed " + panel->widgets[i]->getName());
    for (int i = panel->widgets.size(); --i >= 0;)
        expected.add("deleted " + panel->widgets[i]->getName());
    for (auto* widget : panel->widgets)
        widget->addComponentListener(&watch);

    panel.reset();
    EXPECT_EQ(watch.log, expected);

    // Nothing listens any more: edits of every node, and of the tree's shape, reach no widget.
    const auto printed = capturedStdout([&] {
        for (auto child : node)
        {
            for (const auto& property : { IDs::X, IDs::Y, IDs::Width, IDs::Src, IDs::Frames, IDs::Hidden,
                                          IDs::Text, IDs::Inset1, IDs::Uuid })
                child.setProperty(property, "7", nullptr);
            child.setProperty(IDs::Lua, "print('no one runs this')", nullptr);
        }
        node.setProperty(IDs::Lua, "print('no one runs this')", nullptr);
        node.removeChild(0, nullptr);
        node.appendChild(juce::ValueTree(IDs::Label), nullptr);
        pump();
    });
    EXPECT_EQ(printed, "");
}

TEST_F(WidgetFactory, GeometryPastTheEditorsBoundsIsHeldToThemAndTheHierarchyPaints)
{
    // Widgets of the drawn kinds, each far past what an editor shows; the decoration in green
    // reaches into view from the left.
    addStrip("knob.png", 16, 16, 4);
    // All nine children are known kinds, so each builds a widget, and every one uses coordinates
    // far outside the editor's limits.
    auto document = node(R"(<panel x="-2147483648" y="2147483647" width="2147483647" height="9000000">
        <text-button x="2147483600" y="10" width="100" height="9000000" text="tall"/>
        <text-button x="10" y="10" width="9000000" height="9000000"/>
        <label x="-2147483648" width="2147483647" height="40" text="wide"/>
        <sequence-fader width="30" height="100" inset1="-2147483648" inset2="-2147483648" src="knob.png" frames="4"/>
        <analog-knob x="5" y="5" width="9000000" height="9000000" src="knob.png" frames="4"/>
        <up-down-button x="40" y="40" width="2147483647" height="2147483647" src="knob.png"/>
        <static-decoration x="-5000" y="0" width="99999999999" height="40"
                           lua="function drawComponentBasedWidget(w, h) fillAll(0xff00ff00) end"/>
        <cable-origin x="2147483647" y="-2147483648" width="2147483647" height="2147483647"/>
        <container x="-2147483648" y="-2147483648" width="2147483647" height="2147483647"/>
        </panel>)");

    // paintEntireComponent renders to an image, so top needs no window.
    juce::Component top; // visible, but not on the desktop
    top.setSize(300, 200);
    top.setVisible(true);
    auto panel = build(assets, document);
    ASSERT_EQ(panel->widgets.size(), 9);
    top.addAndMakeVisible(*panel);
    // After this move, only the panel's clamped size remains to compare.
    panel->setTopLeftPosition(0, 0); // where the editor would place its root panel

    constexpr int bound = EditorLimits::maxWidgetCoordinate;
    // Corners within the bound (a cable origin's centre), sides within it too.
    const auto sane = juce::Rectangle<int>(-bound, -bound, 3 * bound, 3 * bound).expanded(96 / 2);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, bound, bound));
    for (auto* widget : panel->widgets)
    {
        SCOPED_TRACE(widget->getName() + " " + dynamic_cast<ValueTreeWidget&>(*widget).state.getType().toString());
        EXPECT_TRUE(sane.contains(widget->getBounds())) << widget->getBounds().toString();
        EXPECT_LE(widget->getWidth(), bound);
        EXPECT_LE(widget->getHeight(), bound);
        const auto& base = dynamic_cast<ValueTreeWidget&>(*widget);
        EXPECT_TRUE(base.inset1 >= 0 && base.inset1 <= bound && base.inset2 >= 0 && base.inset2 <= bound);
    }
    // The label's x of -2147483648 clamps to -bound, its width to bound, and its missing y reads
    // as 0.
    EXPECT_EQ(panel->widgets[2]->getBounds(), juce::Rectangle<int>(-bound, 0, bound, 40));
    // The origin's clamped point (bound, -bound) is shifted by 48 for centring, while its size
    // stays at the clamped bound.
    EXPECT_EQ(panel->widgets[7]->getBounds(), juce::Rectangle<int>(bound - 48, -bound - 48, bound, bound));

    top.repaint();
    panel->repaint();
    juce::Image image(juce::Image::ARGB, 300, 200, true);
    {
        juce::Graphics g(image);
        top.paintEntireComponent(g, false);
    }
    // Starting at x -5000 with its width held to bound, the decoration's green fill is expected to
    // cover row 20 across all 300 columns.
    for (const int x : { 0, 150, 299 })
        EXPECT_EQ(image.getPixelAt(x, 20).getARGB(), 0xff00ff00u) << x;
}
