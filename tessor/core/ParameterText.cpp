/*
 * Converts between a parameter's own value and its display text, using the property's UiType
 * child. Mapping reads the type, steps and min/max bounds. toString shows the truncated whole
 * number, adding "%" for percent, and returns empty text when the type is not percent, linear or
 * nonlinear, or when steps are 1 or fewer. fromString reverses this. It reads the typed number in
 * the classic locale, then searches the steps for integers, solves linearly or samples the script
 * for continuous values, and nudges the result with settle so its text reads back as the typed
 * whole number.
 */
#include "ParameterText.h"
#include "IDs.h"
#include "NumberText.h"
#include <cmath>
#include <locale>
#include <limits>
#include <optional>
#include <sstream>

namespace ParameterText
{
namespace
{
struct Mapping
{
    juce::String type;
    juce::ValueTree uiType;
    bool hasSteps = false;
    // Stays 0 when the node has no Steps property.
    int steps = 0;

    explicit Mapping(const juce::ValueTree& node)
        : uiType(node.getChildWithName(IDs::UiType)),
          hasSteps(node.hasProperty(IDs::Steps)),
          steps(node[IDs::Steps].toString().getIntValue())
    {
        type = uiType[IDs::Type].toString();
    }

    bool isRanged() const { return type == "percent" || type == "linear"; }
    bool isNonlinear() const { return type == "nonlinear"; }
    // For example, "linear" with Steps 1 shows nothing, and neither does an unknown type.
    bool shows() const { return (isRanged() || isNonlinear()) && !(hasSteps && steps <= 1); }

    float bound(const juce::Identifier& id, float fallback) const
    {
        // Bounds parse with bounded exponents; missing ones fall back to 0 and 100.
        return uiType.hasProperty(id) ? (float) NumberText::toDouble(uiType[id].toString()) : fallback;
    }
    float minimum() const { return bound(IDs::Min, 0.0f); }
    float maximum() const { return bound(IDs::Max, 100.0f); }

