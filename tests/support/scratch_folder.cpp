// The tests' scratch folder and whole-file helpers.
#include "scratch_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Gives a test a folder of its own and moves whole files in and out as byte strings. m_path stays
// empty when the folder cannot be made, and the destructor takes that as nothing to remove, so a
// test checks Path() before it builds names from it.
ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp writes the final name over the six X's in place, so pattern is kept only once it has
    // succeeded.
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (m_path.empty()) return;
    // A folder a test made read-only must be writable again to be removed.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored)) {
        if (entry.is_directory(ignored)) ::chmod(entry.path().c_str(), 0755);
    }
    std::filesystem::remove_all(m_path, ignored);
}

void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT returns from this function alone; the calling test runs on unless it checks
    // for the failure.
    ASSERT_TRUE(out.good()) << path;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order; sorting lets a test compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}
