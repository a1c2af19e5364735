// Line splitting, code page conversion and the two file forms, over whole buffers.
#include "textfile/text_format.h"

#include "platform/codepage.h"

void SplitTextToLines(const CString& text, CStringList& lines) {
    lines.RemoveAll();
    CString current;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Append a whole run of plain bytes at once, so a long line is never copied per byte.
        size_t run = i;
        while (run < n && static_cast<unsigned char>(text[run]) >= 0x20)
            ++run;
        if (run > i) {
            current.append(text, i, run - i);
            i = run;
            continue;
        }
        const char c = text[i];
        if (c == '\t') {
            current.append(4, ' ');
        } else if (c == '\n' || c == '\r') {
            if (i + 1 < n && (text[i + 1] == '\n' || text[i + 1] == '\r')) ++i;
            lines.AddTail(std::move(current));
            current = CString();
        }
        ++i;
    }
    lines.AddTail(std::move(current));
}

std::u16string Cp1251ToUtf16(const char* bytes, size_t n) {
    return MultiByteToWide1251(bytes, n);
}

CString Utf16ToCp1251(const char16_t* units, size_t n, bool* pDefaultUsed) {
    return WideToMultiByte1251(units, n, pDefaultUsed);
}

std::string EncodeTextFile(const CStringList& lines, bool bUnicode) {
    size_t bytes = 0;
    for (POSITION pos = lines.GetHeadPosition(); pos; pos = CStringList::Next(pos)) {
        bytes += CStringList::GetAt(pos).size() + 2;
    }
    bytes -= 2;
    std::string out;
    if (!bUnicode) {
        out.reserve(bytes);
        for (POSITION pos = lines.GetHeadPosition(); pos;) {
            out += CStringList::GetNext(pos);
            if (pos) out += "\r\n";
        }
        return out;
    }
    out.reserve(2 + 2 * bytes);
    out += "\xFF\xFE";
    auto put = [&out](unsigned char byte) {
        const char16_t unit = Cp1251ToUnicode(byte);
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        for (const char c : CStringList::GetNext(pos))
            put(static_cast<unsigned char>(c));
        if (pos) {
            put('\r');
            put('\n');
        }
    }
    return out;
}

CString DecodeTextFile(const std::string& bytes, bool bUnicode, bool* pDefaultUsed) {
    if (pDefaultUsed) *pDefaultUsed = false;
    if (!bUnicode || bytes.size() < 2) return bytes;
    const size_t start =
        static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE
            ? 2
            : 0;
    const size_t count = (bytes.size() - start) / 2;
    std::u16string units(count, u'\0');
    for (size_t k = 0; k < count; ++k) {
        const auto lo = static_cast<unsigned char>(bytes[start + 2 * k]);
        const auto hi = static_cast<unsigned char>(bytes[start + 2 * k + 1]);
        units[k] = static_cast<char16_t>(lo | (hi << 8));
    }
    return Utf16ToCp1251(units, pDefaultUsed);
}
