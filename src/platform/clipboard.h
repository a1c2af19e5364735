// The clipboard: the program's two text formats on a desktop clipboard that holds Unicode text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_UNICODETEXT = 13;

// Bytes held once, shared by whoever holds them (the clipboard, the journal): a copied or cut
// text is not copied again on its way. Read as an optional string is.
class SharedBytes {
  public:
    SharedBytes() = default;
    // Implicit, as assigning a string to an optional one is.
    SharedBytes(std::string bytes)  // NOLINT(google-explicit-constructor)
        : m_bytes(std::make_shared<const std::string>(std::move(bytes))) {}
    SharedBytes(const char* bytes)  // NOLINT(google-explicit-constructor)
        : SharedBytes(std::string(bytes)) {}
    explicit SharedBytes(std::shared_ptr<const std::string> bytes) : m_bytes(std::move(bytes)) {}

    explicit operator bool() const { return m_bytes != nullptr; }
    const std::string& operator*() const { return *m_bytes; }
    const std::string* operator->() const { return m_bytes.get(); }
    const std::shared_ptr<const std::string>& Shared() const { return m_bytes; }

  private:
    std::shared_ptr<const std::string> m_bytes;
};

// What the desktop's clipboard holds: Unicode text, and the exact Windows-1251 bytes when the
// text was copied as such (offered under the type text/plain;charset=windows-1251). The bytes
// alone stand for their Unicode text too, which is then made only when it is read.
struct ClipboardContents {
    std::optional<std::u16string> unicode;
    SharedBytes cp1251;
};

// A window whose selection the desktop offers to other programs (the X11 PRIMARY selection):
// its text is taken only when some program asks for it.
class ISelectionSource {
  public:
    ISelectionSource() = default;
    ISelectionSource(const ISelectionSource&) = delete;
    ISelectionSource& operator=(const ISelectionSource&) = delete;
    virtual ~ISelectionSource() = default;

    // The selection now, in both forms; nothing when there is none.
    virtual ClipboardContents SelectionContents() = 0;
};

// The desktop clipboard as a backend gives it, with the selection that a middle click pastes.
class ISystemClipboard {
  public:
    ISystemClipboard() = default;
    ISystemClipboard(const ISystemClipboard&) = delete;
    ISystemClipboard& operator=(const ISystemClipboard&) = delete;
    virtual ~ISystemClipboard() = default;

    // The contents move in: a copied text is held once, not copied again on the way.
    virtual void SetContents(ClipboardContents contents) = 0;
    virtual ClipboardContents GetContents() const = 0;
    // Whether the clipboard offers text, found by asking which formats it offers, never by
    // taking the text (which may be huge, or never come); false when its owner does not answer
    // in time.
    virtual bool OffersText() const = 0;

    // Makes the source's selection the desktop's selection (it must outlive the offer); null
    // withdraws this program's offer, leaving another program's selection alone.
    virtual void OfferSelection(ISelectionSource* pSource) = 0;
    // The desktop's selection, whichever program holds it.
    virtual ClipboardContents GetSelectionContents() const = 0;
};

// The Linux desktop separates lines with LF; the program's texts use CR LF. Text handed to other
// programs has each CR LF as LF; text taken from them has each lone LF as CR LF, so that a blank
// line (LF LF) stays a blank line.
std::u16string ToLinuxLineBreaks(const std::u16string& text);
std::u16string FromLinuxLineBreaks(const std::u16string& text);

// Whether contents hold a text that is not empty (up to its first zero).
bool HoldsText(const ClipboardContents& contents);
// The Unicode text of contents: as held, or made from the Windows-1251 bytes held alone.
std::optional<std::u16string> UnicodeTextOf(const ClipboardContents& contents);

// Which of the desktop's two texts a CClipboard reads.
enum class ClipboardBuffer {
    Clipboard,  // what Copy and Paste use
    Selection,  // the selected text a middle click pastes
};

// CF_TEXT and CF_UNICODETEXT on the desktop clipboard. Texts are zero-terminated: a text ends at
// its first zero, as every program reading the clipboard takes it.
class CClipboard {
  public:
    explicit CClipboard(ISystemClipboard& system,
                        ClipboardBuffer buffer = ClipboardBuffer::Clipboard)
        : m_system(system), m_buffer(buffer) {}

    // Writing always goes to the clipboard. CF_TEXT: the bytes themselves, and the same text as
    // Unicode for other programs.
    void SetText(std::string bytes);
    // The same for bytes shared with the caller, which are then not copied (unless they hold a
    // zero, where the text ends).
    void SetSharedText(std::shared_ptr<const std::string> bytes);
    // CF_UNICODETEXT.
    void SetUnicodeText(const std::u16string& units);

    // CF_TEXT: the Windows-1251 bytes when the clipboard has them, else its Unicode text with "?"
    // for what the code page lacks. None when it holds no text.
    std::optional<std::string> GetText() const;
    // The same, shared with the clipboard where it holds the bytes as they are.
    std::shared_ptr<const std::string> GetSharedText() const;
    // CF_UNICODETEXT. None when it holds no text.
    std::optional<std::u16string> GetUnicodeText() const;
    // Whether the clipboard offers text, without taking it (see ISystemClipboard::OffersText).
    bool OffersText() const;

  private:
    ClipboardContents Contents() const;

    ISystemClipboard& m_system;
    ClipboardBuffer m_buffer;
};
