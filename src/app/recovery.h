// A draft: the unsaved text of a running or ended program, kept so that nothing typed is lost.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "base/process_identity.h"
#include "base/string_list.h"
#include "textfile/text_form.h"

struct RecoveredText {
    std::time_t savedAt = 0;
    std::string path;  // the file the text belonged to, "" when untitled
    // The form its Save writes; none from a file of an older version, which knew no form.
    std::optional<TextForm> form;
    // The program that wrote it; none from the older versions' single recovery file.
    std::optional<ProcessIdentity> writer;
    CStringList lines;  // at least one
    // False when the end was lost: lines holds the lines before the damage.
    bool bWhole = true;
};

// What a draft holds besides its lines.
struct DraftHeader {
    std::time_t savedAt = 0;
    std::string path;
    TextForm form;
    ProcessIdentity writer;
};

// Every line byte for byte, whatever it holds, with the file's path, its form, the time and the
// program that wrote it.
std::string EncodeRecovery(const CStringList& lines, const DraftHeader& header);
// Writes the same bytes to a file descriptor without taking any memory, so that it may run in a
// process just forked from a threaded one; false when a write failed.
bool WriteRecovery(int fd, const CStringList& lines, const DraftHeader& header);
// None when the bytes are no draft or its beginning (up to the count of lines) is damaged; a
// draft cut short or damaged later gives the whole lines before the damage, bWhole false.
std::optional<RecoveredText> DecodeRecovery(const std::string& bytes);

// The single recovery file of the older versions, in the user's data folder ("" when none).
std::string RecoveryFilePath();

// "Recover the unsaved text from 2026-12-18 10:15?"
std::string RecoveryQuestion(std::time_t savedAt);
