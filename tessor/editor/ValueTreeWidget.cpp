/*
 * Implements the widget base: the constructor stamps a uuid on the node, starts listening and
 * loads the default Lua chunks before any node script. Node property changes then flow through
 * valueTreePropertyChanged to updateState, which calls one virtual handler per attribute with the
 * node's current values. As its own look-and-feel, the widget draws sliders and image buttons from
 * frames of `image`, and text buttons, labels and plain components through script hooks with a
 * graphics bridge. Subclasses override the empty handlers and call resendProperties once
 * constructed to apply the initial attributes.
 */
#include "ValueTreeWidget.h"

#include "IDs.h"
#include "ImageStrip.h"
#include "TypefaceFallback.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace
{
// Every widget starts with these, in this order; the node's own script runs later and may
// replace any of them.
const char* const defaultChunks[] = {
    "function drawComponentBasedWidget (width, height) end",

    "BubbleComponent = { backgroundColour = 0xa0000000, outlineColour = 0xa0ffffff }",

    "function drawButtonBackground (width, height, isHighlighted, isDown, isToggled,\n"
    "                               isConnectedOnLeft, isConnectedOnRight, isConnectedOnTop, isConnectedOnBottom)\n"
    "  if isDown or isToggled then\n"
    "    fillAll (0xffffffff)\n"
    "  else\n"
    "    setColour (0xffffffff)\n"
    "    drawRect (0, 0, width, height, 1)\n"
    "  end\n"
    "end",

    "function drawButtonText (width, height, isHighlighted, isDown, isToggled,\n"
    "                         isConnectedOnLeft, isConnectedOnRight, isConnectedOnTop, isConnectedOnBottom, text)\n"
    "  if isDown or isToggled then\n"
    "    setColour (0xff000000)\n"
    "  else\n"
    "    setColour (0xffffffff)\n"
    "  end\n"
    "  setFont (\"Roboto\", \"Black\", 12)\n"
    "  drawText (text, 0, 0, width, height, Justification.centred, false)\n"
    "end",

    "function drawLabel (width, height, isBeingEdited, isEnabled, text)\n"
    "  setColour (0xffffffff)\n"
    "  setFont (\"Roboto\", \"Light\", 12)\n"
    "  drawText (text, 0, 0, width, height, Justification.centred, false)\n"
    "end",
};

// Version 4, as 32 lower-case hexadecimal digits without dashes.
juce::String newUuid()
{
    return juce::Uuid().toString();
}
} // namespace

ValueTreeWidget::ValueTreeWidget(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                                 Controller* owner)
    : assets(assetsManager), state(node), undoManager(undo), controller(owner)
{
    // Before listening, so that the widget hears of its uuid only with the other attributes.
    if (!state.hasProperty(IDs::Uuid))
        state.setProperty(IDs::Uuid, newUuid(), nullptr);

    // Nothing here applies the node's attributes. During this constructor a virtual call would
    // reach only this class's empty handlers, so finished widget classes replay the attributes
    // with resendProperties.
    state.addListener(this);

    // The controller's script functions and Settings are registered here, in this state,
    // once the controller offers its script interface.

    for (const auto* chunk : defaultChunks)
        runLuaCode(chunk);

    // Read once: a BubbleComponent that the node's script defines later is never looked at.
    setColour(juce::BubbleComponent::backgroundColourId,
              juce::Colour(luaState.getField<juce::uint32>("BubbleComponent", "backgroundColour")));
    setColour(juce::BubbleComponent::outlineColourId,
              juce::Colour(luaState.getField<juce::uint32>("BubbleComponent", "outlineColour")));
}

ValueTreeWidget::~ValueTreeWidget()
{
    state.removeListener(this);
}

void ValueTreeWidget::resendProperties()
{
    // Each message reaches valueTreePropertyChanged synchronously and from there updateState.
    for (int i = 0; i < state.getNumProperties(); ++i)
        state.sendPropertyChangeMessage(state.getPropertyName(i));
}

bool ValueTreeWidget::hasInvalidImage() const
{
    // A node without `src` never counts as invalid, even with no image. A node with `src` counts
    // whenever `image` is null, whatever made the load fail.
    return state.hasProperty(IDs::Src) && image.isNull();
}

