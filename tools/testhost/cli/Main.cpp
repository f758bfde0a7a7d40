// korvane-testhost: the built module through the project's own VST3 host.
//
//   korvane-testhost instances [count ...]          memory and time per instance (InstancesCommand.cpp)
//   korvane-testhost editor [--at X,Y] [action ...]  the editor on an X server (EditorCommand.cpp)
//   korvane-testhost sdk-editor [--at X,Y] [action ...]
//                                the editor in a host of the SDK's interfaces and plain Xlib
//                                that leaves X errors fatal (SdkEditorCommand.cpp)
#include "EditorCommand.h"
#include "InstancesCommand.h"
#include "SdkEditorCommand.h"
#include "XDisplaySafety.h"
#include <cstdio>
#include <juce_gui_basics/juce_gui_basics.h>

int main(int argc, char** argv)
{
    const juce::StringArray args(argv + 1, argc - 1);
    const auto command = args[0];
    if (command != "instances" && command != "editor" && command != "sdk-editor")
    {
        std::fprintf(stderr, "usage: korvane-testhost instances [count ...]\n"
                             "       korvane-testhost editor [--at X,Y] [--size] [--wait MS] [--click X,Y]\n"
                             "                               [--pixel X,Y] [--grab FILE] [--grab-screen FILE] ...\n"
                             "       korvane-testhost sdk-editor [--at X,Y] [--size] [--wait MS] [--click X,Y] [--pixel X,Y] [--exit]\n");
        return 2;
    }

    // sdk-editor stands for a host that leaves X errors to Xlib's default handler.
    if (command != "sdk-editor")
        testhost::makeXDisplaySafeForHosting();
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    if (command == "sdk-editor")
        return runSdkEditorCommand(args);
    return command == "editor" ? runEditorCommand(args) : runInstancesCommand(args);
}
