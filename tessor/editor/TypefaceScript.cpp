#include "TypefaceScript.h"

namespace TypefaceScript
{
const juce::String& text()
{
    // The style decides first, whatever the family; the monospaced families only in "Regular".
    // Names and styles compare exactly; the height plays no part.
    static const juce::String script = R"lua(
local fileByStyle = {
  Handwritten = "ProTejp.otf",
  Black = "RobotoBlack.ttf",
  Bold = "RobotoBold.ttf",
  Italic = "RobotoItalic.ttf",
  Light = "RobotoLight.ttf",
  Medium = "RobotoMedium.ttf",
  Thin = "RobotoThin.ttf",
}

local regularFileByName = {
  ["Andale Mono"] = "AndaleMono.ttf",
  ["Anonymous Pro"] = "AnonymousProRegular.ttf",
  ["Roboto Mono"] = "RobotoMono.ttf",
  ["Source Code Pro"] = "SourceCodeProRegular.ttf",
  ["Liberation Mono"] = "LiberationMonoRegular.ttf",
}

function getTypefaceForFont(typefaceName, typefaceStyle, height)
  local file = fileByStyle[typefaceStyle]
  if file == nil and typefaceStyle == "Regular" then
    file = regularFileByName[typefaceName]
  end
  return file or "RobotoRegular.ttf"
end
)lua";
    return script;
}
} // namespace TypefaceScript
