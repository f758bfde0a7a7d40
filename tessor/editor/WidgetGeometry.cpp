#include "WidgetGeometry.h"

#include "EditorLimits.h"

#include <cmath>

namespace
{
// The framework's own integer read wraps long digit runs around and negates INT_MIN; this one
// saturates instead, which the clamp afterwards makes exact.
juce::int64 leadingInteger(const juce::String& text)
{
    constexpr juce::int64 saturation = juce::int64 { 1 } << 40;
    auto s = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';
    if (negative)
        ++s;

    juce::int64 magnitude = 0;
    for (auto c = s.getAndAdvance(); c >= '0' && c <= '9'; c = s.getAndAdvance())
        magnitude = juce::jmin(saturation, magnitude * 10 + static_cast<juce::int64>(c - '0'));
    return negative ? -magnitude : magnitude;
}

int bounded(const juce::var& value, int lowest, int highest)
{
    if (value.isString())
        return static_cast<int>(juce::jlimit<juce::int64>(lowest, highest, leadingInteger(value.toString())));
    if (value.isDouble())
    {
        const double number = value;
        return std::isfinite(number) ? static_cast<int>(juce::jlimit<double>(lowest, highest, number)) : 0;
    }
    if (value.isInt64())
        return static_cast<int>(juce::jlimit<juce::int64>(lowest, highest, static_cast<juce::int64>(value)));
    // Void, booleans, ints and objects as the framework reads them.
    return juce::jlimit(lowest, highest, static_cast<int>(value));
}
} // namespace

namespace WidgetGeometry
{
int position(const juce::var& value)
{
    return bounded(value, -EditorLimits::maxWidgetCoordinate, EditorLimits::maxWidgetCoordinate);
}

int extent(const juce::var& value)
{
    return bounded(value, 0, EditorLimits::maxWidgetCoordinate);
}
} // namespace WidgetGeometry