namespace
{
// Element types that show their whole image scaled to the widget; every other plain-component
// type draws through its script.
bool drawsWholeImage(const juce::Identifier& type)
{
    static const juce::Identifier types[] = { IDs::Panel,          IDs::AudioInputSocket, IDs::AudioOutputSocket,
                                              IDs::CVInputSocket,  IDs::CVOutputSocket,   IDs::CVTrimKnob,
                                              IDs::DeviceName,     IDs::PatchBrowseGroup, IDs::SampleBrowseGroup };
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// The button's connected-edge bits as the script's four flags.
enum ConnectedEdge
{
    // These values match juce::Button's connected-edge bits (left 1, right 2, top 4, bottom 8), so
    // isConnected masks the flags directly.
    connectedLeft = 1,
    connectedRight = 2,
    connectedTop = 4,
    connectedBottom = 8
};

bool isConnected(const juce::Button& button, ConnectedEdge edge)
{
    return (button.getConnectedEdgeFlags() & edge) != 0;
}

int saturated(juce::int64 value)
{
    // Clamps to int's range: a text width of 2147483647 plus a height of 20 gives 2147483667,
    // which comes back as 2147483647.
    return static_cast<int>(juce::jlimit<juce::int64>(std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max(), value));
}

// A slider's up-down strip has six frames. createSliderButton uses frames 0 and 2 for the
// increment button's normal and pressed images, and 1 and 5 for the decrement's.
constexpr int upDownFrames = 6;
// An image button whose strip has exactly this many frames picks its frame from toggle and down
// state. With fewer frames, it draws the image the button hands over; with more, it draws nothing.
constexpr int stateDrivenFrames = 4;
} // namespace

template <typename... Extra>
void ValueTreeWidget::drawButtonThroughScript(juce::Graphics& g, const char* hook, juce::Button& button,
                                              bool isHighlighted, bool isDown, const Extra&... extra)
{
    drawThroughScript(g, hook, button.getWidth(), button.getHeight(), isHighlighted, isDown, button.getToggleState(),
                      isConnected(button, connectedLeft), isConnected(button, connectedRight),
                      isConnected(button, connectedTop), isConnected(button, connectedBottom), extra...);
}

juce::Typeface::Ptr ValueTreeWidget::getTypefaceForFont(const juce::Font& font)
{
    // Whatever the hook answers, including a file the assets lack, goes through resolveTypeface,
    // which supplies the fallbacks.
    const auto file = hooks.handle<juce::String>("getTypefaceForFont", font.getTypefaceName(),
                                                 font.getTypefaceStyle(), font.getHeight());
    return resolveTypeface(assets, file, font);
}

juce::Font ValueTreeWidget::getSliderPopupFont(juce::Slider&)
{
    return juce::Font("Roboto", "Regular", 14.0f);
}

void ValueTreeWidget::drawRotarySlider(juce::Graphics& g, int, int, int width, int height, float sliderPos, float,
                                       float, juce::Slider&)
{
    // Maps sliderPos 0..1 onto frame positions: with 31 frames, sliderPos 0.5 gives position 15,
    // and ImageStrip::frameAt picks the frame for it.
    const float position = static_cast<float>(frames - 1) * sliderPos;
    ImageStrip(image, frames).draw(g, ImageStrip::frameAt(position, frames), { 0, 0, width, height });
}

// Empty, so nothing is drawn behind the thumb's frame.
void ValueTreeWidget::drawLinearSliderBackground(juce::Graphics&, int, int, int, int, float, float, float,
                                                 juce::Slider::SliderStyle, juce::Slider&)
{
}

void ValueTreeWidget::drawLinearSliderThumb(juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider::SliderStyle, juce::Slider& slider)
{
    // From the value, not the framework's position: no skew, and the whole component shows the
    // frame whatever the insets left of the track.
    const auto range = slider.getRange();
    // With range 0..10 and value 2.5, proportion is 0.25, and a 5-frame strip gets position 1.0.
    const double proportion = (slider.getValue() - range.getStart()) / range.getLength();
    const double position = static_cast<double>(frames - 1) * proportion;
    ImageStrip(image, frames).draw(g, ImageStrip::frameAt(position, frames), slider.getLocalBounds());
}

void ValueTreeWidget::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // Skips the framework's background and track: the thumb frame is the whole picture.
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

juce::Slider::SliderLayout ValueTreeWidget::getSliderLayout(juce::Slider& slider)
{
    // In 64 bits: insets near ±2^31 overflow int. The track's bottom edge must fit an int too.
    const juce::int64 height = slider.getHeight();
    // Clamping to the height puts an oversized inset's track at the bottom edge, and trackHeight
    // never goes below 0. Example: height 100, inset2 10 and inset1 20 give bounds starting at y
    // 10 with height 70.
    const juce::int64 top = juce::jmin<juce::int64>(inset2, height);
    const juce::int64 trackHeight = juce::jmax<juce::int64>(0, height - top - inset1);
    const juce::int64 room = std::numeric_limits<int>::max() - juce::jmax<juce::int64>(0, top);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, static_cast<int>(top), slider.getWidth(), static_cast<int>(juce::jmin(trackHeight, room)) };
    return layout;
}

