/*
 * Tests script-backed button widgets across element kinds. Each click runs the Lua onClick, but
 * only toggle and radio kinds flip state on a click. The script-facing setters setToggled,
 * setRadio and setToggable change state without calling listeners or running scripts. Radio groups
 * are checked for the order in which the turned-off and clicked buttons' scripts print. Image
 * buttons are checked for which half of a two-frame strip they show, and text buttons and labels
 * for following their text property. Results are read from captured standard output after the
 * message loop is pumped.
 */
#include "KindsFixture.h"

#include "IDs.h"
#include "ImageButtonBasedWidget.h"
#include "LabelBasedWidget.h"
#include "TextButtonBasedWidget.h"

#include <memory>
#include <vector>

namespace
{
// A click script that counts and prints its tag, so that the order in which several buttons'
// scripts ran shows on standard output.
juce::String countingScript(const juce::String& tag)
{
    // Each widget's Lua state keeps its own clicks global, and onClick prints the tag plus a
    // newline, which is what click() captures.
    return "clicks = 0\n"
           "function onClick() clicks = clicks + 1; print('" + tag + "') end\n"
           "function clickCount() return clicks end";
}

// Everything a button's listeners hear.
struct HeardByListeners : juce::Button::Listener
{
    // Both counters start at zero, so any nonzero value after a setter means listeners were
    // notified.
    void buttonClicked(juce::Button*) override { ++clicks; }
    void buttonStateChanged(juce::Button*) override { ++stateChanges; }
    int clicks = 0;
    int stateChanges = 0;
};

class ButtonKinds : public KindsFixture
{
protected:
    // A button widget of the class its element selects.
    std::unique_ptr<juce::Button> button(const char* element, const juce::String& script = countingScript("click"))
    {
        // Only a node whose type is IDs::TextButton becomes a text button; every other element
        // name becomes an image button.
        juce::ValueTree n { juce::Identifier(element) };
        n.setProperty(IDs::Lua, script, nullptr);
        if (n.hasType(IDs::TextButton))
            return std::make_unique<TextButtonBasedWidget>(&assets, n, nullptr, nullptr, element);
        return std::make_unique<ImageButtonBasedWidget>(&assets, n, nullptr, nullptr, element);
    }

    // The controller reaches buttons through the widget base.
    static ValueTreeWidget& widget(juce::Button& b) { return dynamic_cast<ValueTreeWidget&>(b); }

    // Reads the clicks global through the widget's own Lua state, so it counts onClick runs rather
    // than listener calls.
    static int clickCount(juce::Button& b) { return widget(b).luaState.call<int>("clickCount"); }

    // JUCE's triggerClick delivers the click asynchronously, so pump() must run inside the
    // capture, or onClick would print after the capture ends.
    static std::string click(juce::Button& b)
    {
        return capturedStdout([&] {
            b.triggerClick();
            pump();
        });
    }
};
} // namespace

TEST_F(ButtonKinds, EveryClickRunsOnClickAndOnlyToggleAndRadioButtonsFlipTheirState)
{
    const struct
    {
        const char* element;
        bool clicksToggle;
    } cases[] = {
        { "toggle-button", true },     { "radio-button", true },  { "momentary-button", false },
        { "popup-button", false },     { "step-button", false },  { "text-button", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.element);
        auto b = button(c.element);

        EXPECT_EQ(click(*b), "click\n");
        EXPECT_EQ(b->getToggleState(), c.clicksToggle);
        EXPECT_EQ(clickCount(*b), 1);

        // The second click must leave every kind off, and onClick runs again either way.
        click(*b);
        EXPECT_FALSE(b->getToggleState());
        EXPECT_EQ(clickCount(*b), 2);
    }
}

TEST_F(ButtonKinds, ScriptFacingOperationsNotifyNobody)
{
    for (const auto* element : { "toggle-button", "text-button" })
    {
        SCOPED_TRACE(element);
        auto b = button(element);
        HeardByListeners heard;
        b->addListener(&heard);

        // The pumps let any posted notification arrive before the counters are read.
        widget(*b).setToggled(true);
        pump();
        EXPECT_TRUE(b->getToggleState());
        widget(*b).setToggled(false);
        pump();
        EXPECT_FALSE(b->getToggleState());

        widget(*b).setRadio(3);
        EXPECT_EQ(b->getRadioGroupId(), 3);
        // Flips whichever click-toggling setting the button has, to show that setToggable also
        // notifies nobody.
        widget(*b).setToggable(! b->getClickingTogglesState());

        EXPECT_EQ(clickCount(*b), 0);
        EXPECT_EQ(heard.clicks, 0);
        EXPECT_EQ(heard.stateChanges, 0);
        b->removeListener(&heard);
    }
}

