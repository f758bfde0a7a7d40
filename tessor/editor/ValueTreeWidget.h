#pragma once

#include "AssetsManager.h"
#include "GraphicsBridge.h"
#include "Lua.h"
#include "ScriptHooks.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

class Controller;

// What every widget shares: it follows one node of the machine tree, runs its own Lua state
// and is its own look-and-feel. The node's attributes reach the virtual handlers below through
// updateState; the component side of each handler lives in Widget<T>.
class ValueTreeWidget : public juce::ValueTree::Listener, public Lua, public juce::LookAndFeel_V4
{
public:
    ValueTreeWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                    Controller* owner);
    ~ValueTreeWidget() override;

    // True when the node names an image that could not be loaded.
    virtual bool hasInvalidImage() const;

    // The widget is its own look-and-feel: sliders and image buttons draw frames of the strip,
    // text buttons and labels draw through the script hooks of the same names.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;
    juce::Font getSliderPopupFont(juce::Slider& slider) override;
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;
    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;
    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
    juce::Button* createSliderButton(juce::Slider& slider, bool isIncrement) override;
    void drawImageButton(juce::Graphics& g, juce::Image* buttonImage, int imageX, int imageY, int imageW, int imageH,
                         const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton& button) override;
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    int getTextButtonWidthToFitText(juce::TextButton& button, int buttonHeight) override;
    void drawLabel(juce::Graphics& g, juce::Label& label) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown) override;
    void changeToggleButtonWidthToFitText(juce::ToggleButton& button) override;
    void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool isHighlighted, bool isDown) override;
    void drawDrawableButton(juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted, bool isDown) override;

    // Script-facing button operations; only button widgets act on them.
    virtual void setToggled(bool on);
    virtual void setRadio(int groupId);
    virtual void setToggable(bool toggable);

    // Applies one attribute of the node by calling its handler with the node's current values.
    virtual void updateState(const juce::Identifier& property);

    virtual void uuidChanged(const juce::var& uuid);
    virtual void positionChanged(const juce::var& x, const juce::var& y);
    virtual void sizeChanged(const juce::var& width, const juce::var& height);
    virtual void imageChanged(const juce::var& src);
    virtual void framesChanged(const juce::var& count);
    virtual void visibilityChanged(const juce::var& hidden);
    virtual void luaChanged(const juce::var& code);
    virtual void textChanged(const juce::var& text);
    virtual void insetsChanged(const juce::var& firstInset, const juce::var& secondInset);

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeParentChanged(juce::ValueTree& tree) override;

    juce::Image image;   // the strip named by `src`, at the asset density of the moment it was set
    int frames = 1;      // never below 1
    int inset2 = 0;      // top inset of a slider track
    int inset1 = 0;      // bottom inset of a slider track
    AssetsManager* assets;          // not owned
    juce::ValueTree state;          // the widget's node; the widget listens to it
    juce::UndoManager* undoManager; // handed on to child widgets; never used here
    Controller* controller;         // the editor that built the widget; not owned

    // Paints a plain-component widget of this size: the image-drawn element types scale their
    // whole image into it, every other type draws through its script's drawComponentBasedWidget.
    void drawComponentBasedWidget(juce::Graphics& g, int width, int height);

    // Runs the script's onClick. Every failure prints its error line; once stopped for running
    // past the budget it is not run again until the node's script changes.
    void runOnClick();

protected:
    // Calls the script hook `hook` with a drawing bridge on `g` for the length of the call.
    // The call is protected: a missing or failing hook draws nothing more and prints its error
    // line the first time only, until the node's script changes.
    template <typename... Args>
    void drawThroughScript(juce::Graphics& g, const char* hook, const Args&... args);

    // Sends a change message for every property of the node, so that a finished widget class
    // applies the initial values through its own handlers. The count is read again after every
    // message: a handler may add properties to the node.
    void resendProperties();

    // Every call into the widget's state runs under the editor's budget; a hook that fails or
    // is stopped is remembered until the `lua` attribute changes.
    ScriptHooks hooks { luaState };

private:
    // The button hooks' arguments: size, highlight, down, toggle state and the four connected
    // edges, then `extra`.
    template <typename... Extra>
    void drawButtonThroughScript(juce::Graphics& g, const char* hook, juce::Button& button, bool isHighlighted,
                                 bool isDown, const Extra&... extra);
};

template <typename... Args>
void ValueTreeWidget::drawThroughScript(juce::Graphics& g, const char* hook, const Args&... args)
{
    if (hooks.isStopped(hook))
        return;
    const Bridges::Graphics bridge(g, luaState, nullptr);
    hooks.draw(hook, args...);
}
