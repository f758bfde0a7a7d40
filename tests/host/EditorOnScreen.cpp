/*
 * Runs the test host's editor commands as child processes and turns the lines they print into an
 * EditorOnScreen. Each public function builds a command line from wrapper scripts given by build
 * macros, the host command, its subcommand and the caller's script, then hands it to run. run
 * starts the process, reads all its output, waits up to a minute, and parses the output by each
 * line's first word.
 */
#include "EditorOnScreen.h"

juce::Colour EditorOnScreen::pixelAt(int x, int y) const
{
    // Scans the --pixel lines in order and returns the first that names (x, y), so a repeated
    // point reads as its first reading.
    for (const auto& pixel : pixels)
    {
        const auto words = juce::StringArray::fromTokens(pixel, " ", "");
        if (words[0].getIntValue() == x && words[1].getIntValue() == y)
            return juce::Colour((juce::uint32) (0xff000000u | (juce::uint32) words[2].getHexValue32()));
    }
    return {};
}

namespace
{
juce::Rectangle<int> rectangleFrom(const juce::StringArray& words, int first)
{
    // Reads four consecutive words as x, y, width and height; a word that is not a number reads as
    // 0.
    return { words[first].getIntValue(), words[first + 1].getIntValue(), words[first + 2].getIntValue(),
             words[first + 3].getIntValue() };
}

EditorOnScreen run(const juce::StringArray& command)
{
    EditorOnScreen result;
    juce::ChildProcess process;
    if (!process.start(command))
    {
        // No line is parsed on this path, so exitCode stays -1 and every rectangle stays empty.
        result.output = "cannot start " + command.joinIntoString(" ");
        return result;
    }
    // All output is collected before the wait, so the exit code is read only after the process has
    // closed its streams or the 60-second wait has run out.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish(60000);
    result.exitCode = (int) process.getExitCode();

    // A line counts only when its first word is a known key and, for sizes and edits, it has
    // exactly the expected number of words; any other line stays only in output.
    for (const auto& line : juce::StringArray::fromLines(result.output))
    {
        const auto words = juce::StringArray::fromTokens(line, " ", "");
        // Everything after the first space, kept verbatim: "pixel 3 2 1A2B3C" stores "3 2 1A2B3C",
        // which pixelAt parses.
        const auto rest = line.fromFirstOccurrenceOf(" ", false, false);
        if (words[0] == "view" && words.size() == 3)
            result.views.push_back(result.view = { 0, 0, words[1].getIntValue(), words[2].getIntValue() });
        else if (words[0] == "window" && words.size() == 5)
            result.windows.push_back(result.window = rectangleFrom(words, 1));
        else if (words[0] == "host" && words.size() == 5)
            result.hosts.push_back(result.host = rectangleFrom(words, 1));
        else if (words[0] == "pixel")
            result.pixels.add(rest);
        else if (words[0] == "grabbed")
            result.grabbed.add(rest);
        else if (words[0] == "param")
            result.params.add(rest);
        else if (words[0] == "atom")
            result.atoms.add(rest);
        else if (words[0] == "edits" && words.size() == 2)
            result.edits = words[1].getIntValue();
    }
    return result;
}
} // namespace

EditorOnScreen runEditorUnderXvfb(const juce::StringArray& script)
{
    // The Xvfb wrapper runs the host command, which runs the editor subcommand with the script's
    // arguments.
    juce::StringArray command { KORVANE_WITH_XVFB, KORVANE_TESTHOST_COMMAND, "editor" };
    command.addArray(script);
    return run(command);
}

EditorOnScreen runSdkEditorUnderXvfb(const juce::StringArray& script)
{
    juce::StringArray command { KORVANE_WITH_XVFB, KORVANE_TESTHOST_COMMAND, "sdk-editor" };
    command.addArray(script);
    return run(command);
}

juce::StringArray underXvfbWithHome(const juce::File& home)
{
    return { KORVANE_WITH_XVFB, "env", "HOME=" + home.getFullPathName(), KORVANE_TESTHOST_COMMAND, "editor" };
}

EditorOnScreen runEditorUnderXvfb(const juce::File& home, const juce::StringArray& script)
{
    auto command = underXvfbWithHome(home);
    command.addArray(script);
    return run(command);
}

EditorOnScreen runEditorWithoutAssetsFolder(const juce::File& home, const juce::StringArray& script)
{
    // The folder-hiding wrapper comes first and takes the folder to hide, so the Xvfb and HOME
    // command runs inside it.
    juce::StringArray command { KORVANE_WITHOUT_FOLDER, KORVANE_ASSETS_FOLDER };
    command.addArray(underXvfbWithHome(home));
    command.addArray(script);
    return run(command);
}

juce::String listAssetsFolderWhileHidden()
{
    juce::ChildProcess process;
    if (!process.start(juce::StringArray { KORVANE_WITHOUT_FOLDER, KORVANE_ASSETS_FOLDER, "ls", "-A",
                                           KORVANE_ASSETS_FOLDER }))
        return "cannot start " KORVANE_WITHOUT_FOLDER;
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(10000);
    // The exit status is appended only when it is nonzero, so a clean run returns just the
    // listing.
    return output + (process.getExitCode() == 0 ? "" : "exit " + juce::String(process.getExitCode()));
}

EditorOnScreen runEditorWithoutDisplay(const juce::StringArray& script)
{
    // env -u removes DISPLAY and no Xvfb wrapper is used, so the host finds no X server.
    juce::StringArray command { "env", "-u", "DISPLAY", KORVANE_TESTHOST_COMMAND, "editor" };
    command.addArray(script);
    return run(command);
}
