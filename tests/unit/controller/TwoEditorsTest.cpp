/*
 * Runs two Device objects over one shared Product, as two instances in one host process would. The
 * tests check that a widget script acts only on the editor that built it, and that closing either
 * editor leaves the other working. section() gives the root design a go button that switches to
 * rack and makes the open button also store a setting. expectWorking then checks that the
 * remaining editor still owns the default look-and-feel, serves fonts from its embedded data and
 * polls its meters.
 */
#include "ControllerFixture.h"

#include "ContainerBasedWidget.h"
#include "IDs.h"

namespace controllertest
{
namespace
{
// Two instances of one product, as in one host process: one assets manager, one document.
class TwoEditors : public ControllerTest
{
protected:
    static juce::String section()
    {
        return fixtureControllerSection().replace(
            R"(<text-button name="open" text="Settings")",
            R"(<text-button name="go" text="Rack" lua="function onClick() switchDesign('rack') end" width="9" height="9"/>
        <text-button name="open" text="Settings" lua="function onClick() showPanel('settings') Settings.setStringValue('design', 'rack') end")");
    }

    // Pumps after the click so that deferred work, such as a design switch, completes before the
    // caller checks.
    static void click(Controller& editor, const char* path)
    {
        auto* button = widgetAt<juce::Button>(editor, path);
        ASSERT_NE(button, nullptr) << path;
        button->triggerClick();
        pump();
    }

    static juce::String openDesign(const Controller& editor) { return editor.designContext->design[IDs::Name].toString(); }

    // The editor is alive and served: its meter poll runs and its text comes from the embedded fonts.
    void expectWorking(Device& device)
    {
        auto& editor = *device.editor;
        EXPECT_EQ(&juce::Desktop::getInstance().getDefaultLookAndFeel(), editor.lookAndFeel.get());
        juce::Typeface::clearTypefaceCache();
        EXPECT_EQ(juce::Font("Any Sans", "Regular", 12.0f).getTypefacePtr()->getName(), "Roboto");
        juce::Typeface::clearTypefaceCache();

        // Chooses a level different from the current one, so the slider reaching it proves that
        // the poll ran: 0.5 becomes 0.25, and anything else becomes 0.5.
        const float level = device.board->realtimeProperties.find("left_meter")->load() == 0.5f ? 0.25f : 0.5f;
        device.board->realtimeProperties.find("left_meter")->store(level);
        pump(100);
        EXPECT_EQ(widgetAt<juce::Slider>(editor, "root.left")->getValue(), level);
    }

    // Declared before the devices, so it is constructed first and both devices share it.
    const std::shared_ptr<Product> product = std::make_shared<Product>(machineDocument(section()));
    Device first { product };
    Device second { product };
};

TEST_F(TwoEditors, AWidgetScriptActsOnTheEditorThatBuiltIt)
{
    auto& a = first.open();
    auto& b = second.open();

    click(b, "root.open");
    EXPECT_TRUE(b.panels[1]->isVisible());
    EXPECT_FALSE(a.panels[1]->isVisible());
    EXPECT_EQ(luaText(b, "Settings.getStringValue('design', '')"), "rack");

    click(a, "root.go");
    EXPECT_EQ(openDesign(a), "rack");
    // The go click in a switched a alone; b keeps its design and its shown settings panel.
    EXPECT_EQ(openDesign(b), "default");
    EXPECT_TRUE(b.panels[1]->isVisible());
}

TEST_F(TwoEditors, EitherMayCloseFirstAndTheOtherKeepsWorking)
{
    for (const bool firstClosesFirst : { true, false })
    {
        first.open();
        second.open();
        auto& closing = firstClosesFirst ? first : second;
        auto& staying = firstClosesFirst ? second : first;

        closing.close();
        expectWorking(staying);
        staying.close();
        // After both editors close, the shared look-and-feel must no longer be the default.
        EXPECT_EQ(dynamic_cast<ControllerLookAndFeel*>(&juce::Desktop::getInstance().getDefaultLookAndFeel()), nullptr);
    }
}
} // namespace
} // namespace controllertest
