/*
 * Holds the default hooks as one Lua source string, built once on first call and returned by
 * reference.
 */
#include "DefaultControllerScript.h"

namespace DefaultControllerScript
{
const juce::String& text()
{
    static const juce::String script = R"lua(
function getDefaultDesign() return "default" end
function getDefaultDensity() return getDPI() end
function onInit() end
function onDesignReady() end
function onPaint() end
)lua";
    return script;
}
} // namespace DefaultControllerScript
