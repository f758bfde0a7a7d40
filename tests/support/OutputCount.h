#pragma once

#include <string>

namespace testsupport
{
// How often `part` occurs in `text`, counting non-overlapping matches.
inline int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The script error lines in captured standard output: each failure prints exactly one.
inline int errorLines(const std::string& output)
{
    return occurrences(output, "Orva: ERROR: ");
}
} // namespace testsupport
