// Small JSON output helpers for the scenario player's one-line dumps.
#pragma once

#include <string>

// Appends s, UTF-8, as a JSON string; control and C1 characters are escaped as \uXXXX.
void AppendJsonString(std::string& out, const std::string& utf8);

// Appends one Unicode character to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t ch);

// The text of a Windows-1251 line as UTF-8.
std::string Cp1251ToUtf8(const std::string& bytes);
