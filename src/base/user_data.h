// The user's data folder (XDG), where the program keeps what must survive it.
#pragma once

#include <string>

// $XDG_DATA_HOME/Vestrum, or ~/.local/share/Vestrum; created when missing. "" when there is no
// home to put it in.
std::string UserDataFolder();
