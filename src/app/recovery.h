// The recovery file: the unsaved text of a program ended by a signal, for the next start.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "base/string_list.h"
#include "textfile/text_form.h"

struct RecoveredText {
    std::time_t savedAt = 0;
    std::string path;  // the file the text belonged to, "" when untitled
    // The form its Save writes; none from a file of an older version, which knew no form.
    std::optional<TextForm> form;
    CStringList lines;
};

// Every line byte for byte, whatever it holds, with the file's path, its form and the time.
std::string EncodeRecovery(const CStringList& lines, const std::string& path, const TextForm& form,
                           std::time_t savedAt);
// None when the bytes are not a whole recovery file.
std::optional<RecoveredText> DecodeRecovery(const std::string& bytes);

// Where the recovery file lives: the user's data folder ("" when there is none).
std::string RecoveryFilePath();

// "Recover the unsaved text from 2026-12-18 10:15?"
std::string RecoveryQuestion(std::time_t savedAt);
