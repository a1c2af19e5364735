// Process identities from /proc.
#include "base/process_identity.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "base/file.h"

namespace {
// The first line of a small file, "" when it cannot be read.
std::string ReadFirstLine(const std::string& path) {
    // With no newline in the text, find gives npos and substr keeps all of it; an empty read stays
    // empty.
    const std::string bytes = ReadWholeSmallFile(path);
    return bytes.substr(0, bytes.find('\n'));
}

// Read once, since the id holds for as long as this boot lasts. "unknown" keeps the text form at
// three words, which ParseProcessIdentity needs.
std::string BootId() {
    static const std::string id = [] {
        const std::string line = ReadFirstLine("/proc/sys/kernel/random/boot_id");
        return line.empty() ? std::string("unknown") : line;
    }();
    return id;
}

// The start time of /proc/<pid>/stat: field 22, counted after the command's closing parenthesis,
// since the command itself may hold spaces and parentheses.
std::optional<unsigned long long> StartTicks(long pid) {
    const std::string stat = ReadFirstLine("/proc/" + std::to_string(pid) + "/stat");
    // The last parenthesis, not the first: in "42 (a) b) S 1" the command is "a) b", and the
    // fields start at S.
    const size_t close = stat.rfind(')');
    // Also the way out when no such process exists, as its stat then reads as "".
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // After the command: state (3) ... starttime (22).
    for (int n = 3; n <= 22; ++n) {
        // Each pass overwrites field, so after 20 reads it holds the start time.
        if (!(fields >> field)) return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long long ticks = std::strtoull(field.c_str(), &end, 10);
    if (field.empty() || *end != '\0') return std::nullopt;
    return ticks;
}
}  // namespace

const ProcessIdentity& CurrentProcess() {
    static const ProcessIdentity self = [] {
        ProcessIdentity process;
        process.pid = static_cast<long>(::getpid());
        process.startTicks = StartTicks(process.pid).value_or(0);
        process.bootId = BootId();
        return process;
    }();
    return self;
}

std::optional<ProcessIdentity> RunningProcess(long pid) {
    if (pid <= 0) return std::nullopt;
    const auto ticks = StartTicks(pid);
    if (!ticks) return std::nullopt;
    return ProcessIdentity{pid, *ticks, BootId()};
}

// A record of pid 812 with start 5000 does not match when 812 now belongs to a process started at
// 9000, nor when the boot differs.
bool IsRunning(const ProcessIdentity& process) {
    const auto running = RunningProcess(process.pid);
    return running && *running == process;
}

std::string ProcessIdentityText(const ProcessIdentity& process) {
    return std::to_string(process.pid) + " " + std::to_string(process.startTicks) + " " +
           process.bootId;
}

// Splits at whitespace, then writes the result back and compares: "007 5 x" would come back as "7
// 5 x" and is refused, as is a trailing newline.
std::optional<ProcessIdentity> ParseProcessIdentity(const std::string& text) {
    std::istringstream in(text);
    std::string pid;
    std::string ticks;
    std::string boot;
    std::string more;
    if (!(in >> pid >> ticks >> boot) || (in >> more)) return std::nullopt;
    const auto isNumber = [](const std::string& s) {
        // 18 digits stay below the 64-bit signed limit, which has 19, so the conversions below
        // cannot overflow there.
        if (s.empty() || s.size() > 18) return false;
        for (const char c : s) {
            // isdigit is undefined for a negative char, hence the cast.
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    };
    if (!isNumber(pid) || !isNumber(ticks)) return std::nullopt;
    ProcessIdentity process{std::atol(pid.c_str()), std::strtoull(ticks.c_str(), nullptr, 10),
                            boot};
    // Only as the program writes it: one space between, no leading zeros.
    if (ProcessIdentityText(process) != text) return std::nullopt;
    return process;
}
