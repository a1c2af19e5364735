// Fuzz target: bytes read as a UTF-8 file, split, written back as UTF-8 and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/codepage.h"
#include "fuzz_check.h"
#include "textfile/text_form.h"

namespace {

// The outcome of one read in comparable form. Every field but result keeps its default unless the
// file was read, so two refusals with the same result compare equal.
struct Reading {
    Utf8Reading result = Utf8Reading::NotUtf8;
    std::string text;
    bool bMark = false;
    LineBreak lineBreak = LineBreak::Lf;
    bool bDefaultUsed = false;
    bool operator==(const Reading& o) const {
        return result == o.result && text == o.text && bMark == o.bMark &&
               lineBreak == o.lineBreak && bDefaultUsed == o.bDefaultUsed;
    }
};

Reading Read(std::string_view bytes) {
    Utf8FileText out;
    Reading r;
    r.result = ReadUtf8File(bytes, out);
    // The outputs are taken only from a successful read, so anything left in out by a refusal
    // cannot make two readings differ.
    if (r.result == Utf8Reading::Read) {
        r.text.assign(out.text.data(), out.text.size());
        r.bMark = out.bMark;
        r.lineBreak = out.lineBreak;
        r.bDefaultUsed = out.bDefaultUsed;
    }
    return r;
}

// The rule by another road: UTF-16 units (U+FFFD for a byte that starts no well-formed
// sequence), then the Unicode form's conversion.
Reading Reference(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool bMark = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (!bMark && bytes.substr(0, 2) == "\xFF\xFE") return {};
    std::u16string units;
    bool bMultiByte = false;
    for (size_t i = bMark ? 3 : 0; i < bytes.size();) {
        const unsigned c = b[i];
        // The sequence length the lead byte announces; 0 marks a byte that cannot start one,
        // namely 0x80 to 0xBF and 0xF8 upwards.
        const size_t n = c < 0x80   ? 1
                         : c < 0xC0 ? 0
                         : c < 0xE0 ? 2
                         : c < 0xF0 ? 3
                         : c < 0xF8 ? 4
                                    : 0;
        // The mask keeps the lead byte's payload bits, and each later byte adds six. E2 82 AC
        // gives 0x2, then 0x82, then 0x20AC.
        char32_t ch = n == 1 ? c : c & (0x7F >> n);
        // A sequence cut off by the end is refused here, before the loop could index past the last
        // byte.
        bool ok = n > 0 && i + n <= bytes.size();
        for (size_t k = 1; ok && k < n; ++k) {
            ok = (b[i + k] & 0xC0) == 0x80;
            ch = ch << 6 | (b[i + k] & 0x3F);
        }
        // The least code point allowed for each length, which refuses overlong forms: C0 80
        // decodes to 0, below 0x80.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && ch >= kLeast[n] && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF;
        if (!ok) {
            // Without the mark one bad byte refuses the whole file. With it only that byte is
            // replaced and decoding resumes at the next, so E2 82 41 gives two U+FFFD and then
            // "A".
            if (!bMark) return {};
            units += u'\xFFFD';
            ++i;
            continue;
        }
        bMultiByte = bMultiByte || n > 1;
        if (ch >= 0x10000) {
            // A surrogate pair: U+1F600 leaves 0xF600, which splits into D83D and DE00.
            units += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(ch);
        }
        i += n;
    }
    // Plain ASCII without the mark, the empty file included, does not count as UTF-8.
    if (!bMark && !bMultiByte) return {};
    Reading r;
    r.result = Utf8Reading::Read;
    r.text = WideToMultiByte1251(units.data(), units.size(), &r.bDefaultUsed);
    r.bMark = bMark;
    const size_t firstBreak = r.text.find_first_of("\r\n");
    // The first break decides for the whole text; a lone CR counts as CrLf, and a text without
    // breaks as Lf.
    r.lineBreak = firstBreak == std::string::npos || r.text[firstBreak] == '\n' ? LineBreak::Lf
                                                                                : LineBreak::CrLf;
    return r;
}

std::vector<std::string> Split(const std::string& text) {
    CStringList lines;
    SplitTextToLines(text, lines, BreakPairing::CrLfOnly);
    return LinesOf(lines);
}

void Check(const std::string& bytes) {
    const Reading first = Read(bytes);
    FuzzCheck(first == Reference(bytes), "the reading equals the reference", [&] {
        return "\"" + Printable(bytes) + "\" read as \"" + Printable(first.text) + "\"";
    });
    // The switch outlasts the call, so it is turned on again before anything can return.
    UseByteShuffles(false);
    const bool bSameWithoutShuffles = Read(bytes) == first;
    UseByteShuffles(true);
    FuzzCheck(bSameWithoutShuffles, "SSE2 alone reads the same");
    if (first.result != Utf8Reading::Read) return;
    FuzzCheck(first.text.size() <= bytes.size(), "the text is never longer than the file");

    CStringList lines;
    SplitTextToLines(first.text, lines, BreakPairing::CrLfOnly);
    const std::vector<std::string> firstLines = LinesOf(lines);
    const TextForm form = Utf8Form(first.bMark, first.lineBreak);
    const std::string file = EncodeTextFile(lines, form);

    const Reading again = Read(file);
    std::vector<std::string> secondLines;
    // Such a file is its own text, so its bytes are split without conversion.
    if (again.result == Utf8Reading::NotUtf8) {
        // Only a file of ASCII without the mark is not read again as UTF-8.
        FuzzCheck(!first.bMark && Reference(file).result == Utf8Reading::NotUtf8,
                  "a written file is read as UTF-8 unless it is pure ASCII");
        secondLines = Split(file);
    } else {
        FuzzCheck(again.result == Utf8Reading::Read, "a written file is read");
        FuzzCheck(!again.bDefaultUsed, "a written file has no missing character");
        FuzzCheck(again.bMark == first.bMark, "a written file keeps its mark");
        // A single line is written without a break, so there is none to compare.
        FuzzCheck(firstLines.size() < 2 || again.lineBreak == first.lineBreak,
                  "a written file keeps its line break");
        secondLines = Split(again.text);
    }
    FuzzCheck(secondLines == firstLines, "the lines read back equal the lines first read", [&] {
        return std::to_string(firstLines.size()) + " lines, then " +
               std::to_string(secondLines.size());
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // As it is, and with the mark before it: both readings from every input.
    Check(bytes);
    // An input that already begins with the mark now has two; the second is read as the character
    // U+FEFF.
    Check("\xEF\xBB\xBF" + bytes);
    return 0;
}
