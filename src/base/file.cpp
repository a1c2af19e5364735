// POSIX file access: refusing what is not a regular file, full reads, atomic replacement.
#include "base/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <vector>

#include "base/parallel.h"
#include "base/process_identity.h"
#include "base/user_data.h"

namespace {

FileError ErrorOfErrno(int err) {
    return err == ENOSPC || err == EDQUOT || err == EFBIG ? FileError::DiskFull : FileError::Io;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

FileIdentity IdentityOfStat(const struct stat& st) {
    FileIdentity identity;
    identity.device = static_cast<unsigned long long>(st.st_dev);
    identity.inode = static_cast<unsigned long long>(st.st_ino);
    identity.size = static_cast<long long>(st.st_size);
    identity.mtimeSeconds = static_cast<long long>(st.st_mtim.tv_sec);
    identity.mtimeNanoseconds = static_cast<long>(st.st_mtim.tv_nsec);
    return identity;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           mtimeSeconds == other.mtimeSeconds && mtimeNanoseconds == other.mtimeNanoseconds;
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return IdentityOfStat(st);
}

std::string FailureReason(int errorNumber) {
    if (errorNumber == 0) return std::string();
    if (errorNumber == kNotRegularFile) return "Not a regular file.";
    // The system's description in English, whatever the user's language: the message around it
    // is English too.
    const char* text = ::strerrordesc_np(errorNumber);
    return std::string(text ? text : "Unknown error") + ".";
}

std::string ReadWholeSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string();
    std::string bytes;
    char block[4096];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        try {
            bytes.append(block, static_cast<size_t>(got));
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    ::close(fd);
    return bytes;
}

ResolvedPath FollowLinks(const std::string& path) {
    ResolvedPath resolved{path, 0};
    if (path.empty()) {
        resolved.errorNumber = ENOENT;
        return resolved;
    }
    // As many links as the kernel follows in one path.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(resolved.path.c_str(), &st) != 0) {
            // A missing file is the one to create; any other failure shows when it is opened.
            return resolved;
        }
        if (!S_ISLNK(st.st_mode)) return resolved;
        const std::string folder = FolderOf(resolved.path);
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 &&
            (dir.st_mode & S_IWOTH) != 0 && st.st_uid != ::geteuid() && st.st_uid != dir.st_uid) {
            // Anybody may plant a link in /tmp: it is followed only when it is the user's own
            // or the folder owner's.
            resolved.errorNumber = EACCES;
            return resolved;
        }
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(resolved.path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            resolved.errorNumber = n < 0 ? errno : ENAMETOOLONG;
            return resolved;
        }
        target.resize(static_cast<size_t>(n));
        resolved.path = !target.empty() && target[0] == '/' ? target : folder + "/" + target;
    }
    resolved.errorNumber = ELOOP;
    return resolved;
}

FileReader::~FileReader() {
    if (m_fd >= 0) ::close(m_fd);
}

FileError FileReader::Open(const std::string& path) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_nErrno = 0;
    if (path.empty()) {
        m_nErrno = ENOENT;
        return FileError::CannotOpen;
    }
    const ResolvedPath resolved = FollowLinks(path);
    if (resolved.errorNumber != 0) {
        m_nErrno = resolved.errorNumber;
        return FileError::CannotOpen;
    }
    // Non-blocking, so that opening a pipe without a writer returns at once instead of waiting.
    const int fd = ::open(resolved.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_nErrno = errno;
        return FileError::CannotOpen;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_nErrno = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        ::close(fd);
        return FileError::CannotOpen;
    }
    m_fd = fd;
    m_nSizeHint = static_cast<size_t>(st.st_size);
    m_identity = IdentityOfStat(st);
    return FileError::None;
}

namespace {

// A big file is read by several threads at once, each into its own part of the buffer: the
// kernel's copying and the first touch of fresh memory then run on several cores.
constexpr size_t kBytesPerReader = size_t{16} << 20;

// Reads [at, at + n) of the file into into; false when the file ended before or failed.
bool ReadPart(int fd, char* into, size_t n, off_t at) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, into, n, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        n -= static_cast<size_t>(got);
        at += static_cast<off_t>(got);
    }
    return true;
}

