#include "ScriptStubs.h"

#include "StdoutCapture.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace shippedtest
{
ScriptStubs::ScriptStubs(std::string operatingSystemName, int dpi)
    : osName(std::move(operatingSystemName)), displayDpi(dpi)
{
    // Registered before any run, since a chunk may call the stubs as soon as it loads.
    registerStubs();
}

template <typename Action>
void ScriptStubs::capture(Action&& action)
{
    // Appends rather than replaces, so printed collects output from run and every later call.
    printed += capturedStdout(std::forward<Action>(action));
}

void ScriptStubs::run(const juce::String& chunk)
{
    capture([&] { lua.runLuaCode(chunk); });
}

void ScriptStubs::call(const char* name)
{
    capture([&] { lua.luaState.call(name); });
}

void ScriptStubs::call(const char* name, int width, int height)
{
    capture([&] { lua.luaState.call(name, width, height); });
}

std::string ScriptStubs::callForString(const char* name)
{
    std::string result;
    capture([&] { result = lua.luaState.call<std::string>(name); });
    return result;
}

long long ScriptStubs::callForInteger(const char* name)
{
    long long result = 0;
    capture([&] { result = lua.luaState.call<long long>(name); });
    return result;
}

std::string ScriptStubs::number(double value)
{
    std::ostringstream text;
    // Ten significant digits in the default format: 1.0 gives "1", 1.25 gives "1.25", 1e9 gives
    // "1000000000" and 1e10 gives "1e+10".
    text.precision(10);
    text << value;
    return text.str();
}

void ScriptStubs::registerStubs()
{
    auto& state = lua.luaState;

    state.setFunction("openUrl", [this](std::string url) {
        record("openUrl");
        openedUrls.push_back(url);
    });
    state.setFunction("toBase64", [](std::string text) {
        // Up to the first zero byte, as the editor encodes a text.
        return juce::Base64::toBase64(text.c_str(), std::char_traits<char>::length(text.c_str())).toStdString();
    });
    state.setFunction("getSystemStats", [this] { return report; });
    state.setFunction("getOperatingSystemName", [this] { return osName; });
    state.setFunction("showPanel", [this](std::string name) { record("showPanel(" + name + ")"); });
    state.setFunction("hidePanel", [this](std::string name) { record("hidePanel(" + name + ")"); });
    state.setFunction("getDPI", [this] { return displayDpi; });
    // Integer division before the conversion: 72 to 143 dpi give 1, 144 gives 2, and anything
    // below 72 gives 0.
    state.setFunction("getScaling", [this] { return static_cast<double>(displayDpi / 72); });
    // The factor arrives as a float and is widened for number, so 1.5 prints exactly, but 1.1
    // would record as 1.100000024.
    state.setFunction("setScaling", [this](float factor) { record("setScaling(" + number(factor) + ")"); });
    state.setFunction("switchDesign", [this](std::string name) { record("switchDesign(" + name + ")"); });
    state.setFunction("setToggled", [this](std::string path, bool on) {
        record("setToggled(" + path + ", " + (on ? "true" : "false") + ")");
    });
    state.setFunction("setRadio", [this](std::string path, int group) {
        record("setRadio(" + path + ", " + std::to_string(group) + ")");
    });
    state.setFunction("setToggable", [this](std::string path, bool on) {
        record("setToggable(" + path + ", " + (on ? "true" : "false") + ")");
    });

    // The store reads and writes text as JUCE's properties file does: a number is read from
    // the stored text, and writing the text a key already holds changes nothing.
    const auto stored = [this](const std::string& key) -> const std::string* {
        // The returned pointer into settings is used at once, before the map can change.
        const auto found = settings.find(key);
        return found != settings.end() ? &found->second : nullptr;
    };
    state.setTableFunction("Settings", "getDoubleValue", [stored](std::string key, double fallback) {
        const auto* text = stored(key);
        // JUCE reads the leading number of the text, so stored "abc" gives 0 rather than the
        // fallback; only a missing key gives the fallback.
        return text != nullptr ? juce::String(*text).getDoubleValue() : fallback;
    });
    state.setTableFunction("Settings", "setDoubleValue", [this](std::string key, double value) {
        record("Settings.setDoubleValue(" + key + ", " + number(value) + ")");
        // An empty key is still recorded but stores nothing.
        if (!key.empty())
            settings[key] = juce::var(value).toString().toStdString();
    });
    state.setTableFunction("Settings", "getIntValue", [stored](std::string key, int fallback) {
        const auto* text = stored(key);
        return text != nullptr ? juce::String(*text).getIntValue() : fallback;
    });
    state.setTableFunction("Settings", "setIntValue", [this](std::string key, int value) {
        record("Settings.setIntValue(" + key + ", " + std::to_string(value) + ")");
        // The int is stored as decimal text, so a later getDoubleValue or getStringValue reads the
        // same value.
        if (!key.empty())
            settings[key] = std::to_string(value);
    });
    state.setTableFunction("Settings", "getStringValue", [stored](std::string key, std::string fallback) {
        const auto* text = stored(key);
        return text != nullptr ? *text : fallback;
    });
    state.setTableFunction("Settings", "setStringValue", [this](std::string key, std::string value) {
        record("Settings.setStringValue(" + key + ", " + value + ")");
        if (!key.empty())
            settings[key] = value;
    });
    state.setTableFunction("Settings", "saveIfNeeded", [this] { record("Settings.saveIfNeeded()"); });

    // The drawing functions the shipped scripts use.
    const auto hex = [](std::uint32_t argb) {
        char text[16];
        // Zero-padded to eight hex digits with alpha in the top byte, e.g. opaque black records as
        // 0xff000000; the buffer holds the ten characters and the terminator.
        std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(argb));
        return std::string(text);
    };
    state.setFunction("fillAll", [this, hex](std::uint32_t argb) { record("fillAll(" + hex(argb) + ")"); });
    state.setFunction("setColour", [this, hex](std::uint32_t argb) { record("setColour(" + hex(argb) + ")"); });
    state.setFunction("tileImage", [this](std::string name, int x, int y, int w, int h) {
        // The five arguments are recorded in call order, as the paint test expects.
        record("tileImage(" + name + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w)
               + ", " + std::to_string(h) + ")");
    });
}
} // namespace shippedtest
