// Temporary scalar UTF-8 form (replaced by the fast one).
#include "textfile/text_form.h"

#include "base/codepage.h"
#include "textfile/text_format.h"

bool operator==(const TextForm& a, const TextForm& b) {
    return a.encoding == b.encoding && a.bMark == b.bMark && a.lineBreak == b.lineBreak;
}
bool operator!=(const TextForm& a, const TextForm& b) {
    return !(a == b);
}
TextForm FormOfMode(bool bUnicode) {
    TextForm form;
    form.encoding = bUnicode ? TextEncoding::Utf16Le : TextEncoding::Windows1251;
    return form;
}
TextForm Utf8Form(bool bMark, LineBreak lineBreak) {
    return TextForm{TextEncoding::Utf8, bMark, lineBreak};
}
const char* FormName(const TextForm& form) {
    switch (form.encoding) {
    case TextEncoding::Windows1251: return "Windows-1251";
    case TextEncoding::Utf16Le: return "UTF-16LE";
    case TextEncoding::Utf8: return form.bMark ? "UTF-8 BOM" : "UTF-8";
    }
    return "";
}

void SplitTextToLines(ByteBuffer text, CStringList& lines, BreakPairing pairing) {
    if (pairing == BreakPairing::AnyPair) return SplitTextToLines(std::move(text), lines);
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text.data()[i];
        if (c == '\r' && i + 1 < text.size() && text.data()[i + 1] == '\n') {
            s += '\n';
            ++i;
        } else if (c == '\r' || c == '\n') {
            s += '\n';
        } else {
            s += c;
        }
    }
    // Each break alone: put a zero between two breaks so the pairing never joins them.
    std::string t;
    for (size_t i = 0; i < s.size(); ++i) {
        t += s[i];
        if (s[i] == '\n' && i + 1 < s.size() && s[i + 1] == '\n') t += '\0';
    }
    SplitTextToLines(std::string_view(t), lines);
}

Utf8Reading ReadUtf8File(std::string_view bytes, Utf8FileText& out) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const bool bMark = n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
    if (!bMark && n >= 2 && b[0] == 0xFF && b[1] == 0xFE) return Utf8Reading::NotUtf8;
    std::u16string units;
    bool bMulti = false;
    bool bDefault = false;
    for (size_t i = bMark ? 3 : 0; i < n;) {
        const unsigned c = b[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        if (ok) {
            const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
        }
        if (!ok) {
            if (!bMark) return Utf8Reading::NotUtf8;
            units += u'?';
            bDefault = true;
            ++i;
            continue;
        }
        if (len > 1) bMulti = true;
        if (cp > 0xFFFF) {
            units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(cp);
        }
        i += len;
    }
    if (!bMark && !bMulti) return Utf8Reading::NotUtf8;
    bool bUsed = false;
    const std::string text = WideToMultiByte1251(units.data(), units.size(), &bUsed);
    out.text = ByteBuffer(text.data(), text.size());
    out.bMark = bMark;
    out.bDefaultUsed = bDefault || bUsed;
    out.lineBreak = LineBreak::Lf;
    for (size_t i = bMark ? 3 : 0; i < n; ++i) {
        if (b[i] == '\n') break;
        if (b[i] == '\r') {
            out.lineBreak = LineBreak::CrLf;
            break;
        }
    }
    return Utf8Reading::Read;
}

bool EncodeTextFile(const CStringList& lines, const TextForm& form,
                    const std::function<bool(const char*, size_t)>& put) {
    if (form.encoding != TextEncoding::Utf8) {
        return EncodeTextFile(lines, form.encoding == TextEncoding::Utf16Le, put);
    }
    std::string out = form.bMark ? "\xEF\xBB\xBF" : "";
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        for (const char c : CStringList::GetNext(pos)) {
            const char16_t u = Cp1251ToUnicode(static_cast<unsigned char>(c));
            if (u < 0x80) {
                out += static_cast<char>(u);
            } else if (u < 0x800) {
                out += static_cast<char>(0xC0 | (u >> 6));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (u >> 12));
                out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        if (pos) out += form.lineBreak == LineBreak::Lf ? "\n" : "\r\n";
    }
    return put(out.data(), out.size());
}

std::string EncodeTextFile(const CStringList& lines, const TextForm& form) {
    std::string out;
    const bool bComplete = EncodeTextFile(lines, form, [&out](const char* bytes, size_t n) {
        out.append(bytes, n);
        return true;
    });
    return bComplete ? out : std::string();
}