// size bytes of the file from at in parallel parts; false when some part came short (the file
// shrank meanwhile) or failed, or the bytes are too few for parts: then they are read again in
// one thread.
bool ReadInParts(int fd, char* into, size_t size, off_t at) {
    const size_t readers = PartsFor(size, kBytesPerReader);
    if (readers < 2) return false;
    const size_t part = size / readers;
    std::vector<char> ok(readers, 0);
    RunParts(readers, [&](size_t k) {
        const size_t from = k * part;
        const size_t n = k + 1 == readers ? size - from : part;
        ok[k] = ReadPart(fd, into + from, n, at + static_cast<off_t>(from)) ? 1 : 0;
    });
    return std::all_of(ok.begin(), ok.end(), [](char good) { return good != 0; });
}

// A range of the file that holds data; between ranges are holes, which read as zeros.
struct DataRange {
    off_t from;
    off_t to;
};

// The ranges of [0, size) the file holds data for, in order; the whole as one range where the
// file system cannot tell.
std::vector<DataRange> DataRangesOf(int fd, off_t size) {
    std::vector<DataRange> ranges;
    for (off_t at = 0; at < size;) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) break;  // nothing but a hole from here on
            return {DataRange{0, size}};
        }
        if (data >= size) break;
        const off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole <= data) return {DataRange{0, size}};
        ranges.push_back(DataRange{data, std::min(hole, size)});
        at = hole;
    }
    return ranges;
}

// A file's state as its change time tells it: whether it may be changing now, and what a later
// look must find for nothing to have changed in between.
struct StillnessMark {
    off_t size = 0;
    struct timespec changed {};
    bool bStill = false;  // changed before the clock's current tick
};

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The kernel stamps a change with the coarse clock's tick, so a change time older than the tick
// read before the look means every later change gives a different time. A file changed in the
// current tick (being written now) is never taken as still.
std::optional<StillnessMark> LookAtStillness(int fd) {
    struct timespec now {};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    StillnessMark mark;
    mark.size = st.st_size;
    mark.changed = st.st_ctim;
    mark.bStill = st.st_ctim.tv_sec < now.tv_sec ||
                  (st.st_ctim.tv_sec == now.tv_sec && st.st_ctim.tv_nsec < now.tv_nsec);
    return mark;
}

// Whether the file is as it was at a still mark: neither its size nor its change time moved.
bool StillSince(int fd, const StillnessMark& mark) {
    struct stat st {};
    return mark.bStill && ::fstat(fd, &st) == 0 && st.st_size == mark.size &&
           SameTime(st.st_ctim, mark.changed);
}

// What a hole of n bytes leaves: 4 or 5 zero bytes for one of 6 or more, an even number fewer,
// so that every unit of a UTF-16 reading keeps its place and a zero unit stays.
size_t ZerosLeftOfHole(size_t n) {
    return n < 6 ? n : 4 + n % 2;
}

// The length of [0, size) of the file with its holes shortened.
size_t ShortenedSize(const std::vector<DataRange>& ranges, off_t size) {
    size_t n = 0;
    off_t at = 0;
    for (const DataRange& range : ranges) {
        n += ZerosLeftOfHole(static_cast<size_t>(range.from - at)) +
             static_cast<size_t>(range.to - range.from);
        at = range.to;
    }
    return n + ZerosLeftOfHole(static_cast<size_t>(size - at));
}

// [0, size) of the file with its holes shortened, into into, which has room for what
// ShortenedSize gives; false when a range came short (the file shrank) or failed.
bool ReadShortened(int fd, const std::vector<DataRange>& ranges, off_t size, char* into) {
    off_t at = 0;
    const auto hole = [&into](size_t n) {
        const size_t zeros = ZerosLeftOfHole(n);
        std::memset(into, 0, zeros);
        into += zeros;
    };
    for (const DataRange& range : ranges) {
        hole(static_cast<size_t>(range.from - at));
        const auto n = static_cast<size_t>(range.to - range.from);
        if (!ReadInParts(fd, into, n, range.from) && !ReadPart(fd, into, n, range.from)) {
            return false;
        }
        into += n;
        at = range.to;
    }
    hole(static_cast<size_t>(size - at));
    return true;
}

}  // namespace

