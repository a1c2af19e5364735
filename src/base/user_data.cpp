// The data folder by the XDG rule.
#include "base/user_data.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "base/names.h"

namespace {
// Finds the user's data folder from the environment and creates it on request, returning an empty
// string on failure.
bool MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        // Parents come first, since mkdir makes one level: "/a/b" gives "/a", then "/a/b".
        // Starting at 1 skips the root slash.
        if (at == path.size() || path[at] == '/') {
            const std::string part = path.substr(0, at);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}
}  // namespace

std::string UserDataFolder() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        return std::string();
    }
    const std::string folder = base + "/" + kProgramName;
    return MakeFolders(folder) ? folder : std::string();
}

std::string DraftsFolder() {
    const std::string data = UserDataFolder();
    if (data.empty()) return std::string();
    const std::string folder = data + "/drafts";
    return MakeFolders(folder) ? folder : std::string();
}
