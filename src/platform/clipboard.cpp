// The mapping of the two clipboard formats onto a Unicode desktop clipboard.
#include "platform/clipboard.h"

#include <utility>

#include "base/codepage.h"

namespace {
// Returns the text before its first zero, or a copy of the whole when it has none; the source
// stays unchanged.
template <typename Text>
Text UpToZero(const Text& text) {
    const auto zero = text.find(typename Text::value_type{0});
    return zero == Text::npos ? text : text.substr(0, zero);
}

// The same, cut in place: a big text is not copied.
template <typename Text>
Text CutAtZero(Text text) {
    const auto zero = text.find(typename Text::value_type{0});
    if (zero != Text::npos) text.resize(zero);
    return text;
}

// Looks at the first unit only, so the cost does not grow with the text.
template <typename Text>
bool EmptyUpToZero(const Text& text) {
    return text.empty() || text.front() == typename Text::value_type{0};
}
}  // namespace

void CClipboard::SetText(std::string bytes) {
    ClipboardContents contents;
    // Only the bytes are set; UnicodeTextOf makes the Unicode form from them on demand.
    contents.cp1251 = CutAtZero(std::move(bytes));
    m_system.SetContents(std::move(contents));
}

void CClipboard::SetSharedText(std::shared_ptr<const std::string> bytes) {
    // Shared bytes are const and cannot be cut in place, so a text with a zero inside goes through
    // SetText as a copy. The pointer must not be null.
    if (bytes->find('\0') != std::string::npos) {
        SetText(*bytes);
        return;
    }
    ClipboardContents contents;
    contents.cp1251 = SharedBytes(std::move(bytes));
    m_system.SetContents(std::move(contents));
}

void CClipboard::SetUnicodeText(const std::u16string& units) {
    ClipboardContents contents;
    contents.unicode = UpToZero(units);
    m_system.SetContents(std::move(contents));
}

std::optional<std::u16string> UnicodeTextOf(const ClipboardContents& contents) {
    // Held Unicode wins over the bytes here, while GetText prefers the bytes.
    if (contents.unicode) return contents.unicode;
    if (!contents.cp1251) return std::nullopt;
    return MultiByteToWide1251(contents.cp1251->data(), contents.cp1251->size());
}

std::u16string ToLinuxLineBreaks(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only when an LF follows directly: CR CR LF becomes CR LF, and a lone or final
        // CR stays.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        out += text[i];
    }
    return out;
}

std::u16string FromLinuxLineBreaks(const std::u16string& text) {
    std::u16string out;
    // Leaves room for one added CR per 16 units; a text with shorter lines makes the string grow.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Tests the source, not the output, so LF LF becomes CR LF CR LF while an existing CR LF
        // is left as it is.
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out;
}

bool HoldsText(const ClipboardContents& contents) {
    // When bytes are held they alone decide, even if Unicode text is there too.
    if (contents.cp1251) return !EmptyUpToZero(*contents.cp1251);
    return contents.unicode && !EmptyUpToZero(*contents.unicode);
}

bool CClipboard::OffersText() const {
    if (m_buffer == ClipboardBuffer::Clipboard) return m_system.OffersText();
    // The selection has no query for its formats, so its contents are fetched to answer.
    return HoldsText(m_system.GetSelectionContents());
}

ClipboardContents CClipboard::Contents() const {
    return m_buffer == ClipboardBuffer::Clipboard ? m_system.GetContents()
                                                  : m_system.GetSelectionContents();
}

std::optional<std::string> CClipboard::GetText() const {
    ClipboardContents contents = Contents();
    if (contents.cp1251) return UpToZero(*contents.cp1251);
    if (!contents.unicode) return std::nullopt;
    // Cutting before the conversion keeps units past the zero from being converted.
    const std::u16string units = CutAtZero(std::move(*contents.unicode));
    return WideToMultiByte1251(units.data(), units.size(), nullptr);
}

std::shared_ptr<const std::string> CClipboard::GetSharedText() const {
    ClipboardContents contents = Contents();
    // The clipboard's own string can be shared only if no zero ends the text early; otherwise
    // GetText builds a new one.
    if (contents.cp1251 && contents.cp1251->find('\0') == std::string::npos) {
        return contents.cp1251.Shared();
    }
    std::optional<std::string> text = GetText();
    return text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
}

std::optional<std::u16string> CClipboard::GetUnicodeText() const {
    std::optional<std::u16string> units = UnicodeTextOf(Contents());
    if (!units) return std::nullopt;
    // A zero byte converts to a zero unit, so cutting after the conversion ends the text at the
    // same place.
    return CutAtZero(std::move(*units));
}
