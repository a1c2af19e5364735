// The program's names, each in one place.
#pragma once

// The program as its users know it: the caption of its questions, its window titles, its data
// folder.
constexpr const char* kProgramName = "Vestrum";
// The application's title, which the platform's message boxes show.
constexpr const char* kApplicationTitle = "Quorvel";
// The settings file, under the user's configuration folder.
constexpr const char* kSettingsFile = "Vestrum/Vestrum.conf";
// Where older versions kept the settings; the first start after them moves the file.
constexpr const char* kOldSettingsFolder = "Local AppWizard-Generated Applications";
constexpr const char* kOldSettingsFile = "Local AppWizard-Generated Applications/Quorvel.ini";
