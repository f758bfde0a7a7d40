/*
 * render stacks the frames in one tall transparent image, calling the painter once per frame with
 * the same 72-dpi bounds and the frame index. writePng saves an image as PNG and returns false if
 * the file cannot be replaced or opened, or if encoding fails.
 */
#include "StripRenderer.h"

namespace strips
{
juce::Image render(int width, int height, int frames, int scale, const FramePainter& paint)
{
    const int frameHeight = height * scale;
    // A 48 x 78 strip of 2 frames at scale 2 is 96 x 312, with frame 1 starting at row 156.
    juce::Image image(juce::Image::ARGB, width * scale, frameHeight * frames, true,
                      juce::SoftwareImageType());
    juce::Graphics g(image);
    for (int frame = 0; frame < frames; ++frame)
    {
        // The saved state restores clip and transform after each frame, so they never accumulate.
        juce::Graphics::ScopedSaveState state(g);
        // Clipping keeps anything a painter draws past its edge out of the neighbouring frames.
        g.reduceClipRegion(0, frame * frameHeight, width * scale, frameHeight);
        g.addTransform(juce::AffineTransform::scale((float) scale)
                           .translated(0.0f, (float) (frame * frameHeight)));
        paint(g, { 0.0f, 0.0f, (float) width, (float) height }, frame);
    }
    return image;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file.
    if (file.existsAsFile() && ! file.deleteFile())
        return false;
    juce::FileOutputStream out(file);
    if (! out.openedOk())
        return false;
    return juce::PNGImageFormat().writeImageToStream(image, out) && out.getStatus().wasOk();
}
} // namespace strips
