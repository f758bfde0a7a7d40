#pragma once

#include "FuzzRun.h"

#include <string>
#include <vector>

// Asset files as a disk error, a half-finished copy or a wrong download leaves them: intact
// ones made fresh, then cut, flipped, overwritten or given forged headers.
namespace fuzz::damaged
{
using Bytes = std::vector<unsigned char>;

enum class Format
{
    png,
    gif,
    jpeg,
    font
};

struct File
{
    Format format;
    Bytes bytes;
    std::string damage; // what was done to it, for the case's description; "intact" when nothing
};

// A fresh, valid file of the format, then damaged (now and then left intact).
File make(CaseRandom& random, Format format);

bool hasPngSignature(const Bytes& bytes);
const char* nameOf(Format format);
} // namespace fuzz::damaged
