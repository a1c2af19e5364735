// The text's byte forms: line splitting, code page conversions, Windows-1251 and UTF-16LE files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_buffer.h"
#include "base/string_list.h"
#include "base/types.h"

// How line breaks pair up when bytes are split into lines.
enum class BreakPairing {
    AnyPair,  // CR, LF or any pair of them (CR LF, LF CR, CR CR, LF LF) is one break
    CrLfOnly  // UTF-8 files: each CR LF is one break, each CR or LF standing alone is one break
};

// Empties lines and fills it with the lines of text, cut at the line breaks as pairing says; a
// Tab becomes four spaces; every other byte below 0x20 is dropped. There is always at least one
// line; a text that ends with a break ends with an empty one. The list keeps the buffer, and a
// line that needs no change stays a slice of it. Memory running out (std::bad_alloc, also in a
// thread that splits a part) leaves lines as they were.
void SplitTextToLines(ByteBuffer text, CStringList& lines,
                      BreakPairing pairing = BreakPairing::AnyPair);
void SplitTextToLines(std::string_view text, CStringList& lines,
                      BreakPairing pairing = BreakPairing::AnyPair);

// Windows-1251 to UTF-16: exactly one unit per byte, zeros included.
std::u16string Cp1251ToUtf16(const char* bytes, size_t n);
inline std::u16string Cp1251ToUtf16(const CString& bytes) {
    return Cp1251ToUtf16(bytes.data(), bytes.size());
}

// UTF-16 to Windows-1251: precomposes a letter and its combining mark where the code page has the
// letter; "?" for every other character it lacks, with *pDefaultUsed set.
CString Utf16ToCp1251(const char16_t* units, size_t n, bool* pDefaultUsed);
inline CString Utf16ToCp1251(const std::u16string& units, bool* pDefaultUsed) {
    return Utf16ToCp1251(units.data(), units.size(), pDefaultUsed);
}

// The bytes of a file holding lines: joined by CR LF, with no break after the last line. The
// Unicode form starts with FF FE and holds UTF-16LE units, two bytes for every byte of a line.
// They are handed to put in blocks of about a megabyte (a long line may come whole); encoding
// stops when put returns false, and then the result is false.
[[nodiscard]] bool EncodeTextFile(const CStringList& lines, bool bUnicode,
                                  const std::function<bool(const char*, size_t)>& put);
std::string EncodeTextFile(const CStringList& lines, bool bUnicode);

// The text of a file's bytes, not yet split into lines. In the Unicode form the first two bytes
// are skipped when they are the mark FF FE, the rest is read as UTF-16LE units (an odd last byte is
// ignored) and *pDefaultUsed tells whether some unit had no Windows-1251 character. A file shorter
// than two bytes, and every file in the ASCII form, is taken as it is. Zero bytes and units do not
// end the text: the splitting drops them like the other control bytes. None when the text found
// no memory.
[[nodiscard]] std::optional<CString> DecodeTextFile(std::string_view bytes, bool bUnicode,
                                                    bool* pDefaultUsed);

// The same decoding of a Unicode-form file whose bytes come in pieces, as they are read: each
// piece is converted at once, so the file's bytes are never all in memory.
class UnicodeFileDecoder {
  public:
    // expectedBytes: the file's size, to make room for its text at once.
    explicit UnicodeFileDecoder(size_t expectedBytes);

    // Where the next piece of the file goes, and how much room there is.
    char* Space() { return m_staging.data() + m_nStaged; }
    size_t Room() const { return m_staging.size() - m_nStaged; }
    // Converts the n bytes just put at Space(); false when the text found no memory, and then
    // every later Commit and Finish is false too.
    [[nodiscard]] bool Commit(size_t n);
    // The text, once the file's end is reached; false when it found no memory (text unchanged).
    [[nodiscard]] bool Finish(ByteBuffer& text, bool* pDefaultUsed);

  private:
    bool Convert(bool bMore);

    std::vector<char> m_staging;
    size_t m_nStaged = 0;     // bytes in m_staging not yet converted
    bool m_bStarted = false;  // whether the first two bytes were seen (and a mark skipped)
    ByteBuffer m_text;
    bool m_bDefaultUsed = false;
    bool m_bNoMemory = false;  // the text found no room: the decoding cannot go on
};
