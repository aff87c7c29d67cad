// The terminal's interrupt (Ctrl-C) is never acted on inside the signal:
// the handler only notes it, and the debugger's event pump polls the note
// between commands and during long runs.
#pragma once

namespace platform {

// Installs the noting handler for SIGINT (idempotent).
void catch_interrupts();
// True once for every interrupt noted since the last call.
bool take_interrupt();
// Notes an interrupt as the handler would (tests).
void note_interrupt();

// A command-line tool's abort: SIGINT and SIGTERM are noted by the same
// handler, installed without SA_RESTART so that a blocked read returns
// (EINTR) and the reader can take the interrupt.
void catch_abort_signals();
// Ignores SIGINT and SIGTERM from now on (clean-up must not be cut short).
void ignore_abort_signals();

}  // namespace platform
