// The mapping of the two clipboard formats onto a Unicode desktop clipboard.
#include "platform/clipboard.h"

#include "base/codepage.h"

namespace {
template <typename Text>
Text UpToZero(const Text& text) {
    const auto zero = text.find(typename Text::value_type{0});
    return zero == Text::npos ? text : text.substr(0, zero);
}
}  // namespace

void CClipboard::SetText(const std::string& bytes) {
    ClipboardContents contents;
    contents.cp1251 = UpToZero(bytes);
    contents.unicode = MultiByteToWide1251(contents.cp1251->data(), contents.cp1251->size());
    m_system.SetContents(contents);
}

void CClipboard::SetUnicodeText(const std::u16string& units) {
    ClipboardContents contents;
    contents.unicode = UpToZero(units);
    m_system.SetContents(contents);
}

std::u16string ToLinuxLineBreaks(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        out += text[i];
    }
    return out;
}

std::u16string FromLinuxLineBreaks(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out;
}

bool HoldsText(const ClipboardContents& contents) {
    if (contents.cp1251) return !UpToZero(*contents.cp1251).empty();
    return contents.unicode && !UpToZero(*contents.unicode).empty();
}

bool CClipboard::OffersText() const {
    if (m_buffer == ClipboardBuffer::Clipboard) return m_system.OffersText();
    return HoldsText(m_system.GetSelectionContents());
}

ClipboardContents CClipboard::Contents() const {
    return m_buffer == ClipboardBuffer::Clipboard ? m_system.GetContents()
                                                  : m_system.GetSelectionContents();
}

std::optional<std::string> CClipboard::GetText() const {
    const ClipboardContents contents = Contents();
    if (contents.cp1251) return UpToZero(*contents.cp1251);
    if (!contents.unicode) return std::nullopt;
    const std::u16string units = UpToZero(*contents.unicode);
    return WideToMultiByte1251(units.data(), units.size(), nullptr);
}

std::optional<std::u16string> CClipboard::GetUnicodeText() const {
    const ClipboardContents contents = Contents();
    if (!contents.unicode) return std::nullopt;
    return UpToZero(*contents.unicode);
}
