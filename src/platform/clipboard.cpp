// The mapping of the two clipboard formats onto a Unicode desktop clipboard.
#include "platform/clipboard.h"

#include "platform/codepage.h"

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

std::optional<std::string> CClipboard::GetText() const {
    const ClipboardContents contents = m_system.GetContents();
    if (contents.cp1251) return UpToZero(*contents.cp1251);
    if (!contents.unicode) return std::nullopt;
    const std::u16string units = UpToZero(*contents.unicode);
    return WideToMultiByte1251(units.data(), units.size(), nullptr);
}

std::optional<std::u16string> CClipboard::GetUnicodeText() const {
    const ClipboardContents contents = m_system.GetContents();
    if (!contents.unicode) return std::nullopt;
    return UpToZero(*contents.unicode);
}