    // The whole number a text shows for a value, before formatting.
    float shownNumber(const juce::ValueTree& node, float value, const NonlinearMap& nonlinear) const
    {
        float v = value;
        // Ranged example: min 20, max 120 and Steps 11. Value 3 gives v = 0.3, which scales to 30
        // and shifts to 50. Without Steps, value 0.25 gives 45.
        if (hasSteps)
            v = value / (float) (steps - 1);
        if (isRanged())
        {
            const float lo = minimum();
            const float span = maximum() - lo;
            const float scaled = v * span;
            v = scaled + lo;
        }
        else if (isNonlinear())
        {
            // The script receives the raw value, not the step fraction; without a script the shown
            // number is 0.
            v = nonlinear ? nonlinear(node, value) : 0.0f;
        }
        // Adding zero turns the -0 of a small negative number into 0, which prints unsigned.
        return std::trunc(v) + 0.0f;
    }
};

std::optional<double> typedNumber(const juce::String& text)
{
    // " 42 % " reads as 42. "abc", "1.5x" and values that are not finite, or lie outside double's
    // range, yield no number.
    auto t = text.trim();
    if (t.endsWithChar('%'))
        t = t.dropLastCharacters(1).trimEnd();
    if (t.isEmpty())
        return std::nullopt;
    // The classic locale: a host's own locale must not change what a typed "0.5" means.
    std::istringstream in(t.toStdString());
    in.imbue(std::locale::classic());
    double x = 0.0;
    in >> x;
    // After the number only whitespace may remain, so "12 dB" yields no number.
    if (in.fail() || !(in >> std::ws).eof() || !std::isfinite(x))
        return std::nullopt;
    return x;
}

// Single-precision rounding can leave the text of a value one below the number it was
// computed for: steps to the nearest value in 0..1 that reads as `target`, if one is near.
template <typename Shows>
float settle(float w, float target, Shows&& shows)
{
    // Suppose span is 100 and 0.3f * 100 lands just below 30. trunc then shows 29, and the walk
    // moves up one float at a time until the text reads 30. Each direction takes up to 64 steps
    // and stays in 0..1, and up is tried before down. When nothing matches, w comes back
    // unchanged.
    if (shows(w) == target)
        return w;
    float up = w, down = w;
    for (int i = 0; i < 64; ++i)
    {
        up = std::nextafter(up, 2.0f);
        down = std::nextafter(down, -1.0f);
        if (up <= 1.0f && shows(up) == target)
            return up;
        if (down >= 0.0f && shows(down) == target)
            return down;
    }
    return w;
}

float closestContinuous(const juce::ValueTree& node, double target, const NonlinearMap& nonlinear)
{
    // The script is sampled at 257 evenly spaced points from 0 to 1. A strict "<" keeps the first
    // of equal distances, so without a script the result is 0.
    constexpr int samples = 256;
    auto distance = [&](float w) { return std::abs((double) (nonlinear ? nonlinear(node, w) : 0.0f) - target); };
    float best = 0.0f;
    double bestDistance = distance(0.0f);
    for (int i = 1; i <= samples; ++i)
    {
        const float w = (float) i / samples;
        if (const double d = distance(w); d < bestDistance)
        {
            best = w;
            bestDistance = d;
        }
    }
    // Refine around the best sample, assuming the map is locally monotonic.
    float lo = std::max(0.0f, best - 1.0f / samples), hi = std::min(1.0f, best + 1.0f / samples);
    // Stops early once a sample hits the target exactly.
    for (int i = 0; i < 40 && bestDistance > 0.0; ++i)
    {
        // a lies halfway between lo and best, and b halfway between best and hi. Best moves to
        // whichever is closer, and the interval narrows around best when neither is.
        const float a = lo + (best - lo) * 0.5f, b = best + (hi - best) * 0.5f;
        const double da = distance(a), db = distance(b);
        if (da < bestDistance && da <= db) { hi = best; best = a; bestDistance = da; }
        else if (db < bestDistance) { lo = best; best = b; bestDistance = db; }
        else { lo = a; hi = b; }
    }
    return best;
}
} // namespace

juce::String toString(const juce::ValueTree& node, float value, const NonlinearMap& nonlinear)
{
    const Mapping m(node);
    if (!m.shows())
        return {};
    const auto number = juce::String((double) m.shownNumber(node, value, nonlinear));
    return m.type == "percent" ? number + "%" : number;
}

namespace
{
float valueForNumber(const juce::ValueTree& node, const juce::String& text, float current, float maximum,
                     bool isInteger, const NonlinearMap& nonlinear)
{
    const auto typed = typedNumber(text);
    if (!typed)
        return current;

    const Mapping m(node);
    const double x = *typed;
    // Used when nothing is shown. Typed 7.6 with maximum 5 gives 5; typed 2.4 gives 2 for an
    // integer and 2.4 otherwise.
    auto clampOwn = [&](double w) {
        w = juce::jlimit(0.0, (double) maximum, w);
        return (float) (isInteger ? std::round(w) : w);
    };

    if (!m.shows())
        return clampOwn(x); // nothing is shown: the number is the value itself

    // "49.7" targets the text 49.
    const float target = (float) std::trunc(x);
    auto shows = [&](float w) { return m.shownNumber(node, w, nonlinear); };

    if (isInteger)
    {
        const auto top = (long long) maximum;
        long long best = 0;
        if (m.isRanged())
        {
            const float span = m.maximum() - m.minimum();
            const int scale = m.hasSteps ? m.steps - 1 : 1;
            // Min 20, max 120 and Steps 11: typed 50 gives (50-20)/100*10 = 3. Steps 2 to 4 are
            // then checked and the first that shows 50 wins; the rounded guess stays when none
            // does.
            const double guess = span == 0.0f ? 0.0 : (x - m.minimum()) / span * scale;
            best = (long long) juce::jlimit(0.0, (double) top, std::round(guess));
            for (long long k = std::max(0LL, best - 1); k <= std::min(top, best + 1); ++k)
                if (shows((float) k) == target) { best = k; break; }
        }
        else
        {
            // A script maps the value: take the closest of (at most 4096 evenly spread) steps.
            const long long stride = std::max(1LL, (top + 1) / 4096);
            double bestDistance = std::numeric_limits<double>::max();
            for (long long k = 0; k <= top; k += stride)
                if (const double d = std::abs((double) shows((float) k) - x); d < bestDistance)
                {
                    best = k;
                    bestDistance = d;
                }
        }
        return (float) best;
    }

    if (m.isNonlinear())
        return settle(closestContinuous(node, x, nonlinear), target, shows);

    const float span = m.maximum() - m.minimum();
    // When min equals max every value shows the same number, so the current value is kept.
    if (span == 0.0f)
        return current;
    // With min 0 and max 100, typed 250 clamps to 1 and typed 25 gives 0.25.
    return settle((float) juce::jlimit(0.0, 1.0, (x - m.minimum()) / span), target, shows);
}
} // namespace

float fromString(const juce::ValueTree& node, const juce::String& text, float current, float maximum,
                 bool isInteger, const NonlinearMap& nonlinear)
{
    // Bounds that are no numbers ("nan", "inf") must not hand the host a value that is none.
    const float value = valueForNumber(node, text, current, maximum, isInteger, nonlinear);
    return std::isfinite(value) ? value : current;
}
} // namespace ParameterText
