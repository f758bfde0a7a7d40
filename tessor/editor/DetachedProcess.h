#pragma once

#include <juce_core/juce_core.h>

// Starts a program that is never a child of the host: an intermediate process starts it and
// ends at once, so the program belongs to the system's reaper from then on and leaves no zombie
// behind, however long it runs and whether or not an editor is still open. The program runs in
// a session of its own and gets only descriptors 0 to 2, all on /dev/null.
//
// Direct POSIX calls on purpose (fork, setsid, close_range, execve, waitpid): JUCE's
// ChildProcess leaves the host's descriptors open in the child and keeps it as the host's
// child, and its Process::openDocument goes through a shell.
class DetachedProcess
{
public:
    // Tries the programs in turn until one starts, with `argument` as its only argument; a name
    // without a '/' is looked up in PATH as a shell would. Waits only for the intermediate,
    // which does nothing but fork. False when no program was found or no process could be made;
    // a program that starts and then fails is not reported.
    static bool start(const juce::StringArray& programs, const juce::String& argument);
};
