// Termination signals: SIGTERM and SIGHUP (a logout) become a request the program handles itself.
#pragma once

// Installs the handlers once. The handler only notes the request and wakes a reader of the
// returned descriptor; the program does the rest on its own thread. Interrupted system calls are
// not restarted, so a blocking read returns and the program can look at the request.
int InstallTerminationHandlers();

// Whether a termination signal arrived since the start.
bool TerminationRequested();