TEST_F(ButtonKinds, SetToggableDecidesWhetherClicksToggleWithoutChangingTheState)
{
    for (const auto* element : { "momentary-button", "text-button" })
    {
        SCOPED_TRACE(element);
        auto b = button(element);

        // A kind that does not toggle on a click stays off when made toggable, until a click turns
        // it on.
        widget(*b).setToggable(true);
        EXPECT_FALSE(b->getToggleState());
        click(*b);
        EXPECT_TRUE(b->getToggleState());

        // Turning toggling off keeps the current on state, and the next click leaves it on, though
        // onClick still runs, two runs in all.
        widget(*b).setToggable(false);
        EXPECT_TRUE(b->getToggleState());
        click(*b);
        EXPECT_TRUE(b->getToggleState());
        EXPECT_EQ(clickCount(*b), 2);
    }
}

TEST_F(ButtonKinds, SetRadioTurnsTheGroupOffSilentlyOnlyWhenTheIdChangesAndTheButtonIsOn)
{
    // Other ends off only when own was on, newGroup differs from own's old id, and newGroup equals
    // other's group, as the first and last rows show.
    const struct
    {
        const char* what;
        int ownGroup;
        bool ownOn;
        int otherGroup;
        int newGroup;
        bool otherOnAfter;
    } cases[] = {
        { "joins the other's group while on", 0, true, 1, 1, false },
        { "joins it while off", 0, false, 1, 1, true },
        { "same id again", 1, true, 1, 1, true },
        { "leaves for no group", 1, true, 1, 0, true },
        { "joins another group", 0, true, 2, 1, true },
        { "moves into the other's group", 1, true, 2, 2, false },
    };

    for (const auto* element : { "toggle-button", "text-button" })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(element) + ": " + c.what);
            auto own = button(element);
            auto other = button(element);
            // Set up apart, so that both can be on in one group before they share a parent.
            widget(*own).setRadio(c.ownGroup);
            widget(*own).setToggled(c.ownOn);
            widget(*other).setRadio(c.otherGroup);
            widget(*other).setToggled(true);
            juce::Component parent;
            parent.addAndMakeVisible(*own);
            parent.addAndMakeVisible(*other);

            const auto printed = capturedStdout([&] {
                widget(*own).setRadio(c.newGroup);
                pump();
            });

            EXPECT_EQ(own->getRadioGroupId(), c.newGroup);
            EXPECT_EQ(own->getToggleState(), c.ownOn);
            EXPECT_EQ(other->getToggleState(), c.otherOnAfter);
            EXPECT_EQ(printed, "");
            EXPECT_EQ(clickCount(*other), 0);
        }
}

TEST_F(ButtonKinds, ClicksInARadioGroupInAnyOrderLeaveTheClickedButtonAloneOnAndRunTheTurnedOffOnesScriptFirst)
{
    // Toggle buttons, and text buttons made toggleable by script as the settings overlay does;
    // grouped by script, one restored on with setToggled, which runs no script.
    const char* const tags[] = { "a", "b", "c" };
    for (const auto* element : { "toggle-button", "text-button" })
    {
        SCOPED_TRACE(element);
        juce::Component parent;
        std::vector<std::unique_ptr<juce::Button>> group;
        for (const auto* tag : tags)
        {
            group.push_back(button(element, countingScript(tag)));
            parent.addAndMakeVisible(*group.back());
        }
        // None of the setup calls runs a script, so nothing prints, a starts on, and b and c start
        // off.
        const auto setUp = capturedStdout([&] {
            for (auto& b : group)
            {
                widget(*b).setToggable(true);
                widget(*b).setRadio(1);
            }
            widget(*group[0]).setToggled(true);
            pump();
        });
        EXPECT_EQ(setUp, "");

        // From each button on, a click on each: every order two clicks can come in.
        const size_t clicks[] = { 0, 1, 1, 2, 2, 0, 2, 1, 0 };
        size_t on = 0;
        std::vector<int> expectedClicks(group.size(), 0);
        for (const auto clicked : clicks)
        {
            SCOPED_TRACE(std::string(tags[on]) + " on, " + tags[clicked] + " clicked");
            std::string expected;
            // Clicking another button first turns the lit one off, and its onClick prints before
            // the clicked one's; clicking the lit one runs only its own script, and it stays on.
            if (clicked != on)
            {
                expected = std::string(tags[on]) + "\n";
                ++expectedClicks[on];
            }
            expected += std::string(tags[clicked]) + "\n";
            ++expectedClicks[clicked];

            EXPECT_EQ(click(*group[clicked]), expected);
            on = clicked;
            for (size_t i = 0; i < group.size(); ++i)
                EXPECT_EQ(group[i]->getToggleState(), i == on) << tags[i];
        }

        for (size_t i = 0; i < group.size(); ++i)
            EXPECT_EQ(clickCount(*group[i]), expectedClicks[i]);
    }
}

