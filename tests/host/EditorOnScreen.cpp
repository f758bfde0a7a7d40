#include "EditorOnScreen.h"

namespace
{
juce::Rectangle<int> rectangleFrom(const juce::StringArray& words, int first)
{
    return { words[first].getIntValue(), words[first + 1].getIntValue(), words[first + 2].getIntValue(),
             words[first + 3].getIntValue() };
}

EditorOnScreen run(const juce::StringArray& command)
{
    EditorOnScreen result;
    juce::ChildProcess process;
    if (!process.start(command))
    {
        result.output = "cannot start " + command.joinIntoString(" ");
        return result;
    }
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    result.exitCode = (int) process.getExitCode();

    for (const auto& line : juce::StringArray::fromLines(result.output))
    {
        const auto words = juce::StringArray::fromTokens(line, " ", "");
        const auto rest = line.fromFirstOccurrenceOf(" ", false, false);
        if (words[0] == "view" && words.size() == 3)
            result.view = { 0, 0, words[1].getIntValue(), words[2].getIntValue() };
        else if (words[0] == "window" && words.size() == 5)
            result.window = rectangleFrom(words, 1);
        else if (words[0] == "host" && words.size() == 5)
            result.host = rectangleFrom(words, 1);
        else if (words[0] == "pixel")
            result.pixels.add(rest);
        else if (words[0] == "grabbed")
            result.grabbed.add(rest);
    }
    return result;
}
} // namespace

EditorOnScreen runEditorUnderXvfb(const juce::StringArray& script)
{
    juce::StringArray command { KORVANE_WITH_XVFB, KORVANE_TESTHOST_COMMAND, "editor" };
    command.addArray(script);
    return run(command);
}

EditorOnScreen runEditorWithoutDisplay(const juce::StringArray& script)
{
    juce::StringArray command { "env", "-u", "DISPLAY", KORVANE_TESTHOST_COMMAND, "editor" };
    command.addArray(script);
    return run(command);
}
