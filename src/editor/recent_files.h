// The recent files: the four files last opened or saved, newest first, kept in the settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/profile.h"

constexpr int kRecentFileSlots = 4;

// The stored list, newest first; empty and repeated entries are left out.
std::vector<std::string> ReadRecentFiles(const IProfile& profile);
// The file goes to the top of the list; the oldest falls off past four.
void NoteRecentFile(IProfile& profile, const std::string& path);
// The file leaves the list.
void ForgetRecentFile(IProfile& profile, const std::string& path);

// The slot of a recent-file command (0 the newest), or none for another command.
std::optional<int> RecentFileSlot(UINT nId);
// The menu text of a slot: "&1 name", the file's name without its folder, its ampersands doubled
// so that they show rather than mark a mnemonic.
std::string RecentFileMenuText(int nSlot, const std::string& path);
