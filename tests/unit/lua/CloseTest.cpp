#include "HangGuard.h"
#include "Lua.h"
#include "StdoutCapture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// Finalisers that step or run the collector while their state closes used to make the close
// loop forever, depending on where the collector stood at that moment: on the state's
// allocations and on Lua's randomised string hashing. Only many states of many sizes meet it.
TEST(Close, FinalisersThatRunTheCollectorLetEveryStateClose)
{
    HangGuard guard("closing states whose finalisers run the collector", std::chrono::seconds(300));

    const char* const collectorCalls[] = {
        "collectgarbage('step')",
        "collectgarbage()",
        "collectgarbage('step', 100)",
        "collectgarbage('restart') local t = {} for k = 1, 50 do t[k] = {} end",
    };
    // Reachable objects wait for the close; the others are garbage already.
    const char* const layouts[] = {
        "for i = 1, %d do _G['g' .. i] = setmetatable({}, meta) end",
        "kept = {} for i = 1, %d do kept[i] = setmetatable({}, meta) end",
        "for i = 1, %d do local kept = i %% 2 == 0 and setmetatable({}, meta) or nil _G['g' .. i] = kept "
        "setmetatable({}, meta) end",
    };

    for (const auto* collector : collectorCalls)
        for (const auto* layout : layouts)
            for (int size = 1; size <= 240; size += (size < 100 ? 1 : 3))
            {
                const auto output = capturedStdout([&] {
                    Lua lua;
                    lua.runLuaCode(juce::String("meta = { __gc = function() print('F') ") + collector + " end }\n"
                                   + juce::String::formatted(layout, size));
                });
                // Each object is finalised once at most. Not every one need run: a finaliser that
                // steps the collector runs others inside it, and when that nesting reaches Lua's
                // limit of C calls the innermost ones fail before they start.
                const auto finalised = juce::StringArray::fromLines(juce::String(output).trimEnd());
                const int objects = juce::String(layout).contains("%% 2") ? size + size / 2 : size;
                EXPECT_GT(finalised.size(), 0);
                EXPECT_LE(finalised.size(), objects);
                EXPECT_EQ(finalised.joinIntoString(""), juce::String::repeatedString("F", finalised.size()))
                    << collector << "\n" << layout << "\nsize " << size;
            }
}
} // namespace