FileError FileReader::ReadAll(ByteBuffer& bytes, HoleReading holes) {
    if (m_fd < 0) return FileError::CannotOpen;
    ByteBuffer data;
    // Holes are shortened only in a file that stays still while it is read: in one being written,
    // an end that moved looks like a hole, and shortening it would move the bytes after it.
    const std::optional<StillnessMark> mark =
        holes == HoleReading::Shortened ? LookAtStillness(m_fd) : std::nullopt;
    if (mark && mark->bStill) {
        // The size now: past a file's end is no hole.
        const off_t size = mark->size;
        const std::vector<DataRange> ranges = DataRangesOf(m_fd, size);
        if (ranges.size() != 1 || ranges[0].from != 0 || ranges[0].to != size) {
            const size_t n = ShortenedSize(ranges, size);
            if (!data.Reserve(n + 1)) return FileError::NoMemory;
            if (ReadShortened(m_fd, ranges, size, data.data()) && StillSince(m_fd, *mark)) {
                data.SetSize(n);
                if (::lseek(m_fd, size, SEEK_SET) < 0) {
                    m_nErrno = errno;
                    return FileError::Io;
                }
                return ReadToTheEnd(data, bytes);
            }
            // Changed while it was read: read whole, as any other file.
        }
    }
    // Room for the expected length and one byte more, so that the read which sees the end needs
    // no growth; a file that grew meanwhile makes the buffer grow by half (pages move, not bytes).
    if (!data.Reserve(m_nSizeHint + 1)) return FileError::NoMemory;
    if (ReadInParts(m_fd, data.data(), m_nSizeHint, 0)) {
        data.SetSize(m_nSizeHint);
        if (::lseek(m_fd, static_cast<off_t>(m_nSizeHint), SEEK_SET) < 0) {
            m_nErrno = errno;
            return FileError::Io;
        }
    } else if (::lseek(m_fd, 0, SEEK_SET) < 0) {
        m_nErrno = errno;
        return FileError::Io;
    }
    return ReadToTheEnd(data, bytes);
}

FileError FileReader::ReadToTheEnd(ByteBuffer& data, ByteBuffer& bytes) {
    // On to the end in this thread: all of a small file, what a big one gained meanwhile.
    for (;;) {
        if (data.size() == data.capacity()) {
            constexpr size_t kBlock = 1 << 20;
            if (!data.Reserve(data.capacity() + std::max(kBlock, data.capacity() / 2))) {
                return FileError::NoMemory;
            }
        }
        const ssize_t got = ::read(m_fd, data.data() + data.size(), data.capacity() - data.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            m_nErrno = errno;
            return FileError::Io;
        }
        if (got == 0) break;
        data.SetSize(data.size() + static_cast<size_t>(got));
    }
    bytes = std::move(data);
    return FileError::None;
}

FileError FileReader::ReadSome(char* into, size_t n, size_t* pGot, HoleReading holes) {
    *pGot = 0;
    if (m_fd < 0) return FileError::CannotOpen;
    const off_t at = holes == HoleReading::Shortened && n >= 6 ? ::lseek(m_fd, 0, SEEK_CUR) : -1;
    // As in ReadAll: a hole is skipped only when the file stood still while it was found.
    const std::optional<StillnessMark> mark = at >= 0 ? LookAtStillness(m_fd) : std::nullopt;
    if (mark && mark->bStill && at < mark->size) {
        off_t data = ::lseek(m_fd, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) data = mark->size;  // a hole to the end
        if (data > at && StillSince(m_fd, *mark)) {
            // In a hole: its few zeros, and on past it.
            const size_t zeros = ZerosLeftOfHole(static_cast<size_t>(data - at));
            std::memset(into, 0, zeros);
            if (::lseek(m_fd, data, SEEK_SET) != data) {
                m_nErrno = errno;
                return FileError::Io;
            }
            *pGot = zeros;
            return FileError::None;
        }
        // Data, read no further than the next hole, which the next read then shortens.
        const off_t hole = data == at ? ::lseek(m_fd, at, SEEK_HOLE) : -1;
        if (::lseek(m_fd, at, SEEK_SET) != at) {
            m_nErrno = errno;
            return FileError::Io;
        }
        if (hole > at) n = std::min(n, static_cast<size_t>(hole - at));
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, into, n);
        if (got >= 0) {
            *pGot = static_cast<size_t>(got);
            return FileError::None;
        }
        if (errno != EINTR) {
            m_nErrno = errno;
            return FileError::Io;
        }
    }
}

namespace {

constexpr const char* kRecordMagic = "vestrum-save";
constexpr const char* kTempKind = "temp";
constexpr const char* kBackupKind = "backup";

// Numbers the records, backups and temporary files of this process's saves.
std::atomic<unsigned> g_nextSave{0};

// A record's fields, separated by zero bytes: a path may hold any other byte.
std::string EncodeRecord(const std::string& kind, const std::string& file,
                         const std::string& target) {
    std::string record;
    for (const std::string& field :
         {std::string(kRecordMagic), ProcessIdentityText(CurrentProcess()), kind, file, target}) {
        record += field;
        record += '\0';
    }
    return record;
}

std::vector<std::string> DecodeRecord(const std::string& bytes) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (size_t end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) {
        fields.push_back(bytes.substr(at, end - at));
    }
    return fields;
}

