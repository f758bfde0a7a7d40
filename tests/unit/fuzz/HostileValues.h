#pragma once

#include "FuzzRun.h"

#include <string>

// Values a damaged document or a careless script hands the editor, mixed with ordinary ones
// so that calls also get past their first checks.
namespace fuzz::hostile
{
// A Lua expression for a number argument: a small ordinary number, or an extreme one (huge
// finite, NaN, infinity, integer extremes, just past JUCE's fixed-point range), or a value
// that is no number at all.
std::string luaNumber(CaseRandom& random);

// A Lua expression for a text argument: ordinary, empty, long, invalid UTF-8, with a zero byte.
std::string luaText(CaseRandom& random);

// A Lua string literal of path text: command letters and numbers, often ending in a command
// that takes numbers with none after it.
std::string luaPathText(CaseRandom& random);

// A colour: an ARGB pattern or any hostile number.
std::string luaColour(CaseRandom& random);

// An attribute value as a document's text holds it (not yet escaped for XML).
std::string attributeNumber(CaseRandom& random);

// An attribute value for the `hidden`, `frames` and the like: flags, counts and junk.
std::string attributeSmall(CaseRandom& random);
} // namespace fuzz::hostile
