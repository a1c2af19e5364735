// Which process wrote a record: its id with its start, so that a reused id is not taken for it.
#pragma once

#include <optional>
#include <string>

struct ProcessIdentity {
    long pid = 0;
    // Clock ticks from the boot to the process's start, as the kernel gives them.
    unsigned long long startTicks = 0;
    // The boot the process ran in: ids and start times begin again at every boot.
    std::string bootId;

    bool operator==(const ProcessIdentity& other) const {
        return pid == other.pid && startTicks == other.startTicks && bootId == other.bootId;
    }
};

// This process (read once).
const ProcessIdentity& CurrentProcess();
// The process that runs as pid now, if any.
std::optional<ProcessIdentity> RunningProcess(long pid);
// Whether the process still runs: same boot, same id, same start.
bool IsRunning(const ProcessIdentity& process);

// "pid startTicks bootId" and back; none when the text is not one.
std::string ProcessIdentityText(const ProcessIdentity& process);
std::optional<ProcessIdentity> ParseProcessIdentity(const std::string& text);
