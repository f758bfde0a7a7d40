#pragma once

namespace testhost
{
// Sends XEmbed's "embedded notify" to every child window of `embedder`, as an XEmbed embedder
// does once a client's window is in its own: the client learns its embedder's window. False
// when there is no display.
bool sendXEmbedEmbeddedNotify(unsigned long embedder);
} // namespace testhost
