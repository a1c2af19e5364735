// The recent-file list in the settings: keys RecentFile1 (the newest) to RecentFile4 of
// "Main Section".
#include "editor/recent_files.h"

#include <algorithm>

#include "platform/constants.h"

namespace {
constexpr const char* kSection = "Main Section";

std::string KeyOf(int nSlot) {
    return "RecentFile" + std::to_string(nSlot + 1);
}

// Every slot is written, the unused ones as empty strings, so a list that got shorter leaves no
// stale entry behind.
void WriteRecentFiles(IProfile& profile, const std::vector<std::string>& files) {
    for (int i = 0; i < kRecentFileSlots; ++i) {
        const size_t index = static_cast<size_t>(i);
        profile.WriteProfileString(kSection, KeyOf(i), index < files.size() ? files[index] : "");
    }
}
}  // namespace

// Gaps close up, so an index here can differ from the stored slot: with RecentFile1 empty and
// RecentFile2 set, that path comes back at index 0.
std::vector<std::string> ReadRecentFiles(const IProfile& profile) {
    std::vector<std::string> files;
    for (int i = 0; i < kRecentFileSlots; ++i) {
        std::string path = profile.GetProfileString(kSection, KeyOf(i), "");
        // Settings edited by hand may hold gaps or the same file twice.
        if (path.empty() || std::find(files.begin(), files.end(), path) != files.end()) continue;
        files.push_back(std::move(path));
    }
    return files;
}

void NoteRecentFile(IProfile& profile, const std::string& path) {
    if (path.empty()) return;
    std::vector<std::string> files = ReadRecentFiles(profile);
    // Dropping the old entry first makes a known file move to the top instead of appearing twice;
    // the match is exact and case-sensitive.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    // Reading yields at most four paths, so a new one makes five at most and only the last is cut.
    if (files.size() > static_cast<size_t>(kRecentFileSlots)) files.resize(kRecentFileSlots);
    WriteRecentFiles(profile, files);
}

void ForgetRecentFile(IProfile& profile, const std::string& path) {
    std::vector<std::string> files = ReadRecentFiles(profile);
    const auto end = std::remove(files.begin(), files.end(), path);
    // A path that was not listed leaves the settings unwritten.
    if (end == files.end()) return;
    files.erase(end, files.end());
    WriteRecentFiles(profile, files);
}

std::optional<int> RecentFileSlot(UINT nId) {
    // The lower bound is tested first, so the subtraction below gives 0 to 3.
    if (nId < ID_FILE_MRU_FILE1 || nId >= ID_FILE_MRU_FILE1 + kRecentFileSlots) return std::nullopt;
    return static_cast<int>(nId - ID_FILE_MRU_FILE1);
}

std::string RecentFileMenuText(int nSlot, const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string text = "&" + std::to_string(nSlot + 1) + " ";
    // Slot 0 with "/docs/a&b.txt" gives "&1 a&&b.txt".
    for (const char ch : name) {
        if (ch == '&') text += '&';
        text += ch;
    }
    return text;
}
