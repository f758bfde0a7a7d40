// korvane-testhost: the built module through the project's own VST3 host.
//
//   korvane-testhost instances [count ...]          memory and time per instance (InstancesCommand.cpp)
//   korvane-testhost editor [--at X,Y] [action ...]  the editor on an X server (EditorCommand.cpp)
#include "EditorCommand.h"
#include "InstancesCommand.h"
#include "XDisplaySafety.h"
#include <cstdio>
#include <juce_gui_basics/juce_gui_basics.h>

int main(int argc, char** argv)
{
    const juce::StringArray args(argv + 1, argc - 1);
    const auto command = args[0];
    if (command != "instances" && command != "editor")
    {
        std::fprintf(stderr, "usage: korvane-testhost instances [count ...]\n"
                             "       korvane-testhost editor [--at X,Y] [--size] [--wait MS] [--click X,Y]\n"
                             "                               [--pixel X,Y] [--grab FILE] [--grab-screen FILE] ...\n");
        return 2;
    }

    testhost::makeXDisplaySafeForHosting();
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    return command == "editor" ? runEditorCommand(args) : runInstancesCommand(args);
}
