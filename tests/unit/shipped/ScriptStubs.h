#pragma once

#include "Lua.h"

#include <map>
#include <string>
#include <vector>

namespace shippedtest
{
// A bare script state holding stand-ins for everything the shipped scripts call: the
// controller functions, the `Settings` table over an in-memory store, and the drawing
// functions they use. Every call with an effect is recorded, in order, as one line of text
// such as "setToggled(settings.100, true)"; reads are not recorded.
class ScriptStubs
{
public:
    explicit ScriptStubs(std::string operatingSystemName, int dpi = 96);
    ScriptStubs(const ScriptStubs&) = delete;
    ScriptStubs& operator=(const ScriptStubs&) = delete;

    // Runs a chunk, as the editor runs the controller script or a widget's `lua`.
    void run(const juce::String& chunk);

    // Calls a global function by name, as the editor calls its hooks.
    void call(const char* name);
    void call(const char* name, int width, int height);
    std::string callForString(const char* name);
    long long callForInteger(const char* name);

    // Key to text, as the settings file holds them; the scripts' Settings calls work on it.
    std::map<std::string, std::string> settings;

    // What getSystemStats returns.
    std::string report = "KORVANE system report\n";

    std::vector<std::string> calls;
    std::vector<std::string> openedUrls;

    // Everything printed while the scripts ran: their own prints and any error report.
    std::string printed;

private:
    template <typename Action>
    void capture(Action&& action);
    void record(const std::string& call) { calls.push_back(call); }
    void registerStubs();
    static std::string number(double value);

    std::string osName;
    int displayDpi;
    Lua lua;
};
} // namespace shippedtest
