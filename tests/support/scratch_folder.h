// A scratch folder for the tests that write files, and whole-file reads and writes.
#pragma once

#include <string>
#include <vector>

// A new folder under /tmp for the life of the object, removed then with all it holds (folders a
// test made read-only included). Empty Path() when it could not be made.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string PathOf(const std::string& name) const { return m_path + "/" + name; }

  private:
    std::string m_path;
};

// Writes the bytes as the whole file (a fatal failure when that fails).
void PutFile(const std::string& path, const std::string& bytes);
// The whole file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);
// Every name in a folder, hidden ones included, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);
