// The clipboard: the program's two text formats on a desktop clipboard that holds Unicode text.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

// What the desktop's clipboard holds: Unicode text, and the exact Windows-1251 bytes when the
// text was copied as such (offered under the type text/plain;charset=windows-1251).
struct ClipboardContents {
    std::optional<std::u16string> unicode;
    std::optional<std::string> cp1251;
};

// The desktop clipboard as a backend gives it.
class ISystemClipboard {
  public:
    ISystemClipboard() = default;
    ISystemClipboard(const ISystemClipboard&) = delete;
    ISystemClipboard& operator=(const ISystemClipboard&) = delete;
    virtual ~ISystemClipboard() = default;

    virtual void SetContents(const ClipboardContents& contents) = 0;
    virtual ClipboardContents GetContents() const = 0;
};

// CF_TEXT and CF_UNICODETEXT on the desktop clipboard. Texts are zero-terminated: a text ends at
// its first zero, as every program reading the clipboard takes it.
class CClipboard {
  public:
    explicit CClipboard(ISystemClipboard& system) : m_system(system) {}

    // CF_TEXT: the bytes themselves, and the same text as Unicode for other programs.
    void SetText(const std::string& bytes);
    // CF_UNICODETEXT.
    void SetUnicodeText(const std::u16string& units);

    // CF_TEXT: the Windows-1251 bytes when the clipboard has them, else its Unicode text with "?"
    // for what the code page lacks. None when it holds no text.
    std::optional<std::string> GetText() const;
    // CF_UNICODETEXT. None when it holds no text.
    std::optional<std::u16string> GetUnicodeText() const;

  private:
    ISystemClipboard& m_system;
};
