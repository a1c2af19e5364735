// A small JSON writer for the scenario player's one-line outputs, and the text conversions they
// need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Builds one line of JSON in the order it is told: ", " between members and elements, ": " after
// a name. Strings are UTF-8; control characters, C1 controls and bytes that are not UTF-8 are
// written as \uXXXX escapes (the last as U+FFFD), so the line is always valid JSON.
class JsonWriter {
  public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    // The name of the next member of the open object.
    JsonWriter& Key(std::string_view name);
    JsonWriter& String(std::string_view utf8);
    JsonWriter& Number(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    const std::string& Text() const { return m_text; }

  private:
    // The separator a value needs after the member or element before it.
    void BeforeValue();
    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);

    std::string m_text;
    std::vector<bool> m_nonEmpty;  // for each open object or array: has it a member yet
    bool m_bAfterKey = false;
};

// Appends one Unicode character to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t ch);

// UTF-16 as UTF-8, surrogate pairs joined; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& units);

// UTF-32 as UTF-16, with surrogate pairs for characters above U+FFFF.
std::u16string Utf32ToUtf16(const std::u32string& chars);

// The text of a Windows-1251 line as UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
