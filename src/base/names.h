// The program's names, each in one place.
#pragma once

// The program as its users know it: the caption of its questions, its window titles, its data
// folder.
constexpr const char* kProgramName = "Vestrum";
// The application's title, which the platform's message boxes show and its settings are kept
// under (settings of earlier runs live there, so it stays).
constexpr const char* kApplicationTitle = "Quorvel";
// The organisation the settings are kept under, beside the application's title.
constexpr const char* kSettingsOrganization = "Local AppWizard-Generated Applications";
