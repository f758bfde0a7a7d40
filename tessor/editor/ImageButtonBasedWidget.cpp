/*
 * Cuts the widget's image into a top and a bottom half and hands them to the framework image
 * button as its state images.
 */
#include "ImageButtonBasedWidget.h"

ImageButtonBasedWidget::ImageButtonBasedWidget(AssetsManager* assetsManager, const juce::ValueTree& node,
                                               juce::UndoManager* undo, Controller* owner,
                                               const juce::String& name)
    : ButtonBasedWidget(assetsManager, node, undo, owner, name)
{
    resendProperties();
}

void ImageButtonBasedWidget::imageChanged(const juce::var& value)
{
    ButtonBasedWidget::imageChanged(value);

    // An odd last row is never shown; a null image gives two empty halves.
    const int w = image.getWidth();
    // Truncating division: for a 31-row image each half is 15 rows, starting at y 0 and y 15.
    const int h = image.getHeight() / 2;
    const auto top = image.getClippedImage({ 0, 0, w, h });
    const auto bottom = image.getClippedImage({ 0, h, w, h });
    const auto none = juce::Colours::transparentWhite;

    // No resizing to fit, and images rescale with the button. Top is the normal and over image and
    // bottom the down image, at full opacity with no overlay. A 0 alpha threshold makes every
    // pixel clickable.
    setImages(false, true, false, top, 1.0f, none, top, 1.0f, none, bottom, 1.0f, none, 0.0f);
}
