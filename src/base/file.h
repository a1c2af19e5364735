// File access for both backends: whole-file reads, and writes that replace a file atomically.
#pragma once

#include <memory>
#include <optional>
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

// What tells one state of a file from another: where it lives, and its size and modification
// time. Another program's write changes it; reading it does not.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long mtimeSeconds = 0;
    long mtimeNanoseconds = 0;
    bool operator==(const FileIdentity& other) const;
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// The identity of the file at path (links followed); none when there is no such file.
std::optional<FileIdentity> IdentityOfFile(const std::string& path);

// Why an operation on a file failed, in words for the user ("Permission denied."): the system's
// own English description of an errno value, or kNotRegularFile.
constexpr int kNotRegularFile = -1;
std::string FailureReason(int errorNumber);

// The whole of a small file such as a record or a /proc entry, "" when it cannot be read. Memory
// running out throws: a stream would stop short without a word, and a record or a process's
// start time cut short would make a running instance look ended.
std::string ReadWholeSmallFile(const std::string& path);

// Follows the symbolic links path ends in as the kernel's protected-symlinks rule would: a link
// in a sticky, world-writable folder only when the user owns the link or the link's owner owns
// the folder. Gives the path of the file at the end (which need not exist: a dangling link names
// the file to create), or an errno value: EACCES for a link the rule refuses, ELOOP.
struct ResolvedPath {
    std::string path;
    int errorNumber = 0;
};
ResolvedPath FollowLinks(const std::string& path);

// How a read gives the holes of a sparse file (ranges the file system keeps no data for, which
// read as zeros).
enum class HoleReading {
    AsZeros,    // every byte as it reads
    Shortened,  // a hole of 6 bytes or more as 4 or 5 zero bytes, an even number fewer, so that
                // a text that drops zeros reads the same in every form (UTF-16 units keep their
                // places, and a zero unit stays one): a huge sparse file costs no time or memory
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
    [[nodiscard]] FileError ReadAll(ByteBuffer& bytes, HoleReading holes = HoleReading::AsZeros);
    // Reads up to n bytes where the last read stopped; *pGot is 0 at the end of the file. With
    // holes shortened (and room for 6 bytes), a read that starts in a hole gives its zeros as
    // ReadAll does.
    [[nodiscard]] FileError ReadSome(char* into, size_t n, size_t* pGot,
                                     HoleReading holes = HoleReading::AsZeros);
    // The file's size when it was opened.
    size_t SizeHint() const { return m_nSizeHint; }
    // The opened file's identity, taken when it was opened.
    const FileIdentity& Identity() const { return m_identity; }
    // The errno value of the last failure, or kNotRegularFile.
    int ErrorNumber() const { return m_nErrno; }

  private:
    // Appends what the file holds from the current position on to data, then moves it to bytes.
    FileError ReadToTheEnd(ByteBuffer& data, ByteBuffer& bytes);

    int m_fd = -1;
    size_t m_nSizeHint = 0;
    FileIdentity m_identity;
    int m_nErrno = 0;
};

// How a save puts the new content in place.
enum class SaveMethod {
    Replace,  // written beside, flushed, renamed over the old file
    InPlace,  // the old content copied to a backup first, then the file itself rewritten
};

// Saves a user's file so that it stays what it was: its hard links, owner, group, permissions
// and extended attributes. The new content is written beside the file and renamed over it when
// the new file can be given all of these; otherwise (more links than one, an owner or group the
// user cannot set, attributes that cannot be copied, a folder the user may not write) the file is
// rewritten in place, after its old content was copied to a backup in the drafts folder, which
// goes only once the new content is complete and flushed. Symbolic links are followed as
// FollowLinks follows them. While a save runs, a record of it in the drafts folder names its
// temporary file, so that a start after a crash can remove it (RemoveStaleSaves).
class FileSaver {
  public:
    FileSaver() = default;
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;
    ~FileSaver();  // abandons an uncommitted save, the old content put back

    // Prepares to save path: CannotOpen when the file could not be created or written. A new
    // file gets newFileMode less the umask.
    [[nodiscard]] FileError Open(const std::string& path, unsigned newFileMode = 0666);
    // Appends n bytes, in large blocks.
    [[nodiscard]] FileError Write(const char* data, size_t n);
    // Flushes the new content and puts it in place; until it returns None the old content is
    // whole: in the file, or (a failed save in place) in BackupPath().
    [[nodiscard]] FileError Commit();

    // The errno value of the last failure, or kNotRegularFile.
    int ErrorNumber() const { return m_nErrno; }
    // Where the old content is kept after a save in place failed; "" otherwise.
    const std::string& BackupPath() const { return m_strKeptBackup; }
    SaveMethod Method() const { return m_method; }
    // The saved file's identity after a successful Commit.
    const FileIdentity& Identity() const { return m_identity; }

  private:
    FileError Fail(FileError error, int err);
    FileError OpenInPlace();
    // Gives the temporary file the old file's owner, group and extended attributes; false when
    // one of them cannot be set.
    bool CopyWhatTheFileIs();
    // Writes the backup back over a file saved in place; false when that did not succeed.
    bool PutBackOldContent();
    // What ending a save in place does with its backup once the old content is put back: kept
    // when a message will name it, removed when the old content is whole in the file again
    // (memory ran out, nobody is told where a backup is). One that could not be put back stays.
    enum class BackupRule { KeepForTheMessage, RemoveWhenPutBack };
    void Abandon(BackupRule rule = BackupRule::RemoveWhenPutBack);

    SaveMethod m_method = SaveMethod::Replace;
    std::string m_target;
    int m_fdTarget = -1;  // the old file, open for writing; -1 when it is new
    int m_fdTemp = -1;
    std::string m_temp;
    std::string m_record;  // the save-in-progress record in the drafts folder
    std::string m_backup;
    std::string m_strKeptBackup;
    unsigned m_mode = 0;
    long m_owner = -1;
    long m_group = -1;
    unsigned long long m_nWritten = 0;
    unsigned long long m_nFlushStarted = 0;
    FileIdentity m_identity;
    int m_nErrno = 0;
};

// Removes what saves of instances that no longer run left behind: their temporary files and
// their records (a backup of a save in place stays: it may be the only whole copy of a file).
// Records of running instances are left alone; a process id now used by another process is told
// apart by the start time kept in the record.
void RemoveStaleSaves();
