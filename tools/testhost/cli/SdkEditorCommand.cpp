// korvane-testhost sdk-editor [--at X,Y] [action ...]
//
// Opens the built module's editor as a host built on neither JUCE nor a toolkit does (see
// SdkEditorHost.h): the view in a plain X window of the host at X,Y (40,30 by default), the
// host's run loop serving it, no window manager atoms created by the host and no X error
// handler, so an X error the plug-in provokes ends this process as Xlib's default handler
// ends such a host ("X Error of failed request ..." on stderr, exit status 1). First prints
// whether the X server already knows the atoms a window manager creates:
//
//                       atom NAME present|absent   for WM_PROTOCOLS and WM_STATE
//
// then waits until the plug-in's own X window is on screen and has kept its geometry for
// 200 ms, runs the actions in the order given (with none, --size), closes the editor as such
// a host does (removed, then setFrame(nullptr)) and prints
//
//                       edits N            the performEdit calls the plug-in made to the host
//
//   --size              view W H           the view's size as the host took it (getSize, resizeView)
//                       window X Y W H     the plug-in's X window on the screen
//                       host X Y W H       the host's window on the screen
//   --wait MS           serves the host's run loop for MS milliseconds
//   --click X,Y         left click through XTest, then 200 ms of run loop
//   --pixel X,Y         pixel X Y RRGGBB   read back from the screen
//   --exit              calls exit(0) with the editor open, as hosts quit from a signal handler
//                       or on an X error: the host lives in a static object of its own, made
//                       before the module was loaded, which closes the editor, terminates and
//                       releases the plug-in while the process exits
//
// Positions are relative to the plug-in's window. Exits 1 when the editor cannot be shown,
// 2 on a malformed script.
#include "SdkEditorCommand.h"
#include "SdkEditorHost.h"
#include "XScreen.h"
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{
using testhost::XScreen;

void fail(const juce::String& message)
{
    std::fprintf(stderr, "korvane-testhost sdk-editor: %s\n", message.toRawUTF8());
}

std::optional<juce::Point<int>> parsePoint(const juce::String& text)
{
    const auto numbers = juce::StringArray::fromTokens(text, ",", "");
    if (numbers.size() != 2 || !text.containsOnly("-0123456789,") || numbers[0].isEmpty() || numbers[1].isEmpty())
        return std::nullopt;
    return juce::Point<int>(numbers[0].getIntValue(), numbers[1].getIntValue());
}

void printRectangle(const char* key, juce::Rectangle<int> r)
{
    std::printf("%s %d %d %d %d\n", key, r.getX(), r.getY(), r.getWidth(), r.getHeight());
}

class SdkEditorScript
{
public:
    SdkEditorScript(testhost::SdkEditorHost& hostToUse, const XScreen& screenToUse)
        : host(hostToUse), screen(screenToUse)
    {
    }

    // The plug-in's window once it is viewable, non-empty and has kept its geometry for 200 ms.
    bool waitForPluginWindow(int timeoutMilliseconds)
    {
        constexpr int step = 20, stableSteps = 10;
        std::optional<XScreen::Geometry> last;
        int unchanged = 0;
        for (int waited = 0; waited < timeoutMilliseconds; waited += step)
        {
            host.run(step);
            const auto now = pluginWindow();
            unchanged = now.has_value() && last.has_value() && now->onRoot == last->onRoot ? unchanged + 1 : 0;
            last = now;
            if (now.has_value() && !now->onRoot.isEmpty() && unchanged >= stableSteps)
                return true;
        }
        return false;
    }

    bool run(const juce::String& name, const juce::String& argument)
    {
        if (name == "--size")
        {
            const auto view = host.getViewSize();
            std::printf("view %d %d\n", view.getWidth(), view.getHeight());
            printRectangle("window", editorArea());
            const auto window = screen.geometryOf(host.getHostWindowId());
            printRectangle("host", window.has_value() ? window->onRoot : juce::Rectangle<int>());
            return true;
        }
        if (name == "--wait")
        {
            host.run(argument.getIntValue());
            return true;
        }
        if (name == "--exit")
        {
            std::fflush(stdout);
            std::exit(0);
        }
        const auto onRoot = editorArea().getPosition() + *parsePoint(argument);
        if (name == "--click")
        {
            if (!screen.click(onRoot))
            {
                fail("the X server has no XTest extension");
                return false;
            }
            host.run(200);
            return true;
        }
        const auto image = screen.grab({ onRoot.x, onRoot.y, 1, 1 });
        if (!image.isValid())
        {
            fail("pixel " + argument + " is off the screen");
            return false;
        }
        std::printf("pixel %s %s\n", argument.replaceCharacter(',', ' ').toRawUTF8(),
                    image.getPixelAt(0, 0).toDisplayString(false).toUpperCase().toRawUTF8());
        return true;
    }

private:
    std::optional<XScreen::Geometry> pluginWindow() const
    {
        return screen.topmostMappedChildOf(host.getHostWindowId());
    }

    juce::Rectangle<int> editorArea() const
    {
        const auto geometry = pluginWindow();
        return geometry.has_value() ? geometry->onRoot : juce::Rectangle<int>();
    }

    testhost::SdkEditorHost& host;
    const XScreen& screen;
};

struct Script
{
    juce::Point<int> at { 40, 30 };
    juce::StringArray names, arguments;
};

std::optional<Script> parseScript(const juce::StringArray& args)
{
    Script script;
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& name = args[i];
        const bool takesPoint = name == "--at" || name == "--click" || name == "--pixel";
        const bool takesNothing = name == "--size" || name == "--exit";
        if (!takesNothing && name != "--wait" && !takesPoint)
        {
            fail("unknown action " + name);
            return std::nullopt;
        }
        const auto argument = takesNothing ? juce::String() : args[++i];
        if ((takesPoint && !parsePoint(argument).has_value())
            || (name == "--wait" && (argument.isEmpty() || !argument.containsOnly("0123456789"))))
        {
            fail(name + " takes " + (takesPoint ? "X,Y" : "milliseconds") + ", not \"" + argument + "\"");
            return std::nullopt;
        }
        if (name == "--at")
            script.at = *parsePoint(argument);
        else
        {
            script.names.add(name);
            script.arguments.add(argument);
        }
    }
    if (script.names.isEmpty())
    {
        script.names.add("--size");
        script.arguments.add({});
    }
    return script;
}
} // namespace