juce::Button* ValueTreeWidget::createSliderButton(juce::Slider&, bool isIncrement)
{
    // The frames come from the same image as the slider's, and an invalid image leaves both
    // buttons with empty images.
    const ImageStrip strip(image, upDownFrames);
    const auto frame = [&](int k) { return image.isValid() ? image.getClippedImage(strip.frame(k)) : juce::Image(); };
    const auto up = frame(isIncrement ? 0 : 1);
    const auto down = frame(isIncrement ? 2 : 5);

    auto* button = new juce::ImageButton();
    const auto none = juce::Colours::transparentWhite;
    // Normal and hover share the up frame, and the down frame shows while pressed. The images
    // rescale with the button without keeping proportions, and the trailing 0.0f alpha threshold
    // makes the whole button respond to the mouse.
    button->setImages(false, true, false, up, 1.0f, none, up, 1.0f, none, down, 1.0f, none, 0.0f);
    return button;
}

void ValueTreeWidget::drawImageButton(juce::Graphics& g, juce::Image* buttonImage, int imageX, int imageY, int imageW,
                                      int imageH, const juce::Colour&, float, juce::ImageButton& button)
{
    if (frames < stateDrivenFrames)
    {
        // The image is stretched onto the button's image area without keeping proportions. A
        // missing or invalid image, a zero-sized area or an empty clip draws nothing.
        if (buttonImage == nullptr || !buttonImage->isValid() || imageW <= 0 || imageH <= 0 || g.isClipEmpty())
            return;
        const juce::Rectangle<int> area(imageX, imageY, imageW, imageH);
        g.drawImageTransformed(*buttonImage, juce::RectanglePlacement(juce::RectanglePlacement::stretchToFit)
                                                 .getTransformToFit(buttonImage->getBounds().toFloat(), area.toFloat()));
    }
    else if (frames == stateDrivenFrames)
    {
        // The index works as two bits, toggle high and down low: off-up 0, off-down 1, on-up 2,
        // on-down 3.
        const int index = 2 * (button.getToggleState() ? 1 : 0) + (button.isDown() ? 1 : 0);
        ImageStrip(image, stateDrivenFrames).draw(g, index, { 0, 0, imageW, imageH });
    }
}

void ValueTreeWidget::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                          bool isHighlighted, bool isDown)
{
    drawButtonThroughScript(g, "drawButtonBackground", button, isHighlighted, isDown);
}

juce::Font ValueTreeWidget::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    // Height times 0.6, capped at 16: a 20-pixel button gets 12-point text, and any button from
    // about 27 pixels up gets 16.
    return juce::Font(juce::jmin(16.0f, static_cast<float>(buttonHeight) * 0.6f));
}

int ValueTreeWidget::getTextButtonWidthToFitText(juce::TextButton& button, int buttonHeight)
{
    const auto textWidth = getTextButtonFont(button, buttonHeight).getStringWidthFloat(button.getButtonText());
    // Rounds the text width up and adds one button height of padding: a text 10.2 wide on a
    // 20-high button gives 31.
    return saturated(static_cast<juce::int64>(std::ceil(textWidth)) + buttonHeight);
}

void ValueTreeWidget::drawLabel(juce::Graphics& g, juce::Label& label)
{
    drawThroughScript(g, "drawLabel", label.getWidth(), label.getHeight(), label.isBeingEdited(), label.isEnabled(),
                      label.getText());
}

void ValueTreeWidget::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isHighlighted, bool isDown)
{
    drawButtonThroughScript(g, "drawButtonText", button, isHighlighted, isDown, button.getButtonText());
}

