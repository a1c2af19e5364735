// The user's data folder (XDG), where the program keeps what must survive it.
#pragma once

#include <string>

// $XDG_DATA_HOME/Vestrum, or ~/.local/share/Vestrum; created when missing. "" when there is no
// home to put it in.
std::string UserDataFolder();

// UserDataFolder()/drafts, created (mode 0700) when missing: the drafts of unsaved texts, the
// records of the running instances and of saves in progress. "" when there is no data folder.
std::string DraftsFolder();