// Writes a new file in the drafts folder that only the user may read; false when it could not.
bool WritePrivateFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool bWritten = true;
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            bWritten = false;
            break;
        }
        at += static_cast<size_t>(put);
    }
    if (::close(fd) != 0) bWritten = false;
    if (!bWritten) ::unlink(path.c_str());
    return bWritten;
}

// Writes all n bytes at the descriptor's position; an errno value, or 0.
int WriteAll(int fd, const char* data, size_t n) {
    constexpr size_t kBlock = 1 << 20;
    while (n > 0) {
        const ssize_t put = ::write(fd, data, n < kBlock ? n : kBlock);
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += put;
        n -= static_cast<size_t>(put);
    }
    return 0;
}

// Copies the whole of from (from its start) to to's current position; an errno value, or 0. It
// takes no memory: it also puts old content back while memory has run out.
int CopyContent(int from, int to) {
    char block[1 << 17];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, block, sizeof block, at);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        if (const int err = WriteAll(to, block, static_cast<size_t>(got))) return err;
        at += got;
    }
}

}  // namespace

FileSaver::~FileSaver() {
    Abandon();
}

FileError FileSaver::Fail(FileError error, int err) {
    m_nErrno = err;
    Abandon(BackupRule::KeepForTheMessage);
    return error;
}

void FileSaver::Abandon(BackupRule rule) {
    if (m_fdTemp >= 0) ::close(m_fdTemp);
    m_fdTemp = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    if (m_method == SaveMethod::InPlace && !m_backup.empty()) {
        // Nothing of the file was touched yet: the backup is not needed.
        if (m_nWritten > 0 && (!PutBackOldContent() || rule == BackupRule::KeepForTheMessage)) {
            m_strKeptBackup.swap(m_backup);
        } else {
            ::unlink(m_backup.c_str());
        }
    }
    m_backup.clear();
    if (m_fdTarget >= 0) ::close(m_fdTarget);
    m_fdTarget = -1;
    if (!m_record.empty()) ::unlink(m_record.c_str());
    m_record.clear();
}

bool FileSaver::PutBackOldContent() {
    // Best effort: the backup keeps the old content whatever happens here, and the user is told
    // where it is. Nothing here needs memory (it runs on the way out of a failed allocation).
    const int from = ::open(m_backup.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat st {};
    const bool bPutBack = ::fstat(from, &st) == 0 && ::lseek(m_fdTarget, 0, SEEK_SET) == 0 &&
                          CopyContent(from, m_fdTarget) == 0 &&
                          ::ftruncate(m_fdTarget, st.st_size) == 0 && ::fsync(m_fdTarget) == 0;
    ::close(from);
    return bPutBack;
}

FileError FileSaver::Open(const std::string& path, unsigned newFileMode) {
    Abandon();
    m_nErrno = 0;
    m_strKeptBackup.clear();
    m_method = SaveMethod::Replace;
    m_nWritten = m_nFlushStarted = 0;
    if (path.empty()) return Fail(FileError::CannotOpen, ENOENT);
    const ResolvedPath resolved = FollowLinks(path);
    if (resolved.errorNumber != 0) return Fail(FileError::CannotOpen, resolved.errorNumber);
    m_target = resolved.path;

    // The old file, open for writing: that the user may write it is tested here, and a save in
    // place needs it. Non-blocking: a pipe must not hold the program.
    m_fdTarget = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (m_fdTarget >= 0) {
        if (::fstat(m_fdTarget, &st) != 0) return Fail(FileError::CannotOpen, errno);
        if (!S_ISREG(st.st_mode)) return Fail(FileError::CannotOpen, kNotRegularFile);
        m_mode = st.st_mode & 07777;
        m_owner = static_cast<long>(st.st_uid);
        m_group = static_cast<long>(st.st_gid);
    } else {
        if (errno != ENOENT) return Fail(FileError::CannotOpen, errno);
        m_owner = m_group = -1;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = newFileMode & ~mask;
    }
    const bool bExists = m_fdTarget >= 0;
    // A rename would give the other names of the file the old content.
    if (bExists && st.st_nlink > 1) return OpenInPlace();

    // The temporary file's name says whose it is; the record comes first, so that no temporary
    // file exists that a later start could not find.
    const std::string folder = FolderOf(m_target);
    const std::string base = m_target.substr(m_target.rfind('/') + 1).substr(0, 180);
    const std::string drafts = DraftsFolder();
    const std::string pid = std::to_string(static_cast<long>(::getpid()));
    for (int tries = 0; tries < 100 && m_fdTemp < 0; ++tries) {
        const std::string n = std::to_string(g_nextSave++);
        m_temp = folder + "/." + base + ".vestrum-" + pid + "-" + n;
        m_record.clear();
        if (!drafts.empty()) {
            // Named before it exists, so that nothing needs memory between its making and the
            // saver's knowing what to remove. Without a record the save still goes on: only a
            // crash's leftover would stay.
            m_record = drafts + "/save-" + pid + "-" + n;
            if (!WritePrivateFile(m_record, EncodeRecord(kTempKind, m_temp, m_target))) {
                m_record.clear();
            }
        }
        m_fdTemp = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_fdTemp >= 0) break;
        const int err = errno;
        m_temp.clear();
        if (!m_record.empty()) ::unlink(m_record.c_str());
        m_record.clear();
        if (err == EEXIST) continue;
        // A folder the user may not write: the file itself may still be written.
        if (bExists) return OpenInPlace();
        return Fail(FileError::CannotOpen, err);
    }
    if (m_fdTemp < 0) return Fail(FileError::CannotOpen, EEXIST);
    if (bExists && !CopyWhatTheFileIs()) {
        ::close(m_fdTemp);
        m_fdTemp = -1;
        ::unlink(m_temp.c_str());
        m_temp.clear();
        if (!m_record.empty()) ::unlink(m_record.c_str());
        m_record.clear();
        return OpenInPlace();
    }
    return FileError::None;
}

