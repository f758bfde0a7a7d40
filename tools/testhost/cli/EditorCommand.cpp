// korvane-testhost editor [--at X,Y] [--sdk-frame] [action ...]
//
// Opens the built module's editor as a DAW does (JUCE's VST3 hosting, the plug-in's view
// embedded in a top-level window of the host at X,Y, 40,30 by default; with --sdk-frame, as a
// host made of the VST3 SDK's interfaces alone embeds it, which never sizes the plug-in's own
// window and has no host parameters or audio for --set, --param, --play), waits until the
// plug-in's own X window is on screen and has kept its geometry for a moment, then runs the
// actions in the order given (with none, --size). Positions are relative to the editor's
// top-left on screen, that is the plug-in's X window.
//
//   --size              view W H          the editor's size as the host took it from the view
//                       window X Y W H    the plug-in's X window on the screen
//                       host X Y W H      the host's top-level window on the screen
//   --wait MS           runs the message loop for MS milliseconds
//   --click X,Y         left click through XTest, then runs the message loop for 200 ms
//   --move X,Y          moves the pointer there through XTest (no button), then 200 ms of loop
//   --pixel X,Y         pixel X Y RRGGBB  read back from the screen
//   --grab FILE         the editor's area of the screen as a PNG; prints grabbed FILE W H
//   --grab-screen FILE  the whole screen as a PNG; prints grabbed FILE W H
//   --drag X,Y,X2,Y2    presses at X,Y, moves to X2,Y2 and releases there, then 200 ms of loop
//   --set NAME=VALUE    sets the host parameter NAME to the normalised VALUE as automation does
//   --play MS           feeds the instance a loud 1 kHz sine (0.9 of full scale, both channels)
//                       in 512-sample blocks for MS milliseconds, the message loop running between
//                       played MS AUDIO OTHER  the message thread's CPU time in milliseconds
//                       inside the plug-in's processing and outside it (the loop: the editor's
//                       meter poll, its repaints, the host's own work)
//   --silence MS        the same with silent blocks
//   --param NAME        param NAME VALUE TEXT  the host parameter named NAME as the host sees
//                       it: its normalised value (6 decimals) and its display text
//   --another-editor    opens a second instance's editor in a window of its own at 1000,30,
//                       waits until it has settled on screen, closes it and lets its instance
//                       go, then runs the message loop for 200 ms: one of two open editors
//                       closed, as when a track is deleted
//                       another X Y W H   the second editor's plug-in window while it was open
//
// Needs an X server with the XTest extension (tools/testhost/with-xvfb.sh starts a private
// Xvfb). The plug-in's settings go where its HOME says. Exits 1 when the editor cannot be
// shown, 2 on a malformed script.
#include "EditorCommand.h"
#include "EditorSession.h"
#include "HostedParameters.h"
#include "PluginHost.h"
#include "SdkFrameSession.h"
#include "XScreen.h"
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>

