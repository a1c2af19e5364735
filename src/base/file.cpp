// POSIX file access: refusing what is not a regular file, full reads, atomic replacement.
#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "base/parallel.h"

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

}  // namespace

FileReader::~FileReader() {
    if (m_fd >= 0) ::close(m_fd);
}

FileError FileReader::Open(const std::string& path) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (path.empty()) return FileError::CannotOpen;
    // Non-blocking, so that opening a pipe without a writer returns at once instead of waiting.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FileError::CannotOpen;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileError::CannotOpen;
    }
    m_fd = fd;
    m_nSizeHint = static_cast<size_t>(st.st_size);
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

// The first size bytes of the file in parallel parts; false when some part came short (the
// file shrank meanwhile) or failed: then it is read again from the start, in one thread.
bool ReadInParts(int fd, char* into, size_t size) {
    const size_t readers = PartsFor(size, kBytesPerReader);
    if (readers < 2) return false;
    const size_t part = size / readers;
    std::vector<char> ok(readers, 0);
    RunParts(readers, [&](size_t k) {
        const size_t from = k * part;
        const size_t n = k + 1 == readers ? size - from : part;
        ok[k] = ReadPart(fd, into + from, n, static_cast<off_t>(from)) ? 1 : 0;
    });
    return std::all_of(ok.begin(), ok.end(), [](char good) { return good != 0; });
}

}  // namespace

FileError FileReader::ReadAll(ByteBuffer& bytes) {
    if (m_fd < 0) return FileError::CannotOpen;
    ByteBuffer data;
    // Room for the expected length and one byte more, so that the read which sees the end needs
    // no growth; a file that grew meanwhile makes the buffer grow by half (pages move, not bytes).
    if (!data.Reserve(m_nSizeHint + 1)) return FileError::NoMemory;
    if (ReadInParts(m_fd, data.data(), m_nSizeHint)) {
        data.SetSize(m_nSizeHint);
        if (::lseek(m_fd, static_cast<off_t>(m_nSizeHint), SEEK_SET) < 0) return FileError::Io;
    } else if (::lseek(m_fd, 0, SEEK_SET) < 0) {
        return FileError::Io;
    }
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
            return FileError::Io;
        }
        if (got == 0) break;
        data.SetSize(data.size() + static_cast<size_t>(got));
    }
    bytes = std::move(data);
    return FileError::None;
}

FileError FileReader::ReadSome(char* into, size_t n, size_t* pGot) {
    *pGot = 0;
    if (m_fd < 0) return FileError::CannotOpen;
    for (;;) {
        const ssize_t got = ::read(m_fd, into, n);
        if (got >= 0) {
            *pGot = static_cast<size_t>(got);
            return FileError::None;
        }
        if (errno != EINTR) return FileError::Io;
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

void AtomicFileWriter::Abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

FileError AtomicFileWriter::Open(const std::string& path, unsigned newFileMode) {
    Abandon();
    if (path.empty()) return FileError::CannotOpen;
    m_target = path;
    // Replace the file a link names, not the link.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        m_target = real;
        std::free(real);
    }
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || ::access(m_target.c_str(), W_OK) != 0) {
            return FileError::CannotOpen;
        }
        m_mode = st.st_mode & 07777;
        m_owner = static_cast<long>(st.st_uid);
        m_group = static_cast<long>(st.st_gid);
    } else {
        m_owner = m_group = -1;
        if (errno != ENOENT) return FileError::CannotOpen;
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = newFileMode & ~mask;
    }
    const std::string base = m_target.substr(m_target.rfind('/') + 1);
    // The name is made in its string: once the file exists, nothing needs memory before the
    // writer knows what to remove.
    m_temp = FolderOf(m_target) + "/." + base + ".XXXXXX";
    m_fd = ::mkstemp(m_temp.data());
    m_nWritten = m_nFlushStarted = 0;
    if (m_fd < 0) {
        m_temp.clear();
        return FileError::CannotOpen;
    }
    return FileError::None;
}

FileError AtomicFileWriter::Write(const char* data, size_t n) {
    constexpr size_t kBlock = 1 << 20;
    while (n > 0) {
        const ssize_t put = ::write(m_fd, data, n < kBlock ? n : kBlock);
        if (put < 0) {
            if (errno == EINTR) continue;
            return ErrorOfErrno(errno);
        }
        data += put;
        n -= static_cast<size_t>(put);
        m_nWritten += static_cast<unsigned long long>(put);
    }
#if defined(SYNC_FILE_RANGE_WRITE)
    // The disk starts on each few megabytes while the rest is still being encoded, so that the
    // flush before the file is put in place waits only for the end.
    constexpr unsigned long long kFlushStep = 8 << 20;
    if (m_nWritten - m_nFlushStarted >= kFlushStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_nFlushStarted),
                          static_cast<off_t>(m_nWritten - m_nFlushStarted), SYNC_FILE_RANGE_WRITE);
        m_nFlushStarted = m_nWritten;
    }
#endif
    return FileError::None;
}

FileError AtomicFileWriter::Commit() {
    // Asked for first: once the new file is in place nothing may fail for want of memory.
    const std::string folder = FolderOf(m_target);
    // The new file takes the old one's owner where that is allowed (it is not for other users'
    // files without privileges, and then the writer owns it, as a copy would).
    if (m_owner >= 0) {
        [[maybe_unused]] const int owned =
            ::fchown(m_fd, static_cast<uid_t>(m_owner), static_cast<gid_t>(m_group));
    }
    if (::fchmod(m_fd, static_cast<mode_t>(m_mode)) != 0 || ::fsync(m_fd) != 0) {
        const FileError error = ErrorOfErrno(errno);
        Abandon();
        return error;
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0 || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const FileError error = ErrorOfErrno(errno);
        Abandon();
        return error;
    }
    m_temp.clear();
    // Make the new name itself durable. The new content is in place whatever this gives: a
    // folder that cannot be flushed (some file systems refuse) changes nothing of that.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileError::None;
}