bool FileSaver::CopyWhatTheFileIs() {
    struct stat st {};
    if (::fstat(m_fdTemp, &st) != 0) return false;
    if ((static_cast<long>(st.st_uid) != m_owner || static_cast<long>(st.st_gid) != m_group) &&
        ::fchown(m_fdTemp, static_cast<uid_t>(m_owner), static_cast<gid_t>(m_group)) != 0) {
        return false;
    }
    const ssize_t nNames = ::flistxattr(m_fdTarget, nullptr, 0);
    if (nNames < 0) return errno == ENOTSUP;
    std::string names(static_cast<size_t>(nNames), '\0');
    const ssize_t got = ::flistxattr(m_fdTarget, names.data(), names.size());
    if (got < 0) return false;
    names.resize(static_cast<size_t>(got));
    for (size_t at = 0; at < names.size();) {
        const std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        const ssize_t nValue = ::fgetxattr(m_fdTarget, name.c_str(), nullptr, 0);
        if (nValue < 0) return false;
        std::string value(static_cast<size_t>(nValue), '\0');
        const ssize_t nRead = ::fgetxattr(m_fdTarget, name.c_str(), value.data(), value.size());
        if (nRead < 0 ||
            ::fsetxattr(m_fdTemp, name.c_str(), value.data(), static_cast<size_t>(nRead), 0) != 0) {
            return false;
        }
    }
    return true;
}

