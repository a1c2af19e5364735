// File access for both backends: whole-file reads, and writes that replace a file atomically.
#pragma once

#include <memory>
#include <string>

#include "base/byte_buffer.h"

// Why a file operation failed.
enum class FileError {
    None,
    CannotOpen,  // missing, not a regular file, no access, a bad path
    DiskFull,    // no space left, quota or file size limit
    Io,          // any other read or write error after the file was opened
    NoMemory,    // the file's bytes found no room in memory
};

// Reads a whole regular file. Open refuses a folder, pipe or device with CannotOpen before
// anything is read, so that opening one never blocks; ReadAll reads to the end of the file,
// however its length changes meanwhile.
class FileReader {
  public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    [[nodiscard]] FileError Open(const std::string& path);
    // bytes changes only when the whole file was read.
    [[nodiscard]] FileError ReadAll(ByteBuffer& bytes);
    // Reads up to n bytes where the last read stopped; *pGot is 0 at the end of the file.
    [[nodiscard]] FileError ReadSome(char* into, size_t n, size_t* pGot);
    // The file's size when it was opened.
    size_t SizeHint() const { return m_nSizeHint; }

  private:
    int m_fd = -1;
    size_t m_nSizeHint = 0;
};

// Writes a file's new content beside it and puts it in the file's place only when all of it is
// written and flushed, so a failed write leaves the old file whole. The replaced file keeps its
// permissions; a symbolic link is followed and the file it names is replaced.
class AtomicFileWriter {
  public:
    AtomicFileWriter() = default;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();  // abandons an uncommitted write

    // Prepares to write path: CannotOpen when the file could not be created or written. A new
    // file gets newFileMode less the umask.
    [[nodiscard]] FileError Open(const std::string& path, unsigned newFileMode = 0666);
    // Appends n bytes, in large blocks.
    [[nodiscard]] FileError Write(const char* data, size_t n);
    // Flushes the new content and puts it in place of the old file; until it returns None the
    // old file is as it was.
    [[nodiscard]] FileError Commit();

  private:
    void Abandon();

    int m_fd = -1;
    std::string m_target;
    std::string m_temp;
    unsigned m_mode = 0;
    // The replaced file's owner, kept when the user may keep it (as root, say); -1: a new file.
    long m_owner = -1;
    long m_group = -1;
    // How much is written, and how much of it the disk was already asked to take.
    unsigned long long m_nWritten = 0;
    unsigned long long m_nFlushStarted = 0;
};
