// Fuzz target: a file's bytes decoded and split, written back and decoded again, in both forms.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "textfile/text_format.h"

namespace {

// Decodes bytes, splits them, writes the lines out, then decodes and splits that file again. What
// must match at the end is the two lists of lines, not the bytes, so the written file may differ
// from the input.
void RoundTrip(const std::string& bytes, bool bUnicode) {
    const char* form = bUnicode ? "Unicode" : "ASCII";
    bool bDefaultUsed = false;
    const std::optional<CString> decoded = DecodeTextFile(bytes, bUnicode, &bDefaultUsed);
    FuzzCheck(decoded.has_value(), "a small file's text finds memory", form);
    const CString& text = *decoded;
    // Only the ASCII form is held to this; in the Unicode form a unit may have no Windows-1251
    // byte, which sets the flag.
    FuzzCheck(bUnicode || !bDefaultUsed, "the ASCII form never reports a default character");
    FuzzCheck(text.size() <= bytes.size(), "decoding never makes the text longer than the file",
              form);
    CStringList lines;
    SplitTextToLines(text, lines);

    const std::string file = EncodeTextFile(lines, bUnicode);
    size_t lineBytes = 0;
    for (const std::string& line : LinesOf(lines))
        lineBytes += line.size();
    // Relies on the split giving at least one line even for empty text: a count of 0 would turn
    // into a huge size_t here and fail the size check.
    const size_t breaks = static_cast<size_t>(lines.GetCount() - 1);
    // Lines "ab" and "c" have 3 bytes and 1 break: 3 + 2 = 5 bytes in ASCII, 2 + 6 + 4 = 12 in
    // Unicode, where the first 2 are the byte order mark.
    FuzzCheck(file.size() == (bUnicode ? 2 + 2 * lineBytes + 4 * breaks : lineBytes + 2 * breaks),
              "the written file has the size of its form", form);

    // Starts as true, so the check fails too if a decode leaves the flag unset.
    bool bUsedAgain = true;
    const CString again = DecodeTextFile(file, bUnicode, &bUsedAgain).value_or(CString());
    FuzzCheck(!bUsedAgain, "a written file decodes without a default character", form);
    CStringList linesAgain;
    SplitTextToLines(again, linesAgain);
    const std::vector<std::string> first = LinesOf(lines);
    const std::vector<std::string> second = LinesOf(linesAgain);
    if (first != second) {
        std::string detail = std::string(form) + ": " + std::to_string(first.size()) +
                             " lines, then " + std::to_string(second.size());
        // Names the first line that differs; when one list is merely longer, the two counts alone
        // tell it.
        for (size_t i = 0; i < first.size() && i < second.size(); ++i) {
            if (first[i] != second[i]) {
                detail += "; line " + std::to_string(i + 1) + " \"" + Printable(first[i]) +
                          "\" became \"" + Printable(second[i]) + "\"";
                break;
            }
        }
        FuzzFail("the text read back from a written file equals the text first read", detail);
    }
}

// The Unicode form read in pieces (their sizes taken from the bytes themselves) gives the same
// text as the whole file decoded at once, by the plain conversion of its units.
void InPieces(const std::string& bytes) {
    std::u16string units;
    // The mark is skipped only when both its bytes are there, and an odd last byte makes no unit:
    // FF FE 41 00 42 gives the single unit 0x0041.
    const size_t start = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 2 : 0;
    for (size_t at = start; at + 1 < bytes.size(); at += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                       (static_cast<unsigned char>(bytes[at + 1]) << 8));
    }
    bool bWholeUsed = false;
    // A file of one byte is too short for a unit and is expected back unchanged, with the flag
    // clear.
    const CString whole = bytes.size() < 2 ? CString(bytes) : Utf16ToCp1251(units, &bWholeUsed);

    UnicodeFileDecoder decoder(bytes.size());
    for (size_t at = 0, k = 0; at < bytes.size(); ++k) {
        // Pieces are 1 to 23 bytes, so odd ones cut a unit in two between commits. Byte 0x30 is
        // 48, and 48 % 23 = 2 gives a piece of 3. For empty input the loop body never runs, so the
        // remainder by size is not reached.
        const size_t piece = 1 + static_cast<unsigned char>(bytes[k % bytes.size()]) % 23;
        // Room() keeps the copy inside the decoder's buffer; it must be at least 1 here, or the
        // loop would stop advancing.
        const size_t n = std::min({piece, bytes.size() - at, decoder.Room()});
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + n), decoder.Space());
        FuzzCheck(decoder.Commit(n), "a piece is converted");
        at += n;
    }
    ByteBuffer text;
    bool bUsed = false;
    FuzzCheck(decoder.Finish(text, &bUsed), "the decoding finishes");
    FuzzCheck(std::string(text.data(), text.size()) == whole && bUsed == bWholeUsed,
              "decoding in pieces gives the text of the whole file",
              [&] { return "\"" + Printable(whole) + "\""; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    RoundTrip(bytes, false);
    RoundTrip(bytes, true);
    InPieces(bytes);
    return 0;
}
