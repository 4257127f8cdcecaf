#pragma once

namespace engine {

// SIGTERM, SIGINT and SIGHUP end a run as closing its window does: the handler only notes the
// signal, and the frame loops stop after the frame they are in, so that the store drains and
// checkpoints and the summary line prints. A second signal before the run has ended ends the
// process at once, for a run that cannot get to the end of its frame.
class StopSignal {
public:
    static void install();
    // The signal that asked the run to end; 0 while none has.
    static int received();
    static const char* name(int signal);
};

}  // namespace engine