TEST_F(ButtonKinds, AFailingOrMissingOnClickPrintsOneErrorAndTheButtonGoesOn)
{
    // One onClick raises an error and the other is removed; both must print exactly one error per
    // click.
    for (const auto* script : { "function onClick() error('no such panel') end", "onClick = nil" })
    {
        SCOPED_TRACE(script);
        auto b = button("toggle-button", script);

        for (int round = 1; round <= 2; ++round)
        {
            const auto printed = click(*b);
            // rfind at position 0 checks that the output starts with the prefix, and find from
            // position 1 checks that it appears nowhere else.
            EXPECT_EQ(printed.rfind("Orva: ERROR: ", 0), 0u) << printed;
            EXPECT_EQ(printed.find("Orva: ERROR: ", 1), std::string::npos) << printed;
            // Despite the failing script the toggle still flips: on after the first click, off
            // after the second.
            EXPECT_EQ(b->getToggleState(), round == 1);
        }
    }
}

TEST_F(ButtonKinds, ImageButtonsShowTheTopHalfUpAndTheBottomHalfPressedAndNeverTheOddLastRow)
{
    const auto up = testsupport::frameColour(0), pressed = testsupport::frameColour(1);

    for (const int spareRows : { 0, 1 })
    {
        SCOPED_TRACE(spareRows);
        // Each case gets its own file name; 90 + spareRows equals two 45-row frames plus the spare
        // rows.
        const auto name = "halves" + juce::String(90 + spareRows) + ".png";
        addStrip(name, 40, 45, 2, spareRows);
        auto pressable = button("toggle-button");
        auto* b = dynamic_cast<ImageButtonBasedWidget*>(pressable.get());
        b->state.setProperty(IDs::Src, name, nullptr);

        // With 91 source rows each image is still 45 rows, and every row carries its frame colour,
        // so the spare row appears in no image.
        for (const auto& [image, colour] : { std::pair { b->getNormalImage(), up }, std::pair { b->getOverImage(), up },
                                             std::pair { b->getDownImage(), pressed } })
        {
            ASSERT_EQ(image.getWidth(), 40);
            ASSERT_EQ(image.getHeight(), 45);
            for (int y = 0; y < 45; ++y)
                for (int x : { 0, 39 })
                    ASSERT_EQ(image.getPixelAt(x, y), colour) << x << "," << y;
        }
    }

    auto pressable = button("toggle-button");
    auto* none = dynamic_cast<ImageButtonBasedWidget*>(pressable.get());
    // An unknown source file leaves the images null instead of failing.
    widget(*none).state.setProperty(IDs::Src, "missing.png", nullptr);
    EXPECT_TRUE(none->getNormalImage().isNull());
    EXPECT_TRUE(none->getDownImage().isNull());
}

TEST_F(ButtonKinds, TextButtonsAndLabelsFollowTheirTextAttribute)
{
    const struct
    {
        const char* xml;
        const char* buttonText;
        const char* labelText;
    } cases[] = {
        { "<x name=\"close\" text=\"CLOSE\"/>", "CLOSE", "CLOSE" },
        { "<x name=\"close\"/>", "close", "" },
        { "<x name=\"close\" text=\"\"/>", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        auto n = node(c.xml);
        // Separate copies give the button and the label their own trees, so changing one tree's
        // text does not reach the other.
        auto buttonNode = n.createCopy(), labelNode = n.createCopy();
        const auto name = n[IDs::Name].toString();
        TextButtonBasedWidget b(&assets, buttonNode, nullptr, nullptr, name);
        LabelBasedWidget label(&assets, labelNode, nullptr, nullptr, name);
        // Without a text attribute the button shows the name and the label stays empty; an empty
        // attribute empties both.
        EXPECT_EQ(b.getButtonText(), c.buttonText);
        EXPECT_EQ(label.getText(), c.labelText);

        struct : juce::Label::Listener
        {
            void labelTextChanged(juce::Label*) override { ++heard; }
            int heard = 0;
        } labelListener;
        label.addListener(&labelListener);
        buttonNode.setProperty(IDs::Text, "1.5x", nullptr);
        labelNode.setProperty(IDs::Text, "Design", nullptr);
        pump();
        EXPECT_EQ(b.getButtonText(), "1.5x");
        EXPECT_EQ(label.getText(), "Design");
        // The label takes the new text without calling its listeners.
        EXPECT_EQ(labelListener.heard, 0);
        label.removeListener(&labelListener);
    }
}
