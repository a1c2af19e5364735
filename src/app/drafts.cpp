// Drafts: written from a forked copy of the process, so typing never waits for a big text.
#include "app/drafts.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "base/file.h"
#include "base/process_identity.h"
#include "base/user_data.h"
#include "editor/quorvel_view.h"

namespace {
constexpr const char* kLockMagic = "Vestrum lock 1";
constexpr const char* kPartSuffix = ".part";
constexpr const char* kDamagedSuffix = ".damaged";

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& s, const std::string& start) {
    return s.compare(0, start.size(), start) == 0;
}

// "<pid>-<ticks>": the process in a record's name.
std::string ProcessSuffix(const ProcessIdentity& process) {
    return std::to_string(process.pid) + "-" + std::to_string(process.startTicks);
}

// The names of the folder's entries.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    // Closed however the listing ends: memory running out throws from within it.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    FileReader file;
    if (file.Open(path) != FileError::None) return std::nullopt;
    ByteBuffer bytes;
    if (file.ReadAll(bytes) != FileError::None) return std::nullopt;
    return std::string(bytes.data(), bytes.size());
}

// Writes part, flushes it and renames it to target: the draft is whole or absent. Takes no
// memory, so that a forked child may run it.
bool WriteDraftFile(const char* part, const char* target, const char* folder,
                    const CStringList& lines, const DraftHeader& header) {
    const int fd = ::open(part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // The text is the user's alone, whatever the umask.
    bool bOk = ::fchmod(fd, 0600) == 0 && WriteRecovery(fd, lines, header) && ::fsync(fd) == 0;
    bOk = ::close(fd) == 0 && bOk;
    if (bOk) bOk = ::rename(part, target) == 0;
    if (!bOk) {
        ::unlink(part);
        return false;
    }
    const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The file a path names, through links, or the path itself when it names nothing.
std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

struct LockRecord {
    ProcessIdentity owner;
    std::string path;
};

std::optional<LockRecord> ParseLock(const std::string& bytes) {
    const size_t first = bytes.find('\n');
    const size_t second = first == std::string::npos ? first : bytes.find('\n', first + 1);
    if (second == std::string::npos || bytes.compare(0, first, kLockMagic) != 0) {
        return std::nullopt;
    }
    const auto owner = ParseProcessIdentity(bytes.substr(first + 1, second - first - 1));
    if (!owner || bytes.empty() || bytes.back() != '\n') return std::nullopt;
    return LockRecord{*owner, bytes.substr(second + 1, bytes.size() - second - 2)};
}
// Whether the process named in a record's name ("lock-<pid>-<ticks>", "draft-<pid>-<ticks>.part")
// runs; a lock record's own content names its boot too.
bool IsRecordOfRunningProcess(const std::string& name, const std::string& file) {
    const size_t first = name.find('-');
    const size_t second = first == std::string::npos ? first : name.find('-', first + 1);
    if (second == std::string::npos) return false;
    const long pid = std::atol(name.substr(first + 1, second - first - 1).c_str());
    const auto running = RunningProcess(pid);
    const std::string ticks = name.substr(second + 1, name.find('.', second) - second - 1);
    if (!running || std::to_string(running->startTicks) != ticks) return false;
    if (!StartsWith(name, "lock-") || EndsWith(name, kPartSuffix)) return true;
    const auto bytes = ReadSmallFile(file);
    const auto lock = bytes ? ParseLock(*bytes) : std::nullopt;
    return lock && IsRunning(lock->owner);
}
}  // namespace

DraftKeeper::DraftKeeper() : m_strFolder(DraftsFolder()) {
    if (m_strFolder.empty()) return;
    const std::string suffix = ProcessSuffix(CurrentProcess());
    m_strDraft = m_strFolder + "/draft-" + suffix;
    m_strDraftPart = m_strDraft + kPartSuffix;
    m_strLock = m_strFolder + "/lock-" + suffix;
}

DraftKeeper::~DraftKeeper() {
    CancelWrite();
}

DraftKeeper::TextKey DraftKeeper::KeyOf(const CQuorvelView& view) {
    const TextForm form = view.CurrentForm();
    return TextKey{view.Lines().ChangeCount(), view.FullPath(), static_cast<int>(form.encoding),
                   form.bMark, static_cast<int>(form.lineBreak)};
}

DraftHeader DraftKeeper::HeaderOf(const CQuorvelView& view) const {
    return DraftHeader{std::time(nullptr), view.FullPath(), view.CurrentForm(), CurrentProcess()};
}

void DraftKeeper::AfterInput(const CQuorvelView& view, IFrameHost& host) {
    if (m_strFolder.empty()) return;
    UpdateLock(view.FullPath());
    if (!view.IsModified()) {
        // Saved or discarded: nothing is left to keep.
        if (m_bDraftOnDisk || m_child > 0 || m_dirtySince) Discard(&host);
        m_lastKey.reset();
        return;
    }
    const TextKey key = KeyOf(view);
    const bool bNoDraftYet = !m_bDraftOnDisk && m_child <= 0 && !m_dirtySince;
    if (m_lastKey && *m_lastKey == key && !bNoDraftYet) return;
    m_lastKey = key;
    const unsigned long long now = host.Platform().GetTickCount64();
    m_nLastChange = now;
    if (!m_dirtySince) m_dirtySince = now;
    if (!m_bTimerSet) ArmTimer(host, now);
}

void DraftKeeper::ArmTimer(IFrameHost& host, unsigned long long now) {
    unsigned long long due = now + kDraftPollMs;
    if (m_child <= 0) {
        if (!m_dirtySince) {
            host.KillTimer(kDraftTimerId);
            m_bTimerSet = false;
            return;
        }
        due = std::min(m_nLastChange + kDraftIdleMs, *m_dirtySince + kDraftLongestMs);
    }
    host.SetTimer(kDraftTimerId, static_cast<UINT>(due > now ? due - now : 1));
    m_bTimerSet = true;
}

void DraftKeeper::OnTimer(const CQuorvelView& view, IFrameHost& host) {
    const unsigned long long now = host.Platform().GetTickCount64();
    if (m_child > 0) CollectWrite(false);
    if (m_child <= 0 && m_dirtySince && view.IsModified()) {
        const unsigned long long due =
            std::min(m_nLastChange + kDraftIdleMs, *m_dirtySince + kDraftLongestMs);
        if (now >= due) StartWrite(view);
    }
    ArmTimer(host, now);
}

void DraftKeeper::StartWrite(const CQuorvelView& view) {
    const DraftHeader header = HeaderOf(view);
    const pid_t child = ::fork();
    if (child == 0) {
        // The copy of the process: its memory is the text as it was at the fork, whatever the
        // program does meanwhile. It may only make system calls: another thread may have held a
        // lock of the memory allocator at the fork.
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        const bool bOk = WriteDraftFile(m_strDraftPart.c_str(), m_strDraft.c_str(),
                                        m_strFolder.c_str(), view.Lines(), header);
        ::_exit(bOk ? 0 : 1);
    }
    if (child < 0) {
        // No process to spare: written here, late rather than never.
        WriteNow(view);
        return;
    }
    m_child = child;
    m_childDirtySince = m_dirtySince;
    m_dirtySince.reset();
}

void DraftKeeper::CollectWrite(bool bWait) {
    if (m_child <= 0) return;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(m_child, &status, bWait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return;
    const bool bOk = done == m_child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m_child = -1;
    if (bOk) {
        m_bDraftOnDisk = true;
    } else {
        std::fprintf(stderr, "vestrum: the draft of the unsaved text could not be written\n");
        // Its changes are still to be written; the next attempt comes at the next timer.
        if (m_childDirtySince) {
            m_dirtySince = std::min(m_dirtySince.value_or(*m_childDirtySince), *m_childDirtySince);
        }
    }
    m_childDirtySince.reset();
}

void DraftKeeper::WaitForWrite() {
    CollectWrite(true);
}

void DraftKeeper::CancelWrite() {
    if (m_child <= 0) return;
    ::kill(m_child, SIGKILL);
    CollectWrite(true);
    ::unlink(m_strDraftPart.c_str());
}

bool DraftKeeper::WriteNow(const CQuorvelView& view) {
    if (m_strFolder.empty()) return false;
    // A copy being written holds older changes: it must not land after this one.
    CancelWrite();
    const bool bOk = WriteDraftFile(m_strDraftPart.c_str(), m_strDraft.c_str(), m_strFolder.c_str(),
                                    view.Lines(), HeaderOf(view));
    if (bOk) {
        m_bDraftOnDisk = true;
        m_dirtySince.reset();
        m_lastKey = KeyOf(view);
    }
    return bOk;
}

void DraftKeeper::Discard(IFrameHost* pHost) {
    CancelWrite();
    if (!m_strDraft.empty()) ::unlink(m_strDraft.c_str());
    m_bDraftOnDisk = false;
    m_dirtySince.reset();
    m_childDirtySince.reset();
    if (pHost && m_bTimerSet) pHost->KillTimer(kDraftTimerId);
    m_bTimerSet = false;
}

void DraftKeeper::UpdateLock(const std::string& path) {
    if (path == m_strLockedPath || m_strLock.empty()) return;
    m_strLockedPath = path;
    if (path.empty()) {
        ::unlink(m_strLock.c_str());
        return;
    }
    const std::string part = m_strLock + kPartSuffix;
    const std::string bytes = std::string(kLockMagic) + "\n" +
                              ProcessIdentityText(CurrentProcess()) + "\n" + Resolved(path) + "\n";
    const int fd =
        ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const bool bOk = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    if (::close(fd) == 0 && bOk && ::rename(part.c_str(), m_strLock.c_str()) == 0) return;
    ::unlink(part.c_str());
}

void DraftKeeper::RemoveLock() {
    if (!m_strLock.empty()) ::unlink(m_strLock.c_str());
    m_strLockedPath.clear();
}

bool DraftKeeper::IsOpenElsewhere(const std::string& path) const {
    const std::string wanted = Resolved(path);
    for (const std::string& name : Entries(m_strFolder)) {
        const std::string file = m_strFolder + "/" + name;
        if (!StartsWith(name, "lock-") || EndsWith(name, kPartSuffix) || file == m_strLock) {
            continue;
        }
        const auto bytes = ReadSmallFile(file);
        const auto lock = bytes ? ParseLock(*bytes) : std::nullopt;
        if (lock && lock->path == wanted && !(lock->owner == CurrentProcess()) &&
            IsRunning(lock->owner)) {
            return true;
        }
    }
    return false;
}

std::vector<DraftOfEndedInstance> DraftKeeper::DraftsOfEndedInstances() const {
    std::vector<DraftOfEndedInstance> drafts;
    for (const std::string& name : Entries(m_strFolder)) {
        const std::string file = m_strFolder + "/" + name;
        const bool bLock = StartsWith(name, "lock-");
        const bool bDraft = StartsWith(name, "draft-");
        if (!bLock && !bDraft) continue;  // other parts' records
        if (EndsWith(name, kPartSuffix) || bLock) {
            // A half-written record, or the lock record, of an instance that ended is of no use.
            if (!IsRecordOfRunningProcess(name, file)) ::unlink(file.c_str());
            continue;
        }
        if (EndsWith(name, kDamagedSuffix)) continue;
        const auto bytes = ReadSmallFile(file);
        auto text = bytes ? DecodeRecovery(*bytes) : std::nullopt;
        // This process's own draft at start is of a program that ran before in it (tests start
        // the program more than once in one process).
        const bool bOtherRunning = text && text->writer && !(*text->writer == CurrentProcess()) &&
                                   IsRunning(*text->writer);
        if (!text || bOtherRunning) continue;
        drafts.push_back(DraftOfEndedInstance{file, std::move(*text)});
    }
    const std::string old = RecoveryFilePath();
    if (!old.empty()) {
        const auto bytes = ReadSmallFile(old);
        auto text = bytes ? DecodeRecovery(*bytes) : std::nullopt;
        if (text) drafts.push_back(DraftOfEndedInstance{old, std::move(*text)});
    }
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const auto& a, const auto& b) { return a.text.savedAt > b.text.savedAt; });
    return drafts;
}

std::vector<std::string> DraftKeeper::SetAsideUnreadableDrafts() const {
    std::vector<std::string> setAside;
    std::vector<std::string> files;
    for (const std::string& name : Entries(m_strFolder)) {
        if (StartsWith(name, "draft-") && !EndsWith(name, kPartSuffix) &&
            !EndsWith(name, kDamagedSuffix)) {
            files.push_back(m_strFolder + "/" + name);
        }
    }
    if (const std::string old = RecoveryFilePath(); !old.empty()) {
        struct stat info {};
        if (::stat(old.c_str(), &info) == 0) files.push_back(old);
    }
    for (const std::string& file : files) {
        const auto bytes = ReadSmallFile(file);
        if (bytes && DecodeRecovery(*bytes)) continue;
        // Unreadable only because it could not be read now: left for a later start.
        if (!bytes) continue;
        const std::string damaged = file + kDamagedSuffix;
        if (::rename(file.c_str(), damaged.c_str()) == 0) setAside.push_back(damaged);
    }
    return setAside;
}
