#include "CableOrigin.h"

#include <limits>

namespace
{
// Attributes near the ends of the int range would overflow once the half size is taken off, or
// leave a right or bottom edge past the int range: the corner is clamped where the square fits.
int cornerFor(int centre, int size)
{
    const auto corner = static_cast<juce::int64>(centre) - size / 2;
    const auto lowest = static_cast<juce::int64>(std::numeric_limits<int>::min());
    const auto highest = static_cast<juce::int64>(std::numeric_limits<int>::max()) - size;
    return static_cast<int>(juce::jlimit(lowest, highest, corner));
}
} // namespace

CableOrigin::CableOrigin(AssetsManager* assetsManager, const juce::ValueTree& node, juce::UndoManager* undo,
                         Controller* owner, const juce::String& name)
    : ComponentBasedWidget(assetsManager, node, undo, owner, name)
{
    resendProperties();
}

void CableOrigin::positionChanged(const juce::var& x, const juce::var& y)
{
    setBounds(cornerFor(static_cast<int>(x), size), cornerFor(static_cast<int>(y), size), size, size);
}
