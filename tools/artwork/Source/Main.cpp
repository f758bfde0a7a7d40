#include "ArtFonts.h"
#include "ArtworkSet.h"
#include "PreviewComposer.h"
#include "StripRenderer.h"
#include <iostream>

namespace
{
// Writes each design at both densities with every control at rest, half way and at the top.
bool writePreviews(const juce::File& assets, const juce::File& target)
{
    if (! target.createDirectory())
        return false;
    for (const auto& layout : { DesignLayout::box(), DesignLayout::rack() })
        for (int scale : { 1, 2 })
            for (float proportion : { 0.0f, 0.5f, 1.0f })
            {
                const auto name = layout.prefix + "preview_" + juce::String(72 * scale) + "dpi_"
                                  + juce::String(juce::roundToInt(proportion * 100.0f)) + ".png";
                if (! strips::writePng(preview::compose(assets, layout, scale, proportion),
                                       target.getChildFile(name)))
                    return false;
            }
    return true;
}
} // namespace

// korvane-artwork [assets folder] [--preview folder]: draws every image asset into the assets
// folder (the source tree's assets/ by default), lettering them with the font assets already
// there; with --preview, also writes composed views of the designs into that folder.
int main(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(argv[i]);
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::File previewFolder;
    if (const int at = args.indexOf("--preview"); at >= 0)
    {
        if (at + 1 >= args.size())
        {
            std::cerr << "--preview needs a folder" << std::endl;
            return 1;
        }
        previewFolder = cwd.getChildFile(args[at + 1]);
        args.removeRange(at, 2);
    }
    const juce::File folder(args.isEmpty() ? juce::File(KORVANE_ASSETS_DIR) : cwd.getChildFile(args[0]));
    if (! folder.isDirectory())
    {
        std::cerr << "no assets folder at " << folder.getFullPathName() << std::endl;
        return 1;
    }
    const ArtFonts fonts(folder);
    if (! fonts.isComplete())
    {
        std::cerr << "the Roboto font assets are missing from " << folder.getFullPathName() << std::endl;
        return 1;
    }
    ArtworkSet artwork(fonts, folder);
    if (! artwork.writeAll())
        return 1;
    if (previewFolder != juce::File() && ! writePreviews(folder, previewFolder))
    {
        std::cerr << "cannot write previews to " << previewFolder.getFullPathName() << std::endl;
        return 1;
    }
    return 0;
}
