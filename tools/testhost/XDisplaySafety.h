#pragma once

namespace testhost
{
// When a display is present, plug-ins may talk to it from several threads and provoke
// harmless X errors (a BadAtom, say) whose default handler would end the process. Call once,
// before JUCE starts, to make Xlib thread-safe and let such errors pass.
void makeXDisplaySafeForHosting();
} // namespace testhost