FileError FileSaver::OpenInPlace() {
    m_method = SaveMethod::InPlace;
    const std::string drafts = DraftsFolder();
    if (drafts.empty()) return Fail(FileError::CannotOpen, ENOENT);
    const std::string pid = std::to_string(static_cast<long>(::getpid()));
    const std::string n = std::to_string(g_nextSave++);
    // Both named before they exist, as in Open.
    m_backup = drafts + "/backup-" + pid + "-" + n;
    m_record = drafts + "/save-" + pid + "-" + n;
    if (!WritePrivateFile(m_record, EncodeRecord(kBackupKind, m_backup, m_target))) {
        m_record.clear();
        m_backup.clear();
        return Fail(FileError::CannotOpen, errno != 0 ? errno : EIO);
    }
    // The old content, flushed to the backup before the first byte of the file changes.
    const int from = ::open(m_target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (from < 0) return Fail(FileError::CannotOpen, errno);
    const int to = ::open(m_backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        const int err = errno;
        ::close(from);
        m_backup.clear();  // somebody else's file, if it exists
        return Fail(FileError::CannotOpen, err);
    }
    int err = CopyContent(from, to);
    if (err == 0 && ::fsync(to) != 0) err = errno;
    ::close(from);
    if (::close(to) != 0 && err == 0) err = errno;
    if (err != 0) return Fail(ErrorOfErrno(err), err);
    if (::lseek(m_fdTarget, 0, SEEK_SET) != 0) return Fail(FileError::Io, errno);
    return FileError::None;
}

FileError FileSaver::Write(const char* data, size_t n) {
    const int fd = m_method == SaveMethod::Replace ? m_fdTemp : m_fdTarget;
    if (fd < 0) return FileError::CannotOpen;
    m_nWritten += n;  // counted first: a failure part way has touched the file
    if (const int err = WriteAll(fd, data, n)) {
        const FileError error = ErrorOfErrno(err);
        return Fail(error, err);
    }
#if defined(SYNC_FILE_RANGE_WRITE)
    // The disk starts on each few megabytes while the rest is still being encoded, so that the
    // flush at the end waits only for the end.
    constexpr unsigned long long kFlushStep = 8 << 20;
    if (m_nWritten - m_nFlushStarted >= kFlushStep) {
        ::sync_file_range(fd, static_cast<off_t>(m_nFlushStarted),
                          static_cast<off_t>(m_nWritten - m_nFlushStarted), SYNC_FILE_RANGE_WRITE);
        m_nFlushStarted = m_nWritten;
    }
#endif
    return FileError::None;
}

FileError FileSaver::Commit() {
    struct stat st {};
    if (m_method == SaveMethod::InPlace) {
        if (m_fdTarget < 0) return FileError::CannotOpen;
        if (::ftruncate(m_fdTarget, static_cast<off_t>(m_nWritten)) != 0 ||
            ::fsync(m_fdTarget) != 0 || ::fstat(m_fdTarget, &st) != 0) {
            // Something of the file may have changed even with nothing written: the size.
            if (m_nWritten == 0) m_nWritten = 1;
            return Fail(ErrorOfErrno(errno), errno);
        }
        m_identity = IdentityOfStat(st);
        const int closed = ::close(m_fdTarget);
        m_fdTarget = -1;
        if (closed != 0) return Fail(ErrorOfErrno(errno), errno);
        // The new content is complete and on the disk: the old one may go.
        ::unlink(m_backup.c_str());
        m_backup.clear();
        Abandon();
        return FileError::None;
    }
    if (m_fdTemp < 0) return FileError::CannotOpen;
    // Asked for first: once the new file is in place nothing may fail for want of memory.
    const std::string folder = FolderOf(m_target);
    if (::fchmod(m_fdTemp, static_cast<mode_t>(m_mode)) != 0 || ::fsync(m_fdTemp) != 0 ||
        ::fstat(m_fdTemp, &st) != 0) {
        return Fail(ErrorOfErrno(errno), errno);
    }
    m_identity = IdentityOfStat(st);
    const int closed = ::close(m_fdTemp);
    m_fdTemp = -1;
    if (closed != 0 || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        return Fail(ErrorOfErrno(errno), errno);
    }
    m_temp.clear();
    // Make the new name itself durable. The new content is in place whatever this gives.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    Abandon();
    return FileError::None;
}

void RemoveStaleSaves() {
    const std::string drafts = DraftsFolder();
    if (drafts.empty()) return;
    std::vector<std::string> records;
    {
        // Closed however the listing ends: memory running out throws from within it.
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(drafts.c_str()), ::closedir);
        if (!dir) return;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (std::strncmp(entry->d_name, "save-", 5) == 0) records.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : records) {
        const std::string record = drafts + "/" + name;
        const std::vector<std::string> fields = DecodeRecord(ReadWholeSmallFile(record));
        // magic, the process, kind, file, target
        if (fields.size() < 5 || fields[0] != kRecordMagic) continue;
        const auto owner = ParseProcessIdentity(fields[1]);
        // A record whose process cannot be read is damaged: no process keeps it.
        if (owner && IsRunning(*owner)) continue;
        if (owner && fields[2] == kTempKind) {
            // Only a file of the name such a save gives, never what a damaged record may name.
            const std::string& temp = fields[3];
            const std::string tail = ".vestrum-" + std::to_string(owner->pid) + "-";
            struct stat st {};
            if (temp.find(tail, temp.rfind('/') + 1) != std::string::npos &&
                ::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                ::unlink(temp.c_str());
            }
        }
        ::unlink(record.c_str());
    }
}