namespace
{
using testhost::XScreen;

struct Action
{
    juce::String name;
    juce::String argument;
};

std::optional<juce::Point<int>> parsePoint(const juce::String& text)
{
    const auto x = text.upToFirstOccurrenceOf(",", false, false).trim();
    const auto y = text.fromFirstOccurrenceOf(",", false, false).trim();
    if (!text.containsChar(',') || !x.containsOnly("-0123456789") || !y.containsOnly("-0123456789") || x.isEmpty()
        || y.isEmpty())
        return std::nullopt;
    return juce::Point<int>(x.getIntValue(), y.getIntValue());
}

void fail(const juce::String& message)
{
    std::fprintf(stderr, "korvane-testhost editor: %s\n", message.toRawUTF8());
}

void runLoop(int milliseconds)
{
    testhost::PluginHost::deliverPendingMessages(milliseconds);
}

double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

void printRectangle(const char* key, juce::Rectangle<int> r)
{
    std::printf("%s %d %d %d %d\n", key, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

class EditorScript
{
public:
    // Without an instance, the actions on host parameters and audio fail.
    EditorScript(testhost::PluginHost* hostToUse, juce::AudioProcessor* instanceToUse,
                 const testhost::EditorWindows& sessionToUse, const XScreen& screenToUse)
        : host(hostToUse), instance(instanceToUse), session(sessionToUse), screen(screenToUse)
    {
    }

    // The plug-in's window once it is viewable, non-empty and has kept its geometry for
    // 200 ms; JUCE's host and the plug-in settle the size over several turns of the loop.
    bool waitForPluginWindow(int timeoutMilliseconds)
    {
        constexpr int step = 20, stableSteps = 10;
        std::optional<XScreen::Geometry> last;
        int unchanged = 0;
        for (int waited = 0; waited < timeoutMilliseconds; waited += step)
        {
            runLoop(step);
            const auto now = pluginWindowGeometry();
            const bool same = now.has_value() && last.has_value() && now->onRoot == last->onRoot;
            unchanged = same ? unchanged + 1 : 0;
            last = now;
            if (now.has_value() && now->mapped && !now->onRoot.isEmpty() && unchanged >= stableSteps)
                return true;
        }
        return false;
    }

    bool run(const Action& action)
    {
        const bool onInstance = action.name == "--param" || action.name == "--set" || action.name == "--play"
                                || action.name == "--silence" || action.name == "--another-editor";
        if (onInstance && instance == nullptr)
        {
            fail(action.name + " needs JUCE's hosting, not --sdk-frame");
            return false;
        }
        if (action.name == "--size")
            return printSizes();
        if (action.name == "--wait")
        {
            runLoop(action.argument.getIntValue());
            return true;
        }
        if (action.name == "--click")
            return click(*parsePoint(action.argument));
        if (action.name == "--move")
            return move(*parsePoint(action.argument));
        if (action.name == "--pixel")
            return printPixel(*parsePoint(action.argument));
        if (action.name == "--grab")
            return grab(editorArea(), action.argument);
        if (action.name == "--grab-screen")
            return grab(screen.rootBounds(), action.argument);
        if (action.name == "--param")
            return printParameter(action.argument);
        if (action.name == "--set")
            return setParameter(action.argument);
        if (action.name == "--another-editor")
            return openAndCloseAnotherEditor();
        if (action.name == "--play" || action.name == "--silence")
            return play(action.argument.getIntValue(), action.name == "--play" ? 0.9f : 0.0f);
        if (action.name == "--drag")
        {
            const auto numbers = juce::StringArray::fromTokens(action.argument, ",", "");
            const auto origin = editorArea().getPosition();
            if (!screen.drag(origin + juce::Point<int>(numbers[0].getIntValue(), numbers[1].getIntValue()),
                             origin + juce::Point<int>(numbers[2].getIntValue(), numbers[3].getIntValue())))
                return false;
            runLoop(200);
            return true;
        }
        return false;
    }

private:
    bool openAndCloseAnotherEditor()
    {
        juce::String error;
        auto other = host->createInstance(48000.0, 512, error);
        if (other == nullptr)
        {
            fail(error);
            return false;
        }
        bool settled = false;
        {
            const testhost::EditorSession otherSession(*other, { 1000, 30 });
            EditorScript otherScript(host, other.get(), otherSession, screen);
            settled = otherSession.isOpen() && otherScript.waitForPluginWindow(30000);
            if (settled)
                printRectangle("another", otherScript.editorArea());
        }
        runLoop(50);
        other.reset();
        runLoop(200);
        if (!settled)
            fail("the other editor did not settle on screen within 30 s");
        return settled;
    }

    // The plug-in's window once it has reparented it into the embedding window.
    std::optional<XScreen::Geometry> pluginWindowGeometry() const
    {
        return screen.topmostMappedChildOf(session.getEmbeddingWindowId());
    }

    juce::Rectangle<int> editorArea() const
    {
        if (const auto geometry = pluginWindowGeometry())
            return geometry->onRoot;
        return {};
    }

    bool printSizes() const
    {
        const auto view = session.getViewBounds();
        std::printf("view %d %d\n", view.getWidth(), view.getHeight());
        printRectangle("window", editorArea());
        const auto hostWindow = screen.geometryOf(session.getHostWindowId());
        printRectangle("host", hostWindow.has_value() ? hostWindow->onRoot : juce::Rectangle<int>());
        return true;
    }

    bool click(juce::Point<int> position) const
    {
        return afterPointer(screen.click(editorArea().getPosition() + position));
    }

    bool move(juce::Point<int> position) const
    {
        return afterPointer(screen.move(editorArea().getPosition() + position));
    }

    // Lets the editor answer a pointer event the screen sent, or says why none was sent.
    bool afterPointer(bool sent) const
    {
        if (!sent)
        {
            fail("the X server has no XTest extension");
            return false;
        }
        runLoop(200);
        return true;
    }

    bool printPixel(juce::Point<int> position) const
    {
        const auto onRoot = editorArea().getPosition() + position;
        const auto image = screen.grab({ onRoot.x, onRoot.y, 1, 1 });
        if (!image.isValid())
        {
            fail("pixel " + position.toString() + " is off the screen");
            return false;
        }
        std::printf("pixel %d %d %s\n", position.x, position.y,
                    image.getPixelAt(0, 0).toDisplayString(false).toUpperCase().toRawUTF8());
        return true;
    }

    bool printParameter(const juce::String& name) const
    {
        auto* parameter = testhost::findParameter(*instance, name);
        if (parameter == nullptr)
        {
            fail("the plug-in has no parameter named " + name);
            return false;
        }
        std::printf("param %s %.6f %s\n", name.toRawUTF8(), (double) parameter->getValue(),
                    parameter->getCurrentValueAsText().toRawUTF8());
        return true;
    }

    bool setParameter(const juce::String& assignment) const
    {
        const auto name = assignment.upToLastOccurrenceOf("=", false, false);
        auto* parameter = testhost::findParameter(*instance, name);
        if (parameter == nullptr)
        {
            fail("the plug-in has no parameter named " + name);
            return false;
        }
        testhost::setParameter(*instance, *parameter,
                               assignment.fromLastOccurrenceOf("=", false, false).getFloatValue());
        return true;
    }

    // Blocks at about the pace a DAW sends them, so the editor's meter poll sees each level.
    bool play(int milliseconds, float amplitude) const
    {
        constexpr int blockSize = 512;
        const auto rate = instance->getSampleRate() > 0.0 ? instance->getSampleRate() : 48000.0;
        const int channels = std::max(instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
        juce::AudioBuffer<float> block(std::max(channels, 1), blockSize);
        juce::MidiBuffer midi;
        const auto blockMilliseconds = std::max(1, (int) (1000.0 * blockSize / rate));
        const auto start = threadCpuMilliseconds();
        double inAudio = 0.0;
        for (int played = 0; played < milliseconds; played += blockMilliseconds)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = amplitude * (float) std::sin(juce::MathConstants<double>::twoPi * 1000.0
                                                                 * (double) (phase++) / rate);
                for (int channel = 0; channel < block.getNumChannels(); ++channel)
                    block.setSample(channel, i, sample);
            }
            const auto before = threadCpuMilliseconds();
            instance->processBlock(block, midi);
            inAudio += threadCpuMilliseconds() - before;
            midi.clear();
            runLoop(blockMilliseconds);
        }
        std::printf("played %d %.1f %.1f\n", milliseconds, inAudio, threadCpuMilliseconds() - start - inAudio);
        return true;
    }

    bool grab(juce::Rectangle<int> area, const juce::String& path) const
    {
        const auto image = screen.grab(area);
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat png;
        if (!image.isValid() || !out.openedOk() || !png.writeImageToStream(image, out))
        {
            fail("cannot write " + file.getFullPathName());
            return false;
        }
        std::printf("grabbed %s %d %d\n", file.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
        return true;
    }

    testhost::PluginHost* host;
    juce::AudioProcessor* instance;
    mutable juce::int64 phase = 0;
    const testhost::EditorWindows& session;
    const XScreen& screen;
};

bool takesPoint(const juce::String& name)
{
    return name == "--click" || name == "--move" || name == "--pixel" || name == "--at";
}

// Null when the script is malformed; `at` takes the window's position, `sdkFrame` the choice of host.
std::optional<std::vector<Action>> parseScript(const juce::StringArray& args, juce::Point<int>& at, bool& sdkFrame)
{
    std::vector<Action> actions;
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& name = args[i];
        if (name == "--sdk-frame")
        {
            sdkFrame = true;
            continue;
        }
        const bool needsArgument = takesPoint(name) || name == "--wait" || name == "--grab" || name == "--grab-screen"
                                   || name == "--param" || name == "--set" || name == "--play"
                                   || name == "--silence" || name == "--drag";
        if (name != "--size" && name != "--another-editor" && !needsArgument)
        {
            fail("unknown action " + name);
            return std::nullopt;
        }
        const auto argument = needsArgument ? args[++i] : juce::String();
        if (needsArgument && argument.isEmpty())
        {
            fail(name + " needs an argument");
            return std::nullopt;
        }
        if (takesPoint(name) && !parsePoint(argument).has_value())
        {
            fail(name + " takes X,Y, not " + argument);
            return std::nullopt;
        }
        const bool takesMilliseconds = name == "--wait" || name == "--play" || name == "--silence";
        if (takesMilliseconds && !argument.containsOnly("0123456789"))
        {
            fail(name + " takes milliseconds, not " + argument);
            return std::nullopt;
        }
        if (name == "--set"
            && (!argument.containsChar('=') || !argument.fromLastOccurrenceOf("=", false, false).containsOnly("0123456789.")))
        {
            fail("--set takes NAME=VALUE with VALUE from 0 to 1, not " + argument);
            return std::nullopt;
        }
        if (name == "--drag"
            && (juce::StringArray::fromTokens(argument, ",", "").size() != 4
                || !argument.containsOnly("-0123456789,")))
        {
            fail("--drag takes X,Y,X2,Y2, not " + argument);
            return std::nullopt;
        }
        if (name == "--at")
            at = *parsePoint(argument);
        else
            actions.push_back({ name, argument });
    }
    if (actions.empty())
        actions.push_back({ "--size", {} });
    return actions;
}
} // namespace

namespace
{
// Runs the script on an open editor; 0, or 1 when the editor is not shown or an action fails.
int runScript(const std::vector<Action>& actions, testhost::PluginHost* host, juce::AudioProcessor* instance,
              const testhost::EditorWindows& session, const XScreen& screen)
{
    EditorScript script(host, instance, session, screen);
    if (!session.isOpen())
    {
        fail("the plug-in gave no editor");
        return 1;
    }
    if (!script.waitForPluginWindow(30000))
    {
        fail("the plug-in's window did not settle on screen within 30 s");
        return 1;
    }
    for (const auto& action : actions)
    {
        const bool done = script.run(action);
        std::fflush(stdout);
        if (!done)
            return 1;
    }
    return 0;
}
} // namespace

int runEditorCommand(const juce::StringArray& args)
{
    juce::Point<int> at(40, 30);
    bool sdkFrame = false;
    const auto actions = parseScript(args, at, sdkFrame);
    if (!actions.has_value())
        return 2;

    const XScreen screen;
    if (!screen.isOpen())
    {
        fail("no X display (DISPLAY is \"" + juce::SystemStats::getEnvironmentVariable("DISPLAY", {})
             + "\"); tools/testhost/with-xvfb.sh runs a command under a private Xvfb");
        return 1;
    }

    if (sdkFrame)
    {
        int result = 0;
        {
            const testhost::SdkFrameSession session(KORVANE_VST3_PATH, at);
            result = runScript(*actions, nullptr, nullptr, session, screen);
        }
        runLoop(50);
        return result;
    }

    testhost::PluginHost host(KORVANE_VST3_PATH);
    juce::String error;
    auto instance = host.createInstance(48000.0, 512, error);
    if (instance == nullptr)
    {
        fail(error);
        return 1;
    }

    int result = 0;
    {
        const testhost::EditorSession session(*instance, at);
        result = runScript(*actions, &host, instance.get(), session, screen);
    }
    runLoop(50);
    instance.reset();
    runLoop(50);
    return result;
}
