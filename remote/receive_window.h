// How much of a client's input waits in the network for the program. Lines
// a client pipelines run at the pace the link allows; whatever waits in the
// kernel ahead of them is time a later query waits too. The program's own
// receive buffer is kept small, and so is the segment size it offers:
// Linux sizes a loopback sender's buffer from the segment size (64 KiB
// segments give a 4 MiB send buffer), so a smaller one keeps what a
// pipelining client has queued on its side small as well. Neither matters
// to a client that waits for its answers.
#pragma once

namespace remote
{

// Set on the listening socket: every accepted connection inherits them.
void keepClientBacklogShort(int listeningDescriptor);

} // namespace remote