int runSdkEditorCommand(const juce::StringArray& args)
{
    const auto script = parseScript(args);
    if (!script.has_value())
        return 2;
    const XScreen screen;
    if (!screen.isOpen())
    {
        fail("no X display (DISPLAY is \"" + juce::SystemStats::getEnvironmentVariable("DISPLAY", {}) + "\")");
        return 1;
    }
    for (const auto* atom : { "WM_PROTOCOLS", "WM_STATE" })
        std::printf("atom %s %s\n", atom, screen.hasAtom(atom) ? "present" : "absent");
    std::fflush(stdout);

    // Static, made before the module loads, as a host's own objects are: with --exit they are
    // destroyed among the process's exit handlers, after the module's.
    // Without --exit it goes as a local would: exit() skips this guard.
    static std::optional<testhost::SdkEditorHost> heldHost;
    struct ReleasedOnReturn
    {
        ~ReleasedOnReturn() { heldHost.reset(); }
    } releasedOnReturn;
    auto& host = heldHost.emplace(KORVANE_VST3_PATH, script->at);
    if (host.getError().isNotEmpty())
    {
        fail(host.getError());
        return 1;
    }
    SdkEditorScript actions(host, screen);
    if (!actions.waitForPluginWindow(30000))
    {
        fail("the plug-in's window did not settle on screen within 30 s");
        return 1;
    }
    for (int i = 0; i < script->names.size(); ++i)
    {
        if (!actions.run(script->names[i], script->arguments[i]))
            return 1;
        std::fflush(stdout);
    }
    host.run(50);
    host.closeEditor();
    host.run(50);
    std::printf("edits %d\n", host.getEdits());
    return 0;
}
