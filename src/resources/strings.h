// The string table: command prompts and tooltips, indicator strings, titles, the template string.
#pragma once

#include <string>

#include "base/types.h"

// The string of an id; empty when the table has none.
const std::string& LoadResourceString(UINT nId);

// The tooltip of a command: the part of its string after the line feed ("" when none).
std::string CommandTooltip(UINT nId);

// The version information of the program, as data.
struct VersionInfo {
    int fileVersion[4];
    int productVersion[4];
    const char* fileVersionText;
    const char* productVersionText;
    const char* fileDescription;
    const char* internalName;
    const char* originalFilename;
    const char* productName;
    unsigned language;
    unsigned codePage;
};
const VersionInfo& ProgramVersion();