void ValueTreeWidget::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown)
{
    // The toggle button, tick box and drawable button keep the stock drawing; the drawable button
    // uses the V2 look.
    juce::LookAndFeel_V4::drawToggleButton(g, button, isHighlighted, isDown);
}

void ValueTreeWidget::changeToggleButtonWidthToFitText(juce::ToggleButton& button)
{
    juce::LookAndFeel_V4::changeToggleButtonWidthToFitText(button);
}

void ValueTreeWidget::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                  bool ticked, bool isEnabled, bool isHighlighted, bool isDown)
{
    juce::LookAndFeel_V4::drawTickBox(g, component, x, y, w, h, ticked, isEnabled, isHighlighted, isDown);
}

void ValueTreeWidget::drawDrawableButton(juce::Graphics& g, juce::DrawableButton& button, bool isHighlighted,
                                         bool isDown)
{
    juce::LookAndFeel_V2::drawDrawableButton(g, button, isHighlighted, isDown);
}

void ValueTreeWidget::drawComponentBasedWidget(juce::Graphics& g, int width, int height)
{
    if (!drawsWholeImage(state.getType()))
    {
        drawThroughScript(g, "drawComponentBasedWidget", width, height);
        return;
    }
    // Each axis is scaled separately, so the image fills the size without keeping proportions. An
    // invalid image or an empty clip draws nothing.
    if (image.isValid() && !g.isClipEmpty())
        g.drawImageTransformed(image, juce::AffineTransform::scale(static_cast<float>(width) / static_cast<float>(image.getWidth()),
                                                                   static_cast<float>(height) / static_cast<float>(image.getHeight())));
}

void ValueTreeWidget::runOnClick()
{
    hooks.handle("onClick");
}

void ValueTreeWidget::setToggled(bool) {}
void ValueTreeWidget::setRadio(int) {}
void ValueTreeWidget::setToggable(bool) {}

void ValueTreeWidget::updateState(const juce::Identifier& property)
{
    // Paired attributes such as x and y go to one handler with both current values, so a change to
    // either re-applies the pair.
    if (property == IDs::Uuid)
        uuidChanged(state[IDs::Uuid]);
    else if (property == IDs::X || property == IDs::Y)
        positionChanged(state[IDs::X], state[IDs::Y]);
    else if (property == IDs::Width || property == IDs::Height)
        sizeChanged(state[IDs::Width], state[IDs::Height]);
    else if (property == IDs::Src)
        imageChanged(state[IDs::Src]);
    else if (property == IDs::Frames)
        framesChanged(state[IDs::Frames]);
    else if (property == IDs::Hidden)
        visibilityChanged(state[IDs::Hidden]);
    else if (property == IDs::Lua)
    {
        hooks.reset(); // a new script: its hooks are called and reported afresh
        luaChanged(state[IDs::Lua]);
    }
    else if (property == IDs::Text)
        textChanged(state[IDs::Text]);
    else if (property == IDs::Inset1 || property == IDs::Inset2)
        insetsChanged(state[IDs::Inset1], state[IDs::Inset2]);
}

// Empty defaults: a widget class overrides only the attributes it uses.
void ValueTreeWidget::uuidChanged(const juce::var&) {}
void ValueTreeWidget::positionChanged(const juce::var&, const juce::var&) {}
void ValueTreeWidget::sizeChanged(const juce::var&, const juce::var&) {}
void ValueTreeWidget::imageChanged(const juce::var&) {}
void ValueTreeWidget::framesChanged(const juce::var&) {}
void ValueTreeWidget::visibilityChanged(const juce::var&) {}
void ValueTreeWidget::luaChanged(const juce::var&) {}
void ValueTreeWidget::textChanged(const juce::var&) {}
void ValueTreeWidget::insetsChanged(const juce::var&, const juce::var&) {}

void ValueTreeWidget::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Listeners also hear every descendant's changes; a container must not take its children's.
    if (tree == state)
        updateState(property);
}

// Children's structure is not followed; only the node's own properties matter.
void ValueTreeWidget::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) {}
void ValueTreeWidget::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) {}
void ValueTreeWidget::valueTreeChildOrderChanged(juce::ValueTree&, int, int) {}
void ValueTreeWidget::valueTreeParentChanged(juce::ValueTree&) {}
